// End-to-end: the layer, linetype, property and inquiry commands through the
// real `orvel -b`, the saved drawing read back by ezdxf and the figures read
// from the command log. One program start runs every command.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// A line on layer L1 and a circle (radius 10) on C1, a spare layer nothing
// uses and a block nothing inserts.
const char* const kMakeDrawing = "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\n"
                                 "for name in ('L1', 'C1', 'SPARE', 'UNUSED'):\n"
                                 "    d.layers.add(name)\n"
                                 "d.blocks.new('LONELY').add_line((0, 0), (1, 1))\n"
                                 "m = d.modelspace()\n"
                                 "m.add_line((0, 0), (100, 0), dxfattribs={'layer': 'L1'})\n"
                                 "m.add_circle((50, 25), 10, dxfattribs={'layer': 'C1'})\n"
                                 "d.saveas(sys.argv[1])\n";

// What a drafter would check in another program, strictly read, one fact a line.
const char* const kDescribe =
    "import sys, ezdxf\n"
    "from ezdxf import recover\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "recover.readfile(sys.argv[1])\n"
    "print('audit', len(d.audit().errors))\n"
    "def dashes(name):\n"
    "    if not d.linetypes.has_entry(name):\n"
    "        return 'none'\n"
    "    lt = d.linetypes.get(name)\n"
    "    return ','.join('%g' % t.value for t in lt.pattern_tags.tags if t.code == 49)\n"
    "def complex(name):\n"
    "    if not d.linetypes.has_entry(name):\n"
    "        return 'none'\n"
    "    lt = d.linetypes.get(name)\n"
    "    tags = lt.pattern_tags.tags\n"
    "    placed = ['%d:%s' % (t.code, t.value) for t in tags if t.code in (74, 46, 44, 45, 9)]\n"
    "    styles = [d.entitydb[t.value].dxf.name for t in tags if t.code == 340 and t.value in d.entitydb]\n"
    "    return ' '.join([dashes(name)] + placed + styles)\n"
    "print('DASHED', dashes('DASHED'))\n"
    "print('GAS_LINE', complex('GAS_LINE'))\n"
    "print('ISO02', dashes('ISO02'))\n"
    "print('CLAYER', d.header.get('$CLAYER'))\n"
    "print('CELTYPE', d.header.get('$CELTYPE'))\n"
    "print('CECOLOR', d.header.get('$CECOLOR'))\n"
    "print('CELWEIGHT', d.header.get('$CELWEIGHT'))\n"
    "for name in ('0', 'WALLS', 'DOORS', 'NEW1', 'NEW2', 'SPARE', 'UNUSED', 'BAD'):\n"
    "    if not d.layers.has_entry(name):\n"
    "        print('layer', name, 'none')\n"
    "        continue\n"
    "    l = d.layers.get(name)\n"
    "    print('layer', name, l.color, l.dxf.linetype, l.dxf.lineweight, 'off' if l.is_off() else 'on',\n"
    "          'frozen' if l.is_frozen() else 'thawed', 'locked' if l.is_locked() else 'unlocked', l.dxf.plot)\n"
    "print('block LONELY', 'LONELY' in d.blocks)\n"
    "for e in d.modelspace():\n"
    "    print('entity', e.dxftype(), e.dxf.layer)\n";

class LayerCommandsEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs a script of one answer a line (an empty line is Enter).
    bool RunLines(const char* name, const QStringList& lines)
    {
        return RunScript(Script(QString::fromLatin1(name), lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
    }
};

TEST_F(LayerCommandsEndToEnd, ScriptedLayersLinetypesPropertiesAndInquiry)
{
    const QString drawing = Path("work/plan.dxf");
    if (PythonCodePrinted(QString::fromLatin1(kMakeDrawing), {drawing}).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    const QString saved = Path("work/saved.dxf");
    // One answer a line; an empty line is Enter.
    const QStringList lines = {
        "SETVAR LOGFILEMODE 1", "SETVAR FILEDIA 0",
        // Linetypes from the shipped file (Enter takes it).
        "-LINETYPE", "_L", "DASHED,ISO02,GAS_LINE", "", "_L", "NOSUCH", "", "_S", "DASHED", "",
        // The layers of the line and the circle get the names the plan uses.
        "RENAME", "_LA", "L1", "WALLS", "RENAME", "_LA", "C1", "DOORS",
        // The design's keywords, and refusals that change nothing.
        "-LAYER", "_N", "NEW1,NEW2", "_C", "1", "WALLS", "_L", "DASHED", "DOORS", "_S", "WALLS", "_LW", "0.3", "NEW1",
        "_LO", "NEW2", "_OFF", "NEW1", "_P", "_N", "NEW2", "_N", "BAD<NAME", "_F", "WALLS", "_D", "0", "_D", "WALLS",
        "_D", "DOORS", "_R", "NEW2", "NEW1", "_C", "301", "", "-LAYER", "_S", "DOORS", "", "-LAYER", "_S", "WALLS",
        "_F", "DOORS", "_D", "SPARE", "",
        // A frozen layer is refused as the current one, by the command and by the variable alike.
        "-LAYER", "_S", "DOORS", "", "SETVAR", "CLAYER", "DOORS", "COLOR", "3", "LWEIGHT", "0.5", "SETVAR AUPREC 0",
        // Inquiry.
        "DIST", "0,0", "30,40", "ID", "12,34", "AREA", "0,0", "100,0", "100,50", "0,50", "", "AREA", "_O", "L", "",
        "LIST", "L", "",
        // What nothing uses goes; what is used stays.
        "PURGE", "_LA", "UNUSED", "_N", "PURGE", "_B", "*", "_N", QStringLiteral("_SAVE %1").arg(saved), "_EXIT"};
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("layers.scr"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n')))
        << CommandLog().toStdString();
    const QString log = CommandLog();
    const QString facts = PythonCodePrinted(QString::fromLatin1(kDescribe), {saved});

    // The drawing, as another program reads it.
    EXPECT_EQ(PrintedFact(facts, "audit"), "0") << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "DASHED"), "0.5,-0.25") << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "ISO02"), "12,-3");
    // A text in the pattern: on the first gap, in the drawing's Standard style.
    EXPECT_EQ(PrintedFact(facts, "GAS_LINE"), "0.5,-0.2,-0.25 74:0 74:2 46:0.1 44:-0.1 45:-0.05 9:GAS 74:0 Standard")
        << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "CLAYER"), "WALLS");
    EXPECT_EQ(PrintedFact(facts, "CELTYPE"), "DASHED");
    EXPECT_EQ(PrintedFact(facts, "CECOLOR"), "3");
    EXPECT_EQ(PrintedFact(facts, "CELWEIGHT"), "50");
    // colour, linetype, lineweight, on, frozen, locked, plot
    EXPECT_EQ(PrintedFact(facts, "layer WALLS"), "1 Continuous -3 on thawed unlocked 1");
    EXPECT_EQ(PrintedFact(facts, "layer DOORS"), "7 DASHED -3 on frozen unlocked 1");
    EXPECT_EQ(PrintedFact(facts, "layer NEW1"), "7 Continuous 30 off thawed unlocked 1");
    EXPECT_EQ(PrintedFact(facts, "layer NEW2"), "7 Continuous -3 on thawed locked 0");
    EXPECT_EQ(PrintedFact(facts, "layer 0"), "7 Continuous -3 on thawed unlocked 1");
    EXPECT_EQ(PrintedFact(facts, "layer SPARE"), "none");
    EXPECT_EQ(PrintedFact(facts, "layer UNUSED"), "none");
    EXPECT_EQ(PrintedFact(facts, "layer BAD"), "none");
    EXPECT_EQ(PrintedFact(facts, "block LONELY"), "False");
    EXPECT_TRUE(facts.contains("entity LINE WALLS")) << facts.toStdString();
    EXPECT_TRUE(facts.contains("entity CIRCLE DOORS")) << facts.toStdString();

    // Refusals say why.
    for (const char* said : {"Layer 0 cannot be deleted.", "Layer WALLS cannot be deleted: it is the current layer.",
                             "Layer DOORS cannot be deleted: entities or other objects in the drawing use it.",
                             "Cannot freeze layer WALLS: it is the current layer.", "\"BAD<NAME\" is not a valid name",
                             "Layer \"NEW1\" already exists.", "Linetype NOSUCH not found", "\"301\" is not a colour",
                             "Layer SPARE deleted."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(said))) << said << "\n" << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Cannot set frozen layer DOORS current: thaw it first.")), 2)
        << log.toStdString();

    // The figures in the drawing's units and precision.
    EXPECT_TRUE(log.contains("Distance = 50.0000, Angle in XY Plane = 53, Delta X = 30.0000, Delta Y = 40.0000, "
                             "Delta Z = 0.0000"))
        << log.toStdString();
    // The log shows a run of blanks as one.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("X = 12.0000 +Y = 34.0000 +Z = 0.0000"))));
    EXPECT_TRUE(log.contains("Area = 5000.0000, Perimeter = 300.0000"));
    // The last entity is the circle of radius 10.
    EXPECT_TRUE(log.contains("Area = 314.1593, Circumference = 62.8319"));
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("CIRCLE +Layer: \"DOORS\" +Space: Model space"))));
    EXPECT_TRUE(log.contains("radius 10.0000"));
}

