/*
 * Builds the program's long-lived services, links them together and answers for them when the main
 * window, the nested wait, the shell's commands or the system services ask about documents and
 * windows. The constructor makes the parts and hands over start-up hooks, which later create what
 * lives only between a step's start and stop, such as the drawing host in m_host. The window, the
 * host and the current profile can each be absent, so methods test for them at the time of use.
 * Host messages wait in one list until a drawing can show them.
 */
#include "app/ShellParts.h"

#include "app/CZrApplication.h"
#include "app/AddOnApplicationEnvironment.h"
#include "app/CZrApplicationsImpl.h"
#include "app/CZrModalEventLoop.h"
#include "app/CommandWindowLog.h"
#include "app/ProgramDatabaseServices.h"
#include "app/StatusBarProgress.h"
#include "app/ProgramHostAppServices.h"
#include "database/CZrDatabaseImpl.h"
#include "hostservices/CZrAuditInfoOnlyToFile.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStreamBuf.h"
#include "database/CZrLayoutPaper.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseSysVarUndoTarget.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CZrDocumentManagerReactorImpl.h"
#include "documents/CZrEditorReactorImpl.h"
#include "documents/CommandHistoryLog.h"
#include "documents/UserInterfaceSteps.h"
#include "documents/CommandRunner.h"
#include "documents/CZrScriptEngineImpl.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrEditor.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/resources/CZrResources.h"
#include "app/LastNewFileTemplate.h"
#include "app/ProgramFileLocations.h"
#include "app/ProgramMessageChannel.h"
#include "app/ProgramHostVariableSources.h"
#include "app/ProgramServicesEnvironment.h"
#include "hostservices/HostServicesProfileVariables.h"
#include "profiles/CZrPreferencesGroups.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/PreferencesPartsFactory.h"
#include "profiles/ProfileMigrationImpl.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"

#include <QFontDatabase>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextDocument>

#include <cstdio>

void RegisterStartupCommandModules();
void UnregisterStartupCommandModules();

