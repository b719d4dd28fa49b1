#include "mainwindow/CZrCommandWindow.h"

#include "platform/kernel/CZrUIContext.h"
#include "platform/kernel/CZrUIItemDefinition.h"

#include <QAction>

#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrOutputWindow.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "shared/CZrMainFrame.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>
#include <utility>

CZrCommandWindow::CZrCommandWindow(MainWindowServices* services, bool isSecond, QWidget* parent)
    : QWidget(parent), m_services(services), m_isSecond(isSecond)
{
    setObjectName(isSecond ? QStringLiteral("TextWindow") : QStringLiteral("CommandWindowWidget"));
    resize(607, 335);
    setMinimumSize(320, 70);
    setWindowTitle(tr("Command Window"));
    // The text window is a window of its own; the docked command window takes
    // its keys from the main window it sits in.
    if (isSecond && m_services)
        m_services->InstallShortcuts(this);
    m_output = new CZrOutputWindow(this);
    m_line = new CZrCommandLine(this, this);
    m_output->SetFocusTarget(m_line);
    m_emptyHistory = new QTextDocument(this);
    m_output->setDocument(m_emptyHistory);

    connect(m_line->document(), &QTextDocument::contentsChanged, this, [this] { OnInputChanged(); });
    connect(m_line, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { DisplayContextMenu(p); });
    connect(m_output, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { DisplayContextMenu(p); });
    // Keys held while a command started elsewhere (a menu, a tool) took its
    // last answer are offered once the program is back at the prompt and idle.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (!m_typeAhead.isEmpty() && IsAtCommandPrompt())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (IsAtCommandPrompt())
                        FeedTypeAhead();
                },
                Qt::QueuedConnection);
    });

    if (!m_isSecond && m_services) {
        m_services->AddDocumentManagerReactor(this);
        m_services->AddEditorReactor(this);
        m_secondGeometry = m_services->TextWindowGeometry();
    }
    setAttribute(Qt::WA_QuitOnClose, false);
    setEnabled(false);
}

CZrCommandWindow::~CZrCommandWindow()
{
    // What goes from here on is not a change of the shown panes.
    for (QWidget* watched : {m_output->viewport(), m_line->viewport()})
        watched->removeEventFilter(this);
    if (!m_isSecond && m_services) {
        m_services->RemoveDocumentManagerReactor(this);
        m_services->RemoveEditorReactor(this);
    }
    if (CZrCommandWindow* second = FindSecondWindow()) {
        m_secondGeometry = second->saveGeometry();
        second->hide();
        delete second;
        m_secondWindowId = 0;
    }
    if (!m_isSecond && m_services && !m_secondGeometry.isEmpty())
        m_services->SaveTextWindowGeometry(m_secondGeometry);
    // The history documents belong to their drawings; never let the pane delete one.
    m_output->setDocument(m_emptyHistory);
}

CZrString CZrCommandWindow::LastPromptOf(const CZrString& line)
{
    if (line.getLength() < kLastPromptLimit)
        return line;
    int cut = kLastPromptLimit;
    // Never split a surrogate pair at the cut.
    if (QChar::isHighSurrogate(line.getAt(cut - 1)))
        --cut;
    return line.left(cut);
}