// A true colour typed to COLOR is the colour of the lines drawn next, filed
// as their RGB; a colour out of range is refused and changes nothing.
TEST_F(LayerCommandsEndToEnd, ATrueColourGivenToCOLORReachesTheSavedDrawing)
{
    const QString saved = Path("work/rgb.dxf");
    const QStringList lines = {"SETVAR LOGFILEMODE 1",
                               "SETVAR FILEDIA 0",
                               "COLOR",
                               "RGB:200,120,40",
                               "COLOR",
                               "RGB:9,9,300",
                               "LINE",
                               "0,0",
                               "100,0",
                               "",
                               "COLOR",
                               "3",
                               "LINE",
                               "0,10",
                               "100,10",
                               "",
                               QStringLiteral("_SAVE %1").arg(saved),
                               "_EXIT"};
    ASSERT_TRUE(RunLines("rgb.scr", lines)) << CommandLog().toStdString();
    const QString facts = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                           "d = ezdxf.readfile(sys.argv[1])\n"
                                                           "for e in d.modelspace().query('LINE'):\n"
                                                           "    print('LINE', round(e.dxf.start.y), e.rgb)\n"),
                                            {saved});
    if (facts.isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    EXPECT_EQ(PrintedFact(facts, "LINE 0"), "(200, 120, 40)") << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "LINE 10"), "None") << facts.toStdString();
    EXPECT_TRUE(CommandLog().contains("\"RGB:9,9,300\" is not a colour")) << CommandLog().toStdString();
}

// A layer's true colour, typed to -LAYER (after Truecolor or as r,g,b) or
// read from a file, is filed on the layer as its RGB with the nearest index;
// an index given later drops it, and U gives back exactly the colour before.
TEST_F(LayerCommandsEndToEnd, ATrueColourGivenToALayerIsFiledAndUndoneWhole)
{
    const QString drawing = Path("work/read.dxf");
    if (PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                         "d = ezdxf.new('R2018')\n"
                                         "d.layers.add('READ').rgb = (1, 2, 200)\n"
                                         "d.saveas(sys.argv[1])\n"),
                          {drawing})
            .isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    const QString saved = Path("work/layer_rgb.dxf");
    const QStringList lines = {"SETVAR LOGFILEMODE 1", "SETVAR FILEDIA 0",
                               // Typed both ways; a channel above 255 is refused.
                               "-LAYER", "_M", "WARM", "_C", "_T", "255,128,0", "", "_N", "COOL,PLAIN", "_C",
                               "RGB:10,20,30", "COOL", "_C", "5", "PLAIN", "_C", "_T", "1,2,300", "_?", "",
                               // Undone: an index layer loses the true colour it was given...
                               "-LAYER", "_C", "40,50,60", "PLAIN", "", "U",
                               // ...and a true-colour layer gets it back.
                               "-LAYER", "_C", "3", "WARM", "", "U", QStringLiteral("_SAVE %1").arg(saved), "_EXIT"};
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("layer_rgb.scr"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n')))
        << CommandLog().toStdString();
    const QString facts = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                           "d = ezdxf.readfile(sys.argv[1])\n"
                                                           "for name in ('WARM', 'COOL', 'PLAIN', 'READ'):\n"
                                                           "    l = d.layers.get(name)\n"
                                                           "    print('layer', name, l.color, l.rgb)\n"),
                                            {saved});
    const struct
    {
        const char* layer;
        const char* filed; // index, then RGB
    } layers[] = {
        {"WARM", "30 (255, 128, 0)"},
        {"COOL", "179 (10, 20, 30)"},
        {"PLAIN", "5 None"},
        {"READ", "7 (1, 2, 200)"}, // the index as filed
    };
    for (const auto& layer : layers)
        EXPECT_EQ(PrintedFact(facts, QStringLiteral("layer ") + QString::fromLatin1(layer.layer)),
                  QString::fromLatin1(layer.filed))
            << facts.toStdString();
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains("\"1,2,300\" is not a colour")) << log.toStdString();
    // The listing shows a true colour by its RGB.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("WARM +On T U P +255,128,0 ")))) << log.toStdString();
}