namespace {

CZrDocumentImpl* AsDocumentImpl(CZrDocument* document)
{
    // A null document passes through the cast as null, so callers need one test for both no
    // document and a document of another type.
    return dynamic_cast<CZrDocumentImpl*>(document);
}

CZrDatabase* DatabaseOf(CZrDocument* document)
{
    // The result is a borrowed pointer that does not keep the drawing alive. It is null for no
    // document, for a document without a database and for a database of another type.
    return document ? dynamic_cast<CZrDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

} // namespace

// The order of creation matters. The document manager, message channel, variables, preference
// parts and migration go into the profile manager's setup as raw pointers, so they are made before
// it. The folders go the other way: they belong to the profile manager and reach the preference
// parts and the migration only once it exists.
ShellParts::ShellParts(CZrApplication& application, CZrSystemServicesImpl& services)
    : m_application(application), m_services(services)
{
    m_dialogs = std::make_unique<QtUserDialogs>();
    m_layoutPaper = std::make_unique<CZrLayoutPaper>();
    // What the profiles report goes the host's way: kept until a drawing shows.
    m_profileMessages = std::make_unique<ProgramMessageChannel>([this](const QString& text) { WriteHostMessage(CZrString(text)); });
    m_profileVariables = std::make_unique<HostServicesProfileVariables>();
    m_fileLocations = std::make_unique<ProgramFileLocations>(m_services, m_profileManager);
    m_preferenceParts = std::make_unique<PreferencesPartsFactory>();
    m_preferenceParts->SetServices(m_fileLocations.get());
    m_preferenceParts->SetDisplayTarget(this);
    ProfileMigrationImpl::Setup migrationSetup;
    migrationSetup.services = m_fileLocations.get();
    m_migration = std::make_unique<ProfileMigrationImpl>(migrationSetup);
    // The recent-file list hears the documents' opens from the first one on.
    m_documents = std::make_unique<CZrDocumentManagerImpl>();
    ProfileManagerSetup setup;
    setup.documentManager = m_documents.get();
    setup.messages = m_profileMessages.get();
    setup.startupProfileName = m_application.GetStartupSwitches().GetProfileName().toQString();
    setup.variables = m_profileVariables.get();
    setup.parts = m_preferenceParts.get();
    setup.migration = m_migration.get();
    m_profiles = std::make_unique<CZrProfileManagerImpl>(setup);
    m_profileManager = m_profiles.get();
    m_environment = std::make_unique<ProgramServicesEnvironment>(*m_profiles);
    m_preferenceParts->SetFolders(&m_profiles->GetFolders());
    m_migration->SetFolders(&m_profiles->GetFolders());
    m_editorReactor = std::make_unique<CZrEditorReactorImpl>(m_documents.get());
    m_documentReactor = std::make_unique<CZrDocumentManagerReactorImpl>();
    m_variableSources = std::make_unique<ProgramHostVariableSources>(*m_profiles, *m_documents);
    m_databaseServices = std::make_unique<ProgramDatabaseServices>(*m_documents, *m_profiles);
    m_databaseServicesScope = std::make_unique<ScopedDatabaseServices>(m_databaseServices.get());
    m_applications = std::make_unique<CZrApplicationsImpl>(ServicesAddOnApplicationEnvironment());
    // The script path is read from the switches when the add-ons ask for it, not copied here.
    m_applications->Environment().startupScriptPath = [this] {
        return m_application.GetStartupSwitches().GetScriptPath();
    };
    FillDocumentEnvironment();

    // The system services receive plain pointers, so they are linked only after the parts behind
    // those pointers have been made.
    m_services.SetLinks(&m_application, this, m_dialogs.get(), m_environment.get());
    m_services.SetDocumentManager(m_documents.get());
    m_services.SetProfileManager(m_profiles.get());
    m_services.SetApplications(m_applications.get(), m_applications.get());
    m_services.Hooks().loadStartupApplications = [this] { m_applications->LoadStartupApplications(); };
    m_services.Hooks().unloadApplications = [this] { m_applications->UnloadAllApplications(); };
    m_services.Hooks().initialize = [] { InitializeUserInterfaceSteps(); };
    m_services.Hooks().uninitialize = [this] { return UninitializeUserInterfaceSteps(*m_documents); };
    m_documents->AddReactor(m_applications.get());
    m_documents->AddReactor(this);
    // Application-level variable changes record their undo in the active drawing.
    SetSysVarUndoDatabaseLocator(&ActiveDocumentSysVarUndoDatabase);
    m_application.GetEventFilter().SetDocuments(this);
    SetShellCommandHost(this);
    // The hooks come last because they use the parts made above through this object.
    InstallStartupHooks();
}

// Takes the links apart before the parts they lead to. This object stops listening before the
// documents close, so DocumentDestroyed is not called for them here, while the add-ons remain
// registered until the closing is over. The variable sources hold a reference to the document
// manager and therefore go before it.
ShellParts::~ShellParts()
{
    // Another host may have been set in the meantime, and only this object's own registration may
    // be cleared.
    if (GetShellCommandHost() == this)
        SetShellCommandHost(nullptr);
    SetSysVarUndoDatabaseLocator(nullptr);
    m_documents->RemoveReactor(this);
    m_application.GetEventFilter().SetDocuments(nullptr);
    m_documents->CloseAllDocuments();
    m_documents->RemoveReactor(m_applications.get());
    m_services.SetApplications(nullptr, nullptr);
    m_applications.reset();
    m_variableSources.reset();
    // The scope was made with a raw pointer to the database services, so it ends while they still
    // exist.
    m_databaseServicesScope.reset();
    // A session that never showed a drawing still tells what its start-up found.
    for (const CZrString& text : m_earlyHostMessages)
        std::fprintf(stderr, "%s\n", qUtf8Printable(text.toQString()));
    // reset() clears the pointer before it destroys the manager, so a call to ActiveDocument or
    // RemoveDocumentManagerReactor during that destruction finds null and does nothing with the
    // dying object.
    m_documents.reset();
}

// Gives the platform's start-up its work for each step. Each start hook here has a stop hook that
// undoes it, except the one for system variables, which has a start only. The hooks capture this
// object, so no step may run after it is destroyed.
void ShellParts::InstallStartupHooks()
{
    using Step = PlatformStartup::Step;
    PlatformStartup& startup = m_services.Startup();
    startup.SetStartHook(Step::Platform, [this] {
        // The drawing runtime must be up before the rxInit calls below can register their classes
        // with it.
        odInitialize(m_services.GetOdRxSystemServices());
        // The program's editor replaces the platform's before any reactor is attached.
        RegisterProgramEditor();
        RegisterStartupCommandModules();
        m_editorReactor->Attach();
        m_documents->AddReactor(m_documentReactor.get());
        CZrDatabaseImpl::rxInit();
        CZrUndoControllerImpl::rxInit();
    });
    startup.SetStopHook(Step::Platform, [this] {
        // Drawings close first, because their objects may use code from the modules that are
        // unloaded next and classes that are unregistered further down.
        m_documents->CloseAllDocuments();
        odrxDynamicLinker()->unloadAll();
        m_editorReactor->Detach();
        m_documents->RemoveReactor(m_documentReactor.get());
        ClearHistoryCommands(); // the session's command log ends with the platform
        UnregisterStartupCommandModules();
        // The program's own classes leave in the reverse order of their registration, and before
        // odUninitialize ends the runtime that holds them.
        CZrUndoControllerImpl::rxUninit();
        CZrDatabaseImpl::rxUninit();
        odUninitialize();
        m_application.RemoveTranslators();
    });
    startup.SetStartHook(Step::HostAppServices, [this] {
        // OdStaticRxObject ignores reference counting, so the unique_ptr alone decides how long
        // the host lives. A smart pointer to the host held elsewhere does not prolong its life,
        // which is why the stop hook withdraws the links first.
        m_host = std::make_unique<OdStaticRxObject<ProgramHostAppServices>>();
        m_host->SetMessageSink([this](const CZrString& text) { WriteHostMessage(text); });
        m_host->SetFontUi({
            [this](const CZrString& name, bool report, OdRxObject* database, int hint) {
                return m_services.FindFile(name, report, database, hint);
            },
            [this](const CZrString& drawing, bool isXRef, OdString& password) {
                return m_services.GetPassword(drawing, isXRef, password);
            },
            [] { return QFontDatabase::families(); },
            {},
        });
        m_host->SetDrawingReadUi({
            [this](const CZrString& text, const CZrString& caption, int flags) {
                return m_services.MessageBox(text, caption, flags);
            },
            [this](const CZrString& line) { m_services.WriteLineToCommandWindow(line, ActiveDocument()); },
            [this] {
                CZrPreferencesGroups* groups = CurrentPreferences();
                return groups && groups->GetOpenSave()->GetTryRecovery();
            },
        });
        m_host->SetVariableSources(m_variableSources.get());
        // The progress display is looked up at each use, because SetMainWindow can replace or
        // remove it while the host exists.
        m_host->newProgressMeter()->setStatusBarLocator([this]() -> ProgressStatusBar* { return m_statusProgress.get(); });
        m_services.SetHostAppServices(m_host.get());
        m_profileVariables->SetHost(m_host.get());
        m_fileLocations->SetHost(m_host.get());
    });
    // The parts that were given the host lose their pointer before it is destroyed. Afterwards
    // m_host is null again, the state that the tests of m_host in this class look for.
    startup.SetStopHook(Step::HostAppServices, [this] {
        m_fileLocations->SetHost(nullptr);
        m_profileVariables->SetHost(nullptr);
        m_services.SetHostAppServices(nullptr);
        m_host->SetVariableSources(nullptr);
        m_host.reset();
    });
    // Paper layouts answer the platform's paper requests through the program.
    startup.SetStartHook(Step::LayoutPaper, [this] { m_layoutPaper->Attach(); });
    startup.SetStopHook(Step::LayoutPaper, [this] { m_layoutPaper->Detach(); });
    // Commands, scripts, add-ons and automation reach every variable by name.
    startup.SetStartHook(Step::SystemVariables, [] { registerSystemVariables(); });
    startup.SetStartHook(Step::Profiles, [this] {
        // The add-ons are registered before Initialize so that they can hear of the profile work
        // done during it. A false result from Initialize asks the services to quit.
        m_profiles->AddReactor(m_applications.get());
        if (!m_profiles->Initialize())
            m_services.Quit(0);
    });
    startup.SetStopHook(Step::Profiles, [this] {
        // The add-ons stay registered while the profiles terminate and are removed only
        // afterwards, the mirror of the start.
        m_profiles->Terminate();
        m_profiles->RemoveReactor(m_applications.get());
    });
}

// Fills in the functions through which documents reach the rest of the program. They look up the
// host, the active document and the add-ons when called, so they can be set before the start-up
// steps have run. That is also why those needing the host test it first.
void ShellParts::FillDocumentEnvironment()
{
    DocumentEnvironment& environment = m_documents->GetEnvironment();
    environment.writeToCommandWindow = [this](const CZrString& text) {
        m_services.WriteToCommandWindow(text, ActiveDocument());
    };
    environment.writeLineToCommandWindow = [this](const CZrString& text) {
        m_services.WriteLineToCommandWindow(text, ActiveDocument());
    };
    environment.takePostedCommand = [this] { return m_application.TakePostedCommand(); };
    environment.createDatabase = [this](bool imperial) -> OdRxObjectPtr {
        if (!m_host)
            return OdRxObjectPtr();
        // Wrapping the raw pointer adds a reference before the temporary typed pointer gives up
        // its own, so the new database survives the return.
        return OdRxObjectPtr(m_host->createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
    };
    // A failure reaches the caller as an empty pointer with a text in error: OdError is caught
    // here and does not travel into the document code. The code page argument is not used.
    environment.loadDrawing = [this](const CZrString& path, const OdCodePageId*, const OdString& password,
                                     CZrString& error) -> OdRxObjectPtr {
        if (!m_host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            return OdRxObjectPtr(m_host->readFile(path.toOdString(), true, false, 0, password).get());
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.recoverDrawing = [this](const CZrString& path, const CZrString&, const OdString& password,
                                        CZrString& error) -> OdRxObjectPtr {
        if (!m_host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            // An unopenable file also raises OdError, so creating the stream belongs inside the
            // try block. The stream and the audit object stay alive until recoverFile has
            // returned.
            OdStreamBufPtr stream = odSystemServices()->createFile(path.toOdString());
            CZrAuditInfoOnlyToFile audit;
            return OdRxObjectPtr(m_host->recoverFile(stream.get(), &audit, password).get());
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.logFolder = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/log");
        // mkpath also succeeds for a folder that already exists, so the call can be repeated each
        // time the folder is wanted.
        QDir().mkpath(folder);
        return CZrString(folder);
    };
    // The document's start-up applications and, for the first drawing, the
    // script named with "-b".
    environment.loadStartupScripts = [this](CZrDocument* document) { m_applications->InitializeDocument(document); };
    // A non-empty REFEDITNAME marks a reference edit in progress. Without a host the answer is
    // false.
    environment.isReferenceEditing = [this] { return m_host && !m_host->getREFEDITNAME().isEmpty(); };
    // The documents' input engines: unsuppressed prompt text, the nested wait,
    // message boxes, file dialogs and the variables they read.
    environment.putTextToCommandWindow = [this](const CZrString& text, CZrDocument* document) {
        m_services.PutTextToCommandWindow(text, document);
    };
    environment.modalWait = this;
    environment.isQuitting = [this] { return m_services.IsQuitting(); };
    environment.messageBoxWithStyle = [this](const CZrString& text, const CZrString& caption, int style) {
        return m_services.MessageBox(text, caption, style);
    };
    environment.getFileName = [this](int* answerKind, CZrString* path, int type, const CZrString& title,
                                     const CZrString& defaultSuffix, const CZrString& filter,
                                     const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                     int flags) {
        return m_services.GetFileName(answerKind, path, 0, type, title, defaultSuffix, filter, initialPath,
                                      filterIndex, chosenFilter, flags, nullptr);
    };
    environment.getFileNames = [this](int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                                      const CZrString& defaultSuffix, const CZrString& filter,
                                      const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                      int flags, int* codePage) {
        return m_services.GetFileNames(answerKind, paths, 0, type, title, defaultSuffix, filter, initialPath,
                                       filterIndex, chosenFilter, flags, codePage);
    };
    environment.systemCodePage = [this] { return int(m_services.GetSystemCodePage()); };
    // Without a host, file dialogs count as switched off and the object snap mode below as 0.
    environment.fileDialogs = [this] { return m_host && m_host->getFILEDIA() != 0; };
    environment.osnapMode = [this] { return m_host ? int(m_host->getOSMODE()) : 0; };
    environment.setInputStateFlag = [this](bool flag) { m_services.SetInputStateFlag(flag); };
}

// Null is a valid argument and withdraws the window from the document environment and the variable
// sources. The command window's preferences are applied here because a profile may have become
// current before there was a window to show them.
void ShellParts::SetMainWindow(CZrMainWindowImpl* window)
{
    m_mainWindow = window;
    m_documents->GetEnvironment().mainWindow = window;
    m_variableSources->SetMainWindow(window);
    // The progress object is built around one particular status bar, so each call replaces it. It
    // becomes null without a window or bar, and the host's locator then finds no progress display.
    m_statusProgress.reset(window && window->GetStatusBar() ? new StatusBarProgress(window->GetStatusBar()) : nullptr);
    if (window)
        ApplyCommandWindowPreferences();
}

// ---------------------------------------------------------------- display preferences

void ShellParts::ShowScrollBars(bool)
{
    // The drawing views of this platform have no scroll bars.
}

void ShellParts::ShowLayoutTabs(bool)
{
    // The drawing views of this platform have no layout tabs.
}

// Needs both a window and current preferences and otherwise changes nothing. SetMainWindow calls
// it again, so preferences that arrived before the window are not lost.
void ShellParts::ApplyCommandWindowPreferences()
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    if (!m_mainWindow || !groups)
        return;
    CZrPreferencesDisplay* display = groups->GetDisplay();
    m_mainWindow->GetCommandWindow()->ApplyDisplayPreferences(display->GetTextWinBackgrndColor(),
                                                              display->GetTextWinTextColor(),
                                                              display->GetTextFont().toQString(),
                                                              display->GetTextFontSize());
}

void ShellParts::RefreshToolbarButtonSize(int)
{
    // No live tool bars exist without the customisation model.
}

// An empty optional means there is no drawing to ask, which callers must keep apart from false.
// For a drawing, TILEMODE 1 gives true, the model layout, and 0 gives false, a paper layout.
std::optional<bool> ShellParts::IsModelLayoutCurrent() const
{
    CZrDocument* active = m_documents ? m_documents->GetCurrentDocument() : nullptr;
    CZrDatabase* database = DatabaseOf(active);
    if (!database)
        return std::nullopt;
    return database->getTILEMODE() != 0;
}

// Runs a nested event loop until the prompt in the given document is answered. Documents can
// change during Run, so a caller should check its document again afterwards. An empty result
// covers a missing window, a document that is not open and a wait that was cut short.
OdResBufPtr ShellParts::WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks)
{
    // Without a window there is nobody to answer: the prompt is cancelled.
    if (!m_mainWindow || !IsDocumentOpen(document))
        return OdResBufPtr();
    // Each wait has its own loop object, set up fully before Run starts to handle events.
    CZrModalEventLoop loop(m_application.GetEventFilter());
    loop.SetWaitingDocument(document);
    loop.SetPickOnPress(pressPicks);
    loop.SetPickOnRelease(releasePicks);
    const OdResBufPtr result = loop.Run();
    // Run can return without an answer; its result counts only when the loop says it is done.
    if (!loop.IsDone())
        return OdResBufPtr(); // the program is ending
    return result;
}

// ---------------------------------------------------------------- documents

CZrDocument* ShellParts::ActiveDocument()
{
    // The manager is tested because the preference parts receive this object before the document
    // manager is made, and because the pointer is null while the manager is being destroyed.
    return m_documents ? m_documents->GetCurrentDocument() : nullptr;
}

std::vector<CZrDocument*> ShellParts::OpenDocuments()
{
    // The manager can list documents that are not open, so each is asked. The result is a snapshot
    // of borrowed pointers that is not updated when a document closes later.
    std::vector<CZrDocument*> open;
    for (const auto& document : m_documents->GetDocuments())
        if (document->IsOpen())
            open.push_back(document.get());
    return open;
}

// The pointer is compared with the listed documents before anything is read through it, so a
// pointer to a destroyed document can be passed in and simply gives false. Keep that order: asking
// the document first would touch freed memory.
bool ShellParts::IsDocumentOpen(CZrDocument* document)
{
    if (!document)
        return false;
    for (const auto& listed : m_documents->GetDocuments())
        if (listed.get() == document)
            return document->IsOpen();
    return false;
}

// The history is made at the first request, and the map owns it until DocumentDestroyed. Later
// calls return the same object, so text written before a window shows it is kept.
QTextDocument* ShellParts::HistoryDocument(CZrDocument* document)
{
    auto& history = m_histories[document];
    if (!history)
        history = std::make_unique<QTextDocument>();
    return history.get();
}

bool ShellParts::HasQueuedTokens(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    // No document, or one of another type, counts as having nothing queued; the two queries below
    // answer false in the same way.
    return impl && !impl->GetContext().IsEmpty();
}

bool ShellParts::IsCommandActive(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasCommand();
}

bool ShellParts::IsEvaluatingLisp(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasLISP();
}

int ShellParts::DocumentNumber(CZrDocument* document)
{
    return document ? document->GetZrNumber() : 0;
}

// Two answers come back. The return value says whether the history had an entry to step to, and
// hasText whether that entry could be turned into text. An entry that cannot be converted
// therefore gives true with hasText false. When the document is of another type, hasText is left
// unset, so read it only after true.
bool ShellParts::RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    if (!impl)
        return false;
    OdResBufPtr entry;
    const bool found = previous ? impl->GetHistory().GetPreviousInput(entry, true)
                                : impl->GetHistory().GetNextInput(entry, true);
    hasText = found && !entry.isNull() && DatabaseOf(document) != nullptr;
    // Only the result 5100 counts as a successful conversion.
    if (hasText)
        hasText = CZrUtils::ConvertToString(text, entry.get()) == 5100;
    return found;
}

// Copies six settings of the parser that is waiting for a parameter into options, so that typed
// input is read under the same rules as the waiting prompt. When no parser waits, it returns false
// and leaves options as they were.
bool ShellParts::WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    CZrExpressionParser* parser = impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
    if (!parser)
        return false;
    options.Set(CZrExpressionParserData::IgnoreDoubleQuotes, parser->AreDoubleQuotesIgnored());
    options.Set(CZrExpressionParserData::SuppressSystemOutput, parser->IsSystemOutputSuppressed());
    options.Set(CZrExpressionParserData::SuppressCommandOutput, parser->IsCommandOutputSuppressed());
    options.Set(CZrExpressionParserData::SuppressCommandNames, parser->AreCommandNamesSuppressed());
    options.Set(CZrExpressionParserData::IgnoreLISP, parser->IsLISPIgnored());
    options.Set(CZrExpressionParserData::IgnoreWhiteSpace, parser->IsWhiteSpaceIgnored());
    return true;
}

// A null document means the active one. The call is qualified with :: because the class has a
// RunExpression of its own, which would hide the free function.
void ShellParts::RunItems(CZrDocument* document, const CZrExpressionParserData& options, const OdResBufPtr& items)
{
    ::RunExpression(true, document ? document : ActiveDocument(), &options, items);
}

// Takes one posted command and runs it in the active document with default options. True means
// that a command was taken, not that it succeeded, so a caller can repeat the call until it gives
// false.
bool ShellParts::RunPostedCommand()
{
    OdResBufPtr chain = m_application.TakePostedCommand();
    if (chain.isNull())
        return false;
    const CZrExpressionParserData options;
    ::RunExpression(true, ActiveDocument(), &options, chain);
    return true;
}

// The flag travels unchanged in the request's userValue. No document to reuse and an empty
// password are passed along.
CZrDocument* ShellParts::OpenDocument(const CZrString& path, int flag)
{
    CZrOpenDocumentRequest request;
    request.code = 32;
    request.userValue = flag;
    return m_documents->OpenDocument(path, nullptr, request, OdString());
}

// An empty path and a drawing that fails to open end the same way, with a new drawing, so the user
// is not left without one because of a bad path. The template for it depends on AUTONEW, taken as
// off without a host, and on the current profile, which may be null.
void ShellParts::OpenDocumentOrNew(const CZrString& path)
{
    if (!path.isEmpty() && OpenDocument(path, 0))
        return;
    const QString startTemplate =
        StartupNewDrawingTemplate(m_host && m_host->getAUTONEW(), m_profiles ? m_profiles->GetCurrentProfile() : nullptr);
    m_documents->NewDocument(CZrString(startTemplate), CZrNewDocumentRequest(), OdString(), CZrString());
}

CZrString ShellParts::StartupDrawingPath()
{
    return m_application.GetStartupSwitches().GetDrawingPath();
}

// Reads a list of arguments with the same parser as the program's own command line, which expects
// a C-style argv and the arguments as Unicode text. The local strings back the argv pointers and
// live until the drawing name has been returned.
CZrString ShellParts::DrawingPathFromArguments(const std::vector<CZrString>& arguments)
{
    std::vector<std::string> storage;
    for (const CZrString& argument : arguments)
        storage.push_back(argument.toQString().toStdString());
    // The pointers are collected in a second loop on purpose. Adding to storage can move its
    // strings, and pointers taken during the first loop would then dangle.
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    // argv ends with a null pointer that argc does not count: two arguments give argc 2 and three
    // entries in argv.
    argv.push_back(nullptr);
    int argc = int(storage.size());
    QStringList unicode;
    for (const CZrString& argument : arguments)
        unicode << argument.toQString();
    CZrStartupSwitches switches(argc, argv.data(), unicode);
    return switches.GetDrawingName();
}

CZrString ShellParts::FindDrawing(const CZrString& name)
{
    return m_application.GetStartupSwitches().FindDrawing(name);
}

void ShellParts::AddDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    m_documents->AddReactor(reactor);
}

