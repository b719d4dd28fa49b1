/*
 * Keeps prompt, typed input and tail in one text document and confines editing to the input, which
 * lies between m_inputStart and m_inputEnd. SetText rebuilds all three parts and sets these
 * positions, InputChanged moves the end after an edit, and GetInput reads the text between them
 * only when its cached copy is out of date. Keys that submit, recall or cancel go to the command
 * window. The text record is shared by all instances, while each line has its own positions, even
 * when two lines show the same document.
 */
#include "mainwindow/CZrCommandLine.h"

#include "mainwindow/CZrCommandWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QShortcut>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

CZrCommandLine::CZrCommandLine(CZrCommandWindow* window, QWidget* parent) : QTextEdit(parent), m_window(window)
{
    setObjectName(QStringLiteral("input"));
    setUndoRedoEnabled(false);
    // With its signals blocked, a change of the bar's value does not scroll the view through the
    // usual connection.
    verticalScrollBar()->blockSignals(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
}

CZrCommandLine::~CZrCommandLine()
{
    // The shared document belongs to the main line.
    if (m_sharesDocument)
        setDocument(nullptr);
}

void CZrCommandLine::ShareDocumentOf(CZrCommandLine& other)
{
    m_sharesDocument = true;
    setDocument(other.document());
    // The positions have to be copied before the caret moves, since m_inputEnd is still this
    // line's old value until then.
    FollowPositionsOf(other);
    MoveCaretTo(m_inputEnd);
}

// These are plain copies, not links: when the other line's positions change, this has to run again
// or the bounds here go stale.
void CZrCommandLine::FollowPositionsOf(const CZrCommandLine& other)
{
    m_inputStart = other.m_inputStart;
    m_inputEnd = other.m_inputEnd;
    m_lastCharacterCount = other.m_lastCharacterCount;
    m_inputCached = other.m_inputCached;
}

// One record for the whole process, so a write through one line is what every other line reads.
CommandLineText& CZrCommandLine::CurrentText()
{
    static CommandLineText shown;
    return shown;
}

int CZrCommandLine::CaretPosition() const
{
    return textCursor().position();
}

void CZrCommandLine::MoveCaretTo(int position)
{
    QTextCursor cursor = textCursor();
    // characterCount includes the final block's end mark, so the last valid position is one less:
    // "abc" counts 4 and allows positions 0 to 3.
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}

// A deferred call changes only the shared record and leaves the document as it was; GetInput then
// answers from the record. Otherwise the document is rebuilt. The prompt and tail are read as
// HTML, the input as plain text, so a "<" typed by the user stays a character.
void CZrCommandLine::SetText(const CommandLineText& text, bool blockInputSignals, bool deferred)
{
    if (deferred) {
        CurrentText() = text;
        m_inputCached = true;
        return;
    }
    QTextDocument* doc = document();
    const bool wasBlocked = doc->signalsBlocked();
    doc->blockSignals(true);
    clear();
    QTextCursor cursor(doc);
    cursor.insertHtml(text.prompt.toQString());
    // Positions count displayed characters, not tags: a prompt showing 7 characters and an input
    // of 3 give a start of 7 and an end of 10.
    m_inputStart = cursor.position();

    // Clearing and the prompt never signal; the input and tail do, unless the caller blocks them
    // or the document was blocked already.
    doc->blockSignals(wasBlocked);
    if (blockInputSignals)
        doc->blockSignals(true);
    cursor.insertText(text.input.toQString());
    m_inputEnd = cursor.position();
    cursor.insertHtml(text.tail.toQString());

    m_inputCached = true;
    CurrentText() = text;
    // The base from which InputChanged measures the next edit.
    m_lastCharacterCount = doc->characterCount();

    MoveCaretTo(m_inputEnd);
    if (blockInputSignals)
        doc->blockSignals(wasBlocked);
}

void CZrCommandLine::SetInput(const CZrString& text, bool blockInputSignals)
{
    CommandLineText record = CurrentText();
    record.input = text;
    CurrentText() = record;
    SetText(record, blockInputSignals, false);
}

CZrString CZrCommandLine::GetInput()
{
    if (m_inputCached)
        return CurrentText().input;
    QTextCursor cursor(document());
    cursor.setPosition(m_inputStart);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, m_inputEnd - m_inputStart);
    // A line end typed or pasted into the line is a block break of the text
    // edit, which reads back as a paragraph separator: the command road ends
    // an answer at a line end only, so pasted lines are handed on as lines.
    QString typed = cursor.selectedText();
    typed.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    CurrentText().input = CZrString(typed);
    m_inputCached = true;
    return CurrentText().input;
}

// Credits the whole change in document length to the input, so the start stays fixed. With the end
// at 10, a count going from 15 to 16 moves it to 11, and a deletion moves it back. This holds only
// if edits stay inside the input, which the key handling sees to.
void CZrCommandLine::InputChanged()
{
    const int count = document()->characterCount();
    m_inputEnd += count - m_lastCharacterCount;
    m_lastCharacterCount = count;
    m_inputCached = false;
}

int CZrCommandLine::GetContentHeight() const
{
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += document()->documentLayout()->blockBoundingRect(block).height();
    return int(height);
}

