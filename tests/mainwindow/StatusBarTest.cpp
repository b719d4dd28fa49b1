/*
 * Drives the status bar's buttons, labels and menu, and the main window's function keys, against
 * fake services that record the outcome. A test sets system variables, refreshes or clicks a
 * button or presses a key, and then reads the variables, the echoed lines in services.written and
 * the macros. Both fixtures first open and activate a fake document, since SNAP and the function
 * keys change no variable without one.
 */
#include "FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrOptionToolBar.h"
#include "mainwindow/CZrPredefinedShortcut.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrUtils.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.open = {FakeDocument(5)};
        services.active = FakeDocument(5);
    }
    // Looks a button up by object name, which is the name of its mode, and gives null when there
    // is none.
    QToolButton* Button(const char* name) { return bar.findChild<QToolButton*>(QString::fromLatin1(name)); }

    // Declared before the bar, which holds its address: members are destroyed in reverse order, so
    // the bar goes first.
    FakeMainWindowServices services;
    CZrStatusBarImpl bar{&services, nullptr};
};

TEST_F(StatusBarTest, PolarFollowsItsBitAndAClickEchoesTheNewState)
{
    // 9 is 8 + 1. Bit 8 belongs to the POLAR button and bit 1 must survive the click, so 1 is
    // left.
    services.variables["DYNASNAP"] = 9;
    bar.UpdatePOLARButton((services.variables["DYNASNAP"] & 8) != 0);
    EXPECT_TRUE(Button("POLAR")->isChecked());
    EXPECT_TRUE(services.written.isEmpty()) << "a refresh runs no click";
    Button("POLAR")->click();
    EXPECT_EQ(services.variables["DYNASNAP"], 1);
    EXPECT_EQ(services.written, QStringList{QStringLiteral("&lt;Polar Off&gt;")});
}

TEST_F(StatusBarTest, ObjectSnapsSwitchTheSuppressionBitOrOpenTheSettings)
{
    const int suppression = CZrUtils::ConvertToOSMODE(15);
    // Guards the sums below: were the bit part of 37 already, adding it would change nothing and
    // the first click would prove nothing.
    ASSERT_NE(suppression & 37, suppression) << "the suppression bit is none of 37's";
    // The clicks only add and remove the suppression bit; the chosen snaps stay stored, so the
    // second click gives 37 again.
    services.variables["OSMODE"] = 37;
    bar.UpdateESNAPButton(true);
    Button("ESNAP")->click();
    EXPECT_EQ(services.variables["OSMODE"], 37 | suppression);
    Button("ESNAP")->click();
    EXPECT_EQ(services.variables["OSMODE"], 37);
    EXPECT_EQ(services.written,
              (QStringList{QStringLiteral("&lt;ESnaps Off&gt;"), QStringLiteral("&lt;ESnaps On&gt;")}));

    // Nothing remembered to switch on: the settings open at the snap page.
    services.variables["OSMODE"] = 0;
    bar.UpdateESNAPButton(false);
    Button("ESNAP")->click();
    EXPECT_EQ(services.macros, QStringList{QStringLiteral("^P'_+DRAFTINGOPTIONS 3")});
    // A click flips a checkable button by itself, so this shows that it was put back when only the
    // settings opened.
    EXPECT_FALSE(Button("ESNAP")->isChecked());
    EXPECT_EQ(services.variables["OSMODE"], 0);
}

TEST_F(StatusBarTest, ATooDenseGridIsReportedAndGridmodeStillFollowsTheClick)
{
    services.gridTooDense = true;
    Button("GRID")->click();
    EXPECT_EQ(services.written,
              (QStringList{QStringLiteral("&lt;Grid On&gt;"), QStringLiteral("Grid too dense to display ")}));
    // Button and variable part here: the button shows that no grid is seen, while GRIDMODE keeps
    // what the user chose.
    EXPECT_FALSE(Button("GRID")->isChecked());
    EXPECT_EQ(services.variables["GRIDMODE"], 1);
    // Without a drawing SNAP still echoes but changes nothing.
    services.active = nullptr;
    Button("SNAP")->click();
    EXPECT_EQ(services.written.last(), QStringLiteral("&lt;Snap On&gt;"));
    // Asked with count, because reading through the index operator would create the entry.
    EXPECT_EQ(services.variables.count(QStringLiteral("SNAPMODE")), 0u);
}

