// End-to-end: a client of the real program reaches the loaded customisation
// groups through Application.MenuGroups and loads a partial file.
#include "tests/support/AutomationClient.h"
#include "tests/support/FileContents.h"

#include <QDirIterator>

namespace {

using MenuGroupsEndToEnd = AutomationSessionTest;

// The customisation file the application's preferences name.
QString MenuFileOf(ChannelClient& client, qint64 app)
{
    // Each step is a call into the running program, so the path has to be fetched before Quit.
    // Tests that read the file after the program has ended keep the returned string.
    const qint64 preferences = ChannelClient::ObjectOf(client.Get(app, "Preferences"));
    const qint64 files = ChannelClient::ObjectOf(client.Get(preferences, "Files"));
    return ChannelClient::ValueOf(client.Get(files, "MenuFile")).toString();
}

// Groups are ordered by name, not by load order. The main group ORVEL stands at 0 while it is
// alone and moves to 1 once EXTRA is loaded, so a position is good only until the next Load, while
// the object numbers held from before stay good.
TEST_F(MenuGroupsEndToEnd, TheMainGroupAndAPartialFileAreGroupsByPosition)
{
    const QJsonObject got = client.Get(app, "MenuGroups");
    ASSERT_EQ(ChannelClient::Hr(got), 0);
    const qint64 groups = ChannelClient::ObjectOf(got);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(app, "MenuGroups")), groups);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 1) << "only the main file";

    // The enumeration comes first so that it has to hand out the group itself. Item must then
    // answer with the same object number, which shows that both routes share one object for one
    // group.
    const QList<qint64> enumerated = client.Elements(groups); // before any Item
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    ASSERT_NE(main, 0);
    EXPECT_EQ(enumerated, QList<qint64>{main});
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Text("0")})), main) << "digits are a position";
    // Zero is the expected type here, so the fallback is -1: an answer with no number in it would
    // otherwise pass as the main group's type.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(main, "Type")).toInt(-1), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(main, "Name")).toString(), "ORVEL");
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(main, "MenuFileName")).toString().endsWith("menu.xml"));
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(main, "Parent")), groups);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(main, "Application")), app);

    // With one group loaded the only good position is 0. The rows cover the first position past
    // the end, a negative position and a text that is no number, and each kind of index is refused
    // with its own code. A group's name is not accepted as an index, unlike the names of menus and
    // tool bars.
    const struct
    {
        QJsonObject index;
        qint64 hr;
    } refused[] = {
        {Int(1), ChannelClient::kFail},
        {Int(-1), 0x8002000A},
        {Text("ORVEL"), 0x80020005},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Item", {c.index})), c.hr)
            << QJsonDocument(c.index).toJson().constData();
    // These calls must answer that they are not implemented instead of reporting a success. SaveAs
    // gets a path in the private work folder, so even a call that did write would touch nothing
    // else.
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "Unload")), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "Save", {Int(1)})), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "SaveAs", {Text(Path("work/copy.xml")), Int(1)})),
              ChannelClient::kNotImplemented);

    // A partial file becomes a further group, handed out at once.
    EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(Path("work/missing.xml"))})), ChannelClient::kFail);
    // Empty menus and toolbars are enough for a file to count as a group. The name EXTRA matters
    // to the positions checked below, because it sorts before ORVEL.
    const QString partial =
        Write("work/extra.xml", "<ui>\n    <group name=\"EXTRA\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b40}\">\n"
                                "        <menus/>\n        <toolbars/>\n    </group>\n</ui>\n");
    const QJsonObject loaded = client.Call(groups, "Load", {Text(partial)});
    ASSERT_EQ(ChannelClient::Hr(loaded), 0);
    // Load answers with the new group itself, so a client need not look for its position, which is
    // not the last one here.
    const qint64 extra = ChannelClient::ObjectOf(loaded);
    ASSERT_NE(extra, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(extra, "Type")).toInt(-1), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(extra, "Name")).toString(), "EXTRA");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 2);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)})), extra) << "groups come by name";
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(1)})), main);
    // The same file again brings the same group name, and the name is what gets it refused. The
    // main group and the first EXTRA remain the two that are loaded.
    EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(partial)})), ChannelClient::kFail)
        << "a group of that name is loaded";
    // This test checks nothing that is written at the end of a session, so the program is told to
    // terminate without Quit and Finish.
    program.terminate();
}

