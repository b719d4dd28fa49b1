// End-to-end: the properties palette of the real `orvel` under Xvfb. A line
// selected at the prompt shows its layer in the palette; the frame's menu
// hides and shows the palette; choosing another layer there changes the
// drawing, and one UNDO takes the change back; a position typed for a
// centred text moves it. The screenshot of the frame
// with the palette is kept beside the build files.
#include "tests/support/DrawingsOnScreen.h"
#include "tests/support/DrawingFile.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

class PropertiesPaletteOnScreen : public DrawingsOnScreen
{
protected:
    // A line on layer RED (colour 1); layer WALLS (colour 3) and the plot
    // style Heavy are unused. With `circle`, a circle on layer RED as well,
    // right of the line, where a crossing window from the line's middle to
    // 150,30 takes both.
    QString Drawing(bool circle = false)
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbDictionaryPtr plotStyles =
            OdDbDictionary::cast(db->getPlotStyleNameDictionaryId().openObject(OdDb::kForWrite));
        plotStyles->setAt(OdString(u"Heavy"), OdDbPlaceHolder::createObject());
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbObjectId redId;
        for (const auto& [name, color] : {std::pair{u"RED", 1}, std::pair{u"WALLS", 3}}) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
            layer->setName(OdString(name));
            layer->setColorIndex(std::int16_t(color));
            const OdDbObjectId id = layers->add(layer);
            if (color == 1)
                redId = id;
        }
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, 0, 0));
        line->setEndPoint(OdGePoint3d(100, 40, 0));
        model->appendOdDbEntity(line);
        line->setLayer(redId);
        if (circle) {
            OdDbCirclePtr round = OdDbCircle::createObject();
            round->setCenter(OdGePoint3d(150, 20, 0));
            round->setRadius(10);
            model->appendOdDbEntity(round);
            round->setLayer(redId);
        }
        return WriteDxfFile(*db, Path(circle ? "work/line-circle.dxf" : "work/line.dxf"));
    }

    // The layer or the plot style of the drawing's first line, empty when
    // there is none.
    QString LineLayer(const QString& drawing)
    {
        return OfTheLine(drawing, [](const OdDbEntity& e) { return e.layer(); });
    }
    QString CircleLayer(const QString& drawing)
    {
        try {
            OdDbDatabasePtr db = host.readFile(OdString(drawing));
            OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
            for (OdDbObjectId id : model->entityIds())
                if (OdDbCirclePtr circle = OdDbCircle::cast(id.openObject()); !circle.isNull())
                    return circle->layer().toQString();
        } catch (const OdError&) {
        }
        return {};
    }
    QString LinePlotStyle(const QString& drawing)
    {
        return OfTheLine(drawing, [](const OdDbEntity& e) { return oddbPlotStyleName(e); });
    }
    // The linetype scale of the drawing's first line; 0 when there is none.
    double LineLinetypeScale(const QString& drawing)
    {
        try {
            OdDbDatabasePtr db = host.readFile(OdString(drawing));
            OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
            for (OdDbObjectId id : model->entityIds())
                if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
                    return line->linetypeScale();
        } catch (const OdError&) {
        }
        return 0.0;
    }
    QString OfTheLine(const QString& drawing, OdString (*read)(const OdDbEntity&))
    {
        try {
            OdDbDatabasePtr db = host.readFile(OdString(drawing));
            OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
            for (OdDbObjectId id : model->entityIds())
                if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
                    return read(*line).toQString();
        } catch (const OdError&) {
        }
        return {};
    }

    // The centre of the first solid pure-red square of at least 8 x 8 pixels
    // right of `fromX`: the colour swatch of layer RED in the palette (the
    // line itself is too thin to hold such a square).
    static QPoint RedSwatch(const QImage& image, int fromX)
    {
        const auto red = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 240 && c.green() < 20 && c.blue() < 20;
        };
        for (int y = 0; y + 8 < image.height(); ++y)
            for (int x = fromX; x + 8 < image.width(); ++x) {
                bool solid = true;
                for (int dy = 0; dy < 8 && solid; ++dy)
                    for (int dx = 0; dx < 8 && solid; ++dx)
                        solid = red(x + dx, y + dy);
                if (solid)
                    return QPoint(x + 4, y + 4);
            }
        return QPoint(-1, -1);
    }

    // The real program on the drawing, its window at the top left, 1200 x 900,
    // taking typed lines.
    void StartOn(const QString& drawing)
    {
        const QString window = StartOnScreen(drawing);
        ASSERT_FALSE(window.isEmpty()) << "no main window";
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), window,
                                         QStringLiteral("0"), QStringLiteral("0")});
        ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    }
    // Selecting at the prompt fills the pick-first set the palette follows:
    // a crossing window from `from` to `to`.
    void SelectCrossing(const QString& from, const QString& to)
    {
        TypeLine(QStringLiteral("SETVAR FILEDIA 0"));
        TypeLine(QStringLiteral("_PSELECT"));
        TypeLine(QStringLiteral("C"));
        TypeLine(from);
        TypeLine(to);
        TypeLine(QString());
    }
    void SelectTheLine() { SelectCrossing(QStringLiteral("40,10"), QStringLiteral("60,30")); }
    // The frame's menu (a right click on the menu bar) shows and hides the
    // palette with its first entry.
    void ToggleFirstDock()
    {
        MoveTo(QPoint(1100, 10));
        const qsizetype windows = ShownWindows().size();
        ASSERT_TRUE(ClickForMenu(QStringLiteral("3"))) << "no frame menu";
        Key(QStringLiteral("Down"));
        Key(QStringLiteral("Return"));
        ASSERT_TRUE(WaitForShownWindows(windows)) << "the frame menu stays";
    }
    // Over the drawing again, typed keys go to the command line (the keys
    // typed into the palette before are handled first: X keeps their order).
    void BackToTheDrawing() const { MoveTo(QPoint(300, 400)); }
    // Shows the palette and waits for layer RED's swatch in it; where the
    // swatch is, (-1, -1) when it never showed. The last shot goes to `shot`.
    QPoint ShowPaletteSwatch(QImage* shot = nullptr)
    {
        ToggleFirstDock();
        const QImage shown = PaletteShot(QStringLiteral("properties-palette-shown.png"));
        if (shot)
            *shot = shown;
        return RedSwatch(shown, shown.width() / 2);
    }
    // Starts on the test drawing with its line selected and the palette shown;
    // where layer RED's swatch is, (-1, -1) when it never showed.
    QPoint StartWithTheLineInThePalette()
    {
        StartOn(Drawing());
        SelectTheLine();
        return ShowPaletteSwatch();
    }
    // Closes the layer list opened by a click on `swatch` and walks `rows`
    // rows down the palette from it with the keyboard. Esc goes once the list
    // is up and the Tabs once it is gone: on a loaded machine the list may
    // come late, and the keys would go to it instead of the palette.
    void TabFromLayerList(const QPoint& swatch, int rows)
    {
        MoveTo(swatch);
        const qsizetype windows = ShownWindows().size();
        ASSERT_TRUE(ClickForMenu(QStringLiteral("1"))) << "no layer list";
        Key(QStringLiteral("Escape"));
        ASSERT_TRUE(WaitForShownWindows(windows)) << "the layer list stays";
        for (int row = 0; row < rows; ++row)
            Key(QStringLiteral("Tab"));
    }
    void Type(const QString& text) const { Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), text}); }
    // Saves the drawing as `path` and ends the program; false when it did not end.
    bool SaveAndExit(const QString& path)
    {
        TypeLine(QStringLiteral("_SAVE ") + path);
        return TypeExitAndWait();
    }
    // Saves the drawing as `changed`, takes the last change back with one
    // UNDO and saves it again as `undone`, then ends the program; false when
    // it did not end.
    bool SaveUndoAndExit(const QString& changed, const QString& undone)
    {
        TypeLine(QStringLiteral("_SAVE ") + changed);
        TypeLine(QStringLiteral("_UNDO 1"));
        return SaveAndExit(undone);
    }
    // A screenshot taken again until the palette shows layer RED's swatch
    // (or, with `shown` false, does not); the last one.
    QImage PaletteShot(const QString& name, bool shown = true)
    {
        return ScreenshotWhen(
            name, [&](const QImage& image) { return (RedSwatch(image, image.width() / 2).x() >= 0) == shown; });
    }
};

