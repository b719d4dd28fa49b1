#pragma once

#include "app/ModalWaitDocuments.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrPreviewDialogImp.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "platform/kernel/CZrGeomUtils.h"
#include "profiles/PreferenceDisplayTarget.h"
#include "services/ServicesLinks.h"
#include "services/ServicesMainWindow.h"
#include "shared/CZrModalWait.h"

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class AutomationWindows;
class CZrApplication;
class CZrApplicationsImpl;
class CZrLayoutPaper;
class CZrMessageBoxAnswererScope;
class CZrRasterImageExplodeOverrule;
class CZrRenderBaseGate;
class CZrObjectTrackingGate;
class HostServicesProfileVariables;
class PreferencesPartsFactory;
class ProgramMessageChannel;
class ProfileMigrationImpl;
class ProgramFileLocations;
class ProgramHostVariableSources;
class CZrDocumentManagerImpl;
class CZrEditorReactorImpl;
class CZrGripUpdateReactorImpl;
class LispEngineWiring;
class CZrDocumentManagerReactorImpl;
class ProgramDatabaseServices;
class ScopedDatabaseServices;
class StatusBarProgress;
class CZrHostAppServicesImpl;
class CZrOverallWindow;
class CZrProfileManagerImpl;
class CZrSettings;
class CZrPreferencesSystem;
class CZrPreferencesGroups;
class CZrSystemServicesImpl;
class CZrUserDialogs;
class ProgramCustomisation;
class OdRxObject;
struct DocumentEnvironment;

