/*
 * Serves the kernel's requests for windows, dialogs, command output, files, network access and OLE
 * objects, mostly by passing them to objects linked in through SetLinks and falling back to a
 * plain answer where one is absent. The constructor only stores start and stop hooks; Initialize
 * runs the start-up through m_startup and Uninitialize the shut-down. Host services and the
 * network manager therefore exist only between their steps, and methods that need them test for
 * null. The network library is reached by function name and loaded when first needed. Later
 * sections supply the folders, settings and variables that file finding, folder memory and the
 * network code read.
 */
#include "services/CZrSystemServicesImpl.h"
#include "platform/kernel/CZrRenderBaseGate.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxRasterServices.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "shared/CZrMainFrame.h"
#include "platform/drawing/db/OdInitialize.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/kernel/CZrBagFiler.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/ZrAssert.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/win/MessageBoxFlags.h"
#include "platform/win/VersionInfo.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/resources/CZrResources.h"
#include "services/NetworkModuleEntry.h"
#include "services/network/NetworkModule.h"
#include "services/network/ProxyConfigFile.h"
#include "services/LocaleCodePage.h"
#include "platform/kernel/MessageBoxRequest.h"
#include "services/OdWinNTCrypt.h"
#include "services/OleBridge.h"
#include "automation/ole/CZrOleObject.h"
#include "automation/ole/CZrOleServer.h"
#include "services/ProgramVersion.h"
#include "services/ServicesMainWindow.h"
#include "shared/CustomEventTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QFileInfo>

#include <cstdio>

namespace {

// The version this build was made as, for when the product version cannot be read.
constexpr char16_t kCompiledInVersion[] = u"2026.1.0";

// Adapts the argument order: the platform passes the expression first, the kernel's report takes
// file and line first.
void reportPlatformAssertion(const char* expression, const char* fileName, int lineNumber)
{
    ZrAssertReport(fileName, lineNumber, expression, nullptr, nullptr);
}

} // namespace

// The code page is taken from the locale once, here. The hooks are stored but none runs until
// Initialize.
CZrSystemServicesImpl::CZrSystemServicesImpl() : m_systemCodePage(LocaleCodePage())
{
#ifdef ORVEL_STARTUP_WEB_REQUEST
    m_startupRequestUrl = QUrl(QStringLiteral("http://localhost:80/"));
#endif
    // The window is looked up at each call rather than captured, because SetLinks has not yet
    // supplied the application at this point.
    m_platformServices.SetStatusTarget([this] { return MainWindow(); });
    m_io = &m_ownIO;
    InstallOwnStartupSteps();
}

CZrSystemServicesImpl::~CZrSystemServicesImpl()
{
    // A shut-down that never ran must not leave the kernel or the platform
    // pointing at a destroyed object.
    if (GetZrSystemServices() == this)
        SetZrSystemServices(nullptr);
    if (odSystemServices() == &m_platformServices)
        odSetSystemServices(nullptr);
    // The crypt registration lies outside this object, so it is taken back only when the step that
    // made it is marked as completed.
    if (m_startup.Completed(PlatformStartup::Step::GeometryUtilities))
        UnregisterDrawingCrypt();
}

void CZrSystemServicesImpl::SetLinks(ServicesApplication* application, ServicesCommandRoad* commandRoad,
                                     CZrUserDialogs* dialogs, ServicesEnvironment* environment)
{
    // Plain pointers that are not owned here. The methods below test each one before use, so any
    // of them may be null.
    m_application = application;
    m_commandRoad = commandRoad;
    m_dialogs = dialogs;
    m_environment = environment;
}

void CZrSystemServicesImpl::SetApplications(CZrApplications* applications, CZrApplicationsImpl* registry)
{
    m_applications = applications;
    m_applicationsImpl = registry;
}

ServicesMainWindow* CZrSystemServicesImpl::MainWindow() const
{
    return m_application ? m_application->MainWindow() : nullptr;
}

// ---------------------------------------------------------------- start-up