// The palette keeps the class chosen in its selector by place. When the
// selection no longer holds that class the palette shows the whole selection,
// whenever it looks: its rows never stay with the object shown before, which
// is no longer selected, and a list among them changes only what is selected.
TEST_F(PropertiesPaletteOnScreen, AClassNoLongerSelectedGivesWayToTheWholeSelection)
{
    StartOn(Drawing(true));
    TypeLine(QStringLiteral("SETVAR FILEDIA 0"));
    SelectCrossing(QStringLiteral("40,10"), QStringLiteral("150,30"));
    const QPoint swatch = ShowPaletteSwatch();
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the line and the circle";

    // The selector sits above the rows: "All (2)", "Line (1)", "Circle (1)";
    // "C" chooses the circle's entry, the third.
    Click(swatch + QPoint(-66, -113));
    Type(QStringLiteral("C"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();
    // With the palette hidden the line alone is selected; shown again, its
    // selector still stands on the third entry, which no longer exists.
    ToggleFirstDock();
    PaletteShot(QStringLiteral("properties-palette-class-hidden.png"), false);
    BackToTheDrawing();
    Key(QStringLiteral("Escape"));
    SelectTheLine();
    ToggleFirstDock();
    // The line's layer row is drawn live where the rows were.
    const auto rowDrawn = [&](const QImage& image) {
        const QColor c = image.pixelColor(swatch);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (image.pixelColor(swatch + QPoint(dx, dy)) != c)
                    return false;
        return c.red() > 240 && c.green() < 20;
    };
    ScreenshotWhen(QStringLiteral("properties-palette-class-gone.png"), rowDrawn);

    // Choosing WALLS in that layer row changes the line, which is selected,
    // and not the circle, which was shown before.
    Click(swatch);
    Type(QStringLiteral("W"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();
    const QString saved = Path("work/class-gone.dxf");
    ASSERT_TRUE(SaveAndExit(saved));
    EXPECT_EQ(CircleLayer(saved), QStringLiteral("RED")) << CommandLog().toStdString();
    EXPECT_EQ(LineLayer(saved), QStringLiteral("WALLS")) << CommandLog().toStdString();
}

// The first python3 that has the outside DXF library, else empty.
QString PythonWithDxfLibrary()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        if (p.waitForFinished(kPatientMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return {};
}

QString RunPython(const QString& python, const QString& script, const QStringList& arguments)
{
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// A drawing `python`'s DXF library writes to `path`: a new one with layer RED
// (colour 1) to which `body` adds, where `doc` is the drawing. `path`, or
// empty (with the test failed, saying what the library said) when it was not
// written.
QString OutsideDrawingWithLayerRed(const QString& python, const QString& path, const QString& body)
{
    const QString said = RunPython(python,
                                   QStringLiteral("import sys, ezdxf\n"
                                                  "doc = ezdxf.new(\"R2010\")\n"
                                                  "doc.layers.add(\"RED\", color=1)\n") +
                                       body + QStringLiteral("doc.saveas(sys.argv[1])\nprint(\"made\")\n"),
                                   {path});
    if (said == QStringLiteral("made"))
        return path;
    ADD_FAILURE() << said.toStdString();
    return {};
}

// A line that prints OPMSTATE to the command window as [OPM=n].
QString PrintOpmState()
{
    return QStringLiteral(R"((princ (strcat "[OPM=" (itoa (getvar "OPMSTATE")) "]")))");
}

TEST_F(PropertiesPaletteOnScreen, ALayerChosenInThePaletteChangesTheLineAndUndoRestoresIt)
{
    const QString drawing = Drawing();
    StartOn(drawing);
    SelectTheLine();
    TypeLine(PrintOpmState());
    ToggleFirstDock();
    const QString shot = QStringLiteral("properties-palette-screenshot.png");
    const QImage selected = PaletteShot(shot);
    ASSERT_FALSE(selected.isNull()) << "no screenshot";
    ASSERT_GE(RedSwatch(selected, selected.width() / 2).x(), 0) << "the palette shows no layer RED for the line";
    ToggleFirstDock();
    const QImage hidden = PaletteShot(QStringLiteral("properties-palette-hidden.png"), false);
    EXPECT_LT(RedSwatch(hidden, hidden.width() / 2).x(), 0) << "the palette is still shown";
    const QPoint swatch = ShowPaletteSwatch();
    ASSERT_GE(swatch.x(), 0) << "the palette did not come back";

    // The layer list opens on a click; typing picks WALLS, Return chooses it.
    Click(swatch);
    Type(QStringLiteral("W"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();
    TypeLine(PrintOpmState());

    const QString changed = Path("work/changed.dxf");
    const QString undone = Path("work/undone.dxf");
    ASSERT_TRUE(SaveUndoAndExit(changed, undone));
    EXPECT_EQ(LineLayer(changed), QStringLiteral("WALLS")) << CommandLog().toStdString();
    EXPECT_EQ(LineLayer(undone), QStringLiteral("RED")) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Undo PROPERTIES"))) << CommandLog().toStdString();
    // OPMSTATE follows the palette: hidden at the first reading, shown at the second.
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("[OPM=0]"))) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("[OPM=1]"))) << CommandLog().toStdString();
}

TEST_F(PropertiesPaletteOnScreen, APlotStyleChosenInThePaletteIsSavedWithTheLine)
{
    const QPoint swatch = StartWithTheLineInThePalette();
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the line";

    // From the layer list the keyboard walks the general rows in name order
    // (Linetype, Linetype scale, Lineweight, Plot style); a typed letter
    // chooses in the plot style list.
    TabFromLayerList(swatch, 4);
    Type(QStringLiteral("H"));
    BackToTheDrawing();

    const QString changed = Path("work/plotstyle.dxf");
    ASSERT_TRUE(SaveAndExit(changed));
    EXPECT_EQ(LinePlotStyle(changed), QStringLiteral("Heavy")) << CommandLog().toStdString();
    EXPECT_EQ(LineLayer(changed), QStringLiteral("RED"));
    // Another program finds the plot style the line refers to by name.
    const QString python = PythonWithDxfLibrary();
    if (python.isEmpty())
        return;
    const QString named = RunPython(python, QStringLiteral(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
line = doc.modelspace().query("LINE").first
names = doc.rootdict["ACAD_PLOTSTYLENAME"]
print([name for name, entry in names.items() if entry.dxf.handle == line.dxf.plotstyle_handle])
)"),
                                    {changed});
    EXPECT_EQ(named, QStringLiteral("['Heavy']"));
}

TEST_F(PropertiesPaletteOnScreen, ReturnInATextRowAppliesTheValueAndStartsNoCommand)
{
    const QPoint swatch = StartWithTheLineInThePalette();
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the line";

    // From the layer list the keyboard walks to the Linetype scale row, whose
    // text Return applies; the keyboard then goes back to the command line.
    const qsizetype beforeEdit = CommandLog().size();
    TabFromLayerList(swatch, 2);
    Key(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("3"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();
    EXPECT_EQ(TypeLineAndReadPrinted(PrintOpmState(), QRegularExpression(QStringLiteral("\\[OPM=([0-9]+)\\]"))),
              QStringLiteral("1"));

    // The command line did not take the Return as an empty line, which
    // starts the last command (the selection) again.
    const QString afterEdit = CommandLog().mid(beforeEdit);
    EXPECT_FALSE(afterEdit.contains(QStringLiteral("PSELECT"))) << afterEdit.toStdString();

    const QString changed = Path("work/scaled.dxf");
    ASSERT_TRUE(SaveAndExit(changed));
    EXPECT_DOUBLE_EQ(LineLinetypeScale(changed), 3.0) << CommandLog().toStdString();
}

TEST_F(PropertiesPaletteOnScreen, ACustomArrowChosenForADimensionIsSavedAsItsOwnArrow)
{
    const QString python = PythonWithDxfLibrary();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // A dimension made by another program, on layer RED, with its own small
    // arrow size (so no arrow is taken for the layer's swatch), and a block
    // TICK to draw as an arrow.
    const QString drawing =
        OutsideDrawingWithLayerRed(python, Path("work/dimension.dxf"), QStringLiteral(R"(doc.header["$ANGBASE"] = 1.0
tick = doc.blocks.new("TICK")
tick.add_line((-0.5, -0.5), (0.5, 0.5))
dim = doc.modelspace().add_linear_dim(base=(50, 20), p1=(0, 0), p2=(100, 0), dimstyle="Standard",
                                      override={"dimasz": 0.5}, dxfattribs={"layer": "RED"})
dim.render()
)"));
    ASSERT_FALSE(drawing.isEmpty());

    StartOn(drawing);
    SelectTheLine(); // the crossing window takes the dimension line
    const QPoint swatch = ShowPaletteSwatch();
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the dimension";

    // From the layer list the keyboard walks the rest of the general rows
    // (Linetype, Linetype scale, Lineweight, Plot style), Dim style and then
    // Arrow 1, where "C" moves from "Closed filled" to "Custom arrow". The
    // dialog offers the drawing's one block, TICK; Return accepts it.
    TabFromLayerList(swatch, 6);
    const QStringList windows = ShownWindows();
    Type(QStringLiteral("C"));
    ASSERT_TRUE(WaitForShownWindows(windows.size() + 1)) << "no arrow dialog";
    for (const QString& window : ShownWindows())
        if (!windows.contains(window))
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Screenshot(QStringLiteral("custom-arrow-dialog-screenshot.png"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForShownWindows(windows.size())) << "the arrow dialog stays";
    // The dialog took the focus away from the palette; from the layer list
    // again the keyboard goes on past the arrows and Text override to Text
    // rotation, a direction: 45 is measured from east whatever the drawing's
    // angle base.
    TabFromLayerList(swatch, 9);
    Key(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("45"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();

    const QString saved = Path("work/arrow.dxf");
    ASSERT_TRUE(SaveAndExit(saved));
    // The other program reads the dimension's own values: the first arrow is
    // TICK, the arrows are set apart, and the arrow size it wrote is kept;
    // and the text's direction.
    const QString read = RunPython(python, QStringLiteral(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
dim = doc.modelspace().query("DIMENSION").first
own = dim.override()
print(own.get("dimblk1"), own.get("dimsah"), own.get("dimasz"), round(dim.dxf.text_rotation, 6))
)"),
                                   {saved});
    EXPECT_EQ(read, QStringLiteral("TICK 1 0.5 45.0")) << CommandLog().toStdString();
}

// The centre of the first solid square of 12 x 12 pixels close to `colour`
// left of `toX`, else (-1, -1).
QPoint SolidSquare(const QImage& image, const QColor& colour, int toX)
{
    const auto near = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - colour.red()) < 16 && std::abs(c.green() - colour.green()) < 16 &&
               std::abs(c.blue() - colour.blue()) < 16;
    };
    for (int y = 0; y + 12 < image.height(); y += 2)
        for (int x = 0; x + 12 < std::min(toX, image.width()); x += 2) {
            bool solid = true;
            for (int dy = 0; dy < 12 && solid; ++dy)
                for (int dx = 0; dx < 12 && solid; ++dx)
                    solid = near(x + dx, y + dy);
            if (solid)
                return QPoint(x + 6, y + 6);
        }
    return QPoint(-1, -1);
}

TEST_F(PropertiesPaletteOnScreen, TheBackgroundColourRowFillsASelectedTextAndUndoTakesTheFillAway)
{
    const QString python = PythonWithDxfLibrary();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // Multiline text made by another program, without a fill, on layer RED
    // but blue itself (so its letters are not taken for the layer's swatch).
    const QString drawing = OutsideDrawingWithLayerRed(python, Path("work/note.dxf"), QStringLiteral(R"(
doc.modelspace().add_mtext("NOTE\\Psecond line", dxfattribs={"insert": (0, 40), "char_height": 5, "width": 100,
                           "layer": "RED", "color": 5})
)"));
    ASSERT_FALSE(drawing.isEmpty());

    StartOn(drawing);
    // A crossing window over the text's right edge takes the text alone.
    TypeLine(QStringLiteral("_ZOOM E"));
    SelectCrossing(QStringLiteral("60,36"), QStringLiteral("120,50"));
    QImage shown;
    const QPoint swatch = ShowPaletteSwatch(&shown);
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the text";
    ASSERT_LT(SolidSquare(shown, QColor(0, 255, 0), swatch.x() - 50).x(), 0) << "green before any fill";

    // From the layer list the keyboard walks the rest of the general rows
    // (Linetype, Linetype scale, Lineweight, Plot style) to the first text
    // row, Background color, where "G" chooses Green.
    TabFromLayerList(swatch, 5);
    Type(QStringLiteral("G"));
    BackToTheDrawing();
    QImage filled;
    WaitUntil([&] {
        filled = Screenshot(QStringLiteral("mtext-background-screenshot.png"));
        return SolidSquare(filled, QColor(0, 255, 0), swatch.x() - 50).x() >= 0;
    });
    EXPECT_GE(SolidSquare(filled, QColor(0, 255, 0), swatch.x() - 50).x(), 0)
        << "no green box behind the text on the screen";

    const QString changed = Path("work/filled.dxf");
    const QString undone = Path("work/unfilled.dxf");
    ASSERT_TRUE(SaveUndoAndExit(changed, undone));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << CommandLog().toStdString();
    const QString read = QStringLiteral(R"(import sys, ezdxf
text = ezdxf.readfile(sys.argv[1]).modelspace().query("MTEXT").first
print(text.text, text.dxf.get("bg_fill"), text.dxf.get("bg_fill_color"))
)");
    EXPECT_EQ(RunPython(python, read, {changed}), QStringLiteral("NOTE\\Psecond line 1 3"))
        << CommandLog().toStdString();
    EXPECT_EQ(RunPython(python, read, {undone}), QStringLiteral("NOTE\\Psecond line None None"))
        << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Undo PROPERTIES"))) << CommandLog().toStdString();
}

// The leftmost and the rightmost x of pure blue (colour 5) left of `toX`,
// below the tool bar's icons; (-1, -1) when there is none.
std::pair<int, int> BlueSpan(const QImage& image, int toX)
{
    std::pair<int, int> span(-1, -1);
    for (int y = 60; y < image.height(); ++y)
        for (int x = 0; x < std::min(toX, image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 40 && c.green() < 40) {
                span.first = span.first < 0 ? x : std::min(span.first, x);
                span.second = std::max(span.second, x);
            }
        }
    return span;
}

// A centred text is drawn at its alignment point: the position typed for it
// in the palette moves its letters on the screen and both of its points in
// the file another program reads.
TEST_F(PropertiesPaletteOnScreen, APositionTypedForACentredTextMovesTheText)
{
    const QString python = PythonWithDxfLibrary();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // On layer RED but blue itself, so its letters are not taken for the
    // layer's swatch; ezdxf files the first point at the alignment point.
    const QString drawing = OutsideDrawingWithLayerRed(python, Path("work/centred.dxf"), QStringLiteral(R"(
from ezdxf.enums import TextEntityAlignment
text = doc.modelspace().add_text("CENTRED", height=10, dxfattribs={"layer": "RED", "color": 5})
text.set_placement((50, 20), align=TextEntityAlignment.CENTER)
)"));
    ASSERT_FALSE(drawing.isEmpty());

    StartOn(drawing);
    TypeLine(QStringLiteral("_ZOOM E"));
    SelectCrossing(QStringLiteral("0,0"), QStringLiteral("100,40"));
    QImage shown;
    const QPoint swatch = ShowPaletteSwatch(&shown);
    ASSERT_GE(swatch.x(), 0) << "the palette shows no layer RED for the text";
    const auto [left, right] = BlueSpan(shown, swatch.x() - 50);
    ASSERT_GT(right - left, 40) << "the text is not on the screen";

    // From the layer list the keyboard walks the rest of the general rows
    // (Linetype, Linetype scale, Lineweight, Plot style) and the text rows
    // (Contents, Height, Rotation) to Position X.
    TabFromLayerList(swatch, 8);
    Key(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("60"));
    Key(QStringLiteral("Return"));
    BackToTheDrawing();
    // 10 to the right, where the text is about 40 wide.
    std::pair<int, int> moved;
    WaitUntil([&, left = left, right = right] {
        moved = BlueSpan(Screenshot(QStringLiteral("centred-text-moved-screenshot.png")), swatch.x() - 50);
        return moved.first - left > (right - left) / 8;
    });
    EXPECT_GT(moved.first - left, (right - left) / 8) << "the letters stayed where they were";

    const QString saved = Path("work/centred-moved.dxf");
    ASSERT_TRUE(SaveAndExit(saved));
    const QString read = RunPython(python, QStringLiteral(R"(import sys, ezdxf
text = ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT").first
print(round(text.dxf.insert.x, 6), round(text.dxf.align_point.x, 6))
)"),
                                   {saved});
    EXPECT_EQ(read, QStringLiteral("60.0 60.0")) << CommandLog().toStdString();
}

// The palette shown narrows the drawing's view: the active viewport record
// (the palette's View rows with nothing selected, and the saved VPORT's
// aspect) follows the width now shown, and the resize changes nothing in the
// drawing.
TEST_F(PropertiesPaletteOnScreen, TheActiveViewportFollowsTheViewThePaletteNarrows)
{
    StartOn(Drawing());
    TypeLine(QStringLiteral("SETVAR FILEDIA 0"));
    TypeLine(QStringLiteral("_ZOOM _E"));
    // The view's size in pixels, printed "(width height)", and DBMOD, as [MOD=n].
    const auto printSize = [this] {
        return TypeLineAndReadPrinted(
            QStringLiteral(R"((princ (getvar "SCREENSIZE")))"),
            QRegularExpression(QStringLiteral("^\\(([0-9.]+ [0-9.]+)\\)"), QRegularExpression::MultilineOption));
    };
    const auto printModified = [this] {
        return TypeLineAndReadPrinted(QStringLiteral(R"((princ (strcat "[MOD=" (itoa (getvar "DBMOD")) "]")))"),
                                      QRegularExpression(QStringLiteral("\\[MOD=([0-9]+)\\]")));
    };
    const QString wide = printSize();
    ASSERT_FALSE(wide.isEmpty()) << CommandLog().toStdString();
    const QString before = Path("work/wide.dxf");
    TypeLine(QStringLiteral("_SAVE ") + before);
    const QString modified = printModified();
    ASSERT_FALSE(modified.isEmpty()) << CommandLog().toStdString();

    ToggleFirstDock();
    BackToTheDrawing();
    QString narrow;
    ASSERT_TRUE(WaitUntil([&] {
        narrow = printSize();
        return narrow.section(QLatin1Char(' '), 0, 0).toDouble() < wide.section(QLatin1Char(' '), 0, 0).toDouble();
    })) << "the view did not narrow: "
        << CommandLog().toStdString();
    EXPECT_EQ(printModified(), modified) << "a resize changed the drawing";

    const QString saved = Path("work/narrowed.dxf");
    ASSERT_TRUE(SaveAndExit(saved));
    // The drawing window holds bars below the view as well: its width is the
    // view's, and the view's aspect changed as much as the window's.
    const QStringList wideAspects = DxfGroupsOf(before, QStringLiteral("VPORT"), 41);
    const QStringList narrowAspects = DxfGroupsOf(saved, QStringLiteral("VPORT"), 41);
    ASSERT_FALSE(wideAspects.isEmpty());
    ASSERT_FALSE(narrowAspects.isEmpty());
    const auto aspect = [](const QString& size) {
        return size.section(QLatin1Char(' '), 0, 0).toDouble() / size.section(QLatin1Char(' '), 1, 1).toDouble();
    };
    const double shown = aspect(narrow) / aspect(wide);
    EXPECT_NEAR(narrowAspects.front().toDouble() / wideAspects.front().toDouble(), shown, shown * 0.01)
        << "shown " << wide.toStdString() << " then " << narrow.toStdString();
}

} // namespace