namespace {

// Adds printed `units` to what a command line shows: each line end finishes
// the shown line (prompt, typed input and tail) as a history line, and a
// carriage return starts the unfinished line again. The finished lines, in
// order; runs of line ends count as one and blank lines are dropped.
std::vector<CZrString> ComposeLines(CommandLineText& shown, const QString& units, bool& carriageReturnPending)
{
    QString input = shown.input.toQString();
    QString prompt = shown.prompt.toQString();
    QString tail = shown.tail.toQString();
    QString line;
    std::vector<CZrString> finished;
    for (int i = 0; i < units.size(); ++i) {
        const QChar unit = units.at(i);
        if (unit == QLatin1Char('\n')) {
            // The typed input is plain text; the history takes HTML.
            line = prompt + input.toHtmlEscaped() + tail + line;
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            if (!line.isEmpty())
                finished.emplace_back(line);
            line.clear();
            prompt.clear();
            input.clear();
            tail.clear();
            carriageReturnPending = false;
            while (i + 1 < units.size() && units.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (unit == QLatin1Char('\r')) {
            carriageReturnPending = true;
        } else {
            if (carriageReturnPending)
                line.clear();
            line.append(unit);
            carriageReturnPending = false;
        }
    }
    if (input.isEmpty())
        prompt += line;
    else
        tail += line;
    shown = CommandLineText{CZrString(input), CZrString(prompt), CZrString(tail)};
    return finished;
}

} // namespace

void CZrCommandWindow::WriteText(const CZrString& text, CZrDocument* document)
{
    if (document && document != m_document && m_leftRunning.contains(document) && WriteToHiddenDocument(text, document))
        return;
    CommandLineText shown = CZrCommandLine::CurrentText();
    const std::vector<CZrString> finished = ComposeLines(shown, text.toQString(), m_carriageReturnPending);
    for (const CZrString& line : finished)
        WriteLine(line);
    bool nothingWritten = finished.empty();

    const int heightBefore = m_line->height();
    m_line->SetText(shown, true, m_batched);
    if (m_batched)
        return;
    if (m_outputObserver)
        m_outputObserver();

    LayoutPanes();
    if (m_line->height() != heightBefore)
        nothingWritten = false;
    QWidget* target = nothingWritten ? static_cast<QWidget*>(m_line) : this;
    // Output arrives while a command keeps the event loop busy: paint it now
    // so that it shows, but no more often than once per interval, or a
    // command that says a little as it goes (the echo, its answers, the
    // prompt after it) spends more time painting than working. What comes
    // within the interval is painted with the next write after it, or by the
    // event loop once the command lets go of it.
    if (target->isVisible() && (!m_sinceOutputPainted.isValid() || m_sinceOutputPainted.hasExpired(kOutputPaintMs))) {
        target->repaint();
        m_sinceOutputPainted.start();
    } else {
        target->update();
    }
}

bool CZrCommandWindow::WriteToHiddenDocument(const CZrString& text, CZrDocument* document)
{
    // The drawing keeps its command line in its stored record and its
    // finished lines in its own history, as it would have shown them.
    if (!m_services || !m_services->IsDocumentOpen(document))
        return false;
    QTextDocument* history = m_services->HistoryDocument(document);
    if (!history)
        return false;
    CommandLineText record = GetCommandLineText(document);
    bool carriageReturnPending = false;
    const std::vector<CZrString> finished = ComposeLines(record, text.toQString(), carriageReturnPending);
    SaveCommandLineText(document, record);
    if (finished.empty())
        return true;
    AppendHistoryBlocks(*history, finished);
    m_services->HistoryLinesWritten(finished);
    return true;
}

void CZrCommandWindow::DocumentBecameIdle(CZrDocument* document)
{
    // Its command has said its last (the idle prompt is in its record): what
    // the drawing runs from now on while another is shown (a drop into its
    // window) is seen on the shown line.
    m_leftRunning.erase(document);
}

void CZrCommandWindow::WriteNotice(const CZrString& text)
{
    const QString line = text.toQString().trimmed();
    if (line.isEmpty())
        return;
    WriteLine(CZrString(line));
    LayoutPanes();
    update();
}

void CZrCommandWindow::WriteLine(const CZrString& line)
{
    for (CZrCommandWindow* window = this; window; window = window->FindSecondWindow()) {
        if (window->m_batched) {
            window->m_pendingLines.push_back(line);
            window->update();
            return;
        }
        window->WriteHistoryLine(line);
    }
}

void CZrCommandWindow::WriteHistoryLine(const CZrString& line)
{
    if (!m_batched && m_services)
        m_services->SetLastPrompt(LastPromptOf(line));
    if (!m_isSecond) {
        AppendHistoryBlocks({line});
        if (m_services)
            m_services->HistoryLinesWritten({line});
    }
    QScrollBar* bar = m_output->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}

namespace {

// Whether a history line reads the same as plain text as it does as HTML:
// printable ASCII without a tag or an entity, and no space that HTML would
// drop or merge. Most lines (the echo of a command, its prompts) are such,
// and inserting them as text spares parsing each into a document of its own.
bool ReadsTheSameAsText(const QString& line)
{
    if (line.isEmpty() || line.front() == QLatin1Char(' ') || line.back() == QLatin1Char(' '))
        return false;
    QChar previous;
    for (const QChar unit : line) {
        const char16_t c = unit.unicode();
        if (c < 0x20 || c > 0x7E || c == u'<' || c == u'>' || c == u'&')
            return false;
        if (c == u' ' && previous == QLatin1Char(' '))
            return false;
        previous = unit;
    }
    return true;
}

} // namespace

void CZrCommandWindow::KeepHistoryLines(QTextDocument& history)
{
    // A stored value that is no positive count keeps the default.
    constexpr int kDefaultHistoryLines = 400;
    const int lines = m_services ? m_services->HistoryLines() : kDefaultHistoryLines;
    history.setMaximumBlockCount(lines > 0 ? lines : kDefaultHistoryLines);
}

QTextCursor CZrCommandWindow::AppendHistoryBlocks(QTextDocument& history, const std::vector<CZrString>& lines)
{
    KeepHistoryLines(history);
    QTextCursor cursor(&history);
    cursor.beginEditBlock();
    for (const CZrString& line : lines) {
        cursor.movePosition(QTextCursor::End);
        if (!history.isEmpty())
            cursor.insertBlock();
        const QString text = line.toQString();
        // The plain format, as an HTML line without markup has: nothing of
        // the line before (a coloured or bold end) carries over.
        if (ReadsTheSameAsText(text))
            cursor.insertText(text, QTextCharFormat());
        else
            cursor.insertHtml(text);
    }
    cursor.endEditBlock();
    return cursor;
}

void CZrCommandWindow::AppendHistoryBlocks(const std::vector<CZrString>& lines)
{
    m_output->setTextCursor(AppendHistoryBlocks(*m_output->document(), lines));
    m_output->ensureCursorVisible();
}

void CZrCommandWindow::WriteHistoryLines(const std::vector<CZrString>& lines)
{
    if (lines.empty())
        return;
    if (m_services)
        m_services->SetLastPrompt(LastPromptOf(lines.back()));
    if (!m_isSecond) {
        AppendHistoryBlocks(lines);
        if (m_services)
            m_services->HistoryLinesWritten(lines);
    }
    QScrollBar* bar = m_output->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}

void CZrCommandWindow::FlushPendingLines()
{
    const bool wasBatched = m_batched;
    m_batched = false;
    WriteHistoryLines(m_pendingLines);
    m_pendingLines.clear();
    m_line->SetText(CZrCommandLine::CurrentText(), true, false);
    LayoutPanes();
    m_batched = wasBatched;
}

void CZrCommandWindow::SetBatchedOutput(bool batched)
{
    if (batched) {
        m_batched = true;
        return;
    }
    m_batched = false;
    FlushPendingLines();
}

void CZrCommandWindow::LayoutPanes()
{
    const int h = qMin(m_line->GetContentHeight() + 2 * m_line->frameWidth() + 4, height());
    if (h != m_lastInputHeight) {
        m_lastInputHeight = h;
        m_line->setGeometry(0, height() - h, width(), h);
        m_output->setGeometry(0, 0, width(), height() - h);
        m_line->ensureCursorVisible();
    }
    if (CZrCommandWindow* second = FindSecondWindow()) {
        second->m_line->FollowPositionsOf(*m_line);
        second->LayoutPanes();
    }
}

QSize CZrCommandWindow::sizeHint() const
{
    return QSize(600, 5 * fontMetrics().lineSpacing() + 12);
}

void CZrCommandWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_lastInputHeight = 0;
    LayoutPanes();
}

void CZrCommandWindow::paintEvent(QPaintEvent* event)
{
    if (m_batched && !m_pendingLines.empty())
        FlushPendingLines();
    QWidget::paintEvent(event);
}

void CZrCommandWindow::ShowHistoryDocument(CZrDocument* document)
{
    QTextDocument* history = document && m_services ? m_services->HistoryDocument(document) : nullptr;
    QTextDocument* shown = history ? history : m_emptyHistory;
    // Setting a document, or its font, lays out all of it again: each is done
    // only when it changes.
    if (history && history->defaultFont() != font())
        history->setDefaultFont(font());
    if (m_output->document() != shown)
        m_output->setDocument(shown);
    QScrollBar* bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void CZrCommandWindow::SetDocument(CZrDocument* newDocument, CZrDocument* oldDocument)
{
    m_document = newDocument;
    if (m_batched)
        FlushPendingLines();
    if (!m_isSecond && oldDocument) {
        SaveCommandLineText(oldDocument, CZrCommandLine::CurrentText());
        // A command that made another drawing current (a switch, NEW, OPEN)
        // finishes on the line of the drawing it runs in: its last answers
        // and its idle prompt wait there for the drawing's return instead of
        // landing on the line of the drawing shown now.
        if (oldDocument != newDocument && m_services && m_services->IsDocumentOpen(oldDocument) &&
            (m_services->IsCommandActive(oldDocument) || m_services->IsEvaluatingLisp(oldDocument)))
            m_leftRunning.insert(oldDocument);
    }
    m_leftRunning.erase(newDocument);
    if (CZrCommandWindow* second = FindSecondWindow())
        second->SetDocument(newDocument, oldDocument);

    if (newDocument) {
        if (!m_isSecond)
            HandOnWordsOfUnmadeDrawings(newDocument);
        ShowHistoryDocument(newDocument);
        m_line->SetText(GetCommandLineText(newDocument), true, false);
        m_lastInputHeight = 0;
        LayoutPanes();
        setEnabled(true);
    } else {
        ShowHistoryDocument(nullptr);
        setEnabled(false);
        m_typeAhead.clear();
    }
    FitSharedTextToShownPanes();
}

void CZrCommandWindow::DocumentCreateStarted(CZrDocument* document)
{
    // A command asks for another drawing only once its prompt has its answer:
    // that line is finished here, so that what the new drawing says (a file
    // that cannot be read) follows it in the history and the log.
    if (!m_isSecond && m_document && m_services && m_services->IsCommandActive(m_document))
        WriteText(CZrString(u"\n"), m_document);
    SetDocument(document, m_document);
}

void CZrCommandWindow::DocumentActivated(CZrDocument* document)
{
    // The document being left is the one this window shows, not the manager's
    // active document, which already names the new one.
    if (document != m_document)
        SetDocument(document, m_document);
}

void CZrCommandWindow::DocumentCreateCanceled(CZrDocument* document)
{
    CZrDocument* shownNext = m_services ? m_services->ActiveDocument() : nullptr;
    // A drawing that could not be made is never shown again: its last words
    // (why it failed) end as a finished line, and stay readable in the
    // history of the drawing that asked for it, in the order the log has them.
    if (!m_isSecond && document == m_document)
        WriteText(CZrString(u"\n"), document);
    QTextDocument* failed = !m_isSecond && m_services ? m_services->HistoryDocument(document) : nullptr;
    if (failed && !failed->isEmpty()) {
        QTextCursor whole(failed);
        whole.select(QTextCursor::Document);
        if (!m_wordsOfUnmadeDrawings.isEmpty()) {
            // Kept words of an earlier drawing come first, as they came.
            QTextDocument both;
            QTextCursor end(&both);
            end.insertFragment(m_wordsOfUnmadeDrawings);
            end.insertBlock();
            end.insertFragment(whole.selection());
            m_wordsOfUnmadeDrawings = QTextDocumentFragment(&both);
        } else {
            m_wordsOfUnmadeDrawings = whole.selection();
        }
    }
    // The drawing shown next takes them: the one that asked, or, with none
    // (the drawing named at start-up), the one made in its place.
    SetDocument(shownNext, document);
    ForgetCommandLineText(document);
}

void CZrCommandWindow::HandOnWordsOfUnmadeDrawings(CZrDocument* document)
{
    if (m_wordsOfUnmadeDrawings.isEmpty() || !m_services)
        return;
    QTextDocument* history = m_services->HistoryDocument(document);
    if (!history)
        return;
    QTextCursor end(history);
    end.movePosition(QTextCursor::End);
    if (!history->isEmpty())
        end.insertBlock();
    end.insertFragment(m_wordsOfUnmadeDrawings);
    m_wordsOfUnmadeDrawings = QTextDocumentFragment();
}

void CZrCommandWindow::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    // The command that closes a drawing never sees its idle prompt: what its
    // line still holds (the CLOSE typed there, a last answer) ends as a line
    // of the log, as the next line end would have ended it.
    const bool shown = document == m_document;
    if (m_services && !m_isSecond &&
        (m_leftRunning.contains(document) || (shown && m_services->IsCommandActive(document)))) {
        CommandLineText last = shown ? CZrCommandLine::CurrentText() : GetCommandLineText(document);
        bool carriageReturnPending = false;
        const std::vector<CZrString> finished = ComposeLines(last, QStringLiteral("\n"), carriageReturnPending);
        if (!finished.empty())
            m_services->HistoryLinesWritten(finished);
    }
    m_leftRunning.erase(document);
    ForgetCommandLineText(document);
    if (document == m_document) {
        // Nothing of the closed document may stay behind on screen.
        m_document = nullptr;
        ShowHistoryDocument(nullptr);
    }
    const bool anyLeft = m_services && !m_services->OpenDocuments().empty();
    if (!anyLeft) {
        CZrCommandLine::CurrentText() = CommandLineText{};
        m_line->SetText(CommandLineText{}, true, false);
        SetDocument(nullptr, nullptr);
    }
}

void CZrCommandWindow::DatabaseAttached(CZrDocument*)
{
    SetBatchedOutput(false);
}

void CZrCommandWindow::commandWillStart(OdEdCommand* command, OdEdCommandContext*)
{
    if (command && command->globalName() == OdString("_CHECK"))
        m_batched = true;
}

void CZrCommandWindow::commandEnded(OdEdCommand*, OdEdCommandContext*)
{
    SetBatchedOutput(false);
}

void CZrCommandWindow::commandCancelled(OdEdCommand*, OdEdCommandContext*)
{
    SetBatchedOutput(false);
}

void CZrCommandWindow::commandFailed(OdEdCommand*, OdEdCommandContext*)
{
    SetBatchedOutput(false);
}

void CZrCommandWindow::OnInputChanged()
{
    LayoutPanes();
    if (!m_document)
        return;
    m_line->InputChanged();
    // The text window's line edits the same text: it keeps where the typed text is.
    if (CZrCommandWindow* second = FindSecondWindow())
        second->m_line->FollowPositionsOf(*m_line);
    SubmitInput(m_line->GetInput());
}

namespace {

// Esc among the typed-ahead keys: it cancels in its turn.
constexpr char16_t kEscape = u'\x1b';

// How typed text is read now: as the waiting request's parser reads it.
CZrExpressionParserData TypedInputOptions(MainWindowServices& services, CZrDocument* document)
{
    CZrExpressionParserData waiting;
    const bool hasParser = services.WaitingParserOptions(document, waiting);
    CZrExpressionParserData options;
    for (auto option : {CZrExpressionParserData::IgnoreDoubleQuotes, CZrExpressionParserData::SuppressSystemOutput,
                        CZrExpressionParserData::SuppressCommandOutput, CZrExpressionParserData::SuppressCommandNames,
                        CZrExpressionParserData::IgnoreLISP, CZrExpressionParserData::IgnoreWhiteSpace})
        options.Set(option, hasParser && waiting.Get(option));
    return options;
}

// The length of the first complete token of `text` with the separator that
// ended it: a token ended by a separator, or an empty token (Enter). Zero while
// the word at the end of the text is still being typed.
int CompleteTokenLength(const QString& text, const CZrExpressionParserData& options)
{
    CZrString rest{text};
    const CZrString token = CZrExpressionParser::ExtractToken(
        rest, {.ignoreWhiteSpace = options.Get(CZrExpressionParserData::IgnoreWhiteSpace),
               .ignoreMacroSymbols = true,
               .ignoreQuotes = options.Get(CZrExpressionParserData::IgnoreDoubleQuotes),
               .ignoreLISP = options.Get(CZrExpressionParserData::IgnoreLISP)});
    const int consumed = int(text.size()) - rest.getLength();
    const bool complete = token.isEmpty() ? consumed > 0 : consumed > token.getLength();
    return complete ? consumed : 0;
}

} // namespace

void CZrCommandWindow::SubmitInput(const CZrString& text)
{
    if (!m_document || !m_services)
        return;
    // Typing is offered as it happens; it runs once it holds a complete token.
    // Until then the line keeps its text as the user edits it.
    const QString typed = text.toQString();
    if (m_typeAhead.isEmpty() && !m_services->IsBetweenRequests(m_document) &&
        CompleteTokenLength(typed, TypedInputOptions(*m_services, m_document)) == 0)
        return;
    // The line gives its text up at once: keys that come before the next
    // request waits (the rest of a batch of fast typing) must not send the
    // taken token again with them.
    m_typeAhead += typed;
    m_line->SetInput(CZrString(), true);
    FeedTypeAhead();
}

void CZrCommandWindow::OfferTypeAhead(CZrDocument* document)
{
    if (document == m_document)
        FeedTypeAhead();
    if (CZrCommandWindow* second = FindSecondWindow())
        second->OfferTypeAhead(document);
}

void CZrCommandWindow::FeedTypeAhead()
{
    // A token handed on may run a command that asks again, and each of its
    // requests takes its own share of the keys through OfferTypeAhead: this
    // loop goes on only with what is left when the command road returns.
    while (!m_typeAhead.isEmpty() && m_document && m_services) {
        // The request that took the last answer has not given way to the next
        // yet: how the next one reads its keys is not known before it waits.
        if (m_services->IsBetweenRequests(m_document))
            return;
        const qsizetype escape = m_typeAhead.indexOf(QChar(kEscape));
        CZrExpressionParserData options = TypedInputOptions(*m_services, m_document);
        const int length = CompleteTokenLength(m_typeAhead.left(escape), options);
        if (length == 0 && escape < 0) {
            // A word still being typed goes back on the line.
            m_line->SetInput(CZrString(std::exchange(m_typeAhead, QString()) + m_line->GetInput().toQString()), true);
            return;
        }
        if (length == 0) {
            // Esc drops the word typed before it, as Esc at the prompt empties
            // the line.
            m_typeAhead.remove(0, escape + 1);
            m_services->RunItems(m_document, CZrExpressionParserData(), CommandItems().Cancel().Chain());
            continue;
        }
        const QString answer = m_typeAhead.left(length);
        m_typeAhead.remove(0, length);
        ShowAsTaken(answer);
        options.Set(CZrExpressionParserData::UserInput, answer != QLatin1String("\n") && answer != QLatin1String(" "));
        m_services->RunItems(m_document, options, CommandItems().Text(CZrString(answer)).Chain());
    }
}

bool CZrCommandWindow::IsAtCommandPrompt() const
{
    return m_document && m_services && !m_services->IsBetweenRequests(m_document) &&
           !m_services->IsCommandActive(m_document) && !m_services->IsEvaluatingLisp(m_document);
}

void CZrCommandWindow::ShowAsTaken(const QString& answer)
{
    QString shown = answer;
    while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QLatin1Char('\r')))
        shown.chop(1);
    // The record's output tail joins the prompt, so what is printed next follows it.
    CommandLineText record = CZrCommandLine::CurrentText();
    record.prompt = CZrString(record.prompt.toQString() + record.input.toQString().toHtmlEscaped() +
                              shown.toHtmlEscaped() + record.tail.toQString());
    record.input = CZrString();
    record.tail = CZrString();
    m_line->SetText(record, true, m_batched);
}