// Decides who gets a key that might be a shortcut: accepted, it comes to this line as a key press;
// ignored, a matching shortcut takes it first.
bool CZrCommandLine::event(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QTextEdit::event(event);

    // Ignored first: the application's shortcuts get the key unless the line keeps it.
    auto* key = static_cast<QKeyEvent*>(event);
    key->ignore();
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (mods & Qt::ControlModifier) {
        // A key the customisation binds (Ctrl+Z to undo, Ctrl+Y to redo) runs
        // its binding: the line's own use of it gives way.
        if (IsBoundInWindow(*key))
            return true;
        if (key->key() == Qt::Key_A || key->key() == Qt::Key_Z) {
            key->accept();
            return true;
        }
        QTextEdit::event(event);
        // The base class may have accepted these keys for itself. Copy and cut are handed back to
        // the shortcuts, while paste is kept only when the clipboard holds some text.
        switch (key->key()) {
        case Qt::Key_C:
        case Qt::Key_Insert:
        case Qt::Key_X:
            key->ignore();
            break;
        case Qt::Key_V: {
            const QMimeData* data = QApplication::clipboard()->mimeData();
            key->setAccepted(data && data->hasText() && !data->text().isEmpty());
            break;
        }
        default:
            break;
        }
        return true;
    }
    if (mods & Qt::ShiftModifier) {
        QTextEdit::event(event);
        if (key->key() == Qt::Key_Insert)
            key->accept();
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        QTextEdit::event(event);
        // Delete belongs to the line while something is typed; on an empty input a shortcut may
        // have it.
        if (GetInput().isEmpty())
            key->ignore();
        return true;
    }
    return true;
}

bool CZrCommandLine::IsBoundInWindow(const QKeyEvent& key) const
{
    // Compares a single key combination, so a shortcut made of several in a row does not match.
    const QKeySequence pressed(key.keyCombination());
    for (const QShortcut* shortcut : window()->findChildren<QShortcut*>())
        if (shortcut->isEnabled() && shortcut->key() == pressed)
            return true;
    return false;
}

void CZrCommandLine::keyPressEvent(QKeyEvent* event)
{
    if (m_window && m_window->ShouldSkipKeyboardInput(event)) {
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift with a navigation key moves the caret without selecting.
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), false, 1);
        HandleKey(&plain);
    } else {
        HandleKey(event);
    }
    event->accept();
}

// A return uses the key up; a break passes it on to the deletion check and then to the text edit's
// own handling.
void CZrCommandLine::HandleKey(QKeyEvent* event)
{
    const int caret = CaretPosition();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_window)
            m_window->CancelCommand();
        return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier)
            return;
        break;
    case Qt::Key_Tab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        // At the start of the input, Backspace would eat into the prompt and Left would walk into
        // it; the next case guards the tail in the same way.
        if (caret <= m_inputStart)
            return;
        break;
    case Qt::Key_Right:
    case Qt::Key_Delete:
        if (caret >= m_inputEnd)
            return;
        break;
    case Qt::Key_Home:
        MoveCaretTo(m_inputStart);
        return;
    case Qt::Key_End:
        MoveCaretTo(m_inputEnd);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_window)
            m_window->SubmitInput(CZrString(GetInput().toQString() + QLatin1Char('\n')));
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_window)
            m_window->RecallInput(event->key() == Qt::Key_Up);
        return;
    default:
        break;
    }
    if (DeleteInTypedText(event))
        return;
    // An unchanged count afterwards tells a caret move from an edit; only a move is pulled back.
    const int characters = document()->characterCount();
    QTextEdit::keyPressEvent(event);
    // A move by words goes by the whole line, prompt and tail included: it
    // stops at the ends of the typed text.
    if (const int moved = CaretPosition();
        document()->characterCount() == characters && (moved < m_inputStart || moved > m_inputEnd))
        MoveCaretTo(qBound(m_inputStart, moved, m_inputEnd));
}

// Returns true for every deletion key it knows, even when nothing was left to delete, so the text
// edit never applies its own version, which could reach into the prompt or tail.
bool CZrCommandLine::DeleteInTypedText(QKeyEvent* event)
{
    const QTextCursor caret = textCursor();
    QTextCursor reach = caret;
    if (event->matches(QKeySequence::DeleteStartOfWord))
        reach.movePosition(QTextCursor::PreviousWord);
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        reach.movePosition(QTextCursor::NextWord);
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        reach.movePosition(QTextCursor::EndOfBlock);
    else if (!event->matches(QKeySequence::DeleteCompleteLine))
        return false;
    int from = qMin(caret.position(), reach.position());
    int to = qMax(caret.position(), reach.position());
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        QTextCursor line = caret;
        line.movePosition(QTextCursor::StartOfBlock);
        from = line.position();
        line.movePosition(QTextCursor::EndOfBlock);
        to = line.position();
    }
    // With the input from 7 to 12 and the caret at 9, a word start found at 4 is raised to 7, so
    // only 7 to 9 is removed. A range wholly outside the input ends up empty or reversed and is
    // skipped.
    from = qMax(from, m_inputStart);
    to = qMin(to, m_inputEnd);
    if (from < to) {
        QTextCursor cut(document());
        cut.setPosition(from);
        cut.setPosition(to, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        MoveCaretTo(from);
    }
    return true;
}

// The left button is withheld from the text edit so that no selection starts; the caret is placed
// on release instead.
void CZrCommandLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void CZrCommandLine::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void CZrCommandLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    int position = cursorForPosition(event->position().toPoint()).position();
    if (position < m_inputStart)
        position = qMin(position + m_inputEnd, document()->characterCount() - 1);
    MoveCaretTo(position);
    event->accept();
}

void CZrCommandLine::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    // The middle of the range, 10 for 0 to 20, cuts text taller than the line equally above and
    // below.
    bar->setValue((bar->maximum() + bar->minimum()) / 2);
}
