#pragma once

#include "services/CZrInferencePointManagerImpl.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrSystemServices.h"
#include "services/CODASystemServices.h"
#include "services/CZrIOImpl.h"
#include "platform/kernel/CZrUserDialogs.h"
#include "services/FileFinder.h"
#include "services/network/HTTPServices.h"
#include "services/HeldTemporaryFile.h"
#include "services/MainWindowDisableCount.h"
#include "services/NetworkEnvironment.h"
#include "services/PlatformStartup.h"
#include "services/RememberedFolders.h"
#include "services/ServicesLinks.h"

#include <QUrl>

#include <functional>
#include <memory>

class CZrEditor;
class CZrExtendedApiModule;
class CZrUIImpl;
class CZrHostAppServicesImpl;
class CZrOleServer;

// The one application-wide services object. The application object owns it
// and attaches the program's managers and the links to its own parts; the
// object registers itself with the kernel only while the drawing platform is
// initialised.
class CZrSystemServicesImpl : public CZrSystemServices,
                              private FileFinderContext,
                              private RememberedFolderSource,
                              private PlatformStartup::Environment,
                              private NetworkSettings,
                              private DownloadProgressDisplay
{
public:
    CZrSystemServicesImpl();
    ~CZrSystemServicesImpl() override;
    CZrSystemServicesImpl(const CZrSystemServicesImpl&) = delete;
    CZrSystemServicesImpl& operator=(const CZrSystemServicesImpl&) = delete;

    // --- the services interface, in its slot order ---
    bool GetPassword(const CZrString& drawingName, bool isXRef, OdString& password) override;
    // The font file the user names in place of a missing font, or an empty
    // text when the dialog was cancelled or there is no user interface.
    CZrString AskFontFile(int fontType, const CZrString& fontName);
    void PrintMessage(const CZrString& text) override;
    CZrString FindFile(const CZrString& name, bool reportMissing, OdRxObject* database, int hint) override;
    bool CanWriteFile(const CZrString& path) override;
    void WriteToCommandWindow(const CZrString& text, CZrDocument* document) override;
    void WriteLineToCommandWindow(const CZrString& text, CZrDocument* document) override;
    CZrMainFrame* GetMainFrame() override;
    int MessageBox(const CZrString& text, const CZrString& caption, int flags) override;
    // While the program fails: a recovery copy of each open drawing, written
    // as a new file beside it; the drawing's own file is never touched. Asks
    // drawing by drawing when the user can answer; from a fatal signal every
    // drawing is copied and the outcome goes into the crash report. Runs once
    // per process.
    void SaveDocumentsOnCrash();
    CZrDocumentManager* GetDocumentManager() override { return m_documentManager; }
    CZrHostAppServices* GetHostAppServices() override { return m_hostAppServices; }
    OdRxSystemServices* GetOdRxSystemServices() override { return &m_platformServices; }
    OdResBufPtr EvaluateResBuf(const CZrExpressionParserData* options, const OdResBufPtr& chain) override;
    OdResBufPtr EvaluateList(const CZrExpressionParserData* options, ...) override;
    OdResBufPtr EvaluateString(const CZrString& text, const CZrExpressionParserData* options) override;
    void PostCommandList(int firstTypeCode, ...) override;
    void PostCommand(const OdResBufPtr& chain) override;
    OdSmartPtr<OdRxObject> CreateBitmapDevice() override;
    OdSmartPtr<OdRxObject> GetRasterServices() override;
    OdSmartPtr<OdRxObject> CreateRasterImage() override;
    std::vector<CZrString> GetFontNames(int kind) override;
    CZrProfileManager* GetProfileManager() override { return m_profileManager; }
    CZrIO* GetIO() override { return m_io; }
    CZrApplications* GetApplications() override { return m_applications; }
    // The VSTA host belongs to the automation layer, which installs it as a hook.
    CZrVSTA* GetVSTA() override { return m_hooks.vsta ? m_hooks.vsta() : nullptr; }
    IDispatch* GetAutomationApplication() override;
    int GetFileNames(int* answerKind, std::vector<CZrString>* paths, quintptr parentWindow, int type,
                     const CZrString& title, const CZrString& defaultSuffix, const CZrString& filter,
                     const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter, int flags,
                     int* codePage) override;
    int GetFileName(int* answerKind, CZrString* path, quintptr parentWindow, int type, const CZrString& title,
                    const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                    int* filterIndex, CZrString* chosenFilter, int flags, int* codePage) override;
    CZrUI* GetUI() override { return m_ui; }
    // The customisation root as the program's own class (the main window,
    // profiles, tool bars and docks use more of it than the kernel's face);
    // null while none is attached.
    CZrUIImpl* GetUIImpl() const { return m_uiImpl; }
    // The program's editor while the drawing platform runs, else null.
    CZrEditor* GetEditor() const { return m_editor; }
    void OpenHelp(int32_t unused) override;
    void Quit(int exitCode) override;
    bool IsQuitting() override { return m_quitting; }
    // The code the last Quit asked the process to end with (0 before any).
    int QuitCode() const { return m_quitCode; }
    // The start-up web request's manager, once that request was sent.
    QNetworkAccessManager* GetHttp() override { return m_http; }
    // Made on first use while the platform runs: a start that never goes to
    // the network reads no proxy settings and sets up no disk cache.
    CZrNetworkAccessManager* GetNetworkAccessManager() override;
    // The proxy settings file the manager reads and writes (empty for none),
    // without making the manager.
    QString ProxyConfigFilePath();
    OdSmartPtr<OdRxObject> CreateGeometryClipper() override;
    void GetFolderPath(int kind, CZrString& folder, CZrFileData* drawing) override;
    void StoreFolderPath(int kind, const CZrString& path) override;
    CZrObjectManager* GetObjectManager() override { return m_objectManager; }
    OdSmartPtr<OdRxObject> CreateBagFiler(OdDbDatabase* database, int version, hrt_resbufW* chain,
                                          bool includeDefaults) override;
    bool GetInputStateFlag() override { return m_inputStateFlag; }
    void SetInputStateFlag(bool flag) override { m_inputStateFlag = flag; }
    // Answers no service yet: callers of the inference points skip their step.
    void* GetOptionalService() override { return nullptr; }
    // The inference-point manager the services own.
    CZrInferencePointManagerImpl& GetInferencePointManager() { return m_inferencePoints; }
    OdCodePageId GetSystemCodePage() override { return m_systemCodePage; }
    void SetSystemCodePage(OdCodePageId codePage) override { m_systemCodePage = codePage; }
    bool LaunchOleServer(const OdDbObjectId& oleFrame) override;
    bool LaunchNewOleObject(const OdDbObjectId& oleFrame) override;
    bool CopyAsOleObject(QMimeData* mimeData, OdSmartPtr<CZrDatabase> database, int32_t width, int32_t height) override;
    CZrGeomUtils* GetGeomUtils() override { return m_geomUtils; }
    int GetModelerGeometryCreatorKind() override;
    CZrString GetVersionString() override;
    bool GetFileVersion(int* major, int* minor, int* build) override;
    CZrString GetOpenFilterExtension() override;
    void EnableMainWindow(bool disable, bool includeCommandWindow, int unused) override;
    void SetAuxFlag(bool flag) override { m_auxFlag = flag; }
    bool GetAuxFlag() override { return m_auxFlag; }
    void ShowPropertiesWindow(bool show) override;
    int CallExtendedApiEntry() override;
    CZrMFCUIImpl* GetMFCUIModule() override { return m_userInterfaceModule; }
    CViVOROModule* GetLISPModule() override { return m_lispModule; }
    CZrApplicationsImpl* GetApplicationsImpl() override { return m_applicationsImpl; }
    void LoadStartupModules() override;
    void UnloadStartupModules() override;
    void InitializeUserInterface() override;
    int UninitializeUserInterface() override;
    void LoadStartupApplications() override;
    void UnloadApplications() override;

    // --- plain members ---
    void Initialize(CZrExtendedApiModule* extendedApi, CZrMFCUIImpl* userInterface, CViVOROModule* lisp);
    void Uninitialize();
    void SetFindFileCacheEnabled(bool enabled) override { m_fileFinder.SetCacheEnabled(enabled); }
    // For a FindFileCacheOff scope.
    FileFinder& GetFileFinder() { return m_fileFinder; }
    void PutTextToCommandWindow(const CZrString& text, CZrDocument* document);
    void PutLineToCommandWindow(const CZrString& text, CZrDocument* document);
    void CreateTempFile(const CZrString& folder) { m_tempFile.CreateTempFile(folder.toQString()); }
    QString TempFileName() const { return m_tempFile.HeldFileName(); }
    QString PrivateTempFolder() { return m_tempFile.PrivateFolder(); }
    CZrOleServer* GetOleServer() { return m_oleServer; }
    void SetOleServer(CZrOleServer* server) { m_oleServer = server; }
    bool IsInitialized() const { return m_startup.StartCount() > 0; }

    // The kind number of a solid-modeler geometry creator's class name.
    static int ModelerGeometryCreatorKind(const char* className);

    // --- attaching the program's parts (not owned) ---
    void SetLinks(ServicesApplication* application, ServicesCommandRoad* commandRoad, CZrUserDialogs* dialogs,
                  ServicesEnvironment* environment);
    void SetDocumentManager(CZrDocumentManager* manager) { m_documentManager = manager; }
    void SetProfileManager(CZrProfileManager* manager) { m_profileManager = manager; }
    void SetHostAppServices(CZrHostAppServices* host) { m_hostAppServices = host; }
    // The customisation root under both of its faces.
    void SetUI(CZrUI* ui, CZrUIImpl* impl)
    {
        m_ui = ui;
        m_uiImpl = impl;
    }
    void SetEditor(CZrEditor* editor) { m_editor = editor; }
    void SetIO(CZrIO* io) { m_io = io; }
    void SetApplications(CZrApplications* applications, CZrApplicationsImpl* registry);
    void SetNetworkAccessManager(CZrNetworkAccessManager* manager) { m_networkAccessManager = manager; }
    // Where the start-up's one web request goes; an empty address sends none.
    void SetStartupRequestUrl(const QUrl& url) { m_startupRequestUrl = url; }
    // While held, the start-up's web request waits (from Initialize on) until
    // ReleaseStartupRequest: the program sends it once its window is drawn,
    // so that the network's set-up does not delay the first picture.
    void HoldStartupRequest() { m_startupRequestHeld = true; }
    void ReleaseStartupRequest();
    void SetObjectManager(CZrObjectManager* manager) { m_objectManager = manager; }
    void SetGeomUtils(CZrGeomUtils* utilities) { m_geomUtils = utilities; }

    // Hooks for the parts of start-up that belong to other subsystems.
    PlatformStartup& Startup() { return m_startup; }
    struct UserInterfaceHooks
    {
        std::function<void()> initialize;
        std::function<int()> uninitialize;
        std::function<void()> loadStartupApplications;
        std::function<void()> unloadApplications;
        std::function<void()> openHelp;
        std::function<IDispatch*()> automationApplication;
        std::function<CZrVSTA*()> vsta;
        std::function<void(CZrExtendedApiModule*)> callExtendedApi;
    };
    UserInterfaceHooks& Hooks() { return m_hooks; }

private:
    CZrInferencePointManagerImpl m_inferencePoints{this};

    // NetworkSettings
    void ShowWarning(const QString& title, const QString& text) override;
    std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) override;
    QString ProxyConfigFolder() override;
    QByteArray ProxyCipherKey() override;
    QString WebHost() override;
    QString CacheFolder() override;
    // DownloadProgressDisplay
    void BeginProgress(const QString& text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    // FileFinderContext
    FileSearchLocations SearchLocations() override;
    QString ProgramFolder() override;
    QString WorkingFolder() override;
    QString CurrentDrawingFolder() override;
    QString PlatformFindFile(const QString& name, OdRxObject* database, int hint) override;
    std::map<QString, QString>* DrawingFindFileData(OdRxObject* database) override;
    OdRxObject* AttachTarget() override;
    int Download(const QString& url, const QString& localFile) override;
    void WriteToCommandWindow(const QString& text) override;
    QStringList TrueTypeFamilyNames() override;
    // RememberedFolderSource
    QString Variable(const char* name) override;
    void SetVariable(const char* name, const QString& value) override;
    int OpenFilterIndex() override;
    FileSearchLocations Locations() override { return SearchLocations(); }
    bool UseDefaultFileLocationSetting() override;
    QString LegacyFormatExtension() override;
    // PlatformStartup::Environment
    OdRxModule* LoadModule(const QString& name) override;
    void UnloadModule(const QString& name) override;
    bool FileExists(const QString& path) override;
    void ShowCritical(const QString& caption, const QString& text) override;

    ServicesMainWindow* MainWindow() const;
    int RunFileDialog(bool multiple, int type, const CZrString& title, const CZrString& defaultSuffix,
                      const CZrString& filter, const CZrString& initialPath, QStringList* chosen);
    void InstallOwnStartupSteps();
    void ApplyStartupLanguage();
    QString ProductVersion() const;

    FileFinder m_fileFinder{*this};
    RememberedFolders m_folders{*this};
    HeldTemporaryFile m_tempFile;
    OdStaticRxObject<CODASystemServices> m_platformServices;
    PlatformStartup m_startup{*this};
    MainWindowDisableCount m_disableCount;
    UserInterfaceHooks m_hooks;

    ServicesApplication* m_application = nullptr;
    ServicesCommandRoad* m_commandRoad = nullptr;
    CZrUserDialogs* m_dialogs = nullptr;
    ServicesEnvironment* m_environment = nullptr;

    CZrDocumentManager* m_documentManager = nullptr;
    CZrProfileManager* m_profileManager = nullptr;
    CZrHostAppServices* m_hostAppServices = nullptr;
    // The host services the start-up made itself (unless a hook made others).
    std::unique_ptr<CZrHostAppServicesImpl> m_ownHostAppServices;
    CZrUI* m_ui = nullptr;
    CZrUIImpl* m_uiImpl = nullptr;
    CZrEditor* m_editor = nullptr;
    CZrIO* m_io = nullptr;
    // The format modules' loader the services own (unless another was set).
    CZrIOImpl m_ownIO;
    CZrApplications* m_applications = nullptr;
    CZrApplicationsImpl* m_applicationsImpl = nullptr;
    CZrNetworkAccessManager* m_networkAccessManager = nullptr;
    // The manager made on first use (unless another was set).
    std::unique_ptr<CZrNetworkAccessManager> m_ownNetworkAccessManager;
    // Between the network's start and stop steps a manager may be made.
    bool m_networkStarted = false;
    bool m_startupRequestHeld = false;
    bool m_startupRequestPending = false;
    std::optional<QString> m_statusBeforeDownload;
    // The start-up request's client (from the network module), a child of its holder.
    std::unique_ptr<QObject> m_httpHolder;
    QNetworkAccessManager* m_http = nullptr;
    QUrl m_startupRequestUrl;
    CZrObjectManager* m_objectManager = nullptr;
    CZrGeomUtils* m_geomUtils = nullptr;
    CZrOleServer* m_oleServer = nullptr;

    CZrExtendedApiModule* m_extendedApiModule = nullptr;
    CZrMFCUIImpl* m_userInterfaceModule = nullptr;
    CViVOROModule* m_lispModule = nullptr;

    bool m_quitting = false;
    int m_quitCode = 0;
    bool m_auxFlag = false;
    bool m_inputStateFlag = false;
    OdCodePageId m_systemCodePage;
};

// Switches the find-file cache off for one search (the add-on interface's own
// searches must see the disk as it is now) and back to what it was on every
// way out.
class FindFileCacheOff
{
public:
    explicit FindFileCacheOff(FileFinder& finder) : m_finder(finder), m_previous(finder.CacheEnabled())
    {
        m_finder.SetCacheEnabled(false);
    }
    ~FindFileCacheOff() { m_finder.SetCacheEnabled(m_previous); }
    FindFileCacheOff(const FindFileCacheOff&) = delete;
    FindFileCacheOff& operator=(const FindFileCacheOff&) = delete;

private:
    FileFinder& m_finder;
    bool m_previous;
};
