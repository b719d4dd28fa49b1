#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/kernel/widgets/CZrDialog.h"

#include <QColor>

#include <optional>
#include <vector>

class QColorDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Picks a colour of the drawing's index palette: the 255 index colours in
// their grid (the hues from 10 to 249 in columns of ten shades, the nine
// standard colours and the six greys below them), ByLayer and ByBlock, with
// the choice also typed as a number or a standard colour's name; OK and
// Cancel. Where the caller can keep a true colour, a second page picks any
// 24-bit colour (a hue and saturation field, a lightness bar, RGB and HSV
// fields), also typed as "RGB:r,g,b" or "r,g,b". exec() answers 1 when the
// user accepted; getColor() then names the choice: "ByLayer", "ByBlock", the
// index as a decimal number or "RGB:r,g,b".
class CZrQtColorPicker : public CZrDialog
{
    Q_OBJECT

public:
    // `initial` is the colour shown before any is set; `byLogical` offers
    // ByLayer and ByBlock; `flag` is the caller's own and is only kept.
    CZrQtColorPicker(QWidget* parent, const QColor& initial, bool byLogical, bool flag);

    // Whether the choice becomes the foreground colour; this picker only
    // answers, so the setting is kept for the caller.
    void setWriteForeground(bool write) { m_writeForeground = write; }
    bool writesForeground() const { return m_writeForeground; }
    QColor initialColor() const { return m_initial; }
    bool callerFlag() const { return m_flag; }
    void setColor(const OdCmColor& colour);
    QString getColor() const;
    // Offers the True Color page (off at first: a caller that keeps only an
    // index must not be handed a colour it cannot keep).
    void setTrueColorOffered(bool offered);
    // Chooses by the text getColor() answers (or a standard colour's name);
    // false for a text not offered.
    bool setColorText(const QString& text);

    // The button of an index colour in the grid (1-255), of ByLayer (256) or
    // ByBlock (0); null for one not offered.
    QPushButton* cellOf(int index) const;

private:
    // The choice as a colour number (0 ByBlock, 256 ByLayer); -1 for none.
    static int ParseChoice(const QString& text, bool byLogical);
    // A true colour typed as "RGB:r,g,b" or "r,g,b", each part 0-255.
    static std::optional<QColor> ParseTrueColor(const QString& text);
    // Chooses what a text names; nothing chosen for a text that names no
    // colour offered.
    void ChooseTyped(const QString& text);
    void Choose(int index);
    void ChooseTrueColor(const QColor& colour);
    void ShowSample(const QColor& colour, const QString& text);
    QPushButton* AddCell(int index, const QSize& size);

    QTabWidget* m_pages = nullptr;
    QColorDialog* m_truePicker = nullptr;
    QColor m_trueColor; // valid while a true colour is the choice
    bool m_trueColorOffered = false;
    bool m_settingPicker = false;
    QLineEdit* m_typed = nullptr;
    QLabel* m_sample = nullptr;
    QPushButton* m_ok = nullptr;
    std::vector<QPushButton*> m_cells; // by colour number, 0-256
    int m_chosen = -1;
    bool m_byLogical = true;
    QColor m_initial;
    bool m_flag = false;
    bool m_writeForeground = true;
};
