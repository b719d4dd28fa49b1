#pragma once

#include "platform/kernel/widgets/CZrDialog.h"

class QLabel;
class QLineEdit;

// Asks for a font file to use in place of one a drawing names but this
// computer lacks: the missing name, the kind of font wanted, a field for the
// file, OK and Cancel. exec() answers 1 when the user accepted.
class CZrDlgFontStyle : public CZrDialog
{
    Q_OBJECT

public:
    // Font types: 1 SHX text font, 2 TrueType, 3 shape file, 4 big font.
    CZrDlgFontStyle(int fontType, const QString& fontName, QWidget* parent = nullptr);

    int GetFontType() const { return m_fontType; }
    QString GetFontName() const { return m_fontName; }
    // The file typed or chosen, without surrounding blanks.
    QString getSelectedFile() const;
    void SetSelectedFile(const QString& file);
    // The text that names the missing font, as shown.
    QString GetPromptText() const;

private:
    int m_fontType;
    QString m_fontName;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_file = nullptr;
};
