// End-to-end: a client of the real program reaches what a drawing holds
// through the database members of its Document: the tables, blocks and
// dictionaries, their objects and the entities' geometry; it adds and deletes
// where the drawing model can, and every refusal leaves the drawing as it was.
#include "tests/support/AutomationClient.h"
#include "tests/support/DxfText.h"
#include "tests/support/WaitUntil.h"

#include <QFile>

namespace {

// Layers DOORS, WALLS and WINDOWS; ten lines on WALLS from (i,0) to (i,10).
QString SiteDrawing()
{
    // DXF is pairs of lines, a group code and then its value. Layer "0" is not among the records
    // written here, yet the tests count four layers, because the opened drawing has it as well.
    QString text = QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n");
    for (const char* layer : {"DOORS", "WALLS", "WINDOWS"})
        text += DxfEntry("LAYER", {"2", layer, "70", "0", "62", "1", "6", "CONTINUOUS"});
    text += QStringLiteral("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    // The X of each line equals its place in the file: the line with i = 3 runs from (3,0) to
    // (3,10). The tests rely on this to check the order of the entities.
    for (int i = 0; i < 10; ++i)
        text += DxfEntry("LINE", {"8", "WALLS", "10", QString::number(i), "20", "0", "30", "0", "11",
                                  QString::number(i), "21", "10", "31", "0"});
    return text + QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

// Each test writes the site drawing afresh and starts a session on it, so every test begins with
// four layers and ten lines, whatever another test changed.
class DrawingObjectsEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override { StartSession({"-nologo", Write("work/site.dxf", SiteDrawing())}); }
    // Ending the program here rather than in the test bodies covers a test that an ASSERT leaves
    // early, since the test framework still calls TearDown then.
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }
};

TEST_F(DrawingObjectsEndToEnd, TheDocumentShowsTheDrawingsCollectionsAndTheirObjects)
{
    // No database member of the Document is left unanswered.
    for (const char* name : {"ModelSpace", "PaperSpace", "Blocks", "Groups", "DimStyles", "Layers", "Linetypes",
                             "Dictionaries", "RegisteredApplications", "TextStyles", "UserCoordinateSystems", "Views",
                             "Viewports", "Layouts", "PlotConfigurations"}) {
        const QJsonObject reply = client.Get(doc, name);
        ASSERT_EQ(ChannelClient::Hr(reply), 0) << name;
        const qint64 collection = ChannelClient::ObjectOf(reply);
        EXPECT_GE(Count(collection), 0) << name;
        EXPECT_EQ(ChannelClient::Hr(client.Get(collection, "Handle")), 0) << name;
        // Walking the collection and asking for its count are separate requests, and they must
        // agree; for an empty collection both give 0.
        EXPECT_EQ(client.Elements(collection).size(), Count(collection)) << name;
    }

    const qint64 layers = Member(doc, "Layers");
    EXPECT_EQ(Count(layers), 4); // "0" and the file's three
    EXPECT_EQ(TextOf(Item(layers, Text("DOORS")), "Name"), "DOORS");
    // Position 0 and the first element of the enumeration must be the same layer, so indexes and
    // enumeration share one order.
    EXPECT_EQ(TextOf(Item(layers, Int(0)), "Name"), TextOf(client.Elements(layers).at(0), "Name"));

    const qint64 model = Member(doc, "ModelSpace");
    EXPECT_EQ(TextOf(model, "Name"), "*Model_Space");
    const QList<qint64> lines = client.Elements(model);
    ASSERT_EQ(lines.size(), 10);
    // The enumeration keeps the file's order, so i serves both as the position and as the expected
    // X: lines[7] must start at (7,0,0) and end at (7,10,0).
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(TextOf(lines[i], "ObjectName"), "OdDbLine");
        EXPECT_EQ(TextOf(lines[i], "Layer"), "WALLS");
        EXPECT_EQ(ChannelClient::ArrayOf(client.Get(lines[i], "StartPoint")), (QJsonArray{i, 0, 0}));
        EXPECT_EQ(ChannelClient::ArrayOf(client.Get(lines[i], "EndPoint")), (QJsonArray{i, 10, 0}));
        // The same line by position, and found again by its handle and by its ObjectID.
        EXPECT_EQ(TextOf(Item(model, Int(i)), "Handle"), TextOf(lines[i], "Handle"));
        EXPECT_EQ(
            TextOf(ChannelClient::ObjectOf(client.Call(doc, "HandleToObject", {Text(TextOf(lines[i], "Handle"))})),
                   "Handle"),
            TextOf(lines[i], "Handle"));
        // The number is handed back just as it was received, so this checks that an ObjectID leads
        // to the object it came from.
        const qint64 number = ChannelClient::ValueOf(client.Get(lines[i], "ObjectID")).toInteger();
        EXPECT_EQ(TextOf(ChannelClient::ObjectOf(client.Call(doc, "ObjectIdToObject", {Int(number)})), "Handle"),
                  TextOf(lines[i], "Handle"));
    }
    // Each object knows its drawing and its owner.
    EXPECT_EQ(Member(lines[0], "Document"), doc);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(lines[0], "OwnerID")),
              ChannelClient::ValueOf(client.Get(model, "ObjectID")));

    // Limits and elevations are the drawing's header values.
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "Limits", Doubles({-5, -5, 50, 40}))), 0);
    // The four numbers are the lower left corner and then the upper right one, here (-5,-5) and
    // (50,40).
    EXPECT_EQ(ChannelClient::ArrayOf(client.Get(doc, "Limits")), (QJsonArray{-5, -5, 50, 40}));
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ElevationModelSpace", Real(2.5))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ElevationModelSpace")).toDouble(), 2.5);
}

