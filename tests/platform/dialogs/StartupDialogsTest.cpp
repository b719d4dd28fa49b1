// The two start-up dialogs as built: the password prompt's widgets, and the
// timers table that follows the kernel's timer manager.
#include "platform/dialogs/CZrDlgPassword.h"
#include "platform/dialogs/CZrDlgPerformanceData.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class StartupDialogs : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("dialogs"); }
};

TEST_F(StartupDialogs, ThePasswordDialogIsBuiltAsNamed)
{
    // The dialog is not shown or run; its widgets exist once the constructor returns, and a click
    // on OK is enough to set the result.
    CZrDlgPassword dialog(QStringLiteral("site.dxf"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("CZrDlgPasswordClass"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(dialog.size(), QSize(285, 109));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("lePassword"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // This is Ok (0x400) together with Cancel (0x400000) in Qt's numbering, with no other button.
    EXPECT_EQ(int(buttons->standardButtons()), 0x400400);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Joins columns 2, 0 and 3 into one line per row, such as "aa: first Enabled 1", so a test can
// look for a timer's name, state and count in one go.
QStringList Rows(QTableWidget& table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows << table.item(row, 2)->text() + QLatin1Char(' ') + table.item(row, 0)->text() + QLatin1Char(' ') +
                    table.item(row, 3)->text();
    return rows;
}

TEST_F(StartupDialogs, TheTimersTableFollowsTheManagerAfterEachButton)
{
    CZrIncrementalTimerManager& manager = CZrIncrementalTimerManager::instance();
    // The manager is one shared instance and may hold timers from elsewhere. The checks therefore
    // look for particular rows and for at least two of them, not for an exact table.
    manager.enable(true);
    {
        // Each helper sits in a block of its own so that it is destroyed, and its run counted,
        // before the table is built. The "zz" timer comes first on purpose: "aa" must still be
        // listed above it.
        CZrIncrementalTimerHelper second("zz: second", true, true);
    }
    {
        CZrIncrementalTimerHelper first("aa: first", true, true);
    }
    CZrDlgPerformanceData dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("CZrDlgPerformanceData"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Performance Data"));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("table"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QStringLiteral("Average Time (ms)"));
    const QStringList before = Rows(*table);
    ASSERT_GE(before.size(), 2);
    EXPECT_TRUE(before.indexOf(QStringLiteral("aa: first Enabled 1")) <
                before.indexOf(QStringLiteral("zz: second Enabled 1")));

    // The three clicks build on one another. Disabling and enabling change the state but keep the
    // count of 1; the reset brings the count to 0 and leaves the timer enabled.
    dialog.findChild<QPushButton*>(QStringLiteral("btnDisableAll"))->click();
    EXPECT_TRUE(Rows(*table).contains(QStringLiteral("aa: first Suspended 1")));
    dialog.findChild<QPushButton*>(QStringLiteral("btnEnableAll"))->click();
    EXPECT_TRUE(Rows(*table).contains(QStringLiteral("aa: first Enabled 1")));
    dialog.findChild<QPushButton*>(QStringLiteral("btnResetAll"))->click();
    EXPECT_TRUE(Rows(*table).contains(QStringLiteral("aa: first Enabled 0")));
    dialog.findChild<QPushButton*>(QStringLiteral("btnSaveAll"))->click();
    EXPECT_EQ(table->rowCount(), before.size());
    // Switches the shared manager off again, since it outlives this test.
    manager.enable(false);
}

} // namespace
