/*
 * Runs the automation server's process around the program's own main. Entry hands the arguments to
 * ParseCommandLine first; a registration switch writes or removes the server's registration and
 * ends the process there, otherwise the program's main runs, and afterwards the class objects are
 * revoked and the monitor is stopped. Meanwhile a drop of ComModule's lock count to zero reaches
 * LastUnlock, which arms a single-shot timer, and QuietPeriodEnded quits the event loop if the
 * count is still zero. Without an earlier StartMonitor such a drop has no effect.
 */
#include "automation/module/CZrCOMModule.h"

#include "automation/module/ApplicationClassFactory.h"
#include "automation/module/AutomationChannel.h"
#include "automation/module/CreatableClassFactory.h"
#include "automation/objects/CZrAcadLayerStateManager.h"
#include "automation/objects/CZrAcadSecurityParams.h"
#include "automation/objects/AutomationIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Registrar.h"
#include "platform/com/TypeLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// The position carries the meaning: an even index unregisters and an index of 2 or more is per
// user, so REGSERVERPERUSER at 3 registers for the user. Reordering the words changes what they
// do.
const char* const kSwitchWords[] = {"UNREGSERVER", "REGSERVER", "UNREGSERVERPERUSER", "REGSERVERPERUSER"};

QString Script(int id)
{
    QFile file(QStringLiteral(":/REGISTRY/%1.rgs").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The executable's own path, read from the system rather than from argv.
QString ExecutablePath()
{
    // The canonical path is empty when the link cannot be resolved, which RegisterServer checks
    // for.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

// Outside any namespace, as the resource system requires.
static void InitialiseModuleResources()
{
    // Resources linked in from a static library do not register themselves, so this must run
    // before a script is opened.
    Q_INIT_RESOURCE(automation_scripts);
}

CZrCOMModule& CZrCOMModule::Instance()
{
    static CZrCOMModule module;
    return module;
}

CZrCOMModule::CZrCOMModule()
{
    ComModule::Instance().SetLastUnlockHandler([this] { LastUnlock(); });
}

QString CZrCOMModule::ModulePath() const
{
    return m_modulePath.isEmpty() ? ExecutablePath() : m_modulePath;
}

bool CZrCOMModule::ParseCommandLine(const QStringList& arguments, HRESULT* result)
{
    const QString text = arguments.join(u' ');
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'-' && text[i] != u'/')
            continue;
        // A word runs to the next space or tab and must match whole: for "-RegServer" i is 0 and
        // end is 10, so mid(1, 9) gives REGSERVER once upper-cased.
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\t')
            ++end;
        const QString word = text.mid(i + 1, end - i - 1).toUpper();
        for (int s = 0; s < 4; ++s) {
            if (word != QLatin1String(kSwitchWords[s]))
                continue;
            m_perUser = s >= 2;
            *result = (s % 2 == 0) ? UnregisterServer(m_perUser) : RegisterServer(m_perUser);
            return false;
        }
    }
    *result = S_OK;
    return true;
}

HRESULT CZrCOMModule::RegisterServer(bool perUser)
{
    InitialiseModuleResources();
    const QString module = ModulePath();
    if (module.isEmpty())
        return HRESULT_FROM_WIN32(2);
    Registrar registrar(ComRegistry());
    registrar.SetPerUser(perUser);
    registrar.AddReplacement(QStringLiteral("APPID"), QLatin1String(kAutomationAppId));
    // Registrar scripts put strings in single quotes, so one inside the path is doubled:
    // /opt/o'x/app becomes "/opt/o''x/app", double quotes included.
    registrar.AddReplacement(QStringLiteral("MODULE"),
                             u'"' + QString(module).replace(u'\'', QStringLiteral("''")) + u'"');
    HRESULT hr = registrar.Register(Script(101));
    for (int id : {103, 104, 105}) {
        if (FAILED(hr))
            return hr;
        hr = registrar.Register(Script(id));
    }
    if (FAILED(hr))
        return hr;
    return RegisterTypeLib(perUser, module);
}

HRESULT CZrCOMModule::UnregisterServer(bool perUser)
{
    InitialiseModuleResources();
    Registrar registrar(ComRegistry());
    registrar.SetPerUser(perUser);
    registrar.AddReplacement(QStringLiteral("APPID"), QLatin1String(kAutomationAppId));
    registrar.AddReplacement(QStringLiteral("MODULE"),
                             u'"' + QString(ModulePath()).replace(u'\'', QStringLiteral("''")) + u'"');
    for (int id : {103, 104, 105})
        if (const HRESULT hr = registrar.Unregister(Script(id)); FAILED(hr))
            return hr;
    const HRESULT typeLibrary = UnRegisterTypeLib(perUser);
    // A type library that was not registered counts as removed, so its absence does not stop the
    // unregistration.
    if (FAILED(typeLibrary) && typeLibrary != TYPE_E_LIBNOTREGISTERED)
        return typeLibrary;
    // Script 101 is registered first and unregistered last, so its entries stay in place if an
    // earlier step fails.
    return registrar.Unregister(Script(101));
}

HRESULT CZrCOMModule::RegisterClassObjects()
{
    if (!m_classCookies.empty())
        return S_OK;
    // The object map: the Application, then the two classes clients create
    // by class id alone.
    const std::pair<const CLSID*, IClassFactory*> classes[] = {
        {&CLSID_AcadApplication, new ApplicationClassFactory()},
        {&CLSID_AcadLayerStateManager, new CreatableClassFactory<CZrAcadLayerStateManager>()},
        {&CLSID_AcadSecurityParams, new CreatableClassFactory<CZrAcadSecurityParams>()},
    };
    HRESULT hr = S_OK;
    // The loop does not stop on a failure: every factory was already made above, and attaching it
    // lets the CComPtr release the ones that are not registered.
    for (const auto& [clsid, made] : classes) {
        CComPtr<IClassFactory> factory;
        factory.Attach(made);
        uint32_t cookie = 0;
        if (SUCCEEDED(hr))
            hr = CoRegisterClassObject(*clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
        if (SUCCEEDED(hr))
            m_classCookies.push_back(cookie);
    }
    return hr;
}

HRESULT CZrCOMModule::RevokeClassObjects()
{
    HRESULT hr = S_OK;
    for (uint32_t cookie : m_classCookies)
        if (SUCCEEDED(hr))
            hr = CoRevokeClassObject(cookie);
    m_classCookies.clear();
    return hr;
}

void CZrCOMModule::SetTimeouts(std::chrono::milliseconds timeout, std::chrono::milliseconds pause)
{
    m_timeout = timeout;
    m_pause = pause;
}

void CZrCOMModule::StartMonitor()
{
    if (m_monitor)
        return;
    // The timer is only made here; the next drop to zero starts it. The application object must
    // exist by now, since it becomes the parent.
    m_monitor = new QTimer(QCoreApplication::instance());
    m_monitor->setSingleShot(true);
    QObject::connect(m_monitor, &QTimer::timeout, [this] { QuietPeriodEnded(); });
}

void CZrCOMModule::StopMonitor()
{
    delete m_monitor.data();
    m_monitor.clear();
}

void CZrCOMModule::LastUnlock()
{
    if (!m_monitor || m_quitPosted)
        return;
    // Every drop to zero starts the quiet period again; the timer lives on the GUI thread.
    QMetaObject::invokeMethod(
        m_monitor.data(),
        [this] {
            if (m_monitor)
                m_monitor->start(m_timeout);
        },
        Qt::QueuedConnection);
}

void CZrCOMModule::QuietPeriodEnded()
{
    // The timer is not stopped when a new object appears, so the count is read again: with 5000
    // ms, an object made at 2000 and still alive at 5000 keeps the process running, and its own
    // release starts a new period.
    if (m_quitPosted || ComModule::Instance().GetLockCount() != 0)
        return;
    m_quitPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

int CZrCOMModule::Entry(int argc, char** argv, ProgramMain programMain)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    HRESULT result = S_OK;
    if (!ParseCommandLine(arguments, &result)) {
        // The exit status keeps only the low byte; the whole code goes to standard error.
        if (FAILED(result))
            std::fprintf(stderr, "Registration failed: 0x%08X\n", unsigned(result));
        // A missing module, 0x80070002, leaves exit status 2.
        return int(result);
    }
    // The environment replaces the defaults before the program's main runs, so a later SetTimeouts
    // still wins.
    if (const QByteArray timeout = qgetenv("ORVEL_AUTOMATION_TIMEOUT_MS"); !timeout.isEmpty())
        m_timeout = std::chrono::milliseconds(timeout.toInt());
    if (const QByteArray pause = qgetenv("ORVEL_AUTOMATION_PAUSE_MS"); !pause.isEmpty())
        m_pause = std::chrono::milliseconds(pause.toInt());
    const int exitCode = programMain(argc, argv);
    RevokeClassObjects();
    StopMonitor();
    // Calls still in flight can only come through the channel; a run that served
    // no client has none to wait for.
    if (m_pause.count() > 0 && AutomationChannel::Instance().EverConnected())
        QThread::msleep(uint64_t(m_pause.count()));
    return exitCode;
}