TEST_F(DrawingObjectsEndToEnd, AClientsAdditionsAreSavedUndoneAndCopied)
{
    const qint64 layers = Member(doc, "Layers");
    const qint64 model = Member(doc, "ModelSpace");
    const qint64 added = ChannelClient::ObjectOf(client.Call(layers, "Add", {Text("NEW")}));
    ASSERT_NE(added, 0);
    EXPECT_EQ(TextOf(added, "Name"), "NEW");

    // A change is one step of the drawing's undo and marks the drawing modified.
    const qint64 first =
        ChannelClient::ObjectOf(client.Call(model, "AddLine", {Doubles({0, 0, 0}), Doubles({10, 0, 0})}));
    ASSERT_NE(first, 0);
    EXPECT_EQ(Count(model), 11);
    // DBMOD is 0 while nothing has changed, so any other value shows that the client's additions
    // count as modifications.
    EXPECT_NE(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("DBMOD")})).toInt(), 0);
    // Each line end finishes one answer: the first starts the command, the second gives it the
    // number of steps.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_.UNDO\n1\n")})), 0);
    // Only the line goes, 11 back to 10. The layer NEW was an earlier step and has to survive,
    // since the next line is put on it.
    EXPECT_TRUE(WaitUntil([&] { return Count(model) == 10; }));
    EXPECT_EQ(ChannelClient::Hr(client.Get(first, "StartPoint")), ChannelClient::kFail); // an undone line is gone

    const qint64 line =
        ChannelClient::ObjectOf(client.Call(model, "AddLine", {Doubles({0, 0, 0}), Doubles({10, 0, 0})}));
    // Of all the lines only this one is moved to NEW, which is what the count of 1 in the saved
    // file rests on.
    ASSERT_EQ(ChannelClient::Hr(client.Put(line, "Layer", Text("NEW"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(line, "Color", Int(3))), 0);
    // From (0,0,0) to (10,0,0) the length is 10; it is worked out from the end points, as the
    // client never sets it.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "Length")).toDouble(), 10.0);

    // The other kinds a block takes, read back as made.
    const qint64 circle = ChannelClient::ObjectOf(client.Call(model, "AddCircle", {Doubles({5, 5, 0}), Real(2)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(circle, "Radius")).toDouble(), 2.0);
    const qint64 arc =
        ChannelClient::ObjectOf(client.Call(model, "AddArc", {Doubles({0, 0, 0}), Real(3), Real(0), Real(1.5)}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(arc, "EndAngle")).toDouble(), 1.5);
    const qint64 text =
        ChannelClient::ObjectOf(client.Call(model, "AddText", {Text("Gate"), Doubles({1, 2, 0}), Real(0.5)}));
    EXPECT_EQ(TextOf(text, "TextString"), "Gate");
    // The coordinates are a flat run of X and Y without Z, so six numbers make three vertices:
    // (0,0), (4,0) and (4,3).
    const qint64 outline =
        ChannelClient::ObjectOf(client.Call(model, "AddLightWeightPolyline", {Doubles({0, 0, 4, 0, 4, 3})}));
    EXPECT_EQ(ChannelClient::ArrayOf(client.Get(outline, "Coordinates")), (QJsonArray{0, 0, 4, 0, 4, 3}));

    // A block of the client's, inserted, and an entity copied into it.
    const qint64 blocks = Member(doc, "Blocks");
    // Blocks take the base point first and the name second, unlike layers, whose Add takes only a
    // name.
    const qint64 mark = ChannelClient::ObjectOf(client.Call(blocks, "Add", {Doubles({0, 0, 0}), Text("MARK")}));
    ASSERT_NE(mark, 0);
    // The type 0x200C is VT_ARRAY (0x2000) together with VT_VARIANT (0x000C), an array whose
    // elements carry their own types. The second argument is the block that receives the copies.
    const QJsonObject copied =
        client.Call(doc, "CopyObjects",
                    {QJsonObject{{"vt", 0x200C}, {"v", QJsonArray{ObjectArgument(circle)}}}, ObjectArgument(mark)});
    ASSERT_EQ(ChannelClient::Hr(copied), 0);
    EXPECT_EQ(Count(mark), 1);
    // After the point and the name come the X, Y and Z scales and the rotation, so the X scale
    // read back below is the first 2.
    const qint64 reference = ChannelClient::ObjectOf(
        client.Call(model, "InsertBlock", {Doubles({20, 0, 0}), Text("MARK"), Real(2), Real(2), Real(1), Real(0)}));
    EXPECT_EQ(TextOf(reference, "Name"), "MARK");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(reference, "XScaleFactor")).toDouble(), 2.0);

    const QString saved = Path("work/saved.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})), 0);
    EXPECT_TRUE(DxfGroupsOf(saved, "LAYER", 2).contains("NEW"));
    // Group 8 is an entity's layer. The ten lines of the site are on WALLS and the undone line is
    // gone, so exactly one line is on NEW.
    EXPECT_EQ(DxfGroupsOf(saved, "LINE", 8).count("NEW"), 1);
}

// Every refusal runs against the same open drawing. The checks after the loop then look for
// anything a refused call left behind, and the deletions at the end show that allowed changes
// still work.
TEST_F(DrawingObjectsEndToEnd, WhatTheModelRefusesIsAnErrorAndChangesNothing)
{
    const qint64 layers = Member(doc, "Layers");
    const qint64 model = Member(doc, "ModelSpace");
    const qint64 line = Item(model, Int(0));
    const qint64 walls = Item(layers, Text("WALLS"));
    ASSERT_NE(line, 0);
    ASSERT_NE(walls, 0);
    // An object of the program that is not part of any drawing, used below as something that
    // cannot be copied.
    const qint64 documents = Member(app, "Documents");

    struct Refusal
    {
        const char* what;
        // The call is stored and made only in the loop, so that its result is judged together with
        // its description. It refers to the test's local variables, which must outlive the list.
        std::function<QJsonObject()> call;
        qint64 hr;
    };
    // The codes follow a pattern: kFail where the object itself cannot be deleted or renamed,
    // kInvalidArgument where the value passed is wrong. The name in use is "doors" against the
    // file's DOORS, so names clash regardless of case.
    const std::vector<Refusal> refusals{
        {"layer 0", [&] { return client.Call(Item(layers, Text("0")), "Delete"); }, ChannelClient::kFail},
        {"a layer entities are on", [&] { return client.Call(walls, "Delete"); }, ChannelClient::kFail},
        {"the model space block",
         [&] { return client.Call(Item(Member(doc, "Blocks"), Text("*Model_Space")), "Delete"); },
         ChannelClient::kFail},
        {"a name in use", [&] { return client.Call(layers, "Add", {Text("doors")}); }, ChannelClient::kInvalidArgument},
        {"a number for a name", [&] { return client.Call(layers, "Add", {Int(5)}); }, ChannelClient::kInvalidArgument},
        {"an unknown name", [&] { return client.Call(layers, "Item", {Text("NOPE")}); },
         ChannelClient::kInvalidArgument},
        {"a position past the end", [&] { return client.Call(model, "Item", {Int(10)}); },
         ChannelClient::kInvalidArgument},
        {"a text for a point",
         [&] {
             return client.Call(model, "AddLine", {Text("0,0"), Doubles({1, 1, 0})});
         },
         ChannelClient::kInvalidArgument},
        {"a point of four numbers",
         [&] {
             // Four numbers would hold a point and one to spare, but the surplus is refused and
             // not cut off.
             return client.Call(model, "AddLine", {Doubles({0, 0, 0, 0}), Doubles({1, 1, 0})});
         },
         ChannelClient::kInvalidArgument},
        {"a negative radius",
         [&] {
             return client.Call(model, "AddCircle", {Doubles({0, 0, 0}), Real(-1)});
         },
         ChannelClient::kInvalidArgument},
        {"an unknown block",
         [&] {
             // The scales and the rotation are valid, which leaves the block name as the only
             // cause for refusal.
             return client.Call(model, "InsertBlock",
                                {Doubles({0, 0, 0}), Text("NOPE"), Real(1), Real(1), Real(1), Real(0)});
         },
         ChannelClient::kInvalidArgument},
        {"an unknown layer", [&] { return client.Put(line, "Layer", Text("NOPE")); }, ChannelClient::kInvalidArgument},
        {"a color past 256", [&] { return client.Put(line, "Color", Int(300)); }, ChannelClient::kInvalidArgument},
        {"a renamed layer 0", [&] { return client.Put(Item(layers, Text("0")), "Name", Text("ZERO")); },
         ChannelClient::kFail},
        {"a foreign object to copy",
         [&] {
             // The array has the right type and one element, so it is the element's kind that is
             // refused.
             return client.Call(doc, "CopyObjects",
                                {QJsonObject{{"vt", 0x200C}, {"v", QJsonArray{ObjectArgument(documents)}}}});
         },
         ChannelClient::kInvalidArgument},
        {"an unknown device",
         [&] { return client.Put(Item(Member(doc, "Layouts"), Int(1)), "ConfigName", Text("NOPE")); },
         ChannelClient::kInvalidArgument},
        {"reversed limits",
         [&] {
             // The first pair is the lower left corner, and here (10,10) lies above and to the
             // right of (0,0).
             return client.Put(doc, "Limits", Doubles({10, 10, 0, 0}));
         },
         ChannelClient::kInvalidArgument},
    };
    for (const Refusal& refusal : refusals)
        EXPECT_EQ(ChannelClient::Hr(refusal.call()), refusal.hr) << refusal.what;

    // The counts catch a call that adds first and checks afterwards: a line made from the bad
    // point would leave 11 entities here.
    EXPECT_EQ(Count(layers), 4);
    EXPECT_EQ(Count(model), 10);
    EXPECT_EQ(TextOf(line, "Layer"), "WALLS");
    // 256 is the color ByLayer, which a line has when its file record gives no color, as in the
    // site drawing. It also shows that the refused 300 was not stored.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "Color")).toInt(), 256);
    // Still 0 after all the refusals, so a refused call does not even mark the drawing as
    // modified.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("DBMOD")})).toInt(), 0);

    // What the model lets go, goes: a layer nothing uses, and a line.
    const qint64 doors = Item(layers, Text("DOORS"));
    // DOORS can go because all the lines are on WALLS, the layer whose deletion was refused above.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doors, "Delete")), 0);
    EXPECT_EQ(Count(layers), 3);
    ASSERT_EQ(ChannelClient::Hr(client.Call(line, "Delete")), 0);
    EXPECT_EQ(Count(model), 9);
    // A deleted object answers none of its members, its handle included.
    EXPECT_EQ(ChannelClient::Hr(client.Get(line, "ObjectName")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Get(line, "Handle")), ChannelClient::kFail);
}

// Names the drawing format forbids are refused on every road that names a
// record; none of them reaches the saved drawing.
TEST_F(DrawingObjectsEndToEnd, NamesTheFormatForbidsAreRefusedAndNeverSaved)
{
    const qint64 layers = Member(doc, "Layers");
    const qint64 linetypes = Member(doc, "Linetypes");
    const qint64 styles = Member(doc, "TextStyles");
    const qint64 blocks = Member(doc, "Blocks");
    const qint64 walls = Item(layers, Text("WALLS"));
    // Each name has a single forbidden character between two allowed ones, so that character alone
    // causes the refusal. The backslash and the quote are escaped only for C++.
    const QStringList forbidden{"A<B", "X*Y", "S?T", "B:1", "V/1", "C>D", "E\\F", "G\"H", "I;J", "K=L", "M`N", "O|P"};
    for (const QString& name : forbidden) {
        const std::string what = name.toStdString();
        EXPECT_EQ(ChannelClient::Hr(client.Call(layers, "Add", {Text(name)})), ChannelClient::kInvalidArgument) << what;
        EXPECT_EQ(ChannelClient::Hr(client.Call(linetypes, "Add", {Text(name)})), ChannelClient::kInvalidArgument)
            << what;
        EXPECT_EQ(ChannelClient::Hr(client.Call(styles, "Add", {Text(name)})), ChannelClient::kInvalidArgument) << what;
        EXPECT_EQ(ChannelClient::Hr(client.Call(blocks, "Add", {Doubles({0, 0, 0}), Text(name)})),
                  ChannelClient::kInvalidArgument)
            << what;
        // Renaming is the one road here that works on an existing record, so a name let through
        // would replace WALLS; the saved file is checked for that below.
        EXPECT_EQ(ChannelClient::Hr(client.Put(walls, "Name", Text(name))), ChannelClient::kInvalidArgument) << what;
    }
    // What the format allows still goes through.
    ASSERT_NE(ChannelClient::ObjectOf(client.Call(layers, "Add", {Text("Level 1-A (old) #2")})), 0);
    // The file's three layers, "0" and the one just added make five, so none of the refused names
    // left a layer.
    EXPECT_EQ(Count(layers), 5);

    const QString saved = Path("work/names.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})), 0);
    QStringList names;
    // Group 2 holds a record's name in each of these tables; together they cover all the kinds of
    // record named above.
    for (const char* table : {"LAYER", "LTYPE", "STYLE", "BLOCK_RECORD"})
        names << DxfGroupsOf(saved, table, 2);
    // Finding the allowed name shows that the names really were collected; with an empty list the
    // checks for forbidden ones would pass without proving anything.
    EXPECT_TRUE(names.contains("Level 1-A (old) #2"));
    EXPECT_TRUE(names.contains("WALLS"));
    for (const QString& name : forbidden)
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
}

// A client's SetVariable is an undo step of its own, as a typed SETVAR is.
TEST_F(DrawingObjectsEndToEnd, AClientsVariableChangeIsOneUndoStepOfItsOwn)
{
    // Asks the program anew at each call, which the waits below need to see the value change.
    auto ltscale = [&] {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble();
    };
    const qint64 layers = Member(doc, "Layers");
    const qint64 model = Member(doc, "ModelSpace");
    // The starting value is read and not assumed, as the site drawing's file does not set it.
    const double opened = ltscale();

    // Straight after the drawing opened: the change is undone, nothing else.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(3.0)})), 0);
    ASSERT_EQ(ltscale(), 3.0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return ltscale() == opened; })) << ltscale();
    // Undoing the very first change must not reach back into the opening of the file, so its
    // layers and lines are all still there.
    EXPECT_EQ(Count(layers), 4);
    EXPECT_EQ(Count(model), 10);

    // After a typed command: UNDO 1 takes back the client's change alone.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LTSCALE 2\n")})), 0);
    ASSERT_EQ(ltscale(), 2.0);
    // The value has now gone from the opened one to 2 and then to 5. The first UNDO must stop at
    // 2, the second at the opened value; one step for both would skip the 2.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(5.0)})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return ltscale() == 2.0; })) << ltscale();
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return ltscale() == opened; })) << ltscale();
}

