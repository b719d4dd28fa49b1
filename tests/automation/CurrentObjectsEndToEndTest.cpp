// End-to-end: a client of the real program reads and sets the drawing's
// current layer, linetype, styles, UCS, layout and viewports through a
// Document, and asks the Application whether a viewport is the active one.
#include "tests/support/AutomationClient.h"
#include "tests/support/DxfText.h"

#include <QElapsedTimer>

namespace {

// Tables with one record of each kind beside the standard ones (handles from
// F00 on), a sheet with its overall viewport and two floating ones (F20-F22).
QString CurrentObjectsDrawing()
{
    const QString tables =
        DxfTable("VPORT", DxfEntry("VPORT", {"5", "F08", "2", "*ACTIVE", "70", "0", "12", "0", "22", "0", "40", "10",
                                             "41", "1.5"}) +
                              DxfEntry("VPORT", {"5", "F00", "2", "Saved", "70", "0", "12", "40", "22", "30", "40",
                                                 "20", "41", "1.5", "281", "3"})) +
        DxfTable("LTYPE", DxfEntry("LTYPE", {"5", "F01", "2", "DASHED", "70", "0", "3", "Dashes", "72", "65", "73", "2",
                                             "40", "0.75", "49", "0.5", "49", "-0.25"})) +
        DxfTable("LAYER", DxfEntry("LAYER", {"5", "F02", "2", "Walls", "70", "0", "62", "1", "6", "CONTINUOUS"}) +
                              DxfEntry("LAYER", {"5", "F03", "2", "Frozen", "70", "1", "62", "2", "6", "CONTINUOUS"})) +
        DxfTable("STYLE", DxfEntry("STYLE", {"5", "F04", "2", "Notes", "70", "0", "40", "0", "41", "1", "3", "txt"})) +
        DxfTable("UCS", DxfEntry("UCS", {"5",  "F05", "2",  "Tilted", "70", "0", "10", "5",  "20", "5", "30", "0",
                                         "11", "0",   "21", "1",      "31", "0", "12", "-1", "22", "0", "32", "0"})) +
        DxfTable("DIMSTYLE", DxfEntry("DIMSTYLE", {"105", "F06", "2", "Plans", "70", "0"}));
    const QString entities =
        DxfEntry("VIEWPORT", {"5",  "F20", "8",  "0",  "67", "1", "10", "6", "20", "4.5",
                              "30", "0",   "40", "12", "41", "9", "68", "1", "69", "1"}) +
        DxfEntry("VIEWPORT", {"5",  "F21", "8",  "0", "67", "1", "10", "3", "20", "3",
                              "30", "0",   "40", "4", "41", "3", "68", "2", "69", "2"}) +
        DxfEntry("VIEWPORT", {"5",  "F22", "8",  "0", "67", "1", "10", "9", "20", "6",
                              "30", "0",   "40", "4", "41", "3", "68", "3", "69", "3"}) +
        DxfEntry("LINE", {"5", "F23", "8", "Walls", "10", "0", "20", "0", "30", "0", "11", "10", "21", "5", "31", "0"});
    // The seed lies above every handle given, so what the reader adds takes none of them.
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n") + tables +
           QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") + entities + QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

QJsonObject Held(qint64 object)
{
    return {{"vt", 9}, {"object", object}};
}

class CurrentObjectsEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        // Regenerations are logged, so that a test can see the view drawn anew.
        StartSession({"-nologo", Write("work/current.dxf", CurrentObjectsDrawing())},
                     {{"QT_LOGGING_RULES", "orvel.render.overlay.info=true"}});
        program.setReadChannel(QProcess::StandardError);
    }
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }

    // The drawing's object with a handle, through the database's own look-up.
    qint64 ObjectWithHandle(const QString& handle)
    {
        const QJsonObject reply = client.Call(doc, "HandleToObject", {Text(handle)});
        EXPECT_EQ(ChannelClient::Hr(reply), 0) << handle.toStdString();
        return ChannelClient::ObjectOf(reply);
    }
    QString NameOf(qint64 object) { return ChannelClient::ValueOf(client.Get(object, "Name")).toString(); }
    // A header variable of the drawing as it is saved now.
    QString Variable(const QString& name)
    {
        const QString saved = Path(QStringLiteral("work/now%1.dxf").arg(++saves));
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})), 0);
        return DxfHeaderValue(saved, QLatin1Char('$') + name);
    }
    // What the program logged since the last call.
    QByteArray LoggedSinceLastAsked() { return program.readAllStandardError(); }
    // Whether the program regenerates its view within a few seconds.
    bool RegeneratesSoon()
    {
        QElapsedTimer waited;
        waited.start();
        QByteArray logged;
        while (!logged.contains("regen:") && waited.elapsed() < 5000) {
            program.waitForReadyRead(100);
            logged += program.readAllStandardError();
        }
        return logged.contains("regen:");
    }
    bool IsActive(qint64 viewport)
    {
        return ChannelClient::ValueOf(client.Get(app, "StatusId", {Held(viewport)})).toBool();
    }

    int saves = 0;
};