void CZrCommandWindow::CancelCommand()
{
    if (!m_services)
        return;
    // Esc typed ahead waits its turn behind the keys typed before it.
    if (m_document && (!m_typeAhead.isEmpty() || m_services->IsBetweenRequests(m_document))) {
        m_typeAhead += QChar(kEscape);
        m_line->SetInput(CZrString(), true);
        FeedTypeAhead();
        return;
    }
    // Esc drops what is typed or recalled: left on the line, it would run on
    // into the "*Cancel*" the request writes after it (a word typed while a
    // click's selection window waits for its other corner, say).
    m_line->SetInput(CZrString(), true);
    if (IsAtCommandPrompt()) {
        // At the prompt the drawing's own Esc (its main tracker) clears the
        // selection and its grips, as it does when the view has the keyboard.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        m_services->DeliverDocumentEvent(m_document, &escape);
    }
    m_services->RunItems(m_document, CZrExpressionParserData(), CommandItems().Cancel().Chain());
}

void CZrCommandWindow::RecallInput(bool previous)
{
    if (!m_services)
        return;
    CZrDocument* document = m_services->ActiveDocument();
    if (!document)
        return;
    CZrString text;
    bool hasText = false;
    if (m_services->RecallInput(document, previous, text, hasText) && hasText)
        m_line->SetInput(text, true);
}