// The marks turn several calls into one undo step. A typed change made before them shows where
// that step has to end.
TEST_F(DrawingObjectsEndToEnd, WhatAClientChangesBetweenItsUndoMarksIsUndoneAsOneStep)
{
    auto ltscale = [&] {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble();
    };
    const qint64 model = Member(doc, "ModelSpace");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LTSCALE 2\n")})), 0);
    ASSERT_EQ(ltscale(), 2.0);

    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "StartUndoMark")), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(3.0)})), 0);
    // An entity added between two variable changes, so that the marked step has to hold changes of
    // different kinds.
    ASSERT_NE(ChannelClient::ObjectOf(client.Call(model, "AddLine", {Doubles({0, 0, 0}), Doubles({10, 0, 0})})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(4.0)})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "EndUndoMark")), 0);
    ASSERT_EQ(Count(model), 11);

    // One step back takes all of the marked changes and leaves the typed one.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    // Undoing only the last change would give 3, and running past the start mark would give the
    // opened value; 2 is right only if exactly the marked changes went.
    EXPECT_TRUE(WaitUntil([&] { return ltscale() == 2.0; })) << ltscale();
    EXPECT_EQ(Count(model), 10);
    // And REDO brings them all back.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_REDO\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return ltscale() == 4.0; })) << ltscale();
    EXPECT_EQ(Count(model), 11);
}