TEST_F(CurrentObjectsEndToEnd, EachCurrentObjectIsReadAndSetThroughItsObject)
{
    struct Case
    {
        const char* property;
        const char* variable;
        const char* handle;
        const char* name;
        const char* standard;
    };
    const Case cases[] = {
        {"ActiveLayer", "CLAYER", "F02", "Walls", "0"},
        {"ActiveLinetype", "CELTYPE", "F01", "DASHED", "ByLayer"},
        {"ActiveTextStyle", "TEXTSTYLE", "F04", "Notes", "Standard"},
        {"ActiveDimStyle", "DIMSTYLE", "F06", "Plans", "Standard"},
        {"ActiveUCS", "UCSNAME", "F05", "Tilted", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const QJsonObject before = client.Get(doc, c.property);
        ASSERT_EQ(ChannelClient::Hr(before), 0);
        if (QString::fromLatin1(c.standard).isEmpty())
            EXPECT_EQ(ChannelClient::ObjectOf(before), 0) << "the world system has no object";
        else
            EXPECT_EQ(NameOf(ChannelClient::ObjectOf(before)), c.standard);

        ASSERT_EQ(ChannelClient::Hr(client.Put(doc, c.property, Held(ObjectWithHandle(c.handle)))), 0);
        EXPECT_EQ(Variable(c.variable), c.name);
        EXPECT_EQ(NameOf(ChannelClient::ObjectOf(client.Get(doc, c.property))), c.name);

        // A record of another kind is refused and changes nothing; so is no object.
        EXPECT_EQ(ChannelClient::Hr(client.Put(doc, c.property, Held(ObjectWithHandle("F23")))), ChannelClient::kFail);
        EXPECT_EQ(ChannelClient::Hr(client.Put(doc, c.property, Held(0))), ChannelClient::kInvalidArgument);
        EXPECT_EQ(Variable(c.variable), c.name);
    }
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "HandleToObject", {Text("FFFF")})), ChannelClient::kInvalidArgument);

    // A frozen layer is refused on the command line, not by the member.
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayer", Held(ObjectWithHandle("F03")))), 0);
    EXPECT_EQ(Variable("CLAYER"), "Walls");

    // A layer of another drawing names nothing here.
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    const qint64 other = ChannelClient::ObjectOf(client.Call(documents, "Add"));
    ASSERT_NE(other, 0);
    const qint64 foreignLayer = ChannelClient::ObjectOf(client.Get(other, "ActiveLayer"));
    ASSERT_NE(foreignLayer, 0);
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayer", Held(foreignLayer))), ChannelClient::kInvalidArgument);
    EXPECT_EQ(Variable("CLAYER"), "Walls");

    // A closed drawing's Document has no current objects.
    ASSERT_EQ(ChannelClient::Hr(client.Call(other, "Close")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Get(other, "ActiveLayer")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Get(other, "ActiveViewport")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Put(other, "ActiveLayer", Held(foreignLayer))), ChannelClient::kFail);
}