bool CZrCommandWindow::ShouldSkipKeyboardInput(QKeyEvent*)
{
    return false;
}

CZrCommandWindow* CZrCommandWindow::FindSecondWindow() const
{
    if (m_isSecond || !m_secondWindowId)
        return nullptr;
    return dynamic_cast<CZrCommandWindow*>(QWidget::find(m_secondWindowId));
}

bool CZrCommandWindow::IsSecondWindowFocused() const
{
    CZrCommandWindow* second = FindSecondWindow();
    return second && second->isActiveWindow();
}

CZrCommandWindow* CZrCommandWindow::CreateSecondWindow()
{
    auto* second = new CZrCommandWindow(m_services, true, nullptr);
    // The text window shows the history in the colours and font of the
    // display preferences, as this window does: both show one history
    // document, whose font the window shown last would otherwise decide.
    // Its panes take them from it, so that a later change reaches them too.
    second->setPalette(palette());
    second->setFont(font());
    // The shown record is the main window's: the second window only takes the
    // document's history, so no stored record of the active document replaces it.
    second->m_document = m_services ? m_services->ActiveDocument() : m_document;
    second->ShowHistoryDocument(second->m_document);
    second->setEnabled(second->m_document != nullptr);
    // One input text for both lines: what is typed in either is the same input.
    second->m_line->ShareDocumentOf(*m_line);
    second->m_line->FollowPositionsOf(*m_line);
    second->setFocusProxy(second->m_line);
    second->m_lastInputHeight = 0;
    second->LayoutPanes();
    m_secondWindowId = second->winId();
    for (QWidget* watched : {static_cast<QWidget*>(second), m_output->viewport(), m_line->viewport(),
                             second->m_output->viewport(), second->m_line->viewport()})
        watched->installEventFilter(this);
    FitSharedTextToShownPanes();
    return second;
}