void CZrSystemServicesImpl::InstallOwnStartupSteps()
{
    using Step = PlatformStartup::Step;
    m_startup.SetStartHook(Step::RegisterServices, [this] { SetZrSystemServices(this); });
    m_startup.SetStopHook(Step::RegisterServices, [] { SetZrSystemServices(nullptr); });
    m_startup.SetStartHook(Step::Platform, [this] { odInitialize(&m_platformServices); });
    m_startup.SetStopHook(Step::Platform, [this] {
        // The platform is wound down while its services are still set, and the pointer is cleared
        // only afterwards. The translators go last.
        odUninitialize();
        odSetSystemServices(nullptr);
        if (m_application)
            m_application->RemoveTranslators();
    });
    // One request to the local web server at start; nothing reads the reply,
    // which is released when it ends. The request goes through the network
    // access manager's proxy, so that manager is made first.
    m_startup.SetStartHook(Step::WebRequest, [this] {
        // Only notes that a request is wanted; sending waits for ReleaseStartupRequest, when the
        // network step has run. An empty or invalid address leaves nothing pending.
        m_startupRequestPending = m_startupRequestUrl.isValid() && !m_startupRequestUrl.isEmpty();
    });
    m_startup.SetStopHook(Step::WebRequest, [this] {
        m_startupRequestPending = false;
        // The plain pointer is cleared before the holder that was passed along with the request is
        // destroyed, so it never outlasts it.
        m_http = nullptr;
        m_httpHolder.reset();
    });
    // The network access manager, with the proxy of the settings file, is
    // made on first use from here on.
    m_startup.SetStartHook(Step::Network, [this] {
        // Must be set before the release below, because both ReleaseStartupRequest and
        // GetNetworkAccessManager do nothing new while it is false.
        m_networkStarted = true;
        // A held request is not lost: it stays pending until ReleaseStartupRequest is called from
        // elsewhere.
        if (!m_startupRequestHeld)
            ReleaseStartupRequest();
    });
    m_startup.SetStopHook(Step::Network, [this] {
        m_networkStarted = false;
        // Proxy settings are saved only for the manager made here, and before it is destroyed,
        // since the save function reads them from the live object.
        if (m_ownNetworkAccessManager) {
            if (const auto save = NetworkModuleFunction<SaveProxyConfigFunction>(ProgramFolder(), kSaveProxyConfigName))
                save(m_ownNetworkAccessManager.get());
        }
        // Clears the shared pointer only when it refers to the manager about to be destroyed; one
        // supplied from elsewhere stays in place.
        if (m_networkAccessManager == m_ownNetworkAccessManager.get())
            m_networkAccessManager = nullptr;
        m_ownNetworkAccessManager.reset();
        // The format modules go before the start-up modules are unloaded.
        m_ownIO.UnloadModules();
    });
    // The crypt service for password-protected drawings.
    m_startup.SetStartHook(Step::GeometryUtilities, [] { RegisterDrawingCrypt(); });
    m_startup.SetStopHook(Step::GeometryUtilities, [] { UnregisterDrawingCrypt(); });
    m_startup.SetStartHook(Step::HostAppServices, [this] {
        // The unique pointer owns the object; m_hostAppServices is the pointer the other methods
        // use and test.
        m_ownHostAppServices = std::make_unique<OdStaticRxObject<CZrHostAppServicesImpl>>();
        m_hostAppServices = m_ownHostAppServices.get();
    });
    m_startup.SetStopHook(Step::HostAppServices, [this] {
        // The plain pointer goes first, so code that tests it sees null and not an object being
        // destroyed.
        m_hostAppServices = nullptr;
        m_ownHostAppServices.reset();
    });
    // The PDF module's own commands are not offered: underlays come in
    // through the program's commands.
    m_startup.SetStartHook(Step::PdfUnderlayCommands, [] {
        OdEdCommandStack* stack = odedRegCmds();
        if (!stack)
            return;
        // Without the PDF module there is no group to remove. Looked for
        // rather than caught: an exception at every start would bring the
        // unwinder's tables into memory for nothing.
        const OdString group(u"PdfUnderlay");
        for (OdRxDictionaryIteratorPtr it = stack->newGroupIterator(); !it->done(); it->next())
            if (it->getKey() == group) {
                // The loop ends right after the removal, because the iterator walks the very
                // groups that were just changed.
                stack->removeGroup(group);
                break;
            }
    });
    m_startup.SetStartHook(Step::Language, [this] { ApplyStartupLanguage(); });
    m_startup.SetStopHook(Step::Language, [this] {
        // Remembered for the comparison at the next start.
        if (m_environment)
            m_environment->SetSavedSystemLanguage(int(QLocale::system().language()));
    });
    m_startup.SetStartHook(Step::AssertHandler, [] { odSetAssertFunc(&reportPlatformAssertion); });
    // Rethrowing is the way to learn the type behind an exception_ptr. Only platform errors yield
    // a text; any other exception answers "no description" and does not escape.
    m_startup.SetErrorDescriber([](std::exception_ptr error) -> std::optional<QString> {
        try {
            std::rethrow_exception(error);
        } catch (const OdError& platformError) {
            return platformError.description().toQString();
        } catch (...) {
            return std::nullopt;
        }
    });
}

void CZrSystemServicesImpl::ApplyStartupLanguage()
{
    // A system language that changed since the profile last ran makes the
    // profile take the new language's menus and variable value.
    const std::optional<int> saved = m_environment ? m_environment->SavedSystemLanguage() : std::nullopt;
    // No saved value, as on a first run, counts as unchanged. The new language is saved only by
    // the step's stop hook, so a run that ends without it makes the same change again at the next
    // start.
    if (saved && *saved != int(QLocale::system().language())) {
        m_environment->ClearMenuFile();
        // Writes back the value just read: it is the pass through the setter that matters, as no
        // new value is worked out here.
        if (m_hostAppServices)
            m_hostAppServices->setLANGUAGE(m_hostAppServices->getLANGUAGE());
    }
    const OdEditorPtr editor = odedEditor();
    if (editor.isNull())
        return;
    // A missing editor is accepted quietly above, but an editor of another class cannot fire the
    // events and is an error.
    auto* platformEditor = dynamic_cast<OdEditorImpl*>(editor.get());
    if (!platformEditor)
        throw OdError_NotThatKindOfClass(editor->isA(), OdEditor::desc());
    // The editor's reactors install the language's translators in answer.
    platformEditor->fire_sysVarWillChange(nullptr, OdString(u"LANGUAGE"));
    // Sent as a pair although no variable changes between the two calls, so that reactors waiting
    // for either one are reached. The null argument means that no drawing is involved.
    platformEditor->fire_sysVarChanged(nullptr, OdString(u"LANGUAGE"));
}

void CZrSystemServicesImpl::Initialize(CZrExtendedApiModule* extendedApi, CZrMFCUIImpl* userInterface,
                                       CViVOROModule* lisp)
{
    // Stored before Start, so that whatever runs during start-up already finds the modules.
    m_extendedApiModule = extendedApi;
    m_userInterfaceModule = userInterface;
    m_lispModule = lisp;
    m_startup.Start();
}

