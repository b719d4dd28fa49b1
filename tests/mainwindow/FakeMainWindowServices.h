/*
 * Stands in for the application behind the main window, so that window tests run without real
 * documents or commands. Questions are answered from public fields that a test sets beforehand,
 * and requests are added to lists and counters that it reads afterwards. A few values, such as the
 * text window geometry and the integer variables, are stored and handed back. Nothing here has a
 * further effect: after a recorded command a test has to change the fields itself. The object must
 * outlive the windows that were given its address.
 */
#pragma once

#include "mainwindow/MainWindowServices.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"

#include <QStringList>
#include <QTextDocument>

#include <map>
#include <memory>

// Records what the panels ask of the documents and the command road.
class FakeMainWindowServices : public MainWindowServices
{
public:
    // Independent of the open list: a test that wants an active document to count as open has to
    // set both. Neither owns the documents.
    CZrDocument* active = nullptr;
    std::vector<CZrDocument*> open;
    std::map<CZrDocument*, std::unique_ptr<QTextDocument>> histories;
    QStringList runs; // each run's items, "cancel" or the text, joined by "|"
    // Grows together with runs, so the entry at an index holds the options of the run at that
    // index.
    std::vector<CZrExpressionParserData> runOptions;
    CZrString lastPrompt;
    bool commandActive = false;
    bool queuedTokens = false;
    bool answerYes = true;
    int questions = 0;
    QStringList written;
    QStringList opened;
    std::vector<int> openFlags;
    CZrString startupPath;
    bool evaluatingLisp = false;
    bool separateWindows = false;
    QStringList warnings;
    std::map<QString, QByteArray> savedDockStates;
    QStringList dockVisibility; // "name=0/1" per report
    QByteArray textWindowGeometry;
    // Registrations minus removals, so it is back at 0 when each added reactor has been removed.
    int editorReactors = 0;
    std::vector<CZrDocument*> deliveredEvents;
    QStringList logged; // the finished lines handed to the command log, in order

