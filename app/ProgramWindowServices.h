#pragma once

#include "app/ModalWaitDocuments.h"
#include "mainwindow/MainWindowServices.h"

#include <memory>

class CZrApplication;
class CZrDocumentManagerImpl;
class CZrHostAppServicesImpl;
class CZrProfileManagerImpl;
class CZrSystemServicesImpl;
class ProgramCustomisation;
class ProgramWindows;

// What the main window and the nested wait ask of the documents, their views,
// the variables and the profile, answered over the document manager and the
// program's windows. Its definitions are split by what they answer:
//   DocumentsAndCommandRoad.cpp  which documents are open, running commands in them
//   DocumentInputWiring.cpp      recalled input, the waiting parser, picks in a view
//   DrawingWindowWiring.cpp      each drawing's database, view, path and variables
//   MainWindowWiring.cpp         the command window, views, docks and window records
//   PropertiesWindowWiring.cpp   the pick-first selection and the palette's mode
//   GeometryDragWiring.cpp       drags over a drawing view
//   CustomisationLiveWiring.cpp  the shortcut keys
class ProgramWindowServices final : public MainWindowServices, public ModalWaitDocuments
{
public:
    // `host` is the composition's own slot: it holds the host services only
    // while their start-up step runs, so every use asks it afresh.
    ProgramWindowServices(CZrApplication& application, CZrSystemServicesImpl& services,
                          CZrDocumentManagerImpl& documents, CZrProfileManagerImpl& profiles,
                          const std::unique_ptr<CZrHostAppServicesImpl>& host, ProgramWindows& windows);
    ProgramWindowServices(const ProgramWindowServices&) = delete;
    ProgramWindowServices& operator=(const ProgramWindowServices&) = delete;

    // The customisation root reads the documents through this object, so it
    // is made after it and handed over here; until then there are no shortcut
    // keys, keyword actions or dock records (the one pointer that may be null).
    void SetCustomisation(ProgramCustomisation* customisation) { m_customisation = customisation; }

    // No command runs in the document any more: its window shows the drawing's
    // title, tabs and contents as they now are.
    void DocumentBecameQuiescent(CZrDocument* document);

    // --- documents (both interfaces)
    CZrDocument* ActiveDocument() override;
    std::vector<CZrDocument*> OpenDocuments() override;
    bool IsDocumentOpen(CZrDocument* document) override;
    bool HasQueuedTokens(CZrDocument* document) override;
    bool IsCommandActive(CZrDocument* document) override;
    bool IsEvaluatingLisp(CZrDocument* document) override;
    int DocumentNumber(CZrDocument* document) override;
    void RunItems(CZrDocument* document, const CZrExpressionParserData& options, const OdResBufPtr& items) override;
    bool RunPostedCommand() override;
    CZrDocument* OpenDocument(const CZrString& path, int flag) override;
    void OpenDocumentOrNew(const CZrString& path) override;
    CZrString StartupDrawingPath() override;
    void StartupDrawingOpened() override;
    CZrString DrawingPathFromArguments(const std::vector<CZrString>& arguments) override;
    CZrString FindDrawing(const CZrString& name) override;
    void AddDocumentManagerReactor(CZrDocumentManagerReactor* reactor) override;
    void RemoveDocumentManagerReactor(CZrDocumentManagerReactor* reactor) override;
    void AddEditorReactor(CZrEditorReactor* reactor) override;
    void RemoveEditorReactor(CZrEditorReactor* reactor) override;

    // --- input and the nested wait
    bool RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText) override;
    bool WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options) override;
    bool IsBetweenRequests(CZrDocument* document) override;
    CZrExpressionParser* ParameterParser(CZrDocument* document) override;
    QWidget* ViewWidget(CZrDocument* document) override;
    bool ViewAccepts(CZrDocument* document, double x, double y) override;
    bool TakesViewportClick(CZrDocument* document, double x, double y) override;
    CZrInputPointManagerImpl* InputPointManager(CZrDocument* document) override;
    bool TouchScreenMode() override;
    bool BuildKeywordActions(QList<QAction*>& actions, QObject* parent) override;

    // --- drawing windows
    OdDbDatabase* DocumentDatabase(CZrDocument* document) override;
    CZrView* DocumentView(CZrDocument* document) override;
    CZrString DocumentPath(CZrDocument* document) override;
    bool IsDocumentReadOnly(CZrDocument* document) override;
    CZrString DocumentCaption(CZrDocument* document) override;
    OdGePoint3d RubberLinePoint(CZrDocument* document) override;
    bool InputBasePoint(CZrDocument* document, OdGePoint3d& point) override;
    void RunMacro(CZrDocument* document, const CZrString& macro) override;
    int MessageBox(const CZrString& text, const CZrString& caption, int flags) override;
    bool DisplayScrollBars() override;
    bool DisplayLayoutTabs() override;
    void SetDisplayLayoutTabs(bool show) override;
    int OptionsToolbarMode() override;
    bool IsEditingExternalReference(CZrDocument* document) override;
    int UseFullPath() override;
    int VariableInt(const char* name) override;
    void SetVariableInt(const char* name, int value) override;
    CZrString VariableString(const char* name) override;
    CZrString EvaluateModeMacro() override;
    CZrString FormatCoordinates(CZrDocument* document, const OdGePoint3d& point, bool relative) override;
    bool IsGridTooDense(CZrDocument* document) override;
    void InvalidateView(CZrDocument* document) override;
    void DeliverDocumentEvent(CZrDocument* document, QEvent* event) override;

    // --- the main window: command window, views, docks and window records
    QTextDocument* HistoryDocument(CZrDocument* document) override;
    QWidget* CreateDocumentView(CZrDocument* document, QWidget* parent) override;
    CZrString DocumentTitle(CZrDocument* document) override;
    void SetLastPrompt(const CZrString& line) override;
    void HistoryLinesWritten(const std::vector<CZrString>& lines) override;
    int HistoryLines() override;
    CZrString ProgramName() override;
    bool AskYesNo(const CZrString& caption, const CZrString& text) override;
    void WriteToCommandWindow(const CZrString& text) override;
    void WriteNotice(const CZrString& text) override;
    void ShowWarning(const CZrString& caption, const CZrString& text) override;
    bool IsSeparateWindowsMode() override;
    bool MatrixExtendedView() override;
    int MatrixPreferredColumnCount() override;
    void SaveMatrixPreferences(bool extendedView, int columnCount) override;
    QByteArray SavedDockState(const CZrString& name) override;
    void DockVisibilityChanged(const CZrString& name, bool visible) override;
    bool RestoreDockWidgetState(QWidget* dock) override;
    void SaveDockState(const CZrString& name, const QByteArray& record) override;
    QByteArray TextWindowGeometry() override;
    void SaveTextWindowGeometry(const QByteArray& geometry) override;
    bool InstallShortcuts(QWidget* window) override;

    // --- the properties palette
    std::vector<OdDbObjectId> PickFirstIds(CZrDocument* document) override;
    std::uint64_t PickFirstChangeCount(CZrDocument* document) override;
    int PropertiesDisplayMode() override;
    void SetPropertiesDisplayMode(int mode) override;

private:
    CZrApplication& m_application;
    CZrSystemServicesImpl& m_services;
    CZrDocumentManagerImpl& m_documents;
    CZrProfileManagerImpl& m_profiles;
    const std::unique_ptr<CZrHostAppServicesImpl>& m_host;
    ProgramWindows& m_windows;
    ProgramCustomisation* m_customisation = nullptr;
    QString m_logFailureTold; // why the command log was last found unwritable
};