void ShellParts::RemoveDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    // Listeners may still sign off while the document manager is being destroyed, when this
    // pointer is already null.
    if (m_documents)
        m_documents->RemoveReactor(reactor);
}

// Makes the drawing view as a child of parent and connects it with the document in both
// directions. The view gets a function instead of a database pointer, so it asks for the database
// afresh and receives null once the document is no longer open.
QWidget* ShellParts::CreateDocumentView(CZrDocument* document, QWidget* parent)
{
    CZrOverallWindow* view = CZrOverallWindow::CreateOverallWindow(parent, [this, document]() -> OdDbDatabase* {
        if (!IsDocumentOpen(document))
            return nullptr;
        return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    });
    m_views[document] = view;
    if (CZrDocumentImpl* impl = AsDocumentImpl(document)) {
        // From here the document knows the view as its window; a document of another type gets a
        // view without these links.
        impl->SetDocumentWindow(view);
        // The document's active view maps picks as this window draws.
        impl->GetInputPointManager().GetActiveView()->SetWindow(view);
    }
    return view;
}

// A document without a file name is titled by its number: number 3 gives Drawing3. Otherwise the
// folder is cut off, so plans/house.dwg gives house.dwg. The document must not be null.
CZrString ShellParts::DocumentTitle(CZrDocument* document)
{
    const QString name = document->GetFileName().toQString();
    return CZrString(name.isEmpty() ? QStringLiteral("Drawing%1").arg(document->GetZrNumber()) : QFileInfo(name).fileName());
}