void CZrSystemServicesImpl::Uninitialize()
{
    m_startup.Stop();
}

// The start-up's module and registration steps run inside Initialize, in the
// order the platform start-up keeps; these two are the names callers know.
void CZrSystemServicesImpl::LoadStartupModules() {}

void CZrSystemServicesImpl::UnloadStartupModules() {}

OdRxModule* CZrSystemServicesImpl::LoadModule(const QString& name)
{
    // The smart pointer is released on return and the caller gets a plain pointer without a
    // reference, so the module must be kept loaded by someone else. True asks for a silent load.
    return odrxDynamicLinker()->loadModule(OdString(name), true).get();
}

void CZrSystemServicesImpl::UnloadModule(const QString& name)
{
    odrxDynamicLinker()->unloadModule(OdString(name));
}

bool CZrSystemServicesImpl::FileExists(const QString& path)
{
    return QFile::exists(path);
}

void CZrSystemServicesImpl::ShowCritical(const QString& caption, const QString& text)
{
    // Goes through MessageBox, so the text still reaches stderr when there are no dialogs.
    MessageBox(CZrString(text), CZrString(caption), MB_OK | MB_ICONHAND);
}

void CZrSystemServicesImpl::InitializeUserInterface()
{
    // This hook and the ones below are optional; one that is not set makes its call a no-op.
    if (m_hooks.initialize)
        m_hooks.initialize();
}

int CZrSystemServicesImpl::UninitializeUserInterface()
{
    // Without a hook the answer is 0.
    return m_hooks.uninitialize ? m_hooks.uninitialize() : 0;
}

void CZrSystemServicesImpl::LoadStartupApplications()
{
    if (m_hooks.loadStartupApplications)
        m_hooks.loadStartupApplications();
}

void CZrSystemServicesImpl::UnloadApplications()
{
    if (m_hooks.unloadApplications)
        m_hooks.unloadApplications();
}

void CZrSystemServicesImpl::Quit(int exitCode)
{
    // This only asks the event loop to end and returns at once, so the code and the flag below are
    // still recorded.
    QCoreApplication::exit(exitCode);
    m_quitCode = exitCode;
    m_quitting = true;
}

void CZrSystemServicesImpl::OpenHelp(int32_t)
{
    if (m_hooks.openHelp)
        m_hooks.openHelp();
}

int CZrSystemServicesImpl::CallExtendedApiEntry()
{
    // The hook runs only when a module was given to Initialize. The answer is 0 whether it ran or
    // not.
    if (m_extendedApiModule && m_hooks.callExtendedApi)
        m_hooks.callExtendedApi(m_extendedApiModule);
    return 0;
}

IDispatch* CZrSystemServicesImpl::GetAutomationApplication()
{
    return m_hooks.automationApplication ? m_hooks.automationApplication() : nullptr;
}

// ---------------------------------------------------------------- command window

void CZrSystemServicesImpl::PutTextToCommandWindow(const CZrString& text, CZrDocument* document)
{
    if (ServicesMainWindow* window = MainWindow())
        window->WriteCommandText(text.toQString(), document);
}

void CZrSystemServicesImpl::PutLineToCommandWindow(const CZrString& text, CZrDocument* document)
{
    // The line break goes in front of the text, so the cursor stays at the end of the line just
    // written.
    PutTextToCommandWindow(CZrString(QStringLiteral("\n") + text.toQString()), document);
}

void CZrSystemServicesImpl::WriteToCommandWindow(const CZrString& text, CZrDocument* document)
{
    // The Write methods respect suppressed output, while the Put methods above go straight to the
    // window. The second argument tells the command road whether there is a window at all.
    if (m_commandRoad && m_commandRoad->IsCommandOutputSuppressed(document, MainWindow() != nullptr))
        return;
    PutTextToCommandWindow(text, document);
}

void CZrSystemServicesImpl::WriteLineToCommandWindow(const CZrString& text, CZrDocument* document)
{
    if (m_commandRoad && m_commandRoad->IsCommandOutputSuppressed(document, MainWindow() != nullptr))
        return;
    PutLineToCommandWindow(text, document);
}

void CZrSystemServicesImpl::PrintMessage(const CZrString& text)
{
    // A null document means the message belongs to no particular drawing; it is still subject to
    // suppression.
    WriteLineToCommandWindow(text, nullptr);
}

CZrMainFrame* CZrSystemServicesImpl::GetMainFrame()
{
    return m_application ? m_application->MainFrame() : nullptr;
}

void CZrSystemServicesImpl::ShowPropertiesWindow(bool show)
{
    if (ServicesMainWindow* window = MainWindow())
        window->ShowPropertiesWindow(show);
}

void CZrSystemServicesImpl::EnableMainWindow(bool disable, bool includeCommandWindow, int)
{
    // Despite the method's name, true means disable. The counter sees each request, even without a
    // window, and only one that it answers with a change is passed on.
    const MainWindowDisableCount::Change change = m_disableCount.Request(disable);
    if (change == MainWindowDisableCount::Change::None)
        return;
    if (ServicesMainWindow* window = MainWindow())
        window->SetMainWindowDisabled(change == MainWindowDisableCount::Change::Disable, includeCommandWindow);
}

// ---------------------------------------------------------------- dialogs