TEST_F(CurrentObjectsEndToEnd, LayoutsAndViewportsFollowTheActiveSpace)
{
    // Model space: its viewport is the active table record, no floating one.
    const qint64 modelViewport = ChannelClient::ObjectOf(client.Get(doc, "ActiveViewport"));
    ASSERT_NE(modelViewport, 0);
    EXPECT_EQ(NameOf(modelViewport), "*ACTIVE");
    EXPECT_TRUE(IsActive(modelViewport));
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(doc, "ActivePViewport")), 0);
    const qint64 model = ChannelClient::ObjectOf(client.Get(doc, "ActiveLayout"));
    EXPECT_EQ(NameOf(model), "Model");

    // A saved viewport shows its view in model space.
    const qint64 saved = ObjectWithHandle("F00");
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveViewport", Held(saved))), 0);
    const QJsonArray centre = ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("VIEWCTR")})).toArray();
    EXPECT_NEAR(centre.at(0).toDouble(), 40, 1e-6);
    EXPECT_NEAR(centre.at(1).toDouble(), 30, 1e-6);
    EXPECT_FALSE(IsActive(saved));
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveViewport", Held(ObjectWithHandle("F02")))),
              ChannelClient::kInvalidArgument);

    // The sheet: its layout becomes current through the layout object.
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveSpace", Int(0))), 0);
    const qint64 sheet = ChannelClient::ObjectOf(client.Get(doc, "ActiveLayout"));
    ASSERT_NE(sheet, 0);
    ASSERT_NE(NameOf(sheet), "Model");
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(model))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ActiveSpace")).toInt(), 1);
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(sheet))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ActiveSpace")).toInt(), 0);
    EXPECT_FALSE(IsActive(modelViewport));

    // Into a floating viewport and across to the other one.
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "MSpace", Int(-1))), 0);
    const qint64 first = ChannelClient::ObjectOf(client.Get(doc, "ActivePViewport"));
    ASSERT_NE(first, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(doc, "ActiveViewport")), 0)
        << "a floating viewport is no table record";
    EXPECT_TRUE(IsActive(first));
    const qint64 second = ObjectWithHandle("F22");
    EXPECT_FALSE(IsActive(second));
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActivePViewport", Held(second))), 0);
    EXPECT_TRUE(IsActive(second));
    EXPECT_FALSE(IsActive(first));
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(doc, "MSpace")).toBool());

    // Only the sheet's own viewports can be active on it.
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActivePViewport", Held(ObjectWithHandle("F23")))),
              ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActivePViewport", Held(saved))), ChannelClient::kInvalidArgument);
    EXPECT_TRUE(IsActive(second));
    EXPECT_EQ(ChannelClient::Hr(client.Get(app, "StatusId", {Held(0)})), ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Get(app, "StatusId", {Held(doc)})), 0x80004002) << "no object id";
}

TEST_F(CurrentObjectsEndToEnd, ALayoutSwitchFromAClientDropsWhatWasPicked)
{
    const qint64 model = ChannelClient::ObjectOf(client.Get(doc, "ActiveLayout"));
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveSpace", Int(0))), 0);
    const qint64 sheet = ChannelClient::ObjectOf(client.Get(doc, "ActiveLayout"));
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(model))), 0);

    // No command runs: the switch reaches the document only as the layout
    // manager's notices.
    const auto picked = [&] {
        const qint64 set = ChannelClient::ObjectOf(client.Get(doc, "PickfirstSelectionSet"));
        return ChannelClient::ValueOf(client.Get(set, "Count")).toInteger(-1);
    };
    const qint64 pickFirst = ChannelClient::ObjectOf(client.Get(doc, "PickfirstSelectionSet"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(pickFirst, "Select", {Int(5)})), 0);
    ASSERT_EQ(picked(), 1) << "the line of model space";
    LoggedSinceLastAsked();
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(sheet))), 0);
    EXPECT_EQ(picked(), 0);
    EXPECT_TRUE(RegeneratesSoon()) << "the sheet is drawn";
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ActiveSpace")).toInt(), 0);

    // A refused switch leaves the set alone.
    ASSERT_EQ(ChannelClient::Hr(client.Call(pickFirst, "Select", {Int(5)})), 0);
    const qint64 onSheet = picked();
    ASSERT_GT(onSheet, 0) << "the sheet's viewports";
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(ObjectWithHandle("F23")))), ChannelClient::kFail);
    EXPECT_EQ(picked(), onSheet);
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveLayout", Held(model))), 0);
    EXPECT_EQ(picked(), 0);
}

} // namespace