void ShellParts::SetLastPrompt(const CZrString& line)
{
    if (m_host)
        m_host->setLASTPROMPT(line.toOdString());
}

// Lines go to the log only while LOGFILEMODE is exactly 1. The folder comes from LOGFILEPATH or,
// when that is empty, from the environment's log folder. The file name is that of the active
// drawing, even if another document wrote the lines, and is empty when no drawing is active.
void ShellParts::HistoryLinesWritten(const std::vector<CZrString>& lines)
{
    if (!m_host || m_host->getLOGFILEMODE() != 1)
        return;
    QString folder = m_host->getLOGFILEPATH().toQString();
    if (folder.isEmpty() && m_documents->GetEnvironment().logFolder)
        folder = m_documents->GetEnvironment().logFolder().toQString();
    CZrDatabase* database = DatabaseOf(ActiveDocument());
    const QString name = database ? database->GetLOGFILENAME().toQString() : QString();
    AppendCommandWindowLog(folder, name, lines);
}

CZrString ShellParts::ProgramName()
{
    return CZrString(CZrResources().getProgramName());
}

bool ShellParts::AskYesNo(const CZrString& caption, const CZrString& text)
{
    // Only the answer 6 counts as yes, so any other way of ending the box counts as no.
    return m_services.MessageBox(text, caption, 0x34) == 6;
}