int CZrSystemServicesImpl::MessageBox(const CZrString& text, const CZrString& caption, int flags)
{
    const MessageBoxRequest request = MessageBoxRequestFromFlags(text.toQString(), caption.toQString(), flags);
    // The answer is translated back into a message box code in both branches, so callers cannot
    // tell whether a box was shown.
    if (m_dialogs)
        return MessageBoxAnswerCode(m_dialogs->ShowMessageBox(request));
    // Without a user interface (batch runs) the text still reaches someone,
    // and the box answers as if its default button was pressed.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
    return MessageBoxAnswerCode(request.defaultButton);
}

bool CZrSystemServicesImpl::GetPassword(const CZrString& drawingName, bool, OdString& password)
{
    if (!m_dialogs)
        return false;
    // No value means the question was not answered; `password` is then left as it was. An empty
    // password is a value and counts as an answer.
    const std::optional<QString> typed = m_dialogs->AskDrawingPassword(drawingName.toQString());
    if (!typed)
        return false;
    // Drawing passwords are kept in upper case by the file format.
    password = OdString(typed->toUpper());
    return true;
}

CZrString CZrSystemServicesImpl::AskFontFile(int fontType, const CZrString& fontName)
{
    if (!m_dialogs)
        return CZrString();
    const std::optional<QString> chosen = m_dialogs->AskFontFile(fontType, fontName.toQString());
    // An empty name stands for "nothing chosen", the same answer as without dialogs.
    return chosen ? CZrString(*chosen) : CZrString();
}

// The common part of GetFileName and GetFileNames, which differ only in `multiple` and in how they
// hand the choice back. Without dialogs the answer is an error, and `chosen` is not touched.
int CZrSystemServicesImpl::RunFileDialog(bool multiple, int type, const CZrString& title,
                                         const CZrString& defaultSuffix, const CZrString& filter,
                                         const CZrString& initialPath, QStringList* chosen)
{
    if (!m_dialogs)
        return OdRoadResult::kError;
    FileDialogRequest request;
    request.type = type;
    request.title = title.toQString();
    request.defaultSuffix = defaultSuffix.toQString();
    request.filter = filter.toQString();
    request.initialPath = initialPath.toQString();
    request.multiple = multiple;
    return m_dialogs->RunFileDialog(request, chosen);
}

int CZrSystemServicesImpl::GetFileName(int*, CZrString* path, quintptr, int type, const CZrString& title,
                                       const CZrString& defaultSuffix, const CZrString& filter,
                                       const CZrString& initialPath, int*, CZrString*, int, int*)
{
    if (!path)
        return OdRoadResult::kError;
    *path = CZrString();
    QStringList chosen;
    const int result = RunFileDialog(false, type, title, defaultSuffix, filter, initialPath, &chosen);
    // The path was emptied before the dialog ran, so any result other than a normal one leaves the
    // caller with an empty path and not its old value.
    if (result == OdRoadResult::kNormal && !chosen.isEmpty())
        *path = CZrString(chosen.front());
    return result;
}

int CZrSystemServicesImpl::GetFileNames(int*, std::vector<CZrString>* paths, quintptr, int type, const CZrString& title,
                                        const CZrString& defaultSuffix, const CZrString& filter,
                                        const CZrString& initialPath, int*, CZrString*, int, int*)
{
    if (!paths)
        return OdRoadResult::kError;
    QStringList chosen;
    const int result = RunFileDialog(true, type, title, defaultSuffix, filter, initialPath, &chosen);
    if (result == OdRoadResult::kNormal) {
        // The list is replaced only on a normal result. Unlike the single path above, it keeps its
        // old contents when the dialog ends in any other way.
        paths->clear();
        for (const QString& path : std::as_const(chosen))
            paths->push_back(CZrString(path));
    }
    return result;
}

// ---------------------------------------------------------------- evaluation

OdResBufPtr CZrSystemServicesImpl::EvaluateString(const CZrString& text, const CZrExpressionParserData* options)
{
    // Failure is reported as a single node whose type code is the error, so the caller always has
    // a node to look at. The other two Evaluate methods do the same.
    if (!m_commandRoad)
        return OdResBuf::newRb(OdRoadResult::kError);
    // The chain has two nodes: the text, then a kRtNone node that closes it.
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kDxfText, text.toOdString());
    chain->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    // Without options the text is a menu macro, whose control tokens count.
    return m_commandRoad->RunExpression(options != nullptr, options ? *options : CZrExpressionParserData(), chain);
}

OdResBufPtr CZrSystemServicesImpl::EvaluateResBuf(const CZrExpressionParserData* options, const OdResBufPtr& chain)
{
    if (!m_commandRoad)
        return OdResBuf::newRb(OdRoadResult::kError);
    // Holds a reference of its own for the length of the call, so the chain survives even if the
    // caller's pointer is changed while the expression runs.
    const OdResBufPtr held = chain;
    return m_commandRoad->RunExpression(true, options ? *options : CZrExpressionParserData(), held);
}

OdResBufPtr CZrSystemServicesImpl::EvaluateList(const CZrExpressionParserData* options, ...)
{
    if (!m_commandRoad)
        return OdResBuf::newRb(OdRoadResult::kError);
    va_list pairs;
    va_start(pairs, options);
    // The first type code is read here because the chain builder takes it as a separate argument.
    // The builder then reads the remaining arguments from the list, which must not be used again
    // before va_end.
    const int firstTypeCode = va_arg(pairs, int);
    const OdResBufPtr chain = m_commandRoad->BuildResBufChainFromArgs(firstTypeCode, pairs);
    va_end(pairs);
    return EvaluateResBuf(options, chain);
}

