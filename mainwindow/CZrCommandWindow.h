#pragma once

#include "mainwindow/CommandLineText.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "platform/kernel/CZrEditorReactor.h"

#include <QElapsedTimer>
#include <QTextDocumentFragment>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

class CZrCommandLine;
class CZrOutputWindow;
class MainWindowServices;
class QAction;
class QMenu;
class QKeyEvent;
class QTextCursor;
class QTextDocument;
struct CZrCommandWindowInfo;

// The panel in which the user talks to the command road: the history pane above
// the input line. Everything the program prints ends in WriteText, which turns
// it into finished history lines and the next prompt. The window keeps one
// command-line record per document and swaps records and histories when the
// active document changes. A second window, the text window, shows the same
// history and shares the input line's text.
class CZrCommandWindow : public QWidget,
                         public OdStaticRxObject<CZrDocumentManagerReactor>,
                         public OdStaticRxObject<CZrEditorReactor>
{
public:
    CZrCommandWindow(MainWindowServices* services, bool isSecond, QWidget* parent = nullptr);
    ~CZrCommandWindow() override;

    void WriteText(const CZrString& text, CZrDocument* document = nullptr);
    // Called after each output that is not batched (the option tool bar follows the prompt).
    void SetOutputObserver(std::function<void()> observer) { m_outputObserver = std::move(observer); }
    // The input line's text, with a line end when Enter ended it. A complete
    // token leaves the line at once, shown after its prompt, and goes to the
    // command road; a word still being typed stays.
    void SubmitInput(const CZrString& text);
    // A request of `document` begins to wait: the keys typed while the answer
    // before it was on its way reach it now, in the order they came.
    void OfferTypeAhead(CZrDocument* document);
    // A menu entry, tool button or key of the customisation model was used: the
    // action carries its command definition, whose context runs it.
    void OnAcceleratorAction(QAction* action);
    void CancelCommand();
    void RecallInput(bool previous);
    bool ShouldSkipKeyboardInput(QKeyEvent* event);

    CZrCommandLine* GetCommandLine() const { return m_line; }
    CZrOutputWindow* GetOutputWindow() const { return m_output; }
    CZrDocument* GetDocument() const { return m_document; }
    CZrCommandWindow* FindSecondWindow() const;
    bool IsSecondWindowFocused() const;
    void ShowSecondWindow(bool show);
    int GetWindowInfo(CZrCommandWindowInfo& info) const;
    // Empties the shown document's history.
    void ClearHistory();
    // The context menu over the history pane and the input line; the caller owns it.
    QMenu* CreateContextMenu(QWidget* parent);
    // Interrupt what runs and open the options, resp. the drafting settings.
    void OnOptions();
    void OnDSettings();
    // The text-window colours (0x00BBGGRR) and font of the display preferences.
    void ApplyDisplayPreferences(int32_t background, int32_t text, const QString& family, int pointSize);

    void SetDocument(CZrDocument* newDocument, CZrDocument* oldDocument);
    // `document` is at its idle prompt again, its last output written.
    void DocumentBecameIdle(CZrDocument* document);
    void LayoutPanes();
    // While set, finished lines are queued and written in one go when cleared.
    void SetBatchedOutput(bool batched);
    bool IsBatchedOutput() const { return m_batched; }
    void FlushPendingLines();

    // Document-manager notifications.
    void DocumentCreateStarted(CZrDocument* document) override;
    void DocumentActivated(CZrDocument* document) override;
    void DocumentCreateCanceled(CZrDocument* document) override;
    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;
    void DatabaseAttached(CZrDocument* document) override;

    // Command-stack notifications: the output of "_CHECK" is written in one go.
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

    // The longest line LASTPROMPT keeps.
    static constexpr int kLastPromptLimit = 0x7FFF;
    static CZrString LastPromptOf(const CZrString& line);
    // Writes `text` (HTML) as a finished history line of its own; the input
    // line, its prompt and what is typed after it stay as they are.
    void WriteNotice(const CZrString& text);

    // Room for a few history lines above the prompt until a saved layout says otherwise.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The panes of both windows and the text window itself: a change of what
    // is shown, or of a pane's width, lays the shared text out again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteLine(const CZrString& line);
    void WriteHistoryLine(const CZrString& line);
    void WriteHistoryLines(const std::vector<CZrString>& lines);
    void AppendHistoryBlocks(const std::vector<CZrString>& lines);
    QTextCursor AppendHistoryBlocks(QTextDocument& history, const std::vector<CZrString>& lines);
    // Lets `history` keep only as many lines as the preference asks, its
    // oldest going first: a long session or batch neither grows nor slows.
    void KeepHistoryLines(QTextDocument& history);
    // Writes the output of a drawing that is not shown into its stored
    // command line and its history; false when it has no history here.
    bool WriteToHiddenDocument(const CZrString& text, CZrDocument* document);
    void OnInputChanged();
    // Hands the typed-ahead keys on, one complete token at a time, for as long
    // as a request or the command prompt takes them.
    void FeedTypeAhead();
    // Nothing runs in the shown document: the command prompt takes what is typed.
    bool IsAtCommandPrompt() const;
    // The typed text that becomes an answer shows after its prompt; the line is empty for the next one.
    void ShowAsTaken(const QString& answer);
    void DisplayContextMenu(const QPoint& position);
    void ShowHistoryDocument(CZrDocument* document);
    // Moves the kept words of drawings that could not be made to the end of
    // `document`'s history.
    void HandOnWordsOfUnmadeDrawings(CZrDocument* document);
    void RunTransparentSettings(const char* command);
    CZrCommandWindow* CreateSecondWindow();
    // The two windows show one history and one input text, and a text has one
    // layout: it wraps at the narrowest shown pane, so that no line runs past
    // the edge of either window, and a window shown alone wraps at its own
    // width.
    void FitSharedTextToShownPanes();

    MainWindowServices* m_services;
    CZrCommandLine* m_line = nullptr;
    CZrOutputWindow* m_output = nullptr;
    // The second window is found again through its window id, never a pointer
    // kept across its life.
    WId m_secondWindowId = 0;
    bool m_isSecond;
    QByteArray m_secondGeometry;
    bool m_carriageReturnPending = false;
    bool m_batched = false;
    std::function<void()> m_outputObserver;
    std::vector<CZrString> m_pendingLines;
    // Keys that came while no request could take them (Esc as U+001B), in
    // the order typed: held until the next request waits or the prompt is back.
    QString m_typeAhead;
    int m_lastInputHeight = 0;
    // Since output was last painted at once (WriteText): at most one such
    // paint per kOutputPaintMs, as often as progress needs to show.
    static constexpr qint64 kOutputPaintMs = 50;
    QElapsedTimer m_sinceOutputPainted;
    CZrDocument* m_document = nullptr;
    // Drawings left for another while their command ran: their output goes to
    // their own stored line until the command is over.
    std::set<CZrDocument*> m_leftRunning;
    QTextDocument* m_emptyHistory = nullptr;
    // Why drawings could not be made while no other drawing was there to
    // show it (a drawing named at start-up): it goes to the next drawing
    // shown, which is what the user sees instead.
    QTextDocumentFragment m_wordsOfUnmadeDrawings;
};