void ShellParts::WriteToCommandWindow(const CZrString& text)
{
    m_services.WriteToCommandWindow(text, ActiveDocument());
}

// A lookup that adds nothing to the map, unlike operator[]; an unknown document gives null.
CZrOverallWindow* ShellParts::ViewOf(CZrDocument* document) const
{
    auto found = m_views.find(document);
    return found == m_views.end() ? nullptr : found->second.data();
}

QWidget* ShellParts::ViewWidget(CZrDocument* document)
{
    return ViewOf(document);
}

bool ShellParts::ViewAccepts(CZrDocument* document, double x, double y)
{
    CZrOverallWindow* view = ViewOf(document);
    // The view's own hit test decides, and a document without a view accepts no point.
    return view && view->HitTest(x, y);
}

CZrInputPointManagerImpl* ShellParts::InputPointManager(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? &impl->GetInputPointManager() : nullptr;
}

bool ShellParts::TouchScreenMode()
{
    return m_host && m_host->getTOUCHSCREENMODE();
}

CZrExpressionParser* ShellParts::ParameterParser(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
}

void ShellParts::ShowWarning(const CZrString& caption, const CZrString& text)
{
    m_services.MessageBox(text, caption, 0x30); // OK with the warning icon
}

// Null until a profile is current. The readers below then return an empty record and the writers
// store nothing, without an error.
CZrSettings* ShellParts::CurrentSettings() const
{
    CZrProfile* profile = m_profiles ? m_profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

CZrPreferencesGroups* ShellParts::CurrentPreferences() const
{
    CZrProfile* profile = m_profiles ? m_profiles->GetCurrentProfile() : nullptr;
    return profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
}

// Reads one yes-or-no system preference through the given function. Without current preferences
// the function is not called and the answer is false. It is a plain function pointer, so only a
// lambda without captures fits.
bool ShellParts::SystemPreference(bool (*read)(CZrPreferencesSystem&)) const
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return groups && read(*groups->GetSystem());
}

