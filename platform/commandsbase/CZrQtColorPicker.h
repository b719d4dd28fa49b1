#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/kernel/widgets/CZrDialog.h"

#include <QColor>

class QComboBox;

// Picks a colour of the drawing's index palette: ByLayer, ByBlock or one of
// the 255 indexes, OK and Cancel. exec() answers 1 when the user accepted;
// getColor() then names the choice: "ByLayer", "ByBlock" or the index as a
// decimal number.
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
    // Chooses by the text getColor() answers; false for a text not offered.
    bool setColorText(const QString& text);

private:
    QComboBox* m_choices = nullptr;
    QColor m_initial;
    bool m_flag = false;
    bool m_writeForeground = true;
};
