// End-to-end: a client of the real program reaches what a drawing keeps about
// itself through its Document: the summary information, the drawing's own
// preferences, the files it depends on and its section objects; the named
// page setups a layout copies; and the attributes a placed block gets from its
// attribute definitions. Each is checked where the drawing shows it: its
// variables, a plot, a saved file read back.
#include "tests/support/AutomationClient.h"
#include "tests/support/DxfText.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace {

// A text style whose font file lies beside the drawing, and a section object
// another program filed (kept as it was read).
QString FontAndSectionDrawing()
{
    // Each entry is a run of group code and value pairs. Group 3 of the style gives the font as a
    // bare file name, so the file written in SetUp must be called mine.shx too. Group 1 of the
    // section, Cut, is the name the section test looks up and asks a free variant of.
    return QStringLiteral("0\nSECTION\n2\nTABLES\n") +
           DxfTable("STYLE", DxfEntry("STYLE", {"2", "MINE", "70", "0", "40", "0", "41", "1", "50", "0", "71", "0",
                                                "42", "2.5", "3", "mine.shx", "4", ""})) +
           QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") +
           DxfEntry("SECTIONOBJECT",
                    {"100", "AcDbEntity", "8", "0",  "100", "AcDbSection", "90", "1",  "91", "0",  "1",
                     "Cut", "10",         "0", "20", "0",   "30",          "1",  "40", "10", "41", "0"}) +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

// Each test gets a fresh fixture with its own session on own.dxf, so what one test changes in the
// drawing does not reach the next. Objects of the program are held as qint64 numbers, and 0 stands
// for no object.
class DrawingPropertiesEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        // The font has to be there before the session opens the drawing that names it. Its 123
        // characters are the file size the dependency test expects.
        Write("work/mine.shx", QString(123, QLatin1Char('x')));
        StartSession({"-nologo", Write("work/own.dxf", FontAndSectionDrawing())});
    }
    // GoogleTest calls this also when an ASSERT has cut the test body short, so the started
    // program is told to end either way.
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }

    qint64 Variable(const char* name)
    {
        // A reply that holds no whole number gives -1 and not 0, because 0 is a real answer here:
        // FILLMODE is expected to be 0, and a failed reading must not pass for it.
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(name)})).toInteger(-1);
    }
    // The drawing saved as DXF and opened again as a document of its own.
    qint64 SavedAndOpened(const QString& path)
    {
        // A refused save ends here with 0, so callers have to check the result before they use it
        // as a document.
        if (ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(path), Int(13)})) != 0)
            return 0;
        // The number returned is a second document; doc still means the drawing the session
        // started with.
        return ChannelClient::ObjectOf(client.Call(Member(app, "Documents"), "Open", {Text(path)}));
    }
    // The drawing's model plotted to a picture.
    QImage Plotted(const QString& name)
    {
        const QString path = Path("work/" + name + ".png");
        const qint64 model = Item(Member(doc, "Layouts"), Text("Model"));
        // The device is set on each call, so a test can plot without preparing the layout. Any
        // refusal gives a null picture, and two null pictures compare equal, so a caller must
        // check one for null before comparing.
        if (ChannelClient::Hr(client.Put(model, "ConfigName", Text("PNG"))) != 0 ||
            ChannelClient::Hr(client.Call(Member(doc, "Plot"), "PlotToFile", {Text(path), Text("Model")})) != 0)
            return QImage();
        return QImage(path);
    }
    // A block holding one attribute definition of that mode, its text near the middle.
    void DefinitionBlock(const QString& name, int mode)
    {
        const qint64 block =
            ChannelClient::ObjectOf(client.Call(Member(doc, "Blocks"), "Add", {Doubles({0, 0, 0}), Text(name)}));
        // The arguments are height, mode, prompt, insertion point, tag and value. With height 1
        // and a base line at y = -0.5 the capitals straddle the x axis, well inside the circle of
        // radius 10 that the plotting test draws around them.
        client.Call(block, "AddAttribute",
                    {Real(1), Int(mode), Text(""), Doubles({-2, -0.5, 0}), Text("T"), Text("WW")});
    }
};

TEST_F(DrawingPropertiesEndToEnd, NoDocumentMemberOfTheDrawingIsLeftUnanswered)
{
    // The checks in the loop are EXPECTs that print the name, so one failing member does not hide
    // the others.
    for (const char* name : {"Preferences", "FileDependencies", "SummaryInfo", "SectionManager", "Materials",
                             "PlotConfigurations", "Layouts", "ModelSpace"}) {
        const QJsonObject reply = client.Get(doc, name);
        EXPECT_EQ(ChannelClient::Hr(reply), 0) << name;
        EXPECT_NE(ChannelClient::ObjectOf(reply), 0) << name;
    }
    // The way back up from a child object must end at the very same application object, so the
    // numbers themselves are compared.
    EXPECT_EQ(Member(Member(doc, "SummaryInfo"), "Application"), app);
}

