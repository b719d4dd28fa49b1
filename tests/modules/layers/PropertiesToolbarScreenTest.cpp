// Under Xvfb: the Properties tool bar's lists and the colour dialog. A layer
// chosen in the layer list with a line selected moves the line; a colour chosen in the colour list with nothing selected, and one
// picked in the colour dialog, becomes the colour of new entities; each choice
// is one undo step. What they did is read back from the saved drawing with
// ezdxf.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include "platform/drawing/OdCmColor.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Layer 0 magenta, WALLS green and current, DOORS cyan and frozen; a red line
// on layer 0.
const char* const kMakeToolbarDrawing =
    "import sys, ezdxf\n"
    "d = ezdxf.new('R2018')\n"
    "d.layers.get('0').color = 6\n"
    "d.layers.add('WALLS', color=3)\n"
    "d.layers.add('DOORS', color=4).freeze()\n"
    "d.header['$CLAYER'] = 'WALLS'\n"
    "d.modelspace().add_line((0, 0), (100, 0), dxfattribs={'layer': '0', 'color': 1})\n"
    "d.saveas(sys.argv[1])\n";

const char* const kDescribeToolbarDrawing = "import sys, ezdxf\n"
                                            "d = ezdxf.readfile(sys.argv[1])\n"
                                            "print('CLAYER', d.header.get('$CLAYER'))\n"
                                            "print('CECOLOR', d.header.get('$CECOLOR'))\n"
                                            "for e in d.modelspace().query('LINE'):\n"
                                            "    print('LINE', e.dxf.layer, e.dxf.color)\n";

QColor PaletteColour(int index)
{
    const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(index));
    return QColor(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb));
}

auto Exactly(const QColor& wanted)
{
    return [wanted](const QColor& c) { return c.rgb() == wanted.rgb(); };
}

// At least a swatch's inside.
constexpr std::size_t kSwatch = 30;

class PropertiesToolbarOnScreen : public ProgramOnScreenOf<ProgramHomeTest>
{
protected:
    // Starts the program on the drawing of kMakeToolbarDrawing; false (the test
    // skipped) without ezdxf, or failed without a window.
    bool Start()
    {
        QDir().mkpath(Path(QStringLiteral("work")));
        const QString drawing = Path(QStringLiteral("work/props.dxf"));
        if (PythonCodePrinted(QString::fromLatin1(kMakeToolbarDrawing), {drawing}).isNull()) {
            skipped = true;
            return false;
        }
        if (StartForTyping(drawing).isEmpty())
            return false;
        return TypeLine(QStringLiteral("_ZOOM E")) && TypeLine(QStringLiteral("FILEDIA 0"));
    }

    // Saves under `name` and answers what ezdxf reads there.
    QString SavedFacts(const QString& name)
    {
        const QString saved = Path(QStringLiteral("work/") + name);
        if (!TypeLine(QStringLiteral("_SAVE ") + saved) || !WaitUntil([&] { return QFile::exists(saved); }))
            return {};
        QString facts;
        WaitUntil([&] {
            facts = PythonCodePrinted(QString::fromLatin1(kDescribeToolbarDrawing), {saved});
            return !facts.isEmpty();
        });
        return facts;
    }

    static std::set<std::pair<int, int>> PointSet(const std::vector<QPoint>& points)
    {
        std::set<std::pair<int, int>> set;
        for (const QPoint& p : points)
            set.emplace(p.x(), p.y());
        return set;
    }

    // Waits for the pixels of `colour` that `before` did not hold: what a list
    // or dialog just opened shows.
    std::vector<QPoint> NewPixels(const QString& shot, const QColor& colour, const std::vector<QPoint>& before)
    {
        const auto old = PointSet(before);
        std::vector<QPoint> fresh;
        WaitUntil([&] {
            fresh.clear();
            for (const QPoint& p : Pixels(shot, Exactly(colour)))
                if (!old.count({p.x(), p.y()}))
                    fresh.push_back(p);
            return fresh.size() >= kSwatch;
        });
        return fresh;
    }

