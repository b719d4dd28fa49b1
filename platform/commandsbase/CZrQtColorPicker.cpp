#include "platform/commandsbase/CZrQtColorPicker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CZrQtColorPicker::CZrQtColorPicker(QWidget* parent, const QColor& initial, bool byLogical, bool flag)
    : CZrDialog(parent), m_initial(initial), m_flag(flag)
{
    setObjectName(QStringLiteral("CZrQtColorPicker"));
    setWindowTitle(Translate("Select Color"));
    m_choices = new QComboBox(this);
    if (byLogical) {
        m_choices->addItem(QStringLiteral("ByLayer"));
        m_choices->addItem(QStringLiteral("ByBlock"));
    }
    for (int index = 1; index <= 255; ++index)
        m_choices->addItem(QString::number(index));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choices);
    layout->addWidget(buttons);
}

void CZrQtColorPicker::setColor(const OdCmColor& colour)
{
    if (colour.isByLayer())
        setColorText(QStringLiteral("ByLayer"));
    else if (colour.isByBlock())
        setColorText(QStringLiteral("ByBlock"));
    else
        setColorText(QString::number(colour.colorIndex()));
}

bool CZrQtColorPicker::setColorText(const QString& text)
{
    const int found = m_choices->findText(text, Qt::MatchFixedString);
    if (found < 0)
        return false;
    m_choices->setCurrentIndex(found);
    return true;
}

QString CZrQtColorPicker::getColor() const
{
    return m_choices->currentText();
}
