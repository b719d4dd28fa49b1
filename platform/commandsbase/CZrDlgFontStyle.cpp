/*
 * Shows a prompt built from a missing font's name and kind, and takes a replacement file as typed
 * text. The constructor puts the prompt together once; afterwards only the file field changes,
 * through the user or SetSelectedFile(), and getSelectedFile() reads it after exec().
 */
#include "platform/commandsbase/CZrDlgFontStyle.h"

#include "platform/commandsbase/CZrQtDialogButtonBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CZrDlgFontStyle::CZrDlgFontStyle(int fontType, const QString& fontName, QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_fontType(fontType), m_fontName(fontName)
{
    setObjectName(QStringLiteral("CZrDlgFontStyleClass"));
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("label_prompt"));
    // The name comes from a drawing: shown as plain text, never as markup.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("leFontFile"));
    layout->addWidget(m_file);
    auto* buttons = new CZrQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The type only picks the wording of the prompt; a number outside 1 to 4 is accepted and gets
    // the general wording.
    QString kind;
    switch (fontType) {
    case 1:
        kind = Translate("SHX font file (*.shx)");
        break;
    case 2:
        kind = Translate("TrueType font file (*.ttf, *.ttc)");
        break;
    case 3:
        kind = Translate("Shape file (*.shx)");
        break;
    case 4:
        kind = Translate("Big font file (*.shx)");
        break;
    default:
        kind = Translate("Font file");
        break;
    }
    setWindowTitle(Translate("Specify Font"));
    // Both texts go into one arg() call, which fills the places in a single pass: a font name that
    // itself contains "%2" stays as it is. Two chained calls would put the kind into the name.
    m_prompt->setText(Translate("Cannot find the font \"%1\". Specify a %2 to use instead:").arg(fontName, kind));
    m_file->setFocus();
}

// The text is not checked against the disk or the font type, and it is empty when the user accepts
// an empty field.
QString CZrDlgFontStyle::getSelectedFile() const
{
    return m_file->text().trimmed();
}

void CZrDlgFontStyle::SetSelectedFile(const QString& file)
{
    m_file->setText(file);
}

QString CZrDlgFontStyle::GetPromptText() const
{
    return m_prompt->text();
}
