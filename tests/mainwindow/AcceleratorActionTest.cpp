/*
 * Checks that an action handed to the command window runs its definition in the context that
 * definition was made with. The definition is created with a noting context and turned into a menu
 * action, and OnAcceleratorAction is called with it directly, so no key press or shown window is
 * needed.
 */
#include "FakeMainWindowServices.h"

#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "mainwindow/CZrCommandWindow.h"
#include "platform/kernel/CZrUIContext.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Notes what it is asked to run.
class NotingContext : public CZrUIContext
{
public:
    void RunDefinition(CZrUIItemDefinition* definition) override { ran.push_back(definition); }
    std::vector<CZrUIItemDefinition*> ran;
};

TEST(AcceleratorAction, TheActionsDefinitionGoesToItsOwnContext)
{
    FakeMainWindowServices services;
    CZrCommandWindow window(&services, false);
    CZrUIImpl root;
    NotingContext context;
    std::unique_ptr<CZrUIItemDefinitionImpl> definition(root.NewDefinition(CZrString("ID_LINE"), &context));
    std::unique_ptr<QAction> action(definition->CreateMenuAction());
    window.OnAcceleratorAction(action.get());
    ASSERT_EQ(context.ran.size(), 1u);
    EXPECT_EQ(context.ran[0], definition.get());

    // An action that carries no definition runs nothing.
    QAction plain;
    // Neither call may add to the list, so it must still hold just the one entry noted above.
    window.OnAcceleratorAction(&plain);
    window.OnAcceleratorAction(nullptr);
    EXPECT_EQ(context.ran.size(), 1u);
}

} // namespace