// Values are written through one summary object and read through another, then the other way
// round, so a copy kept inside either object would show up.
TEST_F(DrawingPropertiesEndToEnd, TheSummaryAndTheDrawingsOwnPreferencesAreTheDrawings)
{
    const qint64 summary = Member(doc, "SummaryInfo");
    ASSERT_EQ(ChannelClient::Hr(client.Put(summary, "Title", Text("Site plan"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(summary, "HyperlinkBase", Text("https://example.org/plans/"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(summary, "AddCustomInfo", {Text("Client"), Text("Harbour board")})), 0);
    // Another object reads the same drawing; the base of links is its variable.
    const qint64 again = Member(doc, "SummaryInfo");
    EXPECT_EQ(TextOf(again, "Title"), "Site plan");
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("HYPERLINKBASE")})).toString(),
              "https://example.org/plans/");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(again, "NumCustomInfo")).toInt(), 1);
    // The key was added as Client and is found as client, so case does not count. The empty text
    // fills the place of the output argument, whose result comes back as the reply's value.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(again, "GetCustomByKey", {Text("client"), Text("")})).toString(),
              "Harbour board");
    ASSERT_EQ(ChannelClient::Hr(client.Call(again, "SetCustomByIndex", {Int(0), Text("Client"), Text("Port")})), 0);
    // With two output arguments the reply carries an array, the key first and then its value.
    EXPECT_EQ(ChannelClient::ArrayOf(client.Call(summary, "GetCustomByIndex", {Int(0), Text(""), Text("")})),
              (QJsonArray{"Client", "Port"}));

    const qint64 preferences = Member(doc, "Preferences");
    ASSERT_EQ(ChannelClient::Hr(client.Put(preferences, "SolidFill", FlagArgument(false))), 0);
    EXPECT_EQ(Variable("FILLMODE"), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(preferences, "ObjectSortByPlotting", FlagArgument(false))), 0);
    // SORTENTS is a sum of flags: 127 is all seven from 1 to 64, and the one for plotting is 32.
    // Turning it off must leave 95, with the other six untouched.
    EXPECT_EQ(Variable("SORTENTS"), 127 - 32);
    ASSERT_EQ(ChannelClient::Hr(client.Put(preferences, "Lineweight", Int(25))), 0);
    EXPECT_EQ(Variable("CELWEIGHT"), 25);

    // What the drawing cannot hold is refused and changes nothing.
    struct Refusal
    {
        const char* what;
        // The call is stored and runs in the loop below, not while the table is built. The lambdas
        // capture by reference, so the object numbers must outlive the loop.
        std::function<QJsonObject()> call;
    };
    const std::vector<Refusal> refusals{
        {"a line weight there is none of", [&] { return client.Put(preferences, "Lineweight", Int(7)); }},
        {"one active viewport", [&] { return client.Put(preferences, "MaxActiveViewports", Int(1)); }},
        {"a key already there",
         [&] {
             return client.Call(summary, "AddCustomInfo", {Text("CLIENT"), Text("x")});
         }},
        {"an unknown key", [&] { return client.Call(summary, "RemoveCustomByKey", {Text("Owner")}); }},
        {"a position past the end", [&] { return client.Call(summary, "RemoveCustomByIndex", {Int(1)}); }},
        {"a number for a title", [&] { return client.Put(summary, "Title", Int(3)); }},
    };
    // The rows run in order on one drawing. CLIENT collides with Client because case is ignored,
    // and position 1 is the first past the end since the single entry sits at 0.
    for (const Refusal& refusal : refusals)
        EXPECT_EQ(ChannelClient::Hr(refusal.call()), ChannelClient::kInvalidArgument) << refusal.what;
    EXPECT_EQ(Variable("CELWEIGHT"), 25);
    // The test never set this value with success, so 64 is what it was before the refused 1.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(preferences, "MaxActiveViewports")).toInt(), 64);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(summary, "NumCustomInfo")).toInt(), 1);
    EXPECT_EQ(TextOf(summary, "Title"), "Site plan");
}