void CZrSystemServicesImpl::PostCommand(const OdResBufPtr& chain)
{
    if (!m_application)
        return;
    // Read before appending, or the count could never be 0. With two posts in a row, the first
    // sees 0 and sends the event; the second sees 1 and only joins the queue.
    const bool wasEmpty = m_application->PostedCommandCount() == 0;
    m_application->AppendPostedCommand(chain);
    // One event per change from empty to non-empty: the handler runs the first
    // chain, and the command parser takes the rest as commands end.
    if (!wasEmpty)
        return;
    // The event is posted, not sent, so the command runs later from the event loop and not inside
    // this call. Qt takes ownership of the event and deletes it.
    if (ServicesMainWindow* window = MainWindow())
        if (QObject* target = window->EventTarget())
            QCoreApplication::postEvent(target,
                                        new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::RunPostedCommand)));
}

void CZrSystemServicesImpl::PostCommandList(int firstTypeCode, ...)
{
    if (!m_commandRoad)
        return;
    va_list pairs;
    va_start(pairs, firstTypeCode);
    // Here the first type code is itself the named parameter, so the list starts with what follows
    // it.
    const OdResBufPtr chain = m_commandRoad->BuildResBufChainFromArgs(firstTypeCode, pairs);
    va_end(pairs);
    PostCommand(chain);
}

// ---------------------------------------------------------------- render-library objects

// The render library makes its bitmap devices through its gate; without the
// gate (before it is installed) callers get the null their failure path expects.
OdSmartPtr<OdRxObject> CZrSystemServicesImpl::CreateBitmapDevice()
{
    CZrRenderBaseGate* gate = GetZrRenderBaseGate();
    return gate ? gate->CreateBitmapDevice() : OdSmartPtr<OdRxObject>();
}

// The render library's clippers are not part of this build; callers get the
// null their failure path expects.

OdSmartPtr<OdRxObject> CZrSystemServicesImpl::CreateGeometryClipper()
{
    return OdSmartPtr<OdRxObject>();
}

// Created through its registered class, so modules get the program's filer
// while the platform runs and an error (not initialised) otherwise.
OdSmartPtr<OdRxObject> CZrSystemServicesImpl::CreateBagFiler(OdDbDatabase* database, int version, hrt_resbufW* chain,
                                                             bool includeDefaults)
{
    // Looked up by name in the platform's class dictionary, so an unregistered class shows up as
    // null.
    OdRxClass* filerClass = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"CZrBagFilerImpl"))).get();
    if (!filerClass)
        throw OdError(eNotInitializedYet);
    OdSmartPtr<CZrBagFiler> filer = CZrBagFiler::cast(filerClass->create().get());
    if (filer.isNull())
        throw OdError(eNotInitializedYet);
    filer->Init(database, version, chain);
    filer->SetIncludeDefaults(includeDefaults);
    // Built from the plain pointer, so it takes a reference of its own and the filer outlives the
    // local smart pointer.
    return OdSmartPtr<OdRxObject>(filer.get());
}

OdSmartPtr<OdRxObject> CZrSystemServicesImpl::GetRasterServices()
{
    // Asked for by name, not silently, so a missing module says why; the
    // module itself is the raster services, or null when it cannot load.
    return OdSmartPtr<OdRxObject>(odrxDynamicLinker()->loadModule(OdString(u"RxRasterServices"), false).get());
}

OdSmartPtr<OdRxObject> CZrSystemServicesImpl::CreateRasterImage()
{
    // Two failures are kept apart: a module that does not load gives a null image, while one that
    // loads but is not a raster service throws.
    const OdSmartPtr<OdRxObject> module = GetRasterServices();
    if (module.isNull())
        return OdSmartPtr<OdRxObject>();
    const OdRxRasterServicesPtr services = OdRxRasterServices::cast(module.get());
    if (services.isNull())
        throw OdError_NotThatKindOfClass(module->isA(), OdRxRasterServices::desc());
    return OdSmartPtr<OdRxObject>(services->loadRasterImage(nullptr).get());
}

bool CZrSystemServicesImpl::LaunchOleServer(const OdDbObjectId& oleFrame)
{
    // An id that does not open answers false, but an object of another class throws.
    // LaunchNewOleObject answers false to both.
    const OdDbObjectPtr object = oleFrame.openObject(OdDb::kForRead);
    if (object.isNull())
        return false;
    const OdDbOle2FramePtr frame = OdDbOle2Frame::cast(object.get());
    if (frame.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbOle2Frame::desc());

    // The frame writes its compound document into a block of exactly its size.
    const OdSmartPtr<OdMemoryStream> block = OdMemoryStream::createNew(frame->getCompoundDocumentDataSize());
    frame->getCompoundDocument(*block);
    // A frame outside a drawing has no database. The server is then given the application's own
    // name and an empty container name.
    OdDbDatabase* drawing = frame->database();
    OdDbHostAppServices* host = drawing ? drawing->appServices() : nullptr;
    const QString application = host ? host->program().toQString() : QCoreApplication::applicationName();
    // Only the file name is passed, without its folder: /work/plan.dwg becomes plan.dwg.
    const QString container = drawing ? QFileInfo(drawing->getFilename().toQString()).fileName() : QString();
    CZrMainFrame* mainFrame = GetMainFrame();
    // 0 stands for "no parent window" when the program has no main frame.
    const quintptr parent = mainFrame ? mainFrame->GetWindowHandle() : 0;
    const HRESULT result = LoadOleObjectForEditing(block->bytes(), oleFrame, application, container, parent);
    // Only a server that is not there is worth telling; other failures are silent.
    if (result == REGDB_E_CLASSNOTREG) {
        MessageBoxRequest request;
        request.caption = QCoreApplication::applicationName();
        request.text = QCoreApplication::translate("CZrSystemServicesImpl", "Failed to launch server application.");
        request.buttons = {MessageBoxButton::Ok};
        request.icon = MessageBoxIcon::Warning;
        if (m_dialogs)
            m_dialogs->ShowMessageBox(request);
        else
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
    }
    // True says that the frame was found and the launch was tried, not that a server is running;
    // the failure reported above also ends here.
    return true;
}

