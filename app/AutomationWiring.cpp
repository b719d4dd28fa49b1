// The automation server's place in the running program: the Application object
// and the class objects come with the services' automation step and go with it,
// and the automation objects reach the program's windows through here.
#include "app/ProgramComposition.h"

#include "app/CZrApplication.h"
#include "app/LastNewFileTemplate.h"
#include "automation/module/AutomationChannel.h"
#include "automation/ole/CZrOleServer.h"
#include "automation/ole/LastNewTemplate.h"
#include "automation/module/CZrCOMModule.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/menus/CZrAcadMenuGroups.h"
#include "automation/menus/CZrAcadPopupMenus.h"
#include "automation/preferences/CZrAcadPreferences.h"
#include "automation/vsta/ZrVSTA.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/kernel/CZrDocument.h"
#include "services/CZrSystemServicesImpl.h"
#include "shared/CZrMainFrame.h"

#include "platform/win/SingleInstanceChannel.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QWidget>

namespace {

// Windows' show commands over Qt's window states.
int ShowCommandOf(const QWidget& window)
{
    if (!window.isVisible() || window.isMinimized())
        return 2;
    return window.isMaximized() ? 3 : 1;
}

} // namespace

class ProgramAutomationWindows final : public AutomationWindows
{
public:
    explicit ProgramAutomationWindows(CZrApplication& application) : m_application(application) {}

    QWidget* Window(CZrDocument* document) const
    {
        if (document) {
            QWidget* window = document->GetDocumentWindow();
            // The window the user sees: a document view may sit inside a sub-window frame.
            return window ? window->window() == window ? window
                                                       : (window->parentWidget() ? window->parentWidget() : window)
                          : nullptr;
        }
        CZrMainFrame* frame = m_application.GetMainFrame();
        return frame ? frame->GetMainWindow() : nullptr;
    }

    bool Exists(CZrDocument* document) override { return Window(document) != nullptr; }
    bool IsVisible(CZrDocument* document) override { return Window(document)->isVisible(); }
    void Show(CZrDocument* document, int command) override
    {
        QWidget* window = Window(document);
        switch (command) {
        case 0:
            window->hide();
            break;
        case 2:
        case 6:
        case 7:
            window->showMinimized();
            break;
        case 3:
            window->showMaximized();
            break;
        case 1:
        case 9:
            window->showNormal();
            break;
        default:
            window->show();
            break;
        }
    }
    int ShowCommand(CZrDocument* document) override { return ShowCommandOf(*Window(document)); }
    QRect Rect(CZrDocument* document) override
    {
        QWidget* window = Window(document);
        const QRect frame = window->frameGeometry();
        return window->isWindow() ? frame : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    }
    void Move(CZrDocument* document, const QRect& rect) override
    {
        QWidget* window = Window(document);
        if (window->isWindow()) {
            // The rectangle is the outer one, frame included, as Rect reports it.
            const QSize frame = window->frameGeometry().size() - window->geometry().size();
            window->move(rect.topLeft());
            window->resize(rect.size() - frame);
        } else {
            window->move(window->parentWidget() ? window->parentWidget()->mapFromGlobal(rect.topLeft())
                                                : rect.topLeft());
            window->resize(rect.size());
        }
        window->update();
    }
    QString Title(CZrDocument* document) override { return Window(document)->windowTitle(); }
    quintptr Handle(CZrDocument* document) override { return quintptr(Window(document)->winId()); }
    void CloseMainWindow() override
    {
        if (QWidget* window = Window(nullptr))
            window->close();
    }

private:
    CZrApplication& m_application;
};

void ProgramComposition::InstallAutomationHooks()
{
    using Step = PlatformStartup::Step;
    m_automationWindows = std::make_unique<ProgramAutomationWindows>(m_application);
    m_services.Hooks().automationApplication = [] { return GetZrAcadApplicationDispatch(); };
    m_services.Hooks().vsta = [] { return GetZrVSTA(); };
    // Shut-down takes the VSTA host down first, before the OLE server and the
    // Application object it may still use.
    // The embedded-drawing server comes after the Application object; at
    // shut-down the VSTA host goes first, then the server is revoked.
    m_services.Startup().SetStartHook(Step::OleServer, [this] {
        // A new embedded drawing may start from the template the user last
        // made a new drawing from, which the program remembers.
        SetLastNewTemplateLookup(&GetLastNewFileTemplatePath);
        m_services.SetOleServer(RegisterZrOleServer());
    });
    m_services.Startup().SetStopHook(Step::OleServer, [this] {
        ReleaseZrVSTA();
        RevokeZrOleServer();
        m_services.SetOleServer(nullptr);
        SetLastNewTemplateLookup(nullptr);
    });
    m_services.Startup().SetStartHook(Step::Automation, [this] {
        SetAutomationWindows(m_automationWindows.get());
        // The drawing platform's automation library answers the database members.
        SetDatabaseAutomationProvider(&OdOxDatabaseObjectOf);
        SetAutomationChildFactory(AutomationChild::Preferences, &CreateAutomationPreferences);
        SetAutomationChildFactory(AutomationChild::MenuGroups, &CreateAutomationMenuGroups);
        SetAutomationChildFactory(AutomationChild::MenuBar, &CreateAutomationMenuBar);
        const bool embedding = m_application.IsEmbedding();
        CreateZrAcadApplication(embedding);
        CZrCOMModule& module = CZrCOMModule::Instance();
        // Clients can create objects only once the services exist.
        module.RegisterClassObjects();
        module.StartMonitor();
        AutomationChannel::Instance().Start(QFileInfo(m_application.Channel().ServerPath()).absolutePath(),
                                            m_application.InstanceId());
    });
    m_services.Startup().SetStopHook(Step::Automation, [] {
        AutomationChannel::Instance().Stop();
        CZrCOMModule::Instance().StopMonitor();
        ReleaseZrAcadApplication();
        SetDatabaseAutomationProvider(nullptr);
        SetAutomationWindows(nullptr);
    });
}