TEST_F(DrawingPropertiesEndToEnd, TheFilesTheDrawingNeedsAndItsSectionsAreListed)
{
    const qint64 files = Member(doc, "FileDependencies");
    const QJsonObject found = client.Call(files, "IndexOf", {Text("mine.shx")});
    // This must stop the test: a failed reply would read as index 0 below and the checks would
    // look at some other file.
    ASSERT_EQ(ChannelClient::Hr(found), 0);
    const qint64 font = Item(files, Int(ChannelClient::ValueOf(found).toInt()));
    ASSERT_NE(font, 0);
    EXPECT_EQ(TextOf(font, "Feature"), "Acad:Text");
    EXPECT_EQ(TextOf(font, "FileName"), "mine.shx");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(font, "FileSize")).toInt(), 123);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(font, "ReferenceCount")).toInt(), 1);
    // FoundPath is the folder without the file name. Both sides are made canonical so that
    // symbolic links or a trailing slash in the path do not matter.
    EXPECT_EQ(QFileInfo(TextOf(font, "FoundPath")).canonicalFilePath(), QFileInfo(Path("work")).canonicalFilePath());
    EXPECT_EQ(client.Elements(files).size(), Count(files));
    // The drawing still names the font: its entry cannot be taken out.
    EXPECT_EQ(ChannelClient::Hr(client.Call(files, "Remove", {Int(0), FlagArgument(false)})), ChannelClient::kFail);
    // Positions run from 0 to the count less one, so the count itself is the first one refused.
    EXPECT_EQ(ChannelClient::Hr(client.Call(files, "Item", {Int(Count(files))})), ChannelClient::kInvalidArgument);

    const qint64 sections = Member(doc, "SectionManager");
    ASSERT_EQ(Count(sections), 1);
    // Two lookups are compared by the drawing's handle, which names the stored entity whatever
    // object number each lookup returns. The lower-case name also shows that case is ignored.
    EXPECT_EQ(TextOf(Item(sections, Text("cut")), "Handle"), TextOf(Item(sections, Int(0)), "Handle"));
    // A name in use gets a number in brackets, while a free one, as Elevation below, comes back
    // unchanged.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(sections, "GetUniqueSectionName", {Text("Cut")})).toString(),
              "Cut(1)");
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(sections, "GetUniqueSectionName", {Text("Elevation")})).toString(),
              "Elevation");
    // Having no live section is a normal answer: the call succeeds and gives no object.
    const QJsonObject live = client.Call(sections, "GetLiveSection");
    EXPECT_EQ(ChannelClient::Hr(live), 0);
    EXPECT_EQ(ChannelClient::ObjectOf(live), 0);
}

