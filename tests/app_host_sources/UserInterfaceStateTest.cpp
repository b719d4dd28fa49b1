// The state variables of the user interface: the command line follows its
// dock in the main window, the properties palette its own; clean screen
// follows the query the customisation root's owner gives.

#include "app/ProgramHostVariableSources.h"

#include "documents/CZrDocumentManagerImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "tests/mainwindow/FakeMainWindowServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserInterfaceState : public ::testing::Test
{
protected:
    void SetUp() override { m_host.SetVariableSources(&m_sources); }
    void TearDown() override { m_host.SetVariableSources(nullptr); }

    // A main window on screen that the sources watch.
    std::unique_ptr<CZrMainWindowImpl> ShownMainWindow()
    {
        auto window = std::make_unique<CZrMainWindowImpl>(&m_windowServices);
        m_sources.SetMainWindow(window.get());
        window->show();
        return window;
    }

    FakeMainWindowServices m_windowServices;
    CZrProfileManagerImpl m_profiles;
    CZrDocumentManagerImpl m_documents;
    ProgramHostVariableSources m_sources{m_profiles, m_documents};
    OdStaticRxObject<CZrHostAppServicesImpl> m_host;
};

TEST_F(UserInterfaceState, CommandLineStateFollowsItsDockAndOutlivesNoWindow)
{
    EXPECT_EQ(m_host.getCLISTATE(), 0) << "no main window yet";
    auto window = ShownMainWindow();
    EXPECT_EQ(m_host.getCLISTATE(), 1);

    window->GetCommandWindowDock()->GetQWidget()->hide();
    EXPECT_EQ(m_host.getCLISTATE(), 0);
    window->GetCommandWindowDock()->GetQWidget()->show();
    EXPECT_EQ(m_host.getCLISTATE(), 1);

    // The window goes before the sources: the state reads 0, nothing dangles.
    window.reset();
    EXPECT_EQ(m_host.getCLISTATE(), 0);
}

TEST_F(UserInterfaceState, PropertiesPaletteStateFollowsItsDock)
{
    EXPECT_EQ(m_host.getOPMSTATE(), 0) << "no main window yet";
    auto window = ShownMainWindow();
    window->ShowPropertiesWindow(false);
    EXPECT_EQ(m_host.getOPMSTATE(), 0);
    window->ShowPropertiesWindow(true);
    EXPECT_EQ(m_host.getOPMSTATE(), 1);
    window->ShowPropertiesWindow(false);
    EXPECT_EQ(m_host.getOPMSTATE(), 0);
    window.reset();
    EXPECT_EQ(m_host.getOPMSTATE(), 0);
}

TEST_F(UserInterfaceState, CleanScreenStateAsksTheCustomisationRoot)
{
    EXPECT_EQ(m_host.getCLEANSCREENSTATE(), 0);
    bool clean = true;
    m_sources.SetCleanScreenQuery([&] { return clean; });
    EXPECT_EQ(m_host.getCLEANSCREENSTATE(), 1);
    clean = false;
    EXPECT_EQ(m_host.getCLEANSCREENSTATE(), 0);
}

} // namespace