// The composition root: it creates the document manager, the profile manager
// and the host-application services, gives the services object its links,
// fills the start-up steps in their order, and is the one bridge through which
// the main window, the nested wait and the shell's commands reach documents,
// drawings and variables. Its definitions are split by what they wire:
//   ProgramComposition.cpp       what is built, in which order, and torn down
//   PlatformStartupSteps.cpp     the platform, editor, command modules, host
//                                services, variables and profiles at start-up
//   DocumentsAndCommandRoad.cpp  documents, drawings and running commands
//   DocumentInputWiring.cpp      each document's input engine and its wait
//   MainWindowWiring.cpp         command window, views, docks, preferences
//   ShellCommandsWiring.cpp      SAVE, UNDO, REDO, LOADSCRIPT and EXIT
class ProgramComposition final : public MainWindowServices,
                                 public ModalWaitDocuments,
                                 public CZrModalWait,
                                 public ServicesCommandRoad,
                                 public ServicesMainWindow,
                                 public CZrShellCommandHost,
                                 public PreferenceDisplayTarget,
                                 public OdStaticRxObject<CZrDocumentManagerReactor>
{
public:
    ProgramComposition(CZrApplication& application, CZrSystemServicesImpl& services);
    ~ProgramComposition() override;
    bool InstallShortcuts(QWidget* window) override;
    bool BuildKeywordActions(QList<QAction*>& actions, QObject* parent) override;

    CZrDocumentManagerImpl& Documents() { return *m_documents; }
    CZrHostAppServicesImpl* HostServices() { return m_host.get(); }
    CZrProfileManagerImpl* Profiles() { return m_profiles.get(); }
    void SetMainWindow(CZrMainWindowImpl* window);
    CZrMainWindowImpl* MainWindow() const { return m_mainWindow; }
    // System preferences that start-up reads: "UsePerformanceMonitor", "LoadMFCUI".
    bool SystemPreference(bool (*read)(CZrPreferencesSystem&)) const;
    void SetSystemPreference(void (*write)(CZrPreferencesSystem&));

    // --- MainWindowServices and ModalWaitDocuments
    CZrDocument* ActiveDocument() override;
    std::vector<CZrDocument*> OpenDocuments() override;
    bool IsDocumentOpen(CZrDocument* document) override;
    QTextDocument* HistoryDocument(CZrDocument* document) override;
    bool HasQueuedTokens(CZrDocument* document) override;
    bool IsCommandActive(CZrDocument* document) override;
    bool IsEvaluatingLisp(CZrDocument* document) override;
    int DocumentNumber(CZrDocument* document) override;
    bool RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText) override;
    bool WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options) override;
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
    QWidget* CreateDocumentView(CZrDocument* document, QWidget* parent) override;
    CZrString DocumentTitle(CZrDocument* document) override;
    void SetLastPrompt(const CZrString& line) override;
    void HistoryLinesWritten(const std::vector<CZrString>& lines) override;
    CZrString ProgramName() override;
    bool AskYesNo(const CZrString& caption, const CZrString& text) override;
    void WriteToCommandWindow(const CZrString& text) override;
    QWidget* ViewWidget(CZrDocument* document) override;
    bool ViewAccepts(CZrDocument* document, double x, double y) override;
    bool TakesViewportClick(CZrDocument* document, double x, double y) override;
    CZrInputPointManagerImpl* InputPointManager(CZrDocument* document) override;
    bool TouchScreenMode() override;
    CZrExpressionParser* ParameterParser(CZrDocument* document) override;
    OdDbDatabase* DocumentDatabase(CZrDocument* document) override;
    CZrView* DocumentView(CZrDocument* document) override;
    CZrString DocumentPath(CZrDocument* document) override;
    bool IsDocumentReadOnly(CZrDocument* document) override;
    CZrString DocumentCaption(CZrDocument* document) override;
    OdGePoint3d RubberLinePoint(CZrDocument* document) override;
    void DeliverDocumentEvent(CZrDocument* document, QEvent* event) override;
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
    // No command runs in the document any more: its window shows the drawing's
    // title, tabs and contents as they now are.
    void DocumentBecameQuiescent(CZrDocument* document);

    // --- CZrModalWait
    OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) override;
    void ShowWarning(const CZrString& caption, const CZrString& text) override;
    bool IsSeparateWindowsMode() override;
    bool MatrixExtendedView() override;
    int MatrixPreferredColumnCount() override;
    void SaveMatrixPreferences(bool extendedView, int columnCount) override;
    std::vector<OdDbObjectId> PickFirstIds(CZrDocument* document) override;
    std::uint64_t PickFirstChangeCount(CZrDocument* document) override;
    int PropertiesDisplayMode() override;
    void SetPropertiesDisplayMode(int mode) override;
    QByteArray SavedDockState(const CZrString& name) override;
    void DockVisibilityChanged(const CZrString& name, bool visible) override;
    bool RestoreDockWidgetState(QWidget* dock) override;
    void SaveDockState(const CZrString& name, const QByteArray& record) override;
    QByteArray TextWindowGeometry() override;
    void SaveTextWindowGeometry(const QByteArray& geometry) override;
    void AddEditorReactor(CZrEditorReactor* reactor) override;
    void RemoveEditorReactor(CZrEditorReactor* reactor) override;

    // --- ServicesCommandRoad
    bool IsCommandOutputSuppressed(CZrDocument* document, bool mainWindowExists) override;
    OdResBufPtr RunExpression(bool commandMode, const CZrExpressionParserData& options,
                              const OdResBufPtr& chain) override;
    OdResBufPtr BuildResBufChainFromArgs(int firstTypeCode, va_list pairs) override;

    // --- ServicesMainWindow
    bool WriteCommandText(const QString& text, CZrDocument* document) override;
    void SetMainWindowDisabled(bool disabled, bool includeCommandWindow) override;
    void ShowPropertiesWindow(bool show) override;
    QObject* EventTarget() override;
    QString StatusMessage() override;
    void SetStatusMessage(const QString& text) override;

    // --- CZrShellCommandHost
    bool SaveDrawing(CZrDocument* document, const CZrString& path, CZrString& error) override;
    bool Undo(CZrDocument* document, int steps, CZrString& error) override;
    bool Redo(CZrDocument* document, CZrString& error) override;
    bool LoadScript(CZrDocument* document, const CZrString& path, CZrString& error) override;
    bool RunLastScript(CZrDocument* document, CZrString& error) override;
    void Exit() override;
    std::vector<std::pair<CZrString, bool>> ToolBars() override;
    bool ShowToolBar(const CZrString& title, bool show) override;
    QByteArray NewestClipboardDrawing(const QMimeData* mime) override;

    // --- PreferenceDisplayTarget
    void ShowScrollBars(bool show) override;
    void ShowLayoutTabs(bool show) override;
    void ApplyCommandWindowPreferences() override;
    void RefreshToolbarButtonSize(int iconSize) override;
    std::optional<bool> IsModelLayoutCurrent() const override;

    // --- document-manager notifications
    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;
    void DatabaseAttached(CZrDocument* document) override;

    // The host services' messages, and start-up's own; kept until the first
    // drawing's window shows them.
    void WriteHostMessage(const CZrString& text);