// A client's purge, erase of a selection set and choice of a current record
// are undo steps of their own, as its other changes are: UNDO 1 takes back
// that change alone, not the line the client added just before it.
TEST_F(DrawingObjectsEndToEnd, EveryChangeOfAClientIsAStepOfItsOwn)
{
    const qint64 layers = Member(doc, "Layers");
    const qint64 model = Member(doc, "ModelSpace");
    const auto clayer = [&] {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("CLAYER")})).toString();
    };
    // Made once, before the loop, and still empty; the Erase case fills it just before use, so the
    // line added in that round is selected too.
    const qint64 everything = ChannelClient::ObjectOf(client.Call(Member(doc, "SelectionSets"), "Add", {Text("ALL")}));
    ASSERT_NE(everything, 0);

    struct Change
    {
        const char* what;
        std::function<QJsonObject()> call;
        // Tells whether the change is in effect. It must be true right after the call and false
        // again once undone, so one check serves both directions.
        std::function<bool()> made;
    };
    // The order matters little because every round undoes itself: PurgeAll leaves only "0" and
    // WALLS, yet DOORS must be back by the time the ActiveLayer case looks it up.
    const std::vector<Change> changes{
        {"PurgeAll", [&] { return client.Call(doc, "PurgeAll"); }, [&] { return Count(layers) == 2; }},
        {"a selection set's Erase",
         [&] {
             // The reply is not checked here, but a selection that missed an entity would leave
             // the model's count above 0 and show up in the check that follows.
             client.Call(everything, "Select", {Int(5)});
             return client.Call(everything, "Erase");
         },
         [&] { return Count(model) == 0; }},
        {"ActiveLayer", [&] { return client.Put(doc, "ActiveLayer", ObjectArgument(Item(layers, Text("DOORS")))); },
         [&] { return clayer() == "DOORS"; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // This line is the step just before the change under test. If the two shared a step, the
        // first UNDO would take the line as well.
        ASSERT_NE(ChannelClient::ObjectOf(client.Call(model, "AddLine", {Doubles({0, 0, 0}), Doubles({10, 0, 0})})), 0);
        ASSERT_EQ(ChannelClient::Hr(change.call()), 0);
        ASSERT_TRUE(change.made());
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
        EXPECT_TRUE(WaitUntil([&] { return !change.made(); }));
        // Ten lines of the site and the one just added: after the erase, for example, the count
        // goes from 11 to 0 and must come back to 11.
        EXPECT_EQ(Count(model), 11);
        EXPECT_EQ(Count(layers), 4);
        EXPECT_EQ(clayer(), "0");
        // The second UNDO removes the added line, which returns the drawing to ten lines for the
        // next round.
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
        EXPECT_TRUE(WaitUntil([&] { return Count(model) == 10; }));
    }
}

// A block's entities go with it; undone, the block comes back with the
// entities it had when it went, not with one deleted before.
TEST_F(DrawingObjectsEndToEnd, AnUndoneBlockDeleteKeepsWhatWasDeletedBefore)
{
    const qint64 blocks = Member(doc, "Blocks");
    const qint64 mark = ChannelClient::ObjectOf(client.Call(blocks, "Add", {Doubles({0, 0, 0}), Text("MARK")}));
    ASSERT_NE(mark, 0);
    const qint64 line = ChannelClient::ObjectOf(client.Call(mark, "AddLine", {Doubles({0, 0, 0}), Doubles({1, 0, 0})}));
    ASSERT_NE(ChannelClient::ObjectOf(client.Call(mark, "AddCircle", {Doubles({0, 0, 0}), Real(2)})), 0);
    // The line is deleted by itself before the block, so the block holds only the circle when it
    // goes.
    ASSERT_EQ(ChannelClient::Hr(client.Call(line, "Delete")), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(mark, "Delete")), 0);
    ASSERT_EQ(Count(blocks), 2); // the model and the paper space

    // Looks the block up by name each time. While it is absent the look-up gives 0, and the answer
    // is then false without asking for a count.
    const auto blockHolds = [&](int entities) {
        const qint64 block = ChannelClient::ObjectOf(client.Call(blocks, "Item", {Text("MARK")}));
        return block != 0 && Count(block) == entities;
    };
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return Count(blocks) == 3; }));
    // Only the circle is back. A count of 2 would mean that undoing the block's deletion had also
    // revived the line deleted earlier.
    EXPECT_TRUE(blockHolds(1));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO 1\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return blockHolds(2); }));
    // The two deletions are repeated in their first order, the line and then the block, which
    // leaves the model and paper space blocks again.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_REDO\n_REDO\n")})), 0);
    EXPECT_TRUE(WaitUntil([&] { return Count(blocks) == 2; }));
}