TEST_F(DrawingPropertiesEndToEnd, APageSetupIsKeptInTheDrawingAndALayoutPlotsWithItsDevice)
{
    const qint64 setups = Member(doc, "PlotConfigurations");
    ASSERT_EQ(Count(setups), 0);
    const qint64 setup = ChannelClient::ObjectOf(client.Call(setups, "Add", {Text("Sheet PNG")}));
    ASSERT_NE(setup, 0);
    EXPECT_EQ(TextOf(setup, "Name"), "Sheet PNG");
    // Without the second argument of Add the setup is for paper layouts; Other, added below with
    // true, is for the model.
    EXPECT_FALSE(ChannelClient::ValueOf(client.Get(setup, "ModelType")).toBool());
    ASSERT_EQ(ChannelClient::Hr(client.Put(setup, "ConfigName", Text("png"))), 0);
    // The papers are those of the device, so ConfigName is set first. Taking a name from this list
    // keeps the test free of a fixed paper name, and the same entry is compared after reopening.
    const QJsonArray papers = ChannelClient::ArrayOf(client.Call(setup, "GetCanonicalMediaNames"));
    ASSERT_FALSE(papers.isEmpty());
    ASSERT_EQ(ChannelClient::Hr(client.Put(setup, "CanonicalMediaName", Text(papers.last().toString()))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(setup, "PlotRotation", Int(1))), 0);
    // Names differing just in case count as the same. The refusals here must leave the setup as it
    // was: the count stays 1, and the paper and rotation 1 are found again in the reopened file.
    EXPECT_EQ(ChannelClient::Hr(client.Call(setups, "Add", {Text("sheet png")})), ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Put(setup, "CanonicalMediaName", Text("No such paper"))),
              ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Put(setup, "PlotRotation", Int(4))), ChannelClient::kInvalidArgument);
    EXPECT_EQ(Count(setups), 1);
    // Renamed, it is found by its new name; a name in use is refused.
    const qint64 other = ChannelClient::ObjectOf(client.Call(setups, "Add", {Text("Other"), FlagArgument(true)}));
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(other, "ModelType")).toBool());
    EXPECT_EQ(ChannelClient::Hr(client.Put(other, "Name", Text("SHEET png"))), ChannelClient::kInvalidArgument);
    ASSERT_EQ(ChannelClient::Hr(client.Put(other, "Name", Text("Spare"))), 0);
    EXPECT_EQ(TextOf(Item(setups, Text("Spare")), "Handle"), TextOf(other, "Handle"));

    // The model layout takes the setup's settings and plots to its device.
    const qint64 model = Item(Member(doc, "Layouts"), Text("Model"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(model, "CopyFrom", {ObjectArgument(setup)})), 0);
    // The device was given as png and is kept in its own spelling, PNG. The copy brings settings
    // but neither the name nor the model type: the setup's ModelType is false, yet the layout
    // stays Model and true.
    EXPECT_EQ(TextOf(model, "ConfigName"), "PNG");
    EXPECT_EQ(TextOf(model, "Name"), "Model");
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(model, "ModelType")).toBool());
    client.Call(Member(doc, "ModelSpace"), "AddCircle", {Doubles({0, 0, 0}), Real(5)});
    const QString png = Path("work/model.png");
    ASSERT_EQ(ChannelClient::Hr(client.Call(Member(doc, "Plot"), "PlotToFile", {Text(png), Text("Model")})), 0);
    QFile picture(png);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // A PNG file starts with the byte 0x89 and the letters PNG. The hex escape ends before P,
    // which is no hex digit.
    EXPECT_EQ(picture.read(4), QByteArray("\x89PNG"));

    // Saved with the drawing and read back.
    const QString saved = Path("work/setups.dxf");
    const qint64 reopened = SavedAndOpened(saved);
    // The file's text is checked before the reopened document is asserted, so a wrong file is
    // reported even if opening it fails.
    EXPECT_EQ(DxfGroupsOf(saved, "PLOTSETTINGS", 1), (QStringList{"Sheet PNG", "Spare"}));
    EXPECT_EQ(DxfGroupsOf(saved, "PLOTSETTINGS", 2).first(), "PNG");
    ASSERT_NE(reopened, 0);
    const qint64 kept = Item(Member(reopened, "PlotConfigurations"), Text("Sheet PNG"));
    ASSERT_NE(kept, 0);
    EXPECT_EQ(TextOf(kept, "ConfigName"), "PNG");
    EXPECT_EQ(TextOf(kept, "CanonicalMediaName"), papers.last().toString());
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(kept, "PlotRotation")).toInt(), 1);
}

