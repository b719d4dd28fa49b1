#include "platform/dialogs/ModelessDialogRegistry.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

class ModelessDialogRegistryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("platform_dialogs_tests"); }
    static std::intptr_t Handle(QWidget& widget) { return static_cast<std::intptr_t>(widget.winId()); }
};

TEST_F(ModelessDialogRegistryTest, RegistersEachWindowOnceAndKeepsTheFilterWhileAnyIsRegistered)
{
    QWidget first;
    QWidget second;
    const int installedBefore = ModelessDialogFilterInstallations();
    EXPECT_EQ(AddModelessDialogWindow(Handle(first), 0), 0);
    EXPECT_EQ(AddModelessDialogWindow(Handle(first), 0), 0);
    EXPECT_EQ(AddModelessDialogWindow(Handle(second), 0), 0);
    EXPECT_EQ(ModelessDialogFilterInstallations(), installedBefore + 1);
    // One removal takes out a window added twice; the filter stays for the other.
    EXPECT_EQ(RemoveModelessDialogWindow(Handle(first)), 0);
    EXPECT_EQ(RemoveModelessDialogWindow(Handle(first)), kModelessDialogInvalidArgument);
    EXPECT_TRUE(IsModelessDialogFilterInstalled());
    EXPECT_EQ(RemoveModelessDialogWindow(Handle(second)), 0);
    EXPECT_FALSE(IsModelessDialogFilterInstalled());
    // Add, remove and add again installs the filter a second time.
    EXPECT_EQ(AddModelessDialogWindow(Handle(first), 0), 0);
    EXPECT_EQ(ModelessDialogFilterInstallations(), installedBefore + 2);
    EXPECT_EQ(RemoveModelessDialogWindow(Handle(first)), 0);
    // Something that is no window of this process is refused and changes nothing.
    EXPECT_EQ(AddModelessDialogWindow(0x7fff1234, 0), kModelessDialogInvalidArgument);
    EXPECT_FALSE(IsModelessDialogFilterInstalled());
}

TEST_F(ModelessDialogRegistryTest, OffersKeysToTheRegisteredDialogButNeverTakesThemAway)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    ASSERT_EQ(AddModelessDialogWindow(Handle(dialog), 0), 0);
    const int offeredBefore = ModelessDialogKeysOffered();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &key);
    EXPECT_EQ(ModelessDialogKeysOffered(), offeredBefore + 1);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    // A mouse event is not offered; neither is a key to a window not registered.
    QWidget other;
    QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(&other, &elsewhere);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &click);
    EXPECT_EQ(ModelessDialogKeysOffered(), offeredBefore + 1);
    EXPECT_EQ(RemoveModelessDialogWindow(Handle(dialog)), 0);
}

} // namespace