bool CZrSystemServicesImpl::LaunchNewOleObject(const OdDbObjectId& oleFrame)
{
    QString application = QCoreApplication::applicationName(), container;
    {
        // The inner block closes the frame before the object is created, because the call below is
        // given the id and may need to open the frame itself.
        const OdDbObjectPtr object = oleFrame.openObject(OdDb::kForRead);
        if (object.isNull() || OdDbOle2Frame::cast(object.get()).isNull())
            return false;
        // The container's names, as for an object that is opened again.
        OdDbDatabase* drawing = object->database();
        if (OdDbHostAppServices* host = drawing ? drawing->appServices() : nullptr)
            application = host->program().toQString();
        if (drawing)
            container = QFileInfo(drawing->getFilename().toQString()).fileName();
    }
    CZrMainFrame* mainFrame = GetMainFrame();
    const quintptr parent = mainFrame ? mainFrame->GetWindowHandle() : 0;
    // Here the result does follow the outcome, and a failure shows no message.
    return SUCCEEDED(CreateOleObjectForEditing(CLSID_ZrEmbeddedDrawing, oleFrame, application, container, parent));
}

bool CZrSystemServicesImpl::CopyAsOleObject(QMimeData* mimeData, OdSmartPtr<CZrDatabase> database, int32_t width,
                                            int32_t height)
{
    // Without a registered server nothing goes on the clipboard as an
    // embedded object; the drawing reference is released on return.
    if (!m_oleServer)
        return false;
    // The reference is moved on, so this method keeps no hold on the drawing.
    return m_oleServer->FillClipboardData(mimeData, std::move(database), width, height);
}

// Turns a creator's class name into a number: 0 without a name, 1 or 2 for the two names known
// here, and 3 for any other. The comparison is exact, including case.
int CZrSystemServicesImpl::ModelerGeometryCreatorKind(const char* className)
{
    if (!className)
        return 0;
    const QByteArray name(className);
    if (name == "OdModelerGeometryCreatorABImpl")
        return 1;
    if (name == "OdSpaModelerCreatorImpl")
        return 2;
    return 3;
}

int CZrSystemServicesImpl::GetModelerGeometryCreatorKind()
{
    // The platform of this build offers no solid modeler.
    return ModelerGeometryCreatorKind(nullptr);
}

// ---------------------------------------------------------------- files

CZrString CZrSystemServicesImpl::FindFile(const CZrString& name, bool reportMissing, OdRxObject* database, int hint)
{
    return CZrString(m_fileFinder.FindFile(name.toQString(), reportMissing, database, hint));
}

bool CZrSystemServicesImpl::CanWriteFile(const CZrString& path)
{
    return FileFinder::CanWriteFile(path.toQString());
}

std::vector<CZrString> CZrSystemServicesImpl::GetFontNames(int kind)
{
    std::vector<CZrString> names;
    for (const QString& name : m_fileFinder.GetFontNames(kind))
        names.push_back(CZrString(name));
    return names;
}

void CZrSystemServicesImpl::GetFolderPath(int kind, CZrString& folder, CZrFileData* drawing)
{
    // `folder` goes in as well as out: its present text is handed to the folder memory, which may
    // change it in place.
    QString text = folder.toQString();
    std::optional<DrawingForFolder> described;
    if (drawing)
        // A new drawing keeps its automatic name until it is saved; only its
        // untitled mark says it was never saved.
        described =
            DrawingForFolder{drawing->IsAutoNamed() || !drawing->IsTitled(), drawing->GetFileName().toQString()};
    // The description lives in the local optional, so the pointer is good only for this call. Null
    // means that no drawing was given.
    m_folders.GetFolderPath(kind, text, described ? &*described : nullptr);
    folder = CZrString(text);
}

void CZrSystemServicesImpl::StoreFolderPath(int kind, const CZrString& path)
{
    m_folders.StoreFolderPath(kind, path.toQString());
}

CZrString CZrSystemServicesImpl::GetOpenFilterExtension()
{
    return CZrString(m_folders.GetOpenFilterExtension());
}

QString CZrSystemServicesImpl::ProductVersion() const
{
    // The sources are asked in order: the environment, then the program's version record. When
    // both are silent the answer is empty, and GetVersionString passes the compiled-in version
    // along for that case.
    if (m_environment) {
        const QString version = m_environment->ProductVersion();
        if (!version.isEmpty())
            return version;
    }
    // The program's own version record, when it carries one.
    const VersionInfo info = VersionInfo::current();
    return info.present ? info.productVersion : QString();
}

bool CZrSystemServicesImpl::GetFileVersion(int* major, int* minor, int* build)
{
    return ParseProductVersion(ProductVersion(), major, minor, build);
}

CZrString CZrSystemServicesImpl::GetVersionString()
{
    // The constant is a complete version text, used here only; GetFileVersion parses
    // ProductVersion without it.
    return CZrString(VersionStringFrom(ProductVersion(), QString::fromUtf16(kCompiledInVersion)));
}

// ---------------------------------------------------------------- what file finding reads

