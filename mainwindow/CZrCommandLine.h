#pragma once

#include "mainwindow/CommandLineText.h"

#include <QTextEdit>

class CZrCommandWindow;

// The input line at the foot of the command window: the prompt, the typed text
// and the tail in one text edit. Only the typed part is edited; the caret is kept
// inside it, Enter hands the text to the command road, Up and Down recall input.
class CZrCommandLine : public QTextEdit
{
public:
    CZrCommandLine(CZrCommandWindow* window, QWidget* parent = nullptr);
    ~CZrCommandLine() override;

    // Shows the other line's text document (the text window's line).
    void ShareDocumentOf(CZrCommandLine& other);
    // Takes the other line's prompt and input positions: both show one text.
    void FollowPositionsOf(const CZrCommandLine& other);

    // Shows a record. Deferred: only remembers it (the window batches output).
    void SetText(const CommandLineText& text, bool blockInputSignals, bool deferred);
    void SetInput(const CZrString& text, bool blockInputSignals);
    CZrString GetInput();
    void InputChanged();
    int GetContentHeight() const;

    int InputStart() const { return m_inputStart; }
    int InputEnd() const { return m_inputEnd; }

    // The record on screen, shared by the main and the second input line.
    static CommandLineText& CurrentText();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Whether a shortcut of the line's window binds the key pressed.
    bool IsBoundInWindow(const QKeyEvent& key) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HandleKey(QKeyEvent* event);
    // A key that deletes more than a character (a word, to the end of the
    // line) deletes of the typed text only. False for any other key.
    bool DeleteInTypedText(QKeyEvent* event);
    void MoveCaretTo(int position);
    int CaretPosition() const;

    CZrCommandWindow* m_window;
    bool m_sharesDocument = false;
    int m_inputStart = 0;
    int m_inputEnd = 0;
    bool m_inputCached = false;
    int m_lastCharacterCount = 0;
};
