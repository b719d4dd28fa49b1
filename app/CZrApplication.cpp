/*
 * Ties the Qt application object to the services, the composition and the main window, mostly by
 * passing calls on to them. The constructor builds the composition from this object and the
 * services, so the destructor drops it while both still exist. InitializeDWGDirect pairs with
 * UninitializeDWGDirect, and MainFrameCreated with MainFrameDestroyed; each closing half undoes
 * its steps in reverse. Posted commands wait in a first-in, first-out queue that TakePostedCommand
 * empties one chain at a time.
 */
#include "app/CZrApplication.h"

#include "app/ProgramComposition.h"
#include "app/StillLayoutStyle.h"
#include "app/TitleBarIconsStyle.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrEditor.h"

#include <QScopeGuard>
#include <QDir>

#include <clocale>

namespace {
CZrApplication* g_application = nullptr;
}

CZrApplication* GetZrApplication()
{
    return g_application;
}

void SetZrApplication(CZrApplication* application)
{
    g_application = application;
}

CZrApplication::CZrApplication(int& argc, char** argv)
    : CZrSingleApplication(QStringLiteral("CAD Application"), argc, argv, true)
{
    TitleBarIconsStyle::Install();
    StillLayoutStyle::Install();
    m_switches = std::make_unique<CZrStartupSwitches>(argc, argv, QCoreApplication::arguments());
    m_composition = std::make_unique<ProgramComposition>(*this, m_services);
    // Numbers are read and written the same way whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "POSIX");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    connect(this, &CZrSingleApplication::commandTextReceived, this,
            [this](const QString& text) { EvaluateCommandText(text); });
}

CZrApplication::~CZrApplication()
{
    m_posted.clear();
    m_currentPosted.release();
    m_composition.reset();
    ReplaceTranslators({});
    if (g_application == this)
        g_application = nullptr;
}

CZrMainFrame* CZrApplication::GetMainFrame() const
{
    return m_mainWindow ? static_cast<CZrMainFrame*>(m_mainWindow) : nullptr;
}

void CZrApplication::SetMainWindow(CZrMainWindowImpl* window)
{
    m_mainWindow = window;
    m_composition->SetMainWindow(window);
}

void CZrApplication::InitializeDWGDirect(CZrExtendedApiModule* extendedApi, CZrMFCUIImpl* userInterface,
                                         CViVOROModule* lisp)
{
    m_services.Initialize(extendedApi, userInterface, lisp);
    installEventFilter(&m_eventFilter);
}

void CZrApplication::UninitializeDWGDirect()
{
    removeEventFilter(&m_eventFilter);
    m_services.Uninitialize();
}

void CZrApplication::MainFrameCreated(QWidget* mainWindow)
{
    m_services.InitializeUserInterface();
    ProgramEditor()->fire_mainFrameCreated(mainWindow);
}

void CZrApplication::MainFrameDestroyed(QWidget* mainWindow)
{
    ProgramEditor()->fire_mainFrameDestroyed(mainWindow);
    m_services.UninitializeUserInterface();
}

void CZrApplication::LoadStartupApplications()
{
    m_services.LoadStartupApplications();
}

void CZrApplication::UnloadApplications()
{
    m_services.UnloadApplications();
}

// Takes ownership of the given translators and deletes the ones held before, so a pointer already
// in the list must not be passed in again. Qt asks the last installed translator first, so later
// entries win over earlier ones.
void CZrApplication::ReplaceTranslators(std::vector<QTranslator*> translators)
{
    for (QTranslator* translator : m_translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators = std::move(translators);
    for (QTranslator* translator : m_translators)
        QCoreApplication::installTranslator(translator);
}

bool CZrApplication::notify(QObject* receiver, QEvent* event)
{
    // The active document stays alive for the whole delivery, even when the
    // event closes it.
    OdSmartPtr<CZrDocument> active;
    if (GetZrSystemServices())
        active = m_composition->ActiveDocument();
    ++m_eventsBeingDelivered;
    // The guard lowers the count even if the delivery throws. A handler that runs a nested event
    // loop takes it from 1 to 2, and it falls back as each delivery returns.
    const auto delivered = qScopeGuard([this] { --m_eventsBeingDelivered; });
    return QApplication::notify(receiver, event);
}

OdResBufPtr CZrApplication::TakePostedCommand()
{
    if (m_posted.empty())
        return OdResBufPtr();
    // The member keeps its own reference, so the chain outlives its removal from the queue. With A
    // and B queued, the first call returns A and leaves B; once B is taken, a further call returns
    // null and B stays current.
    m_currentPosted = m_posted.front();
    m_posted.pop_front();
    return m_currentPosted;
}

void CZrApplication::EvaluateCommandText(const QString& text)
{
    if (!text.isEmpty())
        m_services.EvaluateString(CZrString(text), nullptr);
}

ServicesMainWindow* CZrApplication::MainWindow()
{
    return m_mainWindow ? &m_composition->MainWindowLink() : nullptr;
}
