/*
 * Runs the sheet tabs of a drawing window, and the dialogs that rename, move and copy sheets,
 * against a real drawing database. Sheets are created or changed through the layout manager, the
 * bar is then told to rebuild, and its texts are compared with the names read back from the
 * drawing. What a user's choice would do is read as command strings from services.runs. Message
 * boxes are answered by a callback in place of a user. The two SheetNames tests check the naming
 * rules alone and need no drawing.
 */
#include "tests/mainwindow/PanelDrawingTest.h"

#include "mainwindow/CZrDlgLayoutMoveCopy.h"
#include "mainwindow/CZrDlgLayoutRename.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrTabBar.h"
#include "mainwindow/SheetNames.h"
#include "platform/commandsbase/CZrQtDialogButtonBox.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SheetTabsTest : public PanelDrawingTest
{
protected:
    void TearDown() override
    {
        // The answerer is set through a static function and would outlive the test, so it is
        // cleared before the base class tears down.
        CZrDialog::SetAnswerer(nullptr);
        PanelDrawingTest::TearDown();
    }

    // Names come from the drawing, in tab order, with Model at index 0. They are uncut, unlike the
    // texts on the tabs, so commands and expected values are built from them.
    QStringList Names()
    {
        QStringList names;
        for (OdDbObjectId id : hostServices.layoutManager()->layoutsInTabOrder(drawing.get()))
            names << OdDbLayout::cast(id.openObject())->getLayoutName().toQString();
        return names;
    }
    // ASSERT_EQ leaves only this helper: when a sheet cannot be created the test is marked failed,
    // but its caller goes on.
    void AddSheet(const QString& name)
    {
        OdDbObjectId id;
        ASSERT_EQ(hostServices.layoutManager()->createLayout(OdString(name), id, nullptr, drawing.get()), eOk);
    }
    QStringList Tabs(CZrTabBar& bar)
    {
        QStringList tabs;
        for (int i = 0; i < bar.count(); ++i)
            tabs << bar.tabText(i);
        return tabs;
    }
    // Null means that no entry has exactly this text, which is also how a test shows that an entry
    // is left out.
    QAction* Entry(QMenu* menu, const char* text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromLatin1(text))
                return action;
        return nullptr;
    }
};