bool CZrCommandWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        FitSharedTextToShownPanes();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CZrCommandWindow::FitSharedTextToShownPanes()
{
    CZrCommandWindow* second = FindSecondWindow();
    if (m_isSecond || !second)
        return;
    for (const auto& [mine, its] : {std::pair<QTextEdit*, QTextEdit*>{m_output, second->m_output},
                                    std::pair<QTextEdit*, QTextEdit*>{m_line, second->m_line}}) {
        if (mine->document() != its->document()) {
            // Each lays its own text out at its own width.
            for (QTextEdit* pane : {mine, its})
                pane->setLineWrapMode(QTextEdit::WidgetWidth);
            continue;
        }
        int width = -1;
        for (const QTextEdit* pane : {mine, its})
            if (pane->isVisible() && (width < 0 || pane->viewport()->width() < width))
                width = pane->viewport()->width();
        if (width < 0)
            continue;
        for (QTextEdit* pane : {mine, its}) {
            if (pane->lineWrapMode() == QTextEdit::FixedPixelWidth && pane->lineWrapColumnOrWidth() == width)
                continue;
            // The width before the mode: the mode would lay the text out at
            // whatever width it found.
            pane->setLineWrapColumnOrWidth(width);
            pane->setLineWrapMode(QTextEdit::FixedPixelWidth);
        }
    }
}