// A client that iterates first finds every member, in order, as Item hands it out.
TEST_F(MenuGroupsEndToEnd, EveryMenuAndToolBarCollectionIteratesItsMembersBeforeAnyIsFetched)
{
    // All the lists are filled through Elements before the loop below makes its first Item call.
    // Moving an Item call up here would let that call create the objects and hide an enumeration
    // that cannot do so by itself.
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const QList<qint64> groupList = client.Elements(groups);
    ASSERT_EQ(groupList.size(), 1);
    const qint64 main = groupList.first();
    const qint64 menus = ChannelClient::ObjectOf(client.Get(main, "Menus"));
    const qint64 bar = ChannelClient::ObjectOf(client.Get(app, "MenuBar"));
    const qint64 toolbars = ChannelClient::ObjectOf(client.Get(main, "Toolbars"));
    const QList<qint64> menuList = client.Elements(menus);
    const QList<qint64> barList = client.Elements(bar);
    const QList<qint64> toolbarList = client.Elements(toolbars);
    // The first menu and the first tool bar are opened next, and calling first() on an empty QList
    // is not allowed, so the test has to stop here when either list is empty.
    ASSERT_FALSE(menuList.isEmpty());
    ASSERT_FALSE(toolbarList.isEmpty());
    const QList<qint64> entries = client.Elements(menuList.first());
    const QList<qint64> buttons = client.Elements(toolbarList.first());

    // One row for each collection to compare. The elements are held by reference, which works
    // because the lists are locals of the test and outlive the table.
    const struct
    {
        const char* what;
        qint64 collection;
        const QList<qint64>& elements;
    } collections[] = {
        {"the group's menus", menus, menuList},
        {"the menu bar", bar, barList},
        {"the group's tool bars", toolbars, toolbarList},
        {"the first menu's entries", menuList.first(), entries},
        {"the first tool bar's buttons", toolbarList.first(), buttons},
    };
    for (const auto& c : collections) {
        const int count = ChannelClient::ValueOf(client.Get(c.collection, "Count")).toInt();
        // Without this an empty collection would pass: its count of 0 would equal an empty list
        // and the loop below would compare nothing.
        EXPECT_GT(count, 0) << c.what;
        // This has to be an ASSERT, since the loop below indexes the list up to the count and a
        // shorter list would be read past its end.
        ASSERT_EQ(c.elements.size(), count) << c.what;
        // Position i of the enumeration and Item(i) must be the same object, so both the order and
        // the identity of the members are compared.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ChannelClient::ObjectOf(client.Call(c.collection, "Item", {Int(i)})), c.elements[i])
                << c.what << " " << i;
    }
    // Two known captions tie the order to the customisation file: the group's first menu is
    // "&File" and the last entry of that menu is "Exit".
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(menuList.first(), "Name")).toString(), "&File");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(entries.last(), "Label")).toString(), "Exit");
    program.terminate();
}