TEST_F(DrawingPropertiesEndToEnd, AReferencePlacedFromAClientGetsItsBlocksAttributes)
{
    const qint64 block =
        ChannelClient::ObjectOf(client.Call(Member(doc, "Blocks"), "Add", {Doubles({0, 0, 0}), Text("TAG")}));
    ASSERT_NE(block, 0);
    client.Call(block, "AddCircle", {Doubles({0, 0, 0}), Real(1)});
    const qint64 room = ChannelClient::ObjectOf(
        client.Call(block, "AddAttribute",
                    {Real(2.5), Int(0), Text("Room number"), Doubles({1, 0, 0}), Text("room"), Text("101")}));
    ASSERT_NE(room, 0);
    EXPECT_EQ(TextOf(room, "TagString"), "ROOM");
    EXPECT_EQ(TextOf(room, "PromptString"), "Room number");
    // A constant definition is drawn with the block and gives no attribute.
    ASSERT_NE(ChannelClient::ObjectOf(client.Call(
                  block, "AddAttribute", {Real(1), Int(2), Text(""), Doubles({0, 1, 0}), Text("KIND"), Text("door")})),
              0);
    // A tag may not contain a space. That nothing was added shows in the saved file, which lists
    // just ROOM and KIND.
    EXPECT_EQ(ChannelClient::Hr(client.Call(
                  block, "AddAttribute", {Real(1), Int(0), Text(""), Doubles({0, 0, 0}), Text("TWO WORDS"), Text("")})),
              ChannelClient::kInvalidArgument);

    // Placed at (10,20), twice the size, turned a quarter.
    const qint64 model = Member(doc, "ModelSpace");
    const qint64 reference = ChannelClient::ObjectOf(client.Call(
        model, "InsertBlock", {Doubles({10, 20, 0}), Text("TAG"), Real(2), Real(2), Real(1), Real(M_PI / 2)}));
    ASSERT_NE(reference, 0);
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(reference, "HasAttributes")).toBool());
    const QJsonArray attributes = ChannelClient::ArrayOf(client.Call(reference, "GetAttributes"));
    // Of the two definitions in the block one is constant, so a single attribute is left.
    ASSERT_EQ(attributes.size(), 1);
    const qint64 attribute = attributes.at(0).toObject()["object"].toInteger();
    EXPECT_EQ(TextOf(attribute, "TagString"), "ROOM");
    EXPECT_EQ(TextOf(attribute, "TextString"), "101");
    const QJsonArray at = ChannelClient::ArrayOf(client.Get(attribute, "InsertionPoint"));
    ASSERT_EQ(at.size(), 3);
    EXPECT_NEAR(at[0].toDouble(), 10, 1e-9);
    // The definition's point (1,0) doubled is (2,0), a quarter turn makes it (0,2), and the
    // insertion point moves it to (10,22). The height goes from 2.5 to 5 by the same scale.
    EXPECT_NEAR(at[1].toDouble(), 22, 1e-9);
    EXPECT_NEAR(ChannelClient::ValueOf(client.Get(attribute, "Height")).toDouble(), 5, 1e-9);
    EXPECT_NEAR(ChannelClient::ValueOf(client.Get(attribute, "Rotation")).toDouble(), M_PI / 2, 1e-9);
    // This changes the placed attribute and not its definition: the file must hold 102 for the
    // reference, while a new reference after reopening starts again from 101.
    ASSERT_EQ(ChannelClient::Hr(client.Put(attribute, "TextString", Text("102"))), 0);

    // The file holds the definitions and the reference's attribute; read back,
    // the block's definitions give a new reference its attribute again.
    const QString saved = Path("work/tags.dxf");
    const qint64 reopened = SavedAndOpened(saved);
    EXPECT_EQ(DxfGroupsOf(saved, "ATTDEF", 2), (QStringList{"ROOM", "KIND"}));
    EXPECT_EQ(DxfGroupsOf(saved, "ATTDEF", 3), (QStringList{"Room number", ""}));
    EXPECT_EQ(DxfGroupsOf(saved, "ATTRIB", 1), QStringList{"102"});
    ASSERT_NE(reopened, 0);
    const qint64 again =
        ChannelClient::ObjectOf(client.Call(Member(reopened, "ModelSpace"), "InsertBlock",
                                            {Doubles({0, 0, 0}), Text("TAG"), Real(1), Real(1), Real(1), Real(0)}));
    const QJsonArray made = ChannelClient::ArrayOf(client.Call(again, "GetAttributes"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(TextOf(made.at(0).toObject()["object"].toInteger(), "TextString"), "101");
}

TEST_F(DrawingPropertiesEndToEnd, APlacedBlockShowsItsConstantDefinitionsAndNotTheOthers)
{
    DefinitionBlock("VARIABLE", 0);
    DefinitionBlock("CONSTANT", 2);
    const qint64 model = Member(doc, "ModelSpace");
    client.Call(model, "AddCircle", {Doubles({0, 0, 0}), Real(10)});
    const QImage circle = Plotted("circle");
    // Without this check a failed plot here and another below would be two null pictures, and the
    // comparison would pass.
    ASSERT_FALSE(circle.isNull());

    // The reference's own attribute taken away, nothing of the definition shows.
    const qint64 variable = ChannelClient::ObjectOf(
        client.Call(model, "InsertBlock", {Doubles({0, 0, 0}), Text("VARIABLE"), Real(1), Real(1), Real(1), Real(0)}));
    const QJsonArray attributes = ChannelClient::ArrayOf(client.Call(variable, "GetAttributes"));
    ASSERT_EQ(attributes.size(), 1);
    ASSERT_EQ(ChannelClient::Hr(client.Call(attributes.at(0).toObject()["object"].toInteger(), "Delete")), 0);
    // The reference itself is still in the model, so an equal picture means that its block draws
    // nothing for an ordinary definition. This comes before the constant block is placed, since
    // that one stays in the model and would alter the picture.
    EXPECT_EQ(Plotted("variable"), circle);

    // A constant one is drawn with the block.
    client.Call(model, "InsertBlock", {Doubles({0, 0, 0}), Text("CONSTANT"), Real(1), Real(1), Real(1), Real(0)});
    const QImage constant = Plotted("constant");
    // Pictures of different size are unequal anyway. With the size settled, the difference below
    // must come from what was drawn.
    ASSERT_EQ(constant.size(), circle.size());
    EXPECT_NE(constant, circle);
}

} // namespace