// The family with the higher number wins and counts on by one: Sheet4 beside Layout2 gives Sheet5.
// On a tie, Layout1 beside Sheet1, the Sheet family is taken. A bare "Layout" counts as number 0
// and gives Layout1, while Model belongs to neither family and alone gives Sheet0.
TEST(SheetNames, NewNamesCountOnFromTheHigherFamily)
{
    struct Case
    {
        QStringList names;
        const char* next;
    } cases[] = {
        {{"Model", "Layout1", "Layout2"}, "Layout3"},
        {{"Model", "Sheet4", "Layout2"}, "Sheet5"},
        {{"Model", "Layout1", "Sheet1"}, "Sheet2"},
        {{"Model"}, "Sheet0"},
        {{"Model", "Layout"}, "Layout1"},
        // Read in 64 bits: a number past 32 bits counts, one at the limit does not.
        {{"Model", "Layout5000000000"}, "Layout5000000001"},
        {{"Model", "Layout9223372036854775807", "Layout7"}, "Layout8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetNames::NewSheetName(c.names), QString::fromLatin1(c.next)) << c.names.join(',').toStdString();
}

// The first list holds tab orders, the second flags the Model layout. The flag lets the first
// entry keep key 0; the last entry, also 0 but unflagged, moves to 1.
TEST(SheetNames, TabKeysAndTextsFollowTheRebuildRules)
{
    // Two sheets with tab order 2: the later takes 3; tab order 0 counts as 1.
    EXPECT_EQ(SheetNames::TabKeys({0, 2, 2, 0}, {true, false, false, false}), (std::vector<int>{0, 2, 3, 1}));
    // Forty characters are cut to 31 and three dots follow, 34 in all; a name of seven passes
    // unchanged.
    EXPECT_EQ(SheetNames::TabText(QString(40, QLatin1Char('x'))),
              QString(31, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(SheetNames::TabText(QStringLiteral("Layout1")), QStringLiteral("Layout1"));
}

TEST_F(SheetTabsTest, TabsFollowTheDrawingAndNewMakesTheNextName)
{
    AddSheet(QStringLiteral("Layout2"));
    // The cut after 31 characters falls right behind the word "forty", which gives the literal tab
    // text checked below.
    AddSheet(QStringLiteral("A very long sheet name of forty letters"));
    CZrDocumentWindow window(&services, FakeDocument(5));
    CZrTabBar& bar = *window.GetTabBar();
    bar.RebuildFromDatabase();
    const QStringList names = Names();
    ASSERT_GE(names.size(), 3);
    QStringList expected{QStringLiteral("Model")};
    // Expected texts are derived from the names read back, so the check does not depend on how
    // many sheets the drawing starts with.
    for (const QString& name : names.mid(1))
        expected << SheetNames::TabText(name);
    EXPECT_EQ(Tabs(bar), expected);
    EXPECT_TRUE(Tabs(bar).contains(QStringLiteral("A very long sheet name of forty...")));
    EXPECT_EQ(bar.currentIndex(), 0) << "the model layout is current";

    // The point picks the tab that the entries are about, here Model. The caller owns the menu.
    std::unique_ptr<QMenu> menu(bar.BuildContextMenu(bar.tabRect(0).center()));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Entry(menu.get(), "Delete")->isEnabled()) << "the Model tab cannot go";
    EXPECT_FALSE(Entry(menu.get(), "Rename")->isEnabled());
    EXPECT_EQ(Entry(menu.get(), "Activate Model Tab"), nullptr) << "Model is current";
    Entry(menu.get(), "New")->trigger();
    // A run is recorded as one string with its parts joined by bars: two cancels, the command, its
    // option and the sheet name. The new name is worked out from the full names, not from the cut
    // tab texts.
    EXPECT_EQ(services.runs.last(),
              QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_NEW|") + SheetNames::NewSheetName(names));

    // Clicking a tab activates its sheet through the command road.
    bar.setCurrentIndex(1);
    // A change of the current tab is itself what sends the command. A rebuild also sets the
    // current tab but must stay silent, which the next test checks.
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_ACTIVATE|") + names[1]);
}

// A rebuild after a command that changed no sheet keeps the tabs; every
// change still reaches them, and none of it runs a command.
TEST_F(SheetTabsTest, ARebuildFollowsEachChangeOfTheSheets)
{
    AddSheet(QStringLiteral("Second"));
    CZrDocumentWindow window(&services, FakeDocument(5));
    CZrTabBar& bar = *window.GetTabBar();
    bar.RebuildFromDatabase();
    const QStringList before = Tabs(bar);
    ASSERT_GE(before.size(), 3);
    const QString first = Names().at(1);

    // The cases run in order on one bar and build on each other: the sheet renamed in the third is
    // still renamed in the last. A current of -1 leaves the index unchecked.
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<QStringList()> expected;
        int current;
    } cases[] = {
        {"nothing changed", [] {}, [&] { return before; }, 0},
        {"a tab's text typed over in place, then given up", [&] { bar.setTabText(1, QStringLiteral("half typed")); },
         [&] { return before; }, 0},
        {"a sheet renamed",
         [&] {
             ASSERT_EQ(hostServices.layoutManager()->renameLayout(OdString(first), OdString(u"Renamed"), drawing.get()),
                       eOk);
         },
         [&] {
             QStringList tabs = before;
             tabs[1] = QStringLiteral("Renamed");
             return tabs;
         },
         0},
        {"another sheet current",
         [&] { ASSERT_EQ(hostServices.layoutManager()->setCurrentLayout(OdString(u"Second"), drawing.get()), eOk); },
         [&] { return Tabs(bar); }, int(Names().indexOf(QStringLiteral("Second")))},
        {"a sheet added", [&] { AddSheet(QStringLiteral("Third")); },
         [&] {
             QStringList tabs = Tabs(bar);
             tabs << QStringLiteral("Third");
             return tabs;
         },
         -1},
    };
    for (const auto& c : cases) {
        c.change();
        // Must stand after the change and before the rebuild. Two cases start from the bar's
        // present texts, and after the rebuild they would compare the bar with itself.
        const QStringList expected = c.expected();
        bar.RebuildFromDatabase();
        EXPECT_EQ(Tabs(bar), expected) << c.what;
        // Kept tabs could show the right texts and yet have lost the layouts behind them, which
        // the comparison of texts would not reveal.
        for (int i = 0; i < bar.count(); ++i)
            EXPECT_EQ(bar.LayoutIdAt(i).isNull(), false) << c.what << " tab " << i;
        if (c.current >= 0) {
            EXPECT_EQ(bar.currentIndex(), c.current) << c.what;
        }
        EXPECT_TRUE(services.runs.isEmpty()) << c.what;
    }
    // The last case left the index open, so ids are compared: the current tab must stand for the
    // layout that the drawing calls current.
    EXPECT_EQ(bar.LayoutIdAt(bar.currentIndex()), drawing->currentLayoutId());
}

TEST_F(SheetTabsTest, DeleteAsksFirstAndActsOnTheSheetUnderTheClickAfterARebuild)
{
    CZrDocumentWindow window(&services, FakeDocument(5));
    CZrTabBar& bar = *window.GetTabBar();
    bar.RebuildFromDatabase();
    ASSERT_GE(bar.count(), 2);
    const QString sheet = Names().at(1);
    std::unique_ptr<QMenu> menu(bar.BuildContextMenu(bar.tabRect(1).center()));
    // The tabs change before the user chooses: the menu still means its sheet.
    AddSheet(QStringLiteral("Before"));
    // Takes place 1 and pushes the clicked sheet to tab 2. A menu that remembered the index would
    // now ask about Before.
    hostServices.layoutManager()->setTabOrder(OdString(u"Before"), 1, drawing.get());
    bar.RebuildFromDatabase();

    QString asked;
    // Captured by reference, so the same answerer cancels the first time and agrees once this is
    // changed.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    CZrMessageBoxAnswererScope scope([&](CZrMessageBox& box) {
        asked = box.text();
        return answer;
    });
    Entry(menu.get(), "Delete")->trigger();
    EXPECT_EQ(asked,
              QStringLiteral("This action will permanently delete sheet: %1. Do you want to continue?").arg(sheet));
    EXPECT_TRUE(services.runs.isEmpty()) << "cancelled: nothing runs";
    answer = QMessageBox::Ok;
    Entry(menu.get(), "Delete")->trigger();
    // Comparing the whole list shows that the two triggers together ran exactly one command.
    EXPECT_EQ(services.runs, QStringList{QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_DELETE|") + sheet});
}

// Refused are 256 characters, an empty name, a forbidden character and another sheet's name. The
// sheet's own name is accepted but runs nothing, and leading blanks are dropped, so "  Plan" is
// sent as Plan.
TEST_F(SheetTabsTest, RenameRefusesBadNamesAndSendsOnlyARealChange)
{
    AddSheet(QStringLiteral("Other"));
    const QString sheet = Names().at(1);
    struct Case
    {
        QString typed;
        // Compared with the raw text of the box, where angle brackets and quotes stand as HTML
        // entities.
        QString message; // empty: accepted
        QString run;     // empty: nothing runs
    } cases[] = {
        {QString(256, QLatin1Char('n')), QStringLiteral("Invalid name."), {}},
        {QString(), QStringLiteral("Invalid name."), {}},
        {QStringLiteral("a:b"),
         QStringLiteral("The following characters are not valid in Sheet names: &lt;&gt;/\\&quot;:;?*|,=`"),
         {}},
        {QStringLiteral("Other"), QStringLiteral("Name already exists."), {}},
        {sheet, {}, {}},
        {QStringLiteral("  Plan"), {}, QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_RENAME|%1|Plan").arg(sheet)},
    };
    for (const Case& c : cases) {
        // The list is compared as a whole, so a run left from the case before would spoil this
        // one.
        services.runs.clear();
        // Stays empty when no box opens, as an accepted name expects.
        QString shown;
        CZrMessageBoxAnswererScope scope([&](CZrMessageBox& box) {
            shown = box.text();
            return QMessageBox::Ok;
        });
        CZrDlgLayoutRename dialog(&services, CZrString(sheet), nullptr);
        dialog.SetName(CZrString(c.typed));
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(shown, c.message) << c.typed.toStdString();
        // Rejected is also the result of a QDialog that has not been closed, so for a refused name
        // this shows that OK did not accept it.
        EXPECT_EQ(dialog.result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected)
            << c.typed.toStdString();
        EXPECT_EQ(services.runs.join(QLatin1Char(';')), c.run) << c.typed.toStdString();
    }
}

TEST_F(SheetTabsTest, MoveOrCopyPlacesBeforeTheChosenSheetAndNumbersCopies)
{
    // Sheets A, B, C in this order, and a copy A(1) already made.
    for (const char* name : {"A", "B", "C"})
        AddSheet(QString::fromLatin1(name));
    const QStringList before = Names();
    CZrDlgLayoutMoveCopy dialog(&services, CZrString("A"), nullptr);
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("(move to end)"));
    EXPECT_EQ(list->count(), before.size()) << "every sheet but Model, and the end";
    // The list leaves Model out, so a row is one less than the index in Names. With Model, one
    // other sheet, A, B and C, B has index 3 and row 2, and the move sends 3.
    const int b = int(before.indexOf(QStringLiteral("B"))) - 1;
    list->setCurrentRow(b);
    dialog.MoveSheet();
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_TABORDER|A|%1").arg(b + 1));
    list->setCurrentRow(list->count() - 1);
    dialog.MoveSheet();
    EXPECT_EQ(services.runs.last(),
              QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_TABORDER|A|%1").arg(list->count() - 1));
    // Added after the dialog was built, so the free copy name, A(2), has to be looked up when
    // CopySheet runs.
    AddSheet(QStringLiteral("A(1)"));
    dialog.CopySheet();
    // With the end row still chosen, a copy sends one more than a move does: the copy adds a
    // sheet, a move leaves their number unchanged.
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel|cancel|_.SHEET_CONTROL|_COPY|A|A(2)|%1").arg(list->count()));
}

} // namespace