// Entries are added, changed and deleted in a new menu, which then goes on the bar, off it and on
// again. The counts below build on each other, so a step put in between changes the numbers after
// it.
TEST_F(MenuGroupsEndToEnd, ClientsAddMenusAndEntriesThatNeverReachTheCustomisationFile)
{
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    const qint64 menus = ChannelClient::ObjectOf(client.Get(main, "Menus"));
    ASSERT_NE(menus, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(menus, "Parent")), main);
    const qint64 bar = ChannelClient::ObjectOf(client.Get(app, "MenuBar"));
    ASSERT_NE(bar, 0);
    // The bar's size is taken as a base instead of a fixed number, so the later checks hold
    // however many menus are shipped. Good positions run from 0 to onBar - 1, which makes onBar
    // itself the first one refused.
    const int onBar = ChannelClient::ValueOf(client.Get(bar, "Count")).toInt();
    EXPECT_GE(onBar, 1) << "the bar's menus as the customisation model holds them";
    EXPECT_EQ(ChannelClient::Hr(client.Call(bar, "Item", {Int(onBar)})), ChannelClient::kFail);

    // By full name, "&" included; a text of digits is a position.
    const qint64 file = ChannelClient::ObjectOf(client.Call(menus, "Item", {Text("&File")}));
    ASSERT_NE(file, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(menus, "Item", {Text("0")})), file);
    EXPECT_EQ(ChannelClient::Hr(client.Call(menus, "Item", {Text("File")})), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(file, "NameNoMnemonic")).toString(), "File");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(file, "OnMenuBar")).toBool(), true);
    // The File menu's entries run from 0 to 10: the separator is at 9 and Exit at 10. An entry's
    // Index is the same zero-based position that Item takes.
    const qint64 exit = ChannelClient::ObjectOf(client.Call(file, "Item", {Int(10)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(exit, "Label")).toString(), "Exit");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(exit, "Index")).toInt(), 10);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(client.Call(file, "Item", {Int(9)})), "Type"))
                  .toInt(),
              1)
        << "the file's separator";
    // A menu answers a position past its end with success and no object, while the bar and the
    // groups answer with a failure. A caller therefore has to look at the returned object and not
    // only at the result code.
    EXPECT_EQ(ChannelClient::Hr(client.Call(file, "Item", {Int(11)})), 0) << "past the end: nothing";

    // A new menu is not on the bar until it is put there; entries land at Index.
    const qint64 tools = ChannelClient::ObjectOf(client.Call(menus, "Add", {Text("&Extras")}));
    ASSERT_NE(tools, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(tools, "OnMenuBar")).toBool(), false);
    // An index beyond the end appends. Three calls with 99 therefore leave A, B and C at 0, 1 and
    // 2, in the order they were added.
    for (const char* label : {"A", "B", "C"})
        ASSERT_EQ(ChannelClient::Hr(client.Call(tools, "AddMenuItem", {Int(99), Text(label), Text("_REDRAW")})), 0);
    // Inserting at 0 pushes the others up, giving X, A, B, C; that is why C is looked for at 3
    // further down. The macro is passed with a trailing space and is read back without it.
    const qint64 line =
        ChannelClient::ObjectOf(client.Call(tools, "AddMenuItem", {Int(0), Text("X"), Text("_DELAY ")}));
    ASSERT_NE(line, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "Index")).toInt(), 0);
    // The object AddMenuItem returned and the one Item finds must be the same, so a change made
    // through one is seen through the other.
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(tools, "Item", {Int(0)})), line);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(line, "Parent")), tools);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "Macro")).toString(), "_DELAY");
    EXPECT_EQ(ChannelClient::Hr(client.Put(line, "HelpString", Text("Draws lines"))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "HelpString")).toString(), "Draws lines");
    EXPECT_EQ(ChannelClient::Hr(client.Put(line, "Enable", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "Enable")).toBool(), false);
    EXPECT_EQ(ChannelClient::Hr(client.Put(line, "TagString", Text("ID_MyLine"))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "TagString")).toString(), "ID_MyLine");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(client.Call(tools, "Item", {Int(3)})), "Label"))
                  .toString(),
              "C");

    // A separator is an entry like the others and takes a position. Its type is 1, and its label
    // and macro read as empty texts instead of failing.
    const qint64 separator = ChannelClient::ObjectOf(client.Call(tools, "AddSeparator", {Int(99)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(separator, "Type")).toInt(), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(separator, "Label")).toString(), "");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(separator, "Macro")).toString(), "");
    EXPECT_EQ(ChannelClient::Hr(client.Call(tools, "AddMenuItem", {Text("last"), Text("Y"), Text("")})), 0x80020005);
    // X, A, B, C and the separator make five. The index "last" is no number, so the entry Y was
    // turned down before anything was added.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(tools, "Count")).toInt(), 5) << "a refused index adds nothing";

    // Pairs of a label as stored and the caption shown for it. The leading "!." and "~" are marks
    // that the caption drops, and a "$(" expression is evaluated, so "$(upper,grid)" gives "GRID".
    // A label without such marks is its own caption.
    const struct
    {
        const char* label;
        const char* caption;
    } captions[] = {
        {"!.Ortho", "Ortho"},
        {"~Undo", "Undo"},
        {"$(upper,grid)", "GRID"},
        {"Plain", "Plain"},
    };
    for (const auto& c : captions) {
        const qint64 entry =
            ChannelClient::ObjectOf(client.Call(tools, "AddMenuItem", {Int(99), Text(c.label), Text("")}));
        EXPECT_EQ(ChannelClient::ValueOf(client.Get(entry, "Caption")).toString(), c.caption) << c.label;
    }
    EXPECT_EQ(ChannelClient::Hr(client.Call(line, "Delete")), 0);
    // Five entries and the four added for the captions make nine, and deleting X leaves eight.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(tools, "Count")).toInt(), 8);

    // Position 0 puts the menu in front of all those on the bar, which then holds one more than
    // the base count.
    EXPECT_EQ(ChannelClient::Hr(client.Call(tools, "InsertInMenuBar", {Int(0)})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(tools, "OnMenuBar")).toBool(), true);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(bar, "Count")).toInt(), onBar + 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(client.Call(bar, "Item", {Int(0)})), "Name"))
                  .toString(),
              "&Extras");
    // Taking a menu off the bar does not delete it from the group: the next insertion still finds
    // it by the same name.
    EXPECT_EQ(ChannelClient::Hr(client.Call(menus, "RemoveMenuFromMenuBar", {Text("&Extras")})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(bar, "Count")).toInt(), onBar);
    // As with entries, 99 means the end. The bar held onBar menus, so the menu lands at position
    // onBar, the very index that was refused at the start of the test.
    EXPECT_EQ(ChannelClient::Hr(client.Call(menus, "InsertMenuInMenuBar", {Text("&Extras"), Int(99)})), 0);
    EXPECT_EQ(
        ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(client.Call(bar, "Item", {Int(onBar)})), "Name"))
            .toString(),
        "&Extras");

    // The program ends as usual; the customisation file keeps none of it.
    const QString menuFile = MenuFileOf(client, app);
    // Finish has to come before the file is read, because the program may still write while it is
    // ending. The path was asked for above, while there was still a program to answer.
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
    QFile saved(menuFile);
    if (saved.open(QIODevice::ReadOnly)) {
        const QByteArray text = saved.readAll();
        // XML writes "&" as "&amp;", so the menu's name has to be searched for in its escaped
        // form; a search for the plain "&Extras" could not find it.
        EXPECT_FALSE(text.contains("_DELAY") || text.contains("&amp;Extras")) << menuFile.toStdString();
    }
}