// Covers two ways an object can lose its surroundings: another client of the same program leaves,
// and the drawing it belongs to is closed.
TEST_F(DrawingObjectsEndToEnd, ObjectsOutliveOtherClientsAndAnswerFailOnceTheirDrawingCloses)
{
    const qint64 walls = Item(Member(doc, "Layers"), Text("WALLS"));
    ASSERT_NE(walls, 0);

    // A second client makes its own Application, reads its active drawing and goes.
    {
        // A connection of its own with its own object numbers, so nothing here may be passed to
        // the first client.
        ChannelClient other;
        ASSERT_TRUE(other.Connect(PublicChannel()));
        const qint64 otherApp =
            other.Request({{"op", "createInstance"}, {"progid", "ZEMB_AC_X.AcadApplication"}})["object"].toInteger();
        ASSERT_NE(otherApp, 0);
        const qint64 otherDoc = ChannelClient::ObjectOf(other.Get(otherApp, "ActiveDocument"));
        ASSERT_NE(otherDoc, 0);
        // Let go of one by one, each answered, so its objects are gone before the first client asks.
        for (const qint64 held : {otherDoc, otherApp})
            ASSERT_EQ(ChannelClient::Hr(other.Request({{"op", "release"}, {"object", held}})), 0);
        other.Close();
    }
    // The other client let go of its own hold on this drawing; the first client's layer still has
    // to lead to the same Document.
    EXPECT_EQ(Member(walls, "Document"), doc);

    // The drawing closes under the client's objects.
    const qint64 documents = Member(app, "Documents");
    const qint64 fresh = ChannelClient::ObjectOf(client.Call(documents, "Add"));
    ASSERT_NE(fresh, 0);
    const qint64 layer = ChannelClient::ObjectOf(client.Call(Member(fresh, "Layers"), "Add", {Text("GONE")}));
    const qint64 line = ChannelClient::ObjectOf(
        client.Call(Member(fresh, "ModelSpace"), "AddLine", {Doubles({0, 0, 0}), Doubles({1, 0, 0})}));
    // Fetched before the drawing closes, because afterwards the Document could no longer be asked
    // for it.
    const qint64 model = Member(fresh, "ModelSpace");
    ASSERT_NE(line, 0);
    // The additions above have modified the drawing; the false flag tells Close not to save them.
    ASSERT_EQ(ChannelClient::Hr(client.Call(fresh, "Close", {FlagArgument(false)})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Get(layer, "Name")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Get(line, "StartPoint")), ChannelClient::kFail);
    // A closed drawing refuses additions as well as reads, although the client still holds the
    // object.
    EXPECT_EQ(ChannelClient::Hr(client.Call(model, "AddLine", {Doubles({0, 0, 0}), Doubles({1, 0, 0})})),
              ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Get(model, "Count")), ChannelClient::kFail);
    // The program goes on serving the drawing still open.
    EXPECT_EQ(TextOf(walls, "Name"), "WALLS");
}

