#pragma once

#include "app/CZrEventFilter.h"
#include "app/CZrSingleApplication.h"
#include "app/CZrStartupSwitches.h"
#include "platform/drawing/OdResBuf.h"
#include "services/CZrSystemServicesImpl.h"
#include "services/ServicesLinks.h"

#include <QTranslator>

#include <list>
#include <memory>
#include <vector>

class CViVOROModule;
class CZrExtendedApiModule;
class CZrMFCUIImpl;
class CZrMainFrame;
class CZrMainWindowImpl;
class ProgramComposition;

// The program's one Qt application object. It owns the application services
// object, the parsed start-up switches, the application event filter, the
// installed translators and the queue of posted commands; it starts and stops
// the drawing platform through the services object and delivers every event
// while holding the active document.
class CZrApplication : public CZrSingleApplication, public ServicesApplication
{
public:
    CZrApplication(int& argc, char** argv);
    ~CZrApplication() override;

    CZrSystemServicesImpl& GetSystemServices() { return m_services; }
    CZrStartupSwitches& GetStartupSwitches() { return *m_switches; }
    bool IsEmbedding() const { return m_switches->IsEmbedding(); }
    CZrEventFilter& GetEventFilter() { return m_eventFilter; }
    CZrMainWindowImpl* GetMainWindow() const { return m_mainWindow; }
    CZrMainFrame* GetMainFrame() const;
    void SetMainWindow(CZrMainWindowImpl* window);
    ProgramComposition& Composition() { return *m_composition; }

    virtual void InitializeDWGDirect(CZrExtendedApiModule* extendedApi, CZrMFCUIImpl* userInterface,
                                     CViVOROModule* lisp);
    virtual void UninitializeDWGDirect();
    virtual void MainFrameCreated(QWidget* mainWindow);
    virtual void MainFrameDestroyed(QWidget* mainWindow);
    virtual void LoadStartupApplications();
    virtual void UnloadApplications();

    // The program's part of a crash report (given to the crash manager): the
    // history, fact and variables files, then the recovery copies. Returns 1.
    static int CrashCallback(void* unused);

    void ReplaceTranslators(std::vector<QTranslator*> translators);
    bool notify(QObject* receiver, QEvent* event) override;
    // How many events are being delivered now, one inside another: 0 where
    // no event's handler (a window's, a signal's) is on the stack.
    int EventsBeingDelivered() const { return m_eventsBeingDelivered; }

    // The first posted command chain, or null; it becomes the current one.
    OdResBufPtr TakePostedCommand();
    // Command text another program of this user sent: run in the active document.
    void EvaluateCommandText(const QString& text);

    // --- ServicesApplication
    ServicesMainWindow* MainWindow() override;
    CZrMainFrame* MainFrame() override { return GetMainFrame(); }
    std::size_t PostedCommandCount() override { return m_posted.size(); }
    void AppendPostedCommand(const OdResBufPtr& chain) override { m_posted.push_back(chain); }
    void RemoveTranslators() override { ReplaceTranslators({}); }

private:
    CZrEventFilter m_eventFilter;
    CZrMainWindowImpl* m_mainWindow = nullptr;
    CZrSystemServicesImpl m_services;
    std::vector<QTranslator*> m_translators;
    std::unique_ptr<CZrStartupSwitches> m_switches;
    OdResBufPtr m_currentPosted;
    std::list<OdResBufPtr> m_posted;
    std::unique_ptr<ProgramComposition> m_composition;
    int m_eventsBeingDelivered = 0;
};

// The one application object while main runs, or null.
CZrApplication* GetZrApplication();
void SetZrApplication(CZrApplication* application);