void CZrCommandWindow::ShowSecondWindow(bool show)
{
    CZrCommandWindow* second = FindSecondWindow();
    if (!show) {
        if (second) {
            m_secondGeometry = second->saveGeometry();
            second->hide();
        }
        return;
    }
    if (!second)
        second = CreateSecondWindow();
    if (!m_secondGeometry.isEmpty() && second->isHidden())
        second->restoreGeometry(m_secondGeometry);
    if (second->windowState() & Qt::WindowMaximized)
        second->showMaximized();
    else
        second->showNormal();
    second->activateWindow();
    second->setEnabled(true);
    second->setFocus();
    QScrollBar* bar = second->m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

int CZrCommandWindow::GetWindowInfo(CZrCommandWindowInfo& info) const
{
    info.visible = isVisible();
    info.visibleLines = m_output->GetVisibleLineCount();
    CZrCommandWindow* second = FindSecondWindow();
    info.secondWindowVisible = second && second->isVisible();
    info.secondWindowVisibleLines = second ? second->m_output->GetVisibleLineCount() : -1;
    return OdRoadResult::kNormal;
}

void CZrCommandWindow::ClearHistory()
{
    m_output->clear();
}

namespace {

QColor ColourFromPreference(int32_t value)
{
    // Red in the low byte; the stored alpha byte is not used.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

void CZrCommandWindow::ApplyDisplayPreferences(int32_t background, int32_t text, const QString& family, int pointSize)
{
    QPalette colours = palette();
    // Equal colours would hide every line; the style's colours stay then.
    if ((background & 0xFFFFFF) != (text & 0xFFFFFF)) {
        colours.setColor(QPalette::Base, ColourFromPreference(background));
        colours.setColor(QPalette::Text, ColourFromPreference(text));
    }
    QFont chosen = font();
    if (!family.isEmpty())
        chosen.setFamily(family);
    // A family this machine lacks falls back to its fixed-pitch font, as the
    // command window lines up its columns of text.
    chosen.setStyleHint(QFont::Monospace);
    if (pointSize > 0)
        chosen.setPointSize(pointSize);
    chosen.setWeight(QFont::Normal);
    chosen.setItalic(false);
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    // The panes take both from the window: set on each, every pane would lay
    // its text out once for the window's change and again for its own.
    setPalette(colours);
    setFont(chosen);
    if (m_output->document() != m_emptyHistory)
        m_output->document()->setDefaultFont(chosen);
    m_lastInputHeight = 0;
    LayoutPanes();
    if (CZrCommandWindow* second = FindSecondWindow())
        second->ApplyDisplayPreferences(background, text, family, pointSize);
}

QMenu* CZrCommandWindow::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const bool hasSelection = m_output->textCursor().hasSelection();
    QAction* copy = menu->addAction(tr("Copy"), m_output, &QTextEdit::copy);
    copy->setEnabled(hasSelection);
    QAction* copyHistory = menu->addAction(tr("Copy History"), this,
                                           [this] { QApplication::clipboard()->setText(m_output->toPlainText()); });
    copyHistory->setEnabled(!m_output->document()->isEmpty());
    QAction* paste = menu->addAction(tr("Paste"), this, [this] {
        m_line->SetInput(CZrString(m_line->GetInput().toQString() + QApplication::clipboard()->text()), false);
    });
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    QAction* pasteToCommand = menu->addAction(tr("Paste into command"), this, [this] {
        const QString selected = m_output->textCursor().selectedText();
        QApplication::clipboard()->setText(selected);
        m_line->SetInput(CZrString(m_line->GetInput().toQString() + selected), false);
    });
    pasteToCommand->setEnabled(hasSelection);
    // The settings dialogs are commands of their own: an entry whose command
    // this program lacks is left out rather than leading to "Unrecognized command".
    const auto exists = [](const char16_t* name) {
        OdEdCommandStack* stack = odedRegCmds();
        return stack != nullptr && !stack->lookupCmd(OdString(name)).isNull();
    };
    const bool options = exists(u"OPTIONS");
    const bool drafting = exists(u"DRAFTINGOPTIONS");
    if (options || drafting)
        menu->addSeparator();
    if (options)
        menu->addAction(tr("Options..."), this, [this] { OnOptions(); });
    if (drafting)
        menu->addAction(tr("Drafting Options..."), this, [this] { OnDSettings(); });
    for (QAction* action : menu->actions())
        action->setToolTip(action->text());
    return menu;
}

void CZrCommandWindow::RunTransparentSettings(const char* command)
{
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    if (!active)
        return;
    m_services->RunItems(active, CZrExpressionParserData(),
                         CommandItems().Cancel().Cancel().String(CZrString(command)).Chain());
}

void CZrCommandWindow::OnOptions()
{
    RunTransparentSettings("'_OPTIONS");
}

void CZrCommandWindow::OnDSettings()
{
    RunTransparentSettings("'_DRAFTINGOPTIONS");
}

void CZrCommandWindow::DisplayContextMenu(const QPoint& position)
{
    auto* sender = qobject_cast<QWidget*>(QObject::sender());
    if (!sender)
        return;
    std::unique_ptr<QMenu> menu(CreateContextMenu(window()));
    menu->exec(sender->mapToGlobal(position));
}

void CZrCommandWindow::OnAcceleratorAction(QAction* action)
{
    if (!action)
        return;
    auto* definition = reinterpret_cast<CZrUIItemDefinition*>(quintptr(action->data().toULongLong()));
    if (definition && definition->GetContext())
        definition->GetContext()->RunDefinition(definition);
}