TEST_F(StatusBarTest, ProgressLabelsAndTheCoordinatesMenu)
{
    bar.BeginProgress(CZrString("Loading"));
    // The bar itself is not shown in this test, so isVisible would be false throughout;
    // isVisibleTo asks only about the progress bar's own state.
    EXPECT_TRUE(bar.ProgressBar()->isVisibleTo(&bar));
    EXPECT_EQ(bar.LabelText(true).toQString(), QStringLiteral("Loading"));
    bar.SetProgress(99.9);
    // The fraction is cut off; rounding would show 100 before the work has ended.
    EXPECT_EQ(bar.ProgressBar()->value(), 99);
    bar.EndProgress();
    EXPECT_FALSE(bar.ProgressBar()->isVisibleTo(&bar));

    services.modeMacro = QStringLiteral("layer $(getvar,clayer)");
    bar.UpdateModeMacro();
    // The expression comes back unevaluated here, so the check covers the upper case alone.
    EXPECT_EQ(bar.LabelText(true).toQString(), QStringLiteral("LAYER $(GETVAR,CLAYER)"));

    // Outside a command with COORDS 0 only "Absolute" can be chosen.
    services.variables["COORDS"] = 0;
    std::unique_ptr<QMenu> menu(bar.BuildContextMenu(bar.findChild<QLabel*>(QStringLiteral("right_label"))));
    ASSERT_NE(menu, nullptr);
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (action->isEnabled())
            enabled << action->text();
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Absolute")});
}

// While an in-place edit runs, an empty message shows which kind it is.
TEST_F(StatusBarTest, AnInPlaceEditNamesWhatIsEdited)
{
    services.database = reinterpret_cast<OdDbDatabase*>(quintptr(0x10)); // only asked whether one exists
    // An empty name means that no in-place edit runs and leaves the label empty; otherwise the
    // flag picks the block or the reference text.
    struct Case
    {
        const char* edited;
        bool externalReference;
        const char* shown;
    };
    const Case cases[] = {
        {"", false, ""},
        {"DOOR", false, "Editing Block In-Place"},
        {"SITE", true, "Editing Reference In-Place"},
    };
    for (const Case& c : cases) {
        services.refEdit = CZrString(c.edited);
        services.editingXref = c.externalReference;
        bar.UpdateRefEditLabel(CZrString(), true);
        EXPECT_EQ(bar.LabelText(true).toQString(), QString::fromLatin1(c.shown)) << c.edited;
    }
}

class FunctionKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.open = {FakeDocument(5)};
        services.active = FakeDocument(5);
        services.database = reinterpret_cast<OdDbDatabase*>(quintptr(0x10)); // only asked whether one exists
        // The customisation model places these in the program.
        for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key)
            new CZrPredefinedShortcut(key, &frame, &services);
    }
    // Calls the handler directly, so neither a shown window nor keyboard focus is needed. The
    // shortcuts are children of the frame, which finds them here and deletes them in the end.
    void Press(int key)
    {
        for (CZrPredefinedShortcut* shortcut : frame.findChildren<CZrPredefinedShortcut*>())
            if (shortcut->key() == QKeySequence(key))
                shortcut->OnPredefinedShortcut();
    }

    FakeMainWindowServices services;
    // Must follow services, whose address both the frame and its shortcuts hold.
    CZrMainWindowImpl frame{&services};
};

TEST_F(FunctionKeyTest, F5WalksTheIsometricPlanesAndKeysNeedADrawing)
{
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_F5);
    EXPECT_EQ(services.written,
              (QStringList{QStringLiteral("&lt;IsometricPlane Top&gt;"), QStringLiteral("&lt;IsometricPlane Right&gt;"),
                           QStringLiteral("&lt;IsometricPlane Left&gt;")}));
    // Three presses go round the planes Top, Right and Left, and Left is stored as 0.
    EXPECT_EQ(services.variables["SNAPISOPAIR"], 0);
    EXPECT_EQ(services.invalidated, 3);

    Press(Qt::Key_F8);
    EXPECT_EQ(services.variables["ORTHOMODE"], 1) << "the status bar stores what the key computed";
    // The fixture leaves OSMODE unset, which reads as 0. The key opens the settings with 0, where
    // the ESNAP button passes 3.
    Press(Qt::Key_F3);
    EXPECT_EQ(services.macros, QStringList{QStringLiteral("^P'_+DRAFTINGOPTIONS 0")}) << "OSMODE 0 opens the settings";

    // Only the open list is emptied and the active document stays set, so the keys have to go by
    // the open list.
    services.open.clear();
    const auto before = services.variables;
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key)
        Press(key);
    EXPECT_EQ(services.variables, before) << "no key acts without a drawing";
}

TEST_F(FunctionKeyTest, TheOptionBarShowsTheKeywords)
{
    CZrOptionToolBar* options = frame.GetOptionToolBar();
    ASSERT_NE(options, nullptr);
    frame.show();
    options->parentWidget()->show();
    options->show();
    options->UpdateOptions();
    EXPECT_TRUE(options->Label()->isVisibleTo(options));
    EXPECT_EQ(options->Label()->text(), QStringLiteral("No command options available"));
    // Two keywords must give exactly two actions, so nothing of the empty state may remain among
    // them.
    services.keywords = {QStringLiteral("Undo"), QStringLiteral("Close")};
    options->UpdateOptions();
    EXPECT_FALSE(options->Label()->isVisibleTo(options));
    EXPECT_EQ(options->actions().size(), 2);
}

} // namespace
