#pragma once

#include <QTextEdit>

// The history pane of the command window. Text can be selected, not edited; a
// key typed here goes to the input line of the same window.
class CZrOutputWindow : public QTextEdit
{
public:
    explicit CZrOutputWindow(QWidget* parent = nullptr);

    void SetFocusTarget(QWidget* target) { m_focusTarget = target; }
    int GetVisibleLineCount() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_focusTarget = nullptr;
};