TEST_F(DrawingObjectsEndToEnd, ANewDrawingPlotsToTheDeviceItsLayoutNames)
{
    const qint64 documents = Member(app, "Documents");
    const qint64 fresh = ChannelClient::ObjectOf(client.Call(documents, "Add"));
    ASSERT_NE(fresh, 0);
    // Gives the plot something to draw; the new drawing starts without the site's lines.
    client.Call(Member(fresh, "ModelSpace"), "AddCircle", {Doubles({0, 0, 0}), Real(5)});
    const qint64 plot = Member(fresh, "Plot");

    // A layout that names no device plots to the program's PDF device.
    const QString pdf = Path("work/new.pdf");
    // Type 0 is an empty variant, so no name is passed and the choice is left to the layout.
    ASSERT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(pdf), QJsonObject{{"vt", 0}}})), 0);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A PDF file begins with these characters, which shows what was written regardless of the
    // file's extension.
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));

    // A layout names another configured device.
    const qint64 model = Item(Member(fresh, "Layouts"), Text("Model"));
    ASSERT_EQ(ChannelClient::Hr(client.Put(model, "ConfigName", Text("png"))), 0);
    // The name was given as "png" but reads back as "PNG": the device is found regardless of case
    // and its configured spelling is stored.
    EXPECT_EQ(TextOf(model, "ConfigName"), "PNG");
    const QString png = Path("work/new.png");
    // Passes the layout's name and not a device's; the picture comes out as PNG because that
    // layout now names the PNG device.
    ASSERT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(png), Text("Model")})), 0);
    QFile picture(png);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // The first four bytes of the PNG signature. The escape ends at 0x89 because P is no
    // hexadecimal digit.
    EXPECT_EQ(picture.read(4), QByteArray("\x89PNG"));
}

} // namespace