    // Clicks the tool-bar list whose shown entry has a swatch of `colour`
    // and waits until its open list shows a swatch of `choice`, which it
    // clicks.
    void ChooseInList(const QString& name, const QColor& shown, const QColor& choice)
    {
        const auto box = PixelsWhen(name + QStringLiteral("_box.png"), Exactly(shown),
                                    [](const std::vector<QPoint>& found) { return found.size() >= kSwatch; });
        ASSERT_GE(box.size(), kSwatch) << "no swatch of the shown entry (screenshot " << name.toStdString()
                                       << "_box.png)";
        const auto before = Pixels(name + QStringLiteral("_closed.png"), Exactly(choice));
        Click(BoxOf(box).center());
        const auto offered = NewPixels(name + QStringLiteral("_open.png"), choice, before);
        ASSERT_GE(offered.size(), kSwatch)
            << "the open list shows no swatch of the choice (screenshot " << name.toStdString() << "_open.png)";
        Click(BoxOf(offered).center());
        // The list closes with the choice. Until it has, its swatches would
        // count as the tool bar's in the next look (a loaded machine closes it
        // late).
        const auto listed = PointSet(offered);
        ASSERT_TRUE(WaitUntil([&] {
            for (const QPoint& p : Pixels(name + QStringLiteral("_chosen.png"), Exactly(choice)))
                if (listed.count({p.x(), p.y()}))
                    return false;
            return true;
        })) << "the list stayed open after the choice (screenshot "
            << name.toStdString() << "_chosen.png)";
    }

    bool skipped = false;
};

TEST_F(PropertiesToolbarOnScreen, ALayerChosenWithALineSelectedMovesTheLine)
{
    if (!Start()) {
        if (skipped)
            GTEST_SKIP() << "the independent DXF library is not at hand";
        FAIL() << "the program did not start";
    }
    const QColor magenta = PaletteColour(6);
    const QColor green = PaletteColour(3);
    // The current layer, WALLS, is shown while nothing is selected.
    const auto current = PixelsWhen(QStringLiteral("props_current.png"), Exactly(green),
                                    [](const std::vector<QPoint>& found) { return found.size() >= kSwatch; });
    ASSERT_GE(current.size(), kSwatch) << "the layer list does not show WALLS (screenshot props_current.png)";

    // A click on the line selects it; the list then shows the line's layer.
    const auto line = PixelsWhen(QStringLiteral("props_line.png"), Exactly(PaletteColour(1)),
                                 [](const std::vector<QPoint>& found) { return found.size() >= 20; });
    ASSERT_GE(line.size(), 20u) << "no red line in the view (screenshot props_line.png)";
    Click(BoxOf(line).center());
    ChooseInList(QStringLiteral("props_layer"), magenta, green);
    // The list follows the line to its new layer.
    EXPECT_TRUE(WaitUntil([&] { return Pixels(QStringLiteral("props_moved.png"), Exactly(magenta)).empty(); }))
        << "the layer list still shows layer 0 (screenshot props_moved.png)";

    const QString moved = SavedFacts(QStringLiteral("moved.dxf"));
    EXPECT_EQ(PrintedFact(moved, "LINE"), "WALLS 1") << moved.toStdString();
    EXPECT_EQ(PrintedFact(moved, "CLAYER"), "WALLS") << moved.toStdString();

    // U takes the move back as one step and says what it undid.
    qsizetype logged = CommandLog().size();
    ASSERT_TRUE(TypeLine(QStringLiteral("U")));
    EXPECT_TRUE(WaitForLog(logged, QStringLiteral("Undo PROPERTIES"))) << CommandLog().toStdString();
    const QString undone = SavedFacts(QStringLiteral("undone.dxf"));
    EXPECT_EQ(PrintedFact(undone, "LINE"), "0 1") << undone.toStdString();

    // With nothing selected the list sets the current layer. The frozen DOORS
    // is refused with the reason on the command line, and nothing changes.
    Key(QStringLiteral("Escape"));
    logged = CommandLog().size();
    ChooseInList(QStringLiteral("props_frozen"), green, PaletteColour(4));
    EXPECT_TRUE(WaitForLog(logged, QStringLiteral("Cannot set frozen layer DOORS current: thaw it first.")))
        << CommandLog().toStdString();
    // Layer 0 chosen is one step that Ctrl+Z takes back.
    ChooseInList(QStringLiteral("props_zero"), green, magenta);
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("zero.dxf")), "CLAYER"), "0");
    logged = CommandLog().size();
    Key(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(WaitForLog(logged, QStringLiteral("Undo CLAYER"))) << CommandLog().toStdString();
    const QString back = SavedFacts(QStringLiteral("back.dxf"));
    EXPECT_EQ(PrintedFact(back, "CLAYER"), "WALLS") << back.toStdString();
    EXPECT_EQ(PrintedFact(back, "LINE"), "0 1") << back.toStdString();
}