private:
    void InstallStartupHooks();
    // The Application object, the class objects and the channel with the automation step.
    void InstallAutomationHooks();
    void FillDocumentEnvironment();
    // Each document's input engine and the wait that answers it.
    void ConnectInputEngine(DocumentEnvironment& environment);
    // Drags of geometry out of a document's view and over it.
    void ConnectGeometryDrags(DocumentEnvironment& environment);
    CZrSettings* CurrentSettings() const;
    CZrPreferencesGroups* CurrentPreferences() const;
    CZrOverallWindow* ViewOf(CZrDocument* document) const;

    CZrApplication& m_application;
    std::unique_ptr<AutomationWindows> m_automationWindows;
    CZrSystemServicesImpl& m_services;
    std::unique_ptr<CZrDocumentManagerImpl> m_documents;
    // Opens each command's undo step; attached while the platform runs.
    std::unique_ptr<CZrEditorReactorImpl> m_editorReactor;
    std::unique_ptr<CZrGripUpdateReactorImpl> m_gripReactor;
    // Module events for drawings joining and leaving documents; attached with the editor reactor.
    std::unique_ptr<CZrDocumentManagerReactorImpl> m_documentReactor;
    // The database layer asks the documents for their command state while the shell runs.
    std::unique_ptr<ProgramDatabaseServices> m_databaseServices;
    std::unique_ptr<ScopedDatabaseServices> m_databaseServicesScope;
    // The host's progress meter draws here while the main window has a status bar.
    std::unique_ptr<StatusBarProgress> m_statusProgress;
    std::vector<CZrString> m_earlyHostMessages;
    // The profile manager's parts come before it and go after it.
    std::unique_ptr<ProgramMessageChannel> m_profileMessages;
    std::unique_ptr<HostServicesProfileVariables> m_profileVariables;
    std::unique_ptr<ProgramFileLocations> m_fileLocations;
    std::unique_ptr<PreferencesPartsFactory> m_preferenceParts;
    std::unique_ptr<ProfileMigrationImpl> m_migration;
    CZrProfileManagerImpl* m_profileManager = nullptr;
    std::unique_ptr<CZrProfileManagerImpl> m_profiles;
    std::unique_ptr<ProgramHostVariableSources> m_variableSources;
    std::unique_ptr<CZrHostAppServicesImpl> m_host;
    std::unique_ptr<CZrApplicationsImpl> m_applications;
    std::unique_ptr<ProgramCustomisation> m_customisation;
    std::unique_ptr<CZrUserDialogs> m_dialogs;
    // Answers the program's message boxes where nobody can (offscreen, embedded).
    std::unique_ptr<CZrMessageBoxAnswererScope> m_unattendedAnswers;
    // Handed to the export library while the platform runs.
    CZrPreviewDialogImp m_previewDialog;
    std::unique_ptr<CZrLayoutPaper> m_layoutPaper;
    std::unique_ptr<OdStaticRxObject<CZrRasterImageExplodeOverrule>> m_rasterExplode;
    // Geometry over entity paths, as the services hand it out (no data of its own).
    CZrGeomUtils m_geomUtils;
    std::unique_ptr<CZrRenderBaseGate> m_renderGate;
    std::unique_ptr<CZrObjectTrackingGate> m_trackingGate;
    std::unique_ptr<ServicesEnvironment> m_environment;
    QPointer<CZrMainWindowImpl> m_mainWindow;
    std::map<CZrDocument*, std::unique_ptr<QTextDocument>> m_histories;
    std::map<CZrDocument*, QPointer<CZrOverallWindow>> m_views;
    // Last, so that it goes first, while the documents it serves still exist.
    std::unique_ptr<LispEngineWiring> m_lispWiring;
};