// Tool bars follow the menus' rules for lookup and insertion, with Visible and the bitmaps on top.
// A tool bar is found by its name or by its position, and an unknown name fails.
TEST_F(MenuGroupsEndToEnd, ClientsFindToolBarsAndAddButtonsAtTheirIndex)
{
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    const qint64 toolbars = ChannelClient::ObjectOf(client.Get(main, "Toolbars"));
    ASSERT_NE(toolbars, 0);
    const qint64 standard = ChannelClient::ObjectOf(client.Call(toolbars, "Item", {Text("Standard")}));
    ASSERT_NE(standard, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(toolbars, "Item", {Int(0)})), standard) << "by name and by position";
    EXPECT_EQ(ChannelClient::Hr(client.Call(toolbars, "Item", {Text("Nothing")})), ChannelClient::kFail);

    const qint64 draw = ChannelClient::ObjectOf(client.Call(toolbars, "Add", {Text("Sketch")}));
    ASSERT_NE(draw, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(toolbars, "Item", {Text("Sketch")})), draw);
    // Visible follows the automation convention for booleans, in which true is -1 and false is 0.
    EXPECT_EQ(ChannelClient::Hr(client.Put(draw, "Visible", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(draw, "Visible")).toBool(), true);
    // The bar is hidden before the 1 is put. Were it still showing, the check below could not tell
    // a 1 that is ignored from a 1 that hides the bar.
    EXPECT_EQ(ChannelClient::Hr(client.Put(draw, "Visible", Int(0))), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Put(draw, "Visible", Int(1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(draw, "Visible")).toBool(), false) << "1 does nothing";

    // P and Q are appended at 0 and 1. B then goes in at 0 and moves them to 1 and 2, so Z,
    // appended last, gets index 3 and the count is 4.
    for (const char* name : {"P", "Q"})
        ASSERT_EQ(
            ChannelClient::Hr(client.Call(draw, "AddToolbarButton", {Int(99), Text(name), Text(""), Text("_REDRAW")})),
            0);
    const qint64 first = ChannelClient::ObjectOf(
        client.Call(draw, "AddToolbarButton", {Int(0), Text("B"), Text("help"), Text("_DELAY ")}));
    ASSERT_NE(first, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(first, "Index")).toInt(-1), 0);
    // Both Flyout and Parent of a plain button lead back to the tool bar that holds it.
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(first, "Flyout")), draw);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(first, "Parent")), draw);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(first, "Macro")).toString(), "_DELAY");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(first, "HelpString")).toString(), "help");
    const qint64 last =
        ChannelClient::ObjectOf(client.Call(draw, "AddToolbarButton", {Int(99), Text("Z"), Text(""), Text("")}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(last, "Index")).toInt(-1), 3);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(draw, "Count")).toInt(), 4);
    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "SetBitmaps", {Text("line16.png"), Text("line32.png")})), 0);
    // GetBitmaps gives its results through its two arguments. They are passed as missing, and the
    // answer's value is an array with the small bitmap first and the large one second.
    const QJsonArray bitmaps =
        ChannelClient::ValueOf(client.Call(first, "GetBitmaps", {Missing(), Missing()})).toArray();
    ASSERT_EQ(bitmaps.size(), 2);
    // An element may be an object that carries its text under "v" or the bare text itself. The
    // inner toString is the fallback for the second form, so both are read alike.
    EXPECT_EQ(bitmaps[0].toObject()["v"].toString(bitmaps[0].toString()), "line16.png");
    EXPECT_EQ(bitmaps[1].toObject()["v"].toString(bitmaps[1].toString()), "line32.png");
    // The separator is put at 1, behind B, so B keeps its place and can still be asked for its
    // type of 0 as a contrast.
    const qint64 separator = ChannelClient::ObjectOf(client.Call(draw, "AddSeparator", {Int(1)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(separator, "Type")).toInt(-1), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(separator, "Name")).toString(), "");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(first, "Type")).toInt(-1), 0);

    // Reading a property and calling a method are both covered: each answers that it is not
    // implemented, so a client never takes an invented size or dock state for a real one.
    EXPECT_EQ(ChannelClient::Hr(client.Get(draw, "DockStatus")), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(draw, "Dock", {Int(0)})), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Get(draw, "Width")), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Get(draw, "LargeButtons")), ChannelClient::kNotImplemented);

    const QString menuFile = MenuFileOf(client, app);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
    QFile saved(menuFile);
    if (saved.open(QIODevice::ReadOnly)) {
        // The quotes are part of the search, so only an attribute whose whole value is Sketch
        // counts, not a longer text that happens to contain the word.
        EXPECT_FALSE(saved.readAll().contains("\"Sketch\"")) << menuFile.toStdString();
    }
}

