/*
 * Asks for the password of a drawing. The constructor lays out the labels, the field and the
 * buttons in one column and connects the buttons to accept and reject; the caller runs the dialog
 * and then reads GetPassword. The password is not checked here.
 */
#include "platform/dialogs/CZrDlgPassword.h"

#include "platform/commandsbase/CZrQtDialogButtonBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CZrDlgPassword::CZrDlgPassword(const QString& drawingName, QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    // A name that is already set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CZrDlgPasswordClass"));
    resize(285, 109);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0);

    m_drawingName = new QLabel(this);
    m_drawingName->setObjectName(QStringLiteral("label_drawingName"));
    m_drawingName->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_drawingName->setWordWrap(true);
    grid->addWidget(m_drawingName, 1, 0);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("lePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMask(QString());
    grid->addWidget(m_password, 2, 0);

    auto* buttons = new CZrQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttons, 3, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setWindowTitle(Translate("Password"));
    label->setText(Translate("Enter password to open drawing:"));
    m_drawingName->setText(Translate("drawingname"));
    // Takes the place of the placeholder text set just before.
    m_drawingName->setText(drawingName);
    m_password->setFocus();
}

QString CZrDlgPassword::GetPassword() const
{
    // The case changes only on reading: "abc1" in the field comes back as "ABC1". The text can be
    // read after Cancel too, so look at the dialog's result first.
    return m_password->text().toUpper();
}