FileSearchLocations CZrSystemServicesImpl::SearchLocations()
{
    // Without an environment the finder gets a default set of locations. The other readers in this
    // section likewise answer with an empty or null value.
    return m_environment ? m_environment->SearchLocations() : FileSearchLocations{};
}

QString CZrSystemServicesImpl::ProgramFolder()
{
    // The folder is known only once an application object exists. The network functions below are
    // looked up with this folder too.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString CZrSystemServicesImpl::WorkingFolder()
{
    return QDir::currentPath();
}

QString CZrSystemServicesImpl::CurrentDrawingFolder()
{
    return m_environment ? m_environment->CurrentDrawingFolder() : QString();
}

QString CZrSystemServicesImpl::PlatformFindFile(const QString& name, OdRxObject* database, int hint)
{
    // The environment is asked first, and only an empty answer leads on to the platform's search.
    if (m_environment) {
        const QString found = m_environment->PlatformFindFile(name, database, hint);
        if (!found.isEmpty())
            return found;
    }
    // Present only between the start and the stop of the host services step; outside it nothing
    // more can be searched.
    if (!m_ownHostAppServices)
        return {};
    // The platform's own search, called past the program's override, which
    // would come straight back here.
    OdDbBaseHostAppServices& platformSearch = *m_ownHostAppServices;
    return platformSearch
        .OdDbBaseHostAppServices::findFile(OdString(name), dynamic_cast<OdDbDatabase*>(database),
                                           OdDbBaseHostAppServices::FindFileHint(hint))
        .toQString();
}

std::map<QString, QString>* CZrSystemServicesImpl::DrawingFindFileData(OdRxObject* database)
{
    return m_environment ? m_environment->DrawingFindFileData(database) : nullptr;
}

OdRxObject* CZrSystemServicesImpl::AttachTarget()
{
    return m_environment ? m_environment->AttachTarget() : nullptr;
}

int CZrSystemServicesImpl::Download(const QString& url, const QString& localFile)
{
    // Downloads go to the finder's private folder only.
    const QString folder = m_fileFinder.DownloadFolder();
    // The file must lie directly in the folder. With /tmp/get as the folder, /tmp/get/a.shx
    // passes, while /tmp/get/sub/a.shx and /tmp/a.shx are refused. An empty folder refuses
    // everything.
    if (folder.isEmpty() || QFileInfo(localFile).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return E_FAIL;
    // Asked for before the download function, since this call makes the manager if there is none
    // yet. If either is missing, the download fails in the same way as a refused path.
    CZrNetworkAccessManager* manager = GetNetworkAccessManager();
    const auto download = NetworkModuleFunction<DownloadFunction>(ProgramFolder(), kDownloadName);
    if (!manager || !download)
        return E_FAIL;
    return download(manager, this, url, localFile);
}

// ---------------------------------------------------------------- network

CZrNetworkAccessManager* CZrSystemServicesImpl::GetNetworkAccessManager()
{
    // A manager that is already set is used as it is. A new one is made only while the network
    // step is active, so a call after shut-down cannot bring it back.
    if (!m_networkAccessManager && m_networkStarted) {
        // Made by the network module, loaded here the first time: a start that
        // never uses the network never loads the network library.
        const auto create =
            NetworkModuleFunction<CreateNetworkAccessManagerFunction>(ProgramFolder(), kCreateNetworkAccessManagerName);
        // The failure is not remembered, so the next call tries again.
        if (!create)
            return nullptr;
        // The created manager is owned here, while m_networkAccessManager only refers to it. This
        // object is passed as the source of the manager's settings.
        m_ownNetworkAccessManager.reset(create(static_cast<NetworkSettings*>(this)));
        m_networkAccessManager = m_ownNetworkAccessManager.get();
    }
    return m_networkAccessManager;
}

QString CZrSystemServicesImpl::ProxyConfigFilePath()
{
    // A manager supplied from elsewhere may keep its file in another place, so the module is
    // asked. If the function is missing, the path stays empty.
    if (m_networkAccessManager && m_networkAccessManager != m_ownNetworkAccessManager.get()) {
        QString path;
        if (const auto find =
                NetworkModuleFunction<ProxyConfigFilePathFunction>(ProgramFolder(), kProxyConfigFilePathName))
            find(m_networkAccessManager, &path);
        return path;
    }
    // For the manager made here the path follows from the settings folder, so it is known even
    // before that manager exists.
    return m_networkStarted ? ProxyConfigFileIn(ProxyConfigFolder()) : QString();
}

void CZrSystemServicesImpl::ReleaseStartupRequest()
{
    // Cleared even when nothing can be sent yet. If this is called before the network step, it
    // returns below and the step's start hook, finding the request no longer held, calls it again.
    m_startupRequestHeld = false;
    if (!m_startupRequestPending || !m_networkStarted)
        return;
    // Cleared before sending, so the request goes out at most once for each start of its step; it
    // is not tried again when the send function is missing.
    m_startupRequestPending = false;
    // The application's proxy comes from the manager's settings file.
    GetNetworkAccessManager();
    const auto send = NetworkModuleFunction<SendRequestFunction>(ProgramFolder(), kSendRequestName);
    if (!send)
        return;
    // A fresh holder is passed along with the request, and the stop hook of the request step
    // destroys it.
    m_httpHolder = std::make_unique<QObject>();
    m_http = send(m_startupRequestUrl, m_httpHolder.get());
}

void CZrSystemServicesImpl::ShowWarning(const QString& title, const QString& text)
{
    MessageBoxRequest request;
    request.caption = title;
    request.text = text;
    request.buttons = {MessageBoxButton::Ok};
    request.icon = MessageBoxIcon::Warning;
    // The warning is printed when there are no dialogs, so a batch run neither waits nor loses the
    // text.
    if (m_dialogs)
        m_dialogs->ShowMessageBox(request);
    else
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
}

std::optional<ProxyDetailAnswer> CZrSystemServicesImpl::AskProxyDetail(const ProxyDetailRequest& request)
{
    // No value means that no answer was given, which is also the result without dialogs.
    return m_dialogs ? m_dialogs->AskProxyDetail(request) : std::nullopt;
}

QString CZrSystemServicesImpl::ProxyConfigFolder()
{
    return m_environment ? m_environment->UserAppDataFolder() : QString();
}

QByteArray CZrSystemServicesImpl::ProxyCipherKey()
{
    const QString setting = m_environment ? m_environment->ProxyCipherKeySetting() : QString();
    // A setting that is not empty takes the place of the built-in key, as its UTF-8 bytes.
    return setting.isEmpty() ? QByteArray(kDefaultProxyCipherKey) : setting.toUtf8();
}

QString CZrSystemServicesImpl::WebHost()
{
    return CZrResources().getUrl();
}

QString CZrSystemServicesImpl::CacheFolder()
{
    return m_environment ? m_environment->NetworkCacheFolder() : QString();
}

void CZrSystemServicesImpl::BeginProgress(const QString& text)
{
    ServicesMainWindow* window = MainWindow();
    if (!window)
        return;
    // Saved only by the first call. With "Ready" showing, beginning "A" and then "B" keeps
    // "Ready", and EndProgress brings that back instead of "A".
    if (!m_statusBeforeDownload)
        m_statusBeforeDownload = window->StatusMessage();
    window->SetStatusMessage(text);
}

// The status line shows a text only, so the percentage is dropped.
void CZrSystemServicesImpl::SetProgress(int) {}

void CZrSystemServicesImpl::EndProgress()
{
    ServicesMainWindow* window = MainWindow();
    if (window && m_statusBeforeDownload)
        window->SetStatusMessage(*m_statusBeforeDownload);
    // Forgotten even when the window has gone, so that the next download saves the status of its
    // own time and not this old one.
    m_statusBeforeDownload.reset();
}

void CZrSystemServicesImpl::WriteToCommandWindow(const QString& text)
{
    // Passes on to the overload that takes a document, with none given, so suppressed command
    // output applies to this text too.
    WriteToCommandWindow(CZrString(text), nullptr);
}

QStringList CZrSystemServicesImpl::TrueTypeFamilyNames()
{
    return m_environment ? m_environment->TrueTypeFamilyNames() : QStringList();
}

bool CZrSystemServicesImpl::UseDefaultFileLocationSetting()
{
    // Without an environment the setting counts as off.
    return m_environment && m_environment->UseDefaultFileLocationSetting();
}

QString CZrSystemServicesImpl::LegacyFormatExtension()
{
    return m_environment ? m_environment->LegacyFormatExtension() : QString();
}

QString CZrSystemServicesImpl::Variable(const char* name)
{
    // Before the host services step and after its stop, every variable reads as empty.
    if (!m_hostAppServices)
        return {};
    // Wrapped so that == compares the characters and not the addresses. The match is exact,
    // including case, and an unknown name falls through to the empty answer at the end.
    const QByteArray variable(name);
    if (variable == "LASTOPENFOLDER")
        return m_hostAppServices->getLASTOPENFOLDER().toQString();
    if (variable == "LASTATTACHFOLDER")
        return m_hostAppServices->getLASTATTACHFOLDER().toQString();
    if (variable == "LASTINSERTFOLDER")
        return m_hostAppServices->getLASTINSERTFOLDER().toQString();
    if (variable == "LASTSHAPEFOLDER")
        return m_hostAppServices->getLASTSHAPEFOLDER().toQString();
    if (variable == "LASTSCRIPTFOLDER")
        return m_hostAppServices->getLASTSCRIPTFOLDER().toQString();
    if (variable == "LASTLISPFOLDER")
        return m_hostAppServices->getLASTLISPFOLDER().toQString();
    if (variable == "SAVENAME")
        return m_hostAppServices->getSAVENAME().toQString();
    return {};
}

// Handles the same names as Variable, so a new one has to be added to both. An unknown name is
// ignored without a message, as is any call made while there are no host services.
void CZrSystemServicesImpl::SetVariable(const char* name, const QString& value)
{
    if (!m_hostAppServices)
        return;
    const QByteArray variable(name);
    const OdString text(value);
    if (variable == "LASTOPENFOLDER")
        m_hostAppServices->setLASTOPENFOLDER(text);
    else if (variable == "LASTATTACHFOLDER")
        m_hostAppServices->setLASTATTACHFOLDER(text);
    else if (variable == "LASTINSERTFOLDER")
        m_hostAppServices->setLASTINSERTFOLDER(text);
    else if (variable == "LASTSHAPEFOLDER")
        m_hostAppServices->setLASTSHAPEFOLDER(text);
    else if (variable == "LASTSCRIPTFOLDER")
        m_hostAppServices->setLASTSCRIPTFOLDER(text);
    else if (variable == "LASTLISPFOLDER")
        m_hostAppServices->setLASTLISPFOLDER(text);
    else if (variable == "SAVENAME")
        m_hostAppServices->setSAVENAME(text);
}

int CZrSystemServicesImpl::OpenFilterIndex()
{
    // 0 is the answer while there are no host services.
    return m_hostAppServices ? int(m_hostAppServices->getOPENFILTERINDEX()) : 0;
}