// A profile of another customisation file reads the groups again: the menus,
// tool bars and buttons a client still holds from before stand for nothing
// then and say so, and the program goes on and ends as usual.
TEST_F(MenuGroupsEndToEnd, ObjectsHeldAcrossAReadOfTheGroupsAnswerThatTheirItemsAreGone)
{
    // The objects are collected first, then the groups are read again by switching profiles, and
    // only then are the old objects asked for their names. Both shipped items and ones the client
    // made itself are held.
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    const qint64 toolbars = ChannelClient::ObjectOf(client.Get(main, "Toolbars"));
    const qint64 standard = ChannelClient::ObjectOf(client.Call(toolbars, "Item", {Text("Standard")}));
    const qint64 button = ChannelClient::ObjectOf(client.Call(standard, "Item", {Int(0)}));
    const qint64 menus = ChannelClient::ObjectOf(client.Get(main, "Menus"));
    const qint64 file = ChannelClient::ObjectOf(client.Call(menus, "Item", {Text("&File")}));
    // A client's own menu, on the bar, goes with the group that holds it.
    const qint64 tools = ChannelClient::ObjectOf(client.Call(menus, "Add", {Text("&Extras")}));
    ASSERT_EQ(ChannelClient::Hr(client.Call(tools, "AddMenuItem", {Int(0), Text("X"), Text("_DELAY ")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(tools, "InsertInMenuBar", {Int(0)})), 0);
    const qint64 draw = ChannelClient::ObjectOf(client.Call(toolbars, "Add", {Text("Sketch")}));
    // Each object has to exist before the switch, otherwise the failures expected afterwards would
    // prove nothing about items that have gone.
    for (const qint64 held : {standard, button, file, tools, draw})
        ASSERT_NE(held, 0);

    const qint64 preferences = ChannelClient::ObjectOf(client.Get(app, "Preferences"));
    const qint64 profiles = ChannelClient::ObjectOf(client.Get(preferences, "Profiles"));
    const qint64 files = ChannelClient::ObjectOf(client.Get(preferences, "Files"));
    // The active profile's name is kept because the last step has to switch back to it.
    const QString first = ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString();
    const QString other =
        Write("work/other.xml", "<ui>\n    <group name=\"OTHER\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b41}\">\n"
                                "        <menus/>\n        <toolbars/>\n    </group>\n</ui>\n");
    // The order matters. The copy is made active before MenuFile is put, so the other file goes
    // into the copy and the first profile still names the original one. Going back to the first
    // profile then reads ORVEL's file anew instead of keeping the groups that were loaded.
    ASSERT_EQ(ChannelClient::Hr(client.Call(profiles, "CopyProfile", {Text(first), Text("Other")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("Other"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(files, "MenuFile", Text(other))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text(first))), 0);

    // The numbers are still known to the client, but each call must answer with a plain failure;
    // the items behind them were replaced even though a group of the same name is loaded again.
    for (const qint64 held : {standard, button, file, tools, draw})
        EXPECT_EQ(ChannelClient::Hr(client.Get(held, "Name")), ChannelClient::kFail) << held;
    // The groups read again are there to be reached afresh.
    const qint64 again = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    // The groups collection itself stays usable across the switch, so a client can start from it
    // again without asking the application for a new one.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(again, "Name")).toString(), "ORVEL");
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A partial group an add-on removes takes with it what a client holds of it:
// the group, its tool bars and their buttons say they are gone.
TEST_F(MenuGroupsEndToEnd, ObjectsOfAGroupAnAddOnRemovedAnswerThatTheyAreGone)
{
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    // A tool bar's button is written as a toolbar element inside another. Its definition_ref names
    // an entry under definitions, which carries the command. Here TTB_X points at ID_X, so the bar
    // "Extra" has one button, at position 0.
    const QString partial =
        Write("work/extra.xml", "<ui><group name=\"EXTRA\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b42}\"><menus/>"
                                "<toolbars><toolbar UID=\"TB_EXTRA\" name=\"Extra\" definition_ref=\"\" "
                                "on_by_default=\"true\" orientation=\"8\"><toolbar UID=\"TTB_X\" name=\"X\" "
                                "definition_ref=\"ID_X\"/></toolbar></toolbars><definitions><definition id=\"ID_X\" "
                                "name=\"X\" command=\"_REDRAW\"/></definitions></group></ui>\n");
    const qint64 extra = ChannelClient::ObjectOf(client.Call(groups, "Load", {Text(partial)}));
    ASSERT_NE(extra, 0);
    const qint64 toolbars = ChannelClient::ObjectOf(client.Get(extra, "Toolbars"));
    const qint64 bar = ChannelClient::ObjectOf(client.Call(toolbars, "Item", {Text("Extra")}));
    const qint64 button = ChannelClient::ObjectOf(client.Call(bar, "Item", {Int(0)}));
    // The button is reached through the bar and the bar through the collection, so a button that
    // exists vouches for the whole chain.
    ASSERT_NE(button, 0);

    // Two expressions go to the document's command line, each ended by a newline so that it is
    // run. The first loads the probe add-on, and the second has it remove the group EXTRA.
    ASSERT_EQ(ChannelClient::Hr(client.Call(
                  doc, "SendCommand",
                  {Text(QStringLiteral("(addon-load \"%1\")\n(probe-toolbar 57 \"EXTRA\")\n").arg(ADDON_PROBE_PATH))})),
              0);
    // The count has to be back at 1 before the held objects are asked, as this is what shows that
    // the add-on really removed the group.
    ASSERT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 1);
    for (const qint64 held : {extra, bar, button})
        EXPECT_EQ(ChannelClient::Hr(client.Get(held, "Name")), ChannelClient::kFail) << held;
    // The group's tool bar collection is stale as well. Position 0 held a bar before the removal,
    // so the failure comes from the group having gone.
    EXPECT_EQ(ChannelClient::Hr(client.Call(toolbars, "Item", {Int(0)})), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// An older palette file names no group, so a second one is refused as a group
// of a name already loaded; the tool bar it showed while it was read goes with
// it, and the session ends and saves its workspace as before.
TEST_F(MenuGroupsEndToEnd, APaletteFileRefusedAfterItsToolBarShowedLeavesNothingBehind)
{
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    // Writes a palette file and returns its path. Each file has its own name and caption, so the
    // group name that neither of them states is what makes the second clash with the first.
    const auto palette = [&](const QString& name, const QString& caption) {
        return Write(QStringLiteral("work/%1.mnp").arg(name),
                     QStringLiteral("PALETTE\nBEGIN\nSETTINGS\nBEGIN\nCAPTION \"%1\"\nEND\nBUTTONS\nBEGIN\n"
                                    "TEXTBUTTON = \"Go\", {Runs help} [x]^C^C_HELP\nEND\nEND\n")
                         .arg(caption));
    };
    const QJsonObject first = client.Call(groups, "Load", {Text(palette("first", "First"))});
    ASSERT_EQ(ChannelClient::Hr(first), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(palette("second", "Second"))})),
              ChannelClient::kFail);
    // The main group and the first palette's are loaded; the refused file has left no group of its
    // own.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 2);

    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
    // An exit code alone does not tell a crash from an ordinary end, so the way the process ended
    // is checked too.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // The workspace file is searched for through all the folders below the private configuration
    // folder, so the test does not depend on where exactly the program keeps it.
    QDirIterator it(Path("config"), {QStringLiteral("Workspace.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QByteArray workspace = ReadAll(it.next());
    EXPECT_TRUE(workspace.contains("uid=\"TB_STANDARD\"")) << workspace.constData();
    // The space in the search text limits the count to toolbar elements, so a tag such as
    // <toolbars> is left out. Five shipped bars and the first palette's make six; a bar left over
    // from the second would make seven.
    EXPECT_EQ(workspace.count("<toolbar "), 6)
        << "the five tool bars shipped shown and the first palette's" << workspace.constData();
}

// The menu a client puts on the bar and the tool bar it shows last for the
// session: the workspace the session saves names only what the groups' files
// hold.
TEST_F(MenuGroupsEndToEnd, TheSavedWorkspaceNamesNoMenuOrToolBarAClientMade)
{
    // The menu and the tool bar are both put on show first, because only then could the workspace
    // name them. The saved file is then searched for their identifiers.
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    const qint64 menus = ChannelClient::ObjectOf(client.Get(main, "Menus"));
    const qint64 toolbars = ChannelClient::ObjectOf(client.Get(main, "Toolbars"));
    const qint64 tools = ChannelClient::ObjectOf(client.Call(menus, "Add", {Text("&Extras")}));
    ASSERT_NE(tools, 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(tools, "AddMenuItem", {Int(0), Text("X"), Text("_REDRAW")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(tools, "InsertInMenuBar", {Int(99)})), 0);
    const qint64 draw = ChannelClient::ObjectOf(client.Call(toolbars, "Add", {Text("Sketch")}));
    ASSERT_NE(draw, 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(draw, "AddToolbarButton", {Int(0), Text("B"), Text(""), Text("_REDRAW")})),
              0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(draw, "Visible", Int(-1))), 0);
    // The menu must really be on the bar, or its absence from the saved workspace would mean
    // nothing.
    ASSERT_EQ(ChannelClient::ValueOf(client.Get(tools, "OnMenuBar")).toBool(), true);
    // Items made by a client get their identifiers from the program, so these are read through
    // TagString while it is running; the test cannot know them beforehand.
    const QString toolsUid = ChannelClient::ValueOf(client.Get(tools, "TagString")).toString();
    const QString drawUid = ChannelClient::ValueOf(client.Get(draw, "TagString")).toString();
    ASSERT_FALSE(toolsUid.isEmpty());

    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
    QDirIterator it(Path("config"), {QStringLiteral("Workspace.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QByteArray workspace = ReadAll(it.next());
    // The shipped items must be found first. This shows that the file is a filled workspace and
    // that the form of the search text is right, without which the two searches that find nothing
    // would be worthless.
    for (const char* uid : {"PMI_FILE", "PMI_EDIT", "PMI_HELPMENU", "TB_STANDARD"})
        EXPECT_TRUE(workspace.contains(QByteArray("uid=\"") + uid + "\"")) << uid << workspace.constData();
    EXPECT_FALSE(workspace.contains(QByteArray("uid=\"") + toolsUid.toUtf8() + "\"")) << workspace.constData();
    EXPECT_FALSE(workspace.contains(QByteArray("uid=\"") + drawUid.toUtf8() + "\"")) << workspace.constData();
    // The shipped menus and the tool bars shipped shown alone.
    EXPECT_EQ(workspace.count("<menu "), 9) << workspace.constData();
    // The counts also catch an item saved under some other identifier: the client's tool bar would
    // make six here, and its menu would make ten above.
    EXPECT_EQ(workspace.count("<toolbar "), 5) << workspace.constData();
}

// A partial file a client names by a name relative to the program's working
// folder is still loaded at the next start, from wherever that start is made.
TEST_F(MenuGroupsEndToEnd, APartialFileNamedRelativeToTheWorkingFolderLoadsAgainAtTheNextStart)
{
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const QString partial =
        Write("work/extra.xml", "<ui>\n    <group name=\"EXTRA\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b44}\">\n"
                                "        <menus/>\n        <toolbars/>\n    </group>\n</ui>\n");
    // Only the bare file name is passed. It is found because the program was started in the work
    // folder, and the group reports the full path at once.
    const QJsonObject loaded = client.Call(groups, "Load", {Text("extra.xml")});
    ASSERT_EQ(ChannelClient::Hr(loaded), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(loaded), "MenuFileName")).toString(), partial);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    // The same process object starts the program again below. QProcess refuses to start while its
    // program is still running, so the test cannot go on unless the first session has ended.
    ASSERT_EQ(Finish(), 0);

    QDir().mkpath(Path("elsewhere"));
    program.setProcessEnvironment(ProgramEnvironment(true));
    // The folder is changed on purpose: a stored "extra.xml" would now be looked for in
    // "elsewhere", where there is no such file, so only a path kept in full can load the group.
    program.setWorkingDirectory(Path("elsewhere"));
    program.start(OrvelProgramPath(), {"-nologo"});
    ASSERT_TRUE(program.waitForStarted());
    // The fixture's client was connected to the program that has ended, so the new session needs a
    // client of its own and new object numbers throughout.
    ChannelClient again;
    qint64 application = 0;
    ConnectToRunningApplication(again, Path("runtime"), application);
    // The new program is still starting when the client connects. Its groups are asked for only
    // once it has an active document.
    ASSERT_NE(WaitForActiveDocument(again, application), 0);
    const qint64 groupsAgain = ChannelClient::ObjectOf(again.Get(application, "MenuGroups"));
    // Nothing is loaded by this client, so the second group can only come from what the first
    // session stored.
    ASSERT_EQ(ChannelClient::ValueOf(again.Get(groupsAgain, "Count")).toInt(), 2);
    const qint64 extra = ChannelClient::ObjectOf(again.Call(groupsAgain, "Item", {Int(0)}));
    EXPECT_EQ(ChannelClient::ValueOf(again.Get(extra, "Name")).toString(), "EXTRA");
    EXPECT_EQ(ChannelClient::ValueOf(again.Get(extra, "MenuFileName")).toString(), partial);
    EXPECT_EQ(ChannelClient::Hr(again.Call(application, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// An older menu file is converted into a group file beside it; one that sits
// beside a loaded group's file, the main one's above all, is refused before it
// is converted, and the loaded groups and their files stay as they were through
// the end of the session.
TEST_F(MenuGroupsEndToEnd, AnOlderMenuFileNeverTakesTheFileOfALoadedGroup)
{
    // A converted file keeps its name and folder and gets the ending .xml, so menu.mnu beside the
    // main menu.xml would be written over the main file, and extra.mnu over extra.xml. The test
    // tries these, then the same contents in a place where nothing is in the way.
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const QString menuFile = MenuFileOf(client, app);
    const QString partial =
        Write("work/extra.xml", "<ui>\n    <group name=\"EXTRA\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b43}\">\n"
                                "        <menus/>\n        <toolbars/>\n    </group>\n</ui>\n");
    ASSERT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(partial)})), 0);
    // Both copies are taken after the partial file is loaded, so they show the files as they stand
    // just before the refused loads.
    const QByteArray mainBefore = ReadAll(menuFile);
    // Makes sure the main file was really read: two failed reads would give equal empty texts, and
    // the comparisons below would pass without having compared anything.
    ASSERT_TRUE(mainBefore.contains("UID=\"PMI_FILE\"")) << menuFile.toStdString();
    const QByteArray partialBefore = ReadAll(partial);

    // Builds a small older menu file with one menu and one entry. Only the group name varies.
    // ZLEGACY and OTHER are not the names of loaded groups, so a refusal cannot come from a name
    // that is already taken.
    const auto legacy = [](const char* group) {
        return QByteArray("***MENUGROUP=") + group + "\n***POP1\n[&Legacy]\nID_A [Run help]^C^C_HELP\n";
    };
    const QString besideMain = QFileInfo(menuFile).absolutePath() + QStringLiteral("/menu.mnu");
    WriteAll(besideMain, legacy("ZLEGACY"));
    const QString besidePartial = Path("work/extra.mnu");
    WriteAll(besidePartial, legacy("OTHER"));
    const struct
    {
        const char* what;
        QString file;
    } refused[] = {
        {"beside the main file, by its path", besideMain},
        {"beside the main file, by its name", QStringLiteral("menu.mnu")},
        {"beside a partial file", besidePartial},
    };
    // Both files are compared after each load and not just once at the end, so a failure shows
    // which of the cases changed a file.
    for (const auto& c : refused) {
        EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(c.file)})), ChannelClient::kFail) << c.what;
        EXPECT_TRUE(ReadAll(menuFile) == mainBefore) << c.what << "\n" << ReadAll(menuFile).constData();
        EXPECT_TRUE(ReadAll(partial) == partialBefore) << c.what << "\n" << ReadAll(partial).constData();
    }
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 2);
    // EXTRA sorts before ORVEL, so the main group is still expected at 1 after the refused loads.
    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(1)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(main, "Name")).toString(), "ORVEL");

    // Elsewhere the same file converts as ever.
    const QString elsewhere = Path("work/legacy.mnu");
    // These are the same contents that were refused beside the main file, so it is the place alone
    // that decides. The new group's file is legacy.xml next to legacy.mnu.
    WriteAll(elsewhere, legacy("ZLEGACY"));
    const QJsonObject converted = client.Call(groups, "Load", {Text(elsewhere)});
    ASSERT_EQ(ChannelClient::Hr(converted), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(converted), "MenuFileName")).toString(),
              Path("work/legacy.xml"));

    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
    // The main file is read again after the program has ended, because it is also where the
    // session records its partial files.
    const QByteArray mainAfter = ReadAll(menuFile);
    EXPECT_TRUE(mainAfter.contains("name=\"ORVEL\"")) << mainAfter.constData();
    // The search text includes the start of the id attribute, so it looks for ZLEGACY as the name
    // of a group element in the main file.
    EXPECT_FALSE(mainAfter.contains("ZLEGACY\" id")) << mainAfter.constData();
    // The two entries are extra.xml and legacy.xml, the partial files that did load; the refused
    // ones must leave no entry.
    EXPECT_EQ(mainAfter.count("<partial_file "), 2) << mainAfter.constData();
    EXPECT_FALSE(mainAfter.contains(QFileInfo(menuFile).fileName().toUtf8() + "\"/>")) << "not its own partial file";
    // Had extra.mnu been converted in spite of the refusal, this file would now hold the group
    // OTHER instead.
    EXPECT_TRUE(ReadAll(partial).contains("name=\"EXTRA\""));
    EXPECT_TRUE(ReadAll(Path("work/legacy.xml")).contains("name=\"ZLEGACY\""));
}

} // namespace