// The writing counterpart; the change is dropped without notice when no preferences are current.
void ShellParts::SetSystemPreference(void (*write)(CZrPreferencesSystem&))
{
    if (CZrPreferencesGroups* groups = CurrentPreferences())
        write(*groups->GetSystem());
}

bool ShellParts::IsSeparateWindowsMode()
{
    return SystemPreference([](CZrPreferencesSystem& system) { return system.GetTopLevelMode(); });
}

// Dock records lie in the settings group "window" under the dock's name. The text window's
// geometry shares that group, so no dock may be named second_cmdwnd_geometry.
QByteArray ShellParts::SavedDockState(const CZrString& name)
{
    CZrSettings* settings = CurrentSettings();
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), name.toQString()) : QByteArray();
}

void ShellParts::SaveDockState(const CZrString& name, const QByteArray& record)
{
    if (CZrSettings* settings = CurrentSettings())
        settings->SetValue(QStringLiteral("window"), name.toQString(), record);
}

QByteArray ShellParts::TextWindowGeometry()
{
    CZrSettings* settings = CurrentSettings();
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"))
                    : QByteArray();
}

void ShellParts::SaveTextWindowGeometry(const QByteArray& geometry)
{
    if (CZrSettings* settings = CurrentSettings())
        settings->SetValue(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"), geometry);
}

void ShellParts::AddEditorReactor(CZrEditorReactor* reactor)
{
    // Without a command stack the reactor is not registered and nobody is told, so this has to be
    // called while the drawing runtime is up.
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(reactor);
}

void ShellParts::RemoveEditorReactor(CZrEditorReactor* reactor)
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(reactor);
}