// LAYER shows its panel only to a user at the keyboard: a script's LAYER and a
// routine's (command "_.LAYER" ...) answer the command line's form, as the
// routines drafters keep expect.
TEST_F(LayerCommandsEndToEnd, LayerAnsweredByAScriptOrARoutineAsksOnTheCommandLine)
{
    const QString saved = Path("work/layers.dxf");
    const QStringList lines = {"LAYER",
                               "_N",
                               "DOORS",
                               "",
                               "(command \"_.LAYER\" \"_M\" \"WALLS\" \"_C\" \"1\" \"\" \"\")",
                               QStringLiteral("_SAVEAS _DXF 2018 %1").arg(saved),
                               "_EXIT"};
    ASSERT_TRUE(RunLines("layer.scr", lines)) << CommandLog().toStdString();
    const QString facts = PythonCodePrinted(QString::fromLatin1(kDescribe), {saved});
    if (facts.isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    EXPECT_TRUE(PrintedFact(facts, "layer DOORS").startsWith("7 ")) << facts.toStdString();
    EXPECT_TRUE(PrintedFact(facts, "layer WALLS").startsWith("1 ")) << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "CLAYER"), "WALLS") << facts.toStdString();
}

// The plan a drafter starts with: the acceptance's own answers, with LINE
// and CIRCLE drawing on the layers just made.
TEST_F(LayerCommandsEndToEnd, ThePlanOfWallsAndDoors)
{
    const QString saved = Path("work/walls.dxf");
    const QStringList lines = {"SETVAR LOGFILEMODE 1",
                               "SETVAR FILEDIA 0",
                               "-LINETYPE",
                               "_L",
                               "DASHED",
                               "",
                               "",
                               "-LAYER",
                               "_N",
                               "WALLS,DOORS",
                               "_C",
                               "1",
                               "WALLS",
                               "_L",
                               "DASHED",
                               "DOORS",
                               "_S",
                               "WALLS",
                               "",
                               "LINE",
                               "0,0",
                               "100,0",
                               "",
                               "-LAYER",
                               "_S",
                               "DOORS",
                               "",
                               "CIRCLE",
                               "50,25",
                               "10",
                               "-LAYER",
                               "_S",
                               "WALLS",
                               "_F",
                               "DOORS",
                               "",
                               QStringLiteral("_SAVE %1").arg(saved),
                               "_EXIT"};
    const bool ran = RunLines("walls.scr", lines);
    ASSERT_TRUE(ran) << CommandLog().toStdString();
    const QString facts = PythonCodePrinted(QString::fromLatin1(kDescribe), {saved});
    if (facts.isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    EXPECT_EQ(PrintedFact(facts, "audit"), "0") << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "DASHED"), "0.5,-0.25");
    EXPECT_EQ(PrintedFact(facts, "CLAYER"), "WALLS");
    EXPECT_EQ(PrintedFact(facts, "layer WALLS"), "1 Continuous -3 on thawed unlocked 1");
    EXPECT_EQ(PrintedFact(facts, "layer DOORS"), "7 DASHED -3 on frozen unlocked 1");
    EXPECT_TRUE(facts.contains("entity LINE WALLS")) << facts.toStdString();
    EXPECT_TRUE(facts.contains("entity CIRCLE DOORS")) << facts.toStdString();
}

} // namespace