TEST_F(PropertiesToolbarOnScreen, ColoursChosenInTheListAndInTheDialogBecomeTheCurrentColour)
{
    if (!Start()) {
        if (skipped)
            GTEST_SKIP() << "the independent DXF library is not at hand";
        FAIL() << "the program did not start";
    }
    // A colour given on the command line shows in the list.
    ASSERT_TRUE(TypeLine(QStringLiteral("CECOLOR 5")));
    ChooseInList(QStringLiteral("props_colour"), PaletteColour(5), PaletteColour(1));
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("red.dxf")), "CECOLOR"), "1");
    // U gives the colour before back, and REDO the choice again.
    const qsizetype logged = CommandLog().size();
    ASSERT_TRUE(TypeLine(QStringLiteral("U")));
    EXPECT_TRUE(WaitForLog(logged, QStringLiteral("Undo CECOLOR"))) << CommandLog().toStdString();
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("unred.dxf")), "CECOLOR"), "5");
    ASSERT_TRUE(TypeLine(QStringLiteral("REDO")));
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("redone.dxf")), "CECOLOR"), "1");

    // COLOR typed asks in the colour dialog: a cell clicked and OK.
    const QColor orange = PaletteColour(30);
    const auto before = Pixels(QStringLiteral("props_no_dialog.png"), Exactly(orange));
    // The line is logged once the command is over: typed without waiting.
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("COLOR")});
    Key(QStringLiteral("Return"));
    ASSERT_FALSE(VisibleWindow(QStringLiteral("Select Color")).isEmpty()) << "no colour dialog";
    const auto cell = NewPixels(QStringLiteral("props_dialog.png"), orange, before);
    ASSERT_GE(cell.size(), kSwatch) << "no cell of colour 30 in the dialog (screenshot props_dialog.png)";
    Click(BoxOf(cell).center());
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WindowGone(QStringLiteral("Select Color")));
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("picked.dxf")), "CECOLOR"), "30");

    // "Select Color..." at the end of the list opens the dialog too.
    const auto box = PixelsWhen(QStringLiteral("props_colour30.png"), Exactly(orange),
                                [](const std::vector<QPoint>& found) { return found.size() >= kSwatch; });
    ASSERT_GE(box.size(), kSwatch) << "the colour list does not show colour 30 (screenshot props_colour30.png)";
    const QColor chosen = PaletteColour(150);
    const auto beforeList = Pixels(QStringLiteral("props_list_closed.png"), Exactly(chosen));
    const auto redBefore = Pixels(QStringLiteral("props_list_red.png"), Exactly(PaletteColour(1)));
    Click(BoxOf(box).center());
    ASSERT_GE(NewPixels(QStringLiteral("props_list_open.png"), PaletteColour(1), redBefore).size(), kSwatch)
        << "the colour list did not open (screenshot props_list_open.png)";
    Key(QStringLiteral("End"));
    Key(QStringLiteral("Return"));
    ASSERT_FALSE(VisibleWindow(QStringLiteral("Select Color")).isEmpty()) << "no colour dialog from the list";
    const auto other = NewPixels(QStringLiteral("props_dialog150.png"), chosen, beforeList);
    ASSERT_GE(other.size(), kSwatch) << "no cell of colour 150 in the dialog (screenshot props_dialog150.png)";
    Click(BoxOf(other).center());
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WindowGone(QStringLiteral("Select Color")));
    EXPECT_EQ(PrintedFact(SavedFacts(QStringLiteral("listed.dxf")), "CECOLOR"), "150");
}