    CZrDocument* ActiveDocument() override { return active; }
    std::vector<CZrDocument*> OpenDocuments() override { return open; }
    // Compares pointers without looking into the document, so a pointer that is only an identity
    // will do.
    bool IsDocumentOpen(CZrDocument* d) override { return std::find(open.begin(), open.end(), d) != open.end(); }
    QTextDocument* HistoryDocument(CZrDocument* d) override
    {
        // The first request for a document creates an empty history, and later ones return that
        // same object. The map owns it through a unique_ptr, so its address holds until the fake
        // is destroyed, even when the document has left the open list.
        auto& slot = histories[d];
        if (!slot)
            slot = std::make_unique<QTextDocument>();
        return slot.get();
    }
    bool HasQueuedTokens(CZrDocument*) override { return queuedTokens; }
    int HistoryLines() override { return historyLines; }
    int historyLines = 400;
    void HistoryLinesWritten(const std::vector<CZrString>& lines) override
    {
        for (const CZrString& line : lines)
            logged << line.toQString();
    }
    bool IsCommandActive(CZrDocument*) override { return commandActive; }
    bool IsEvaluatingLisp(CZrDocument*) override { return evaluatingLisp; }
    std::map<CZrDocument*, int> numbers; // documents not listed are number 2
    int DocumentNumber(CZrDocument* d) override
    {
        auto found = numbers.find(d);
        return found == numbers.end() ? 2 : found->second;
    }
    bool RecallInput(CZrDocument*, bool previous, CZrString& text, bool& hasText) override
    {
        text = CZrString(previous ? "LINE" : "CIRCLE");
        hasText = true;
        return true;
    }
    bool WaitingParserOptions(CZrDocument*, CZrExpressionParserData&) override { return false; }
    // With `answersEndWaits`, each run is an answer a waiting request took:
    // until the test lets the next request begin, the window is between requests.
    bool answersEndWaits = false;
    bool betweenRequests = false;
    bool IsBetweenRequests(CZrDocument*) override { return betweenRequests; }
    void RunItems(CZrDocument*, const CZrExpressionParserData& options, const OdResBufPtr& items) override
    {
        // Only ever switches the flag on; it stays on through later runs until a test clears it.
        betweenRequests = betweenRequests || answersEndWaits;
        QStringList parts;
        // Follows the linked items in order. Cancels and points are noted by kind only and
        // integers by value; any other type is read as a string, so a new kind of item needs its
        // own case here. Two cancels, two strings and the integer 1 give
        // "cancel|cancel|_SETACTIVEDOCUMENT|_NU|1". An empty list still adds one empty entry.
        for (OdResBufPtr rb = items; !rb.isNull(); rb = rb->next())
            parts << (rb->restype() == OdRoadResult::kCancel  ? QStringLiteral("cancel")
                      : rb->restype() == OdResBuf::kRtPoint3d ? QStringLiteral("point")
                      : rb->restype() == OdResBuf::kRtInt32   ? QString::number(rb->getInt32())
                                                              : CZrString(rb->getString()).toQString());
        runs << parts.join(QLatin1Char('|'));
        runOptions.push_back(options);
    }
    bool RunPostedCommand() override { return false; }
    // Notes the request and returns null; the open list does not change.
    CZrDocument* OpenDocument(const CZrString& path, int flag) override
    {
        opened << path.toQString();
        openFlags.push_back(flag);
        return nullptr;
    }
    void OpenDocumentOrNew(const CZrString& path) override { opened << QStringLiteral("new:") + path.toQString(); }
    CZrString StartupDrawingPath() override { return startupPath; }
    void StartupDrawingOpened() override { opened << QStringLiteral("startup opened"); }
    CZrString DrawingPathFromArguments(const std::vector<CZrString>& arguments) override
    {
        return arguments.size() > 1 ? arguments[1] : CZrString();
    }
    // Each search is noted, also one that fails. A name counts as found, and comes back unchanged,
    // unless the test listed it in missing.
    CZrString FindDrawing(const CZrString& name) override
    {
        searched << name.toQString();
        return missing.contains(name.toQString()) ? CZrString() : name;
    }
    QStringList searched;
    QStringList missing;
    void AddDocumentManagerReactor(CZrDocumentManagerReactor*) override {}
    void RemoveDocumentManagerReactor(CZrDocumentManagerReactor*) override {}
    QWidget* CreateDocumentView(CZrDocument*, QWidget*) override { return nullptr; }
    CZrString DocumentTitle(CZrDocument*) override { return CZrString("Drawing1.dxf"); }
    void SetLastPrompt(const CZrString& line) override { lastPrompt = line; }
    CZrString ProgramName() override { return CZrString("Orvel"); }
    bool AskYesNo(const CZrString&, const CZrString&) override
    {
        ++questions;
        return answerYes;
    }
    void WriteToCommandWindow(const CZrString& text) override { written << text.toQString(); }
    void ShowWarning(const CZrString&, const CZrString& text) override { warnings << text.toQString(); }
    bool IsSeparateWindowsMode() override { return separateWindows; }
    QByteArray SavedDockState(const CZrString& name) override
    {
        auto found = savedDockStates.find(name.toQString());
        return found == savedDockStates.end() ? QByteArray() : found->second;
    }
    void DockVisibilityChanged(const CZrString& name, bool visible) override
    {
        dockVisibility << name.toQString() + (visible ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    QByteArray TextWindowGeometry() override { return textWindowGeometry; }
    void SaveTextWindowGeometry(const QByteArray& geometry) override { textWindowGeometry = geometry; }
    void AddEditorReactor(CZrEditorReactor*) override { ++editorReactors; }
    void RemoveEditorReactor(CZrEditorReactor*) override { --editorReactors; }
    void DeliverDocumentEvent(CZrDocument* document, QEvent*) override { deliveredEvents.push_back(document); }

    // Drawing windows, tabs and the status bar.
    OdDbDatabase* database = nullptr;
    CZrString path;
    bool readOnly = false;
    CZrString refEdit;
    QStringList macros;
    bool scrollBars = true;
    bool layoutTabs = true;
    int useFullPath = 0;
    std::map<QString, int> variables;
    QString modeMacro;
    bool gridTooDense = false;
    int invalidated = 0;
    QStringList keywords;
    // Gives null for a document that is not in the open list, even when a database is set.
    OdDbDatabase* DocumentDatabase(CZrDocument* d) override { return IsDocumentOpen(d) ? database : nullptr; }
    CZrString DocumentPath(CZrDocument*) override { return path; }
    bool IsDocumentReadOnly(CZrDocument*) override { return readOnly; }
    CZrString RefEditName(CZrDocument*) override { return refEdit; }
    bool editingXref = false;
    bool IsEditingExternalReference(CZrDocument*) override { return editingXref; }
    void RunMacro(CZrDocument*, const CZrString& macro) override { macros << macro.toQString(); }
    bool DisplayScrollBars() override { return scrollBars; }
    bool DisplayLayoutTabs() override { return layoutTabs; }
    void SetDisplayLayoutTabs(bool show) override { layoutTabs = show; }
    int UseFullPath() override { return useFullPath; }
    // The lookup adds a missing name with the value 0, so a variable that was not set reads as 0.
    int VariableInt(const char* name) override { return variables[QString::fromLatin1(name)]; }
    void SetVariableInt(const char* name, int value) override { variables[QString::fromLatin1(name)] = value; }
    // REFEDITNAME reads the same field as RefEditName(), so the two cannot disagree. Any name
    // other than this and MODEMACRO gives an empty string.
    CZrString VariableString(const char* name) override
    {
        const QString variable = QString::fromLatin1(name);
        if (variable == QLatin1String("REFEDITNAME"))
            return refEdit;
        return CZrString(variable == QLatin1String("MODEMACRO") ? modeMacro : QString());
    }
    // Upper case marks the text as evaluated: "abc" comes back as "ABC", so a test can tell it
    // from the raw variable.
    CZrString EvaluateModeMacro() override { return CZrString(modeMacro.toUpper()); }
    bool IsGridTooDense(CZrDocument*) override { return gridTooDense; }
    void InvalidateView(CZrDocument*) override { ++invalidated; }

    std::vector<OdDbObjectId> pickFirst;
    // Not tied to pickFirst: a test that changes the selection has to raise this count itself if
    // the change should be noticed through it.
    std::uint64_t pickFirstChanges = 0;
    int propertiesDisplayMode = 2;
    std::vector<OdDbObjectId> PickFirstIds(CZrDocument* d) override
    {
        return IsDocumentOpen(d) ? pickFirst : std::vector<OdDbObjectId>();
    }
    std::uint64_t PickFirstChangeCount(CZrDocument*) override { return pickFirstChanges; }
    int PropertiesDisplayMode() override { return propertiesDisplayMode; }
    void SetPropertiesDisplayMode(int mode) override { propertiesDisplayMode = mode; }
    bool BuildKeywordActions(QList<QAction*>& actions, QObject* parent) override;
};

#include <QAction>

// Appends one action per keyword, in order, and leaves actions already in the list alone. Each
// gets the given parent, which then deletes it; with a null parent the caller has to. The result
// is false when there are no keywords. The body stands outside the class, after the QAction
// include it needs, and is inline because several test sources include this header.
inline bool FakeMainWindowServices::BuildKeywordActions(QList<QAction*>& actions, QObject* parent)
{
    for (const QString& keyword : keywords)
        actions << new QAction(keyword, parent);
    return !keywords.isEmpty();
}