// ---------------------------------------------------------------- command road for the services

bool ShellParts::IsCommandOutputSuppressed(CZrDocument*, bool)
{
    // Both arguments are ignored: the answer comes from the one static parser, whichever document
    // is asked about.
    CZrExpressionParser* parser = CZrExpressionParser::GetStaticExpressionParser();
    return parser && parser->IsCommandOutputSuppressed();
}

OdResBufPtr ShellParts::RunExpression(bool commandMode, const CZrExpressionParserData& options, const OdResBufPtr& chain)
{
    // The qualification selects the free function; without it this method's own name would be
    // found first. The expression runs in the document that is active at the time of the call.
    return ::RunExpression(commandMode, ActiveDocument(), &options, chain);
}

OdResBufPtr ShellParts::BuildResBufChainFromArgs(int firstTypeCode, va_list pairs)
{
    // The free function reads through the argument list, so the caller may only end the list with
    // va_end afterwards, not read from it again.
    return ::BuildResBufChainFromArgs(firstTypeCode, pairs);
}

// ---------------------------------------------------------------- main window for the services

bool ShellParts::WriteCommandText(const QString& text, CZrDocument* document)
{
    // False tells the caller that the text was not shown, so it can take another way.
    if (!m_mainWindow)
        return false;
    m_mainWindow->GetCommandWindow()->WriteText(CZrString(text), document);
    return true;
}