// The colour dialog's True Color page, reached by typing an RGB where the
// dialog opens: from COLOR it gives new lines their 24-bit colour, from the
// list's "Select Color..." the selected line. The lines show in exactly those
// colours and are filed with them.
TEST_F(PropertiesToolbarOnScreen, ATrueColourFromTheDialogColoursNewAndSelectedLines)
{
    if (!Start()) {
        if (skipped)
            GTEST_SKIP() << "the independent DXF library is not at hand";
        FAIL() << "the program did not start";
    }
    const auto typeInDialog = [this](const QString& text) {
        ASSERT_FALSE(VisibleWindow(QStringLiteral("Select Color")).isEmpty()) << "no colour dialog";
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        Key(QStringLiteral("Return"));
        ASSERT_TRUE(WindowGone(QStringLiteral("Select Color")));
    };
    // The colour list found by the blue it shows for CECOLOR 5: nothing else
    // on the screen is blue.
    ASSERT_TRUE(TypeLine(QStringLiteral("CECOLOR 5")));
    const auto blue = PixelsWhen(QStringLiteral("props_rgb_box.png"), Exactly(PaletteColour(5)),
                                 [](const std::vector<QPoint>& found) { return found.size() >= kSwatch; });
    ASSERT_GE(blue.size(), kSwatch) << "the colour list does not show blue (screenshot props_rgb_box.png)";
    const QPoint colourList = BoxOf(blue).center();

    const QColor orange(200, 120, 40);
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("COLOR")});
    Key(QStringLiteral("Return"));
    typeInDialog(QStringLiteral("200,120,40"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_LINE 0,10 100,10")));
    ASSERT_TRUE(TypeLine(QString()));
    const auto drawn = PixelsWhen(QStringLiteral("props_rgb_line.png"), Exactly(orange),
                                  [](const std::vector<QPoint>& found) { return found.size() >= 20; });
    EXPECT_GE(drawn.size(), 20u) << "no line in RGB 200,120,40 (screenshot props_rgb_line.png)";

    // The red line selected, and its colour chosen in the dialog that the
    // list's last entry opens.
    const QColor sky(10, 200, 250);
    const auto red = PixelsWhen(QStringLiteral("props_rgb_red.png"), Exactly(PaletteColour(1)),
                                [](const std::vector<QPoint>& found) { return found.size() >= 20; });
    ASSERT_GE(red.size(), 20u) << "no red line in the view (screenshot props_rgb_red.png)";
    Click(BoxOf(red).center());
    const auto yellowBefore = Pixels(QStringLiteral("props_rgb_closed.png"), Exactly(PaletteColour(2)));
    Click(colourList);
    ASSERT_GE(NewPixels(QStringLiteral("props_rgb_open.png"), PaletteColour(2), yellowBefore).size(), kSwatch)
        << "the colour list did not open (screenshot props_rgb_open.png)";
    Key(QStringLiteral("End"));
    Key(QStringLiteral("Return"));
    typeInDialog(QStringLiteral("RGB:10,200,250"));
    Key(QStringLiteral("Escape"));
    const auto recoloured = PixelsWhen(QStringLiteral("props_rgb_sky.png"), Exactly(sky),
                                       [](const std::vector<QPoint>& found) { return found.size() >= 20; });
    EXPECT_GE(recoloured.size(), 20u) << "the selected line is not in RGB 10,200,250 (screenshot props_rgb_sky.png)";

    const QString saved = Path(QStringLiteral("work/rgb.dxf"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + saved));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }));
    QString facts;
    WaitUntil([&] {
        facts = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                 "d = ezdxf.readfile(sys.argv[1])\n"
                                                 "for e in d.modelspace().query('LINE'):\n"
                                                 "    print('LINE', round(e.dxf.start.y), e.rgb)\n"),
                                  {saved});
        return !facts.isEmpty();
    });
    EXPECT_EQ(PrintedFact(facts, "LINE 10"), "(200, 120, 40)") << facts.toStdString();
    EXPECT_EQ(PrintedFact(facts, "LINE 0"), "(10, 200, 250)") << facts.toStdString();
}

} // namespace