// The command window is separate from the rest so that typing can stay possible while the drawings
// and menus are blocked. Calls do not add up: one call with false enables everything again,
// however many disabled it.
void ShellParts::SetMainWindowDisabled(bool disabled, bool includeCommandWindow)
{
    if (!m_mainWindow)
        return;
    if (QWidget* drawings = m_mainWindow->centralWidget())
        drawings->setDisabled(disabled); // no central area when drawings are separate windows
    m_mainWindow->menuBar()->setDisabled(disabled);
    if (includeCommandWindow)
        m_mainWindow->GetCommandWindow()->setDisabled(disabled);
}

void ShellParts::ShowPropertiesWindow(bool show)
{
    if (m_mainWindow)
        m_mainWindow->ShowPropertiesWindow(show);
}

QObject* ShellParts::EventTarget()
{
    return m_mainWindow;
}

QString ShellParts::StatusMessage()
{
    // An empty text can mean no window, no status bar or no message; the caller cannot tell them
    // apart.
    QStatusBar* bar = m_mainWindow ? m_mainWindow->GetStatusBar() : nullptr;
    return bar ? bar->currentMessage() : QString();
}

void ShellParts::SetStatusMessage(const QString& text)
{
    // No time limit is given, so the message stays until another replaces it or it is cleared.
    if (m_mainWindow)
        if (QStatusBar* bar = m_mainWindow->GetStatusBar())
            bar->showMessage(text);
}

// ---------------------------------------------------------------- the shell's commands

bool ShellParts::SaveDrawing(CZrDocument* document, const CZrString& path, CZrString& error)
{
    // The order protects the document's state: it takes the new name and counts as titled only
    // after the drawing has been written. A failed save keeps the old name and describes the
    // problem in error, which is left untouched on success.
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    CZrFileDataPtr target = CZrFileData::Create(path);
    if (!database->Save(target.get(), false)) {
        error = CZrString(QStringLiteral("Could not save %1.").arg(path.toQString()));
        return false;
    }
    document->SetFileName(path);
    if (CZrDocumentImpl* impl = AsDocumentImpl(document))
        impl->SetTitled(true);
    return true;
}

bool ShellParts::Undo(CZrDocument* document, int steps, CZrString& error)
{
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    // Stops early when nothing is left to undo, and that is not an error: 5 steps with 2 recorded
    // undo 2 and return true. Zero or negative steps undo nothing and also return true.
    for (int i = 0; i < steps && database->hasUndo(); ++i)
        database->undo();
    return true;
}

bool ShellParts::Redo(CZrDocument* document, CZrString& error)
{
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    // Having nothing to redo counts as success; only a missing drawing is reported as an error.
    if (database->hasRedo())
        database->redo();
    return true;
}

bool ShellParts::LoadScript(CZrDocument* document, const CZrString& path, CZrString& error)
{
    if (!document) {
        error = CZrString("A script needs an open drawing.");
        return false;
    }
    // The engine lives only for this call, so nothing may keep a pointer to it after RunScript
    // returns.
    CZrScriptEngineImpl engine(document);
    if (!engine.RunScript(path)) {
        error = CZrString(QStringLiteral("Cannot read the script %1.").arg(path.toQString()));
        return false;
    }
    return true;
}

// exit only tells the event loop to return, so this method comes back to its caller and the code
// after it still runs. Nothing here should be treated as the end of the program.
void ShellParts::Exit()
{
    // Leaving the event loop ends the session; main then shuts down in order.
    m_services.Quit(0);
    QCoreApplication::exit(0);
}

// The document pointer serves only as a key here and is not read through, as the document is going
// away. Erasing both entries also matters because a later document could be given the same address
// and would inherit the old history and view.
void ShellParts::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    // The command window may still show this history while the notification
    // goes round; it is deleted once control is back in the event loop.
    if (auto found = m_histories.find(document); found != m_histories.end()) {
        found->second.release()->deleteLater();
        m_histories.erase(found);
    }
    m_views.erase(document);
}

// Shows a host message at once when there is a window and an active document, and otherwise keeps
// it. Kept messages are delivered by DatabaseAttached, or printed to standard error by the
// destructor if that never happens.
void ShellParts::WriteHostMessage(const CZrString& text)
{
    // What the profile load reports comes before there is a window to show it.
    if (!m_mainWindow || !ActiveDocument()) {
        m_earlyHostMessages.push_back(text);
        return;
    }
    m_services.WriteLineToCommandWindow(text, nullptr);
}

void ShellParts::DatabaseAttached(CZrDocument* document)
{
    if (m_mainWindow) {
        // The list is swapped out before writing, so a message that arrives meanwhile goes into
        // the emptied member and does not disturb this loop. The swap also ensures that each
        // message is delivered once, in the order of arrival.
        std::vector<CZrString> early;
        early.swap(m_earlyHostMessages);
        for (const CZrString& text : early)
            m_services.WriteLineToCommandWindow(text, document);
    }
    // The view may have been drawn before its document had a database, so it is asked to repaint
    // now.
    if (CZrOverallWindow* view = ViewOf(document))
        view->update();
}
