// End-to-end: the drawing windows of the real `orvel`. Sheets made (also from
// a template's first sheet), copied, activated and refused by scripts, a DXF inserted as a block; under Xvfb a
// drawing written by an outside DXF library is shown with its sheet tabs and
// status-bar toggles (the screenshot is kept beside the test's build files),
// and F8 switches ortho from the keyboard; Ctrl+Alt+T opens the timers
// table in a drawing's own window.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"
#include "tests/support/SeparateWindowsProfile.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class DrawingWindowProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Each script test starts from drawings the outside DXF library writes.
    void SetUp() override
    {
        if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
            GTEST_SKIP() << "the outside DXF library (python3-ezdxf) is needed";
    }
    // A drawing written by the outside DXF library; empty where it is missing.
    QString OutsideDrawing(const QString& name, const QString& body) const
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        QProcess check;
        check.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        if (!check.waitForFinished(kPatientMs) || check.exitCode() != 0)
            return {};
        const QString file = Path(QStringLiteral("work/") + name);
        QProcess make;
        make.start(python, {QStringLiteral("-c"),
                            QStringLiteral("import ezdxf\nd = ezdxf.new()\nm = d.modelspace()\n%1\nd.saveas(%2)\n")
                                .arg(body, QStringLiteral("'") + file + QStringLiteral("'"))});
        return make.waitForFinished(kPatientMs) && make.exitCode() == 0 ? file : QString();
    }
    // The same with a line in model space and, on Layout1, a viewport 80 by
    // 60 at (100, 100) onto model space around `viewCentre`.
    QString SheetWithViewport(const QString& name, const QString& viewCentre = QStringLiteral("(0, 0)")) const
    {
        return OutsideDrawing(name, QStringLiteral("m.add_line((0, 0), (10, 0))\n"
                                                   "d.layouts.get('Layout1').add_viewport(center=(100, 100), "
                                                   "size=(80, 60), view_center_point=%1, view_height=30)")
                                        .arg(viewCentre));
    }
    // Runs `commands` on a SheetWithViewport around `viewCentre` named
    // NAME.dxf, with %1 in them a drawing of one point to insert and %2 the
    // file to save to; the saved file's lines, trimmed (see SavedLines).
    // None, with the test failed, when a drawing could not be made or the
    // program failed.
    QStringList LinesSavedAfter(const QString& name, const QString& commands,
                                const QString& viewCentre = QStringLiteral("(0, 0)")) const;
};

// The lines of a saved drawing, trimmed; none when it cannot be read.
QStringList SavedLines(const QString& path)
{
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            lines << line.trimmed();
    return lines;
}

QStringList DrawingWindowProgram::LinesSavedAfter(const QString& name, const QString& commands,
                                                  const QString& viewCentre) const
{
    const QString drawing = SheetWithViewport(name + QStringLiteral(".dxf"), viewCentre);
    const QString point = OutsideDrawing(name + QStringLiteral("_mark.dxf"), QStringLiteral("m.add_point((0, 0))"));
    if (drawing.isEmpty() || point.isEmpty()) {
        ADD_FAILURE() << "the outside DXF library made no drawing";
        return {};
    }
    const QString saved = Path(QStringLiteral("work/") + name + QStringLiteral("-saved.dxf"));
    if (!RunScriptOn(drawing,
                     Write(QStringLiteral("work/") + name + QStringLiteral(".scr"), commands.arg(point, saved)))) {
        ADD_FAILURE() << "the script did not end well: " << CommandLog().toStdString();
        return {};
    }
    return SavedLines(saved);
}

TEST_F(DrawingWindowProgram, SheetsAreMadeCopiedAndActivatedAndBadNamesChangeNothing)
{
    const QString part = OutsideDrawing(QStringLiteral("part.dxf"),
                                        QStringLiteral("m.add_line((0, 0), (10, 0))\nm.add_circle((5, 5), 3)"));
    ASSERT_FALSE(part.isEmpty());
    // A template whose first sheet holds a circle of radius 7.
    const QString title =
        OutsideDrawing(QStringLiteral("title.dxf"), QStringLiteral("d.layouts.get('Layout1').add_circle((20, 20), 7)"));
    ASSERT_FALSE(title.isEmpty());
    const QString drawing = Path("work/sheets.dxf");
    const QString script = Write(QStringLiteral("work/sheets.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "_.SHEET_CONTROL _TEMPLATE Titled %3\n"
                                                "(command \"_.SHEET_CONTROL\" \"_TEMPLATE\" \"Refused\" \"%4\")\n"
                                                "_.SHEET_CONTROL _NEW Plan\n"
                                                "_.SHEET_CONTROL _COPY Plan Plan(1) 1\n"
                                                "_.SHEET_CONTROL _ACTIVATE Model\n"
                                                "_-INSERTBLOCK %1 5,5\n"
                                                "(command \"_.SHEET_CONTROL\" \"_NEW\" \"Plan\")\n"
                                                "(command \"_.SHEET_CONTROL\" \"_RENAME\" \"Nosuch\" \"Other\")\n"
                                                "_SAVE %2\n_EXIT\n")
                                     .arg(part, drawing, title, Path("work/title.dwg")));
    ASSERT_TRUE(RunScript(script));
    const QStringList lines = SavedLines(drawing);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Plan(1)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("part"))) << "the inserted drawing is a block named after its file";
    EXPECT_TRUE(lines.contains(QStringLiteral("AcDbBlockReference")));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Sheet \"Plan\" already exists."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Sheet \"Nosuch\" not found."))) << log.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Plan")), lines.count(QStringLiteral("Plan(1)")))
        << "the refused second Plan made nothing";
    // The sheet made from the template took its circle; the refused one is not there.
    EXPECT_TRUE(lines.contains(QStringLiteral("Titled")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Refused")));
    bool templateCircle = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 1)
        templateCircle = templateCircle || (lines[i] == QLatin1String("40") && lines[i + 1].toDouble() == 7.0);
    EXPECT_TRUE(templateCircle) << "the template's circle was not copied";
    EXPECT_TRUE(log.contains(QStringLiteral("only DXF drawings can be read"))) << log.toStdString();
}

// The Model tab is the first tab of every drawing: a sheet moved or copied
// to position 0 lands right after it, and moving the Model tab itself is
// refused; the saved drawing reads back in the outside DXF library with its
// layouts in that order.
TEST_F(DrawingWindowProgram, TheModelTabStaysFirstWhereverSheetsAreMoved)
{
    const QString drawing = Path("work/order.dxf");
    const QString script = Write(QStringLiteral("work/order.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "_.SHEET_CONTROL _NEW A\n"
                                                "_.SHEET_CONTROL _NEW B\n"
                                                "_.SHEET_CONTROL _TABORDER B 0\n"
                                                "_.SHEET_CONTROL _COPY A C 0\n"
                                                "(command \"_.SHEET_CONTROL\" \"_TABORDER\" \"Model\" \"3\")\n"
                                                "_SAVE %1\n_EXIT\n")
                                     .arg(drawing));
    ASSERT_TRUE(RunScript(script)) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("The Model tab cannot be moved."))) << CommandLog().toStdString();
    const QString order = PythonCodePrinted(
        QStringLiteral("import sys, ezdxf\nprint(','.join(ezdxf.readfile(sys.argv[1]).layouts.names_in_taborder()))"),
        {drawing});
    EXPECT_EQ(order.trimmed(), QStringLiteral("Model,C,B,Layout1,A"));
}

// The group values of the first entity of a kind in a saved drawing whose
// group `code` reads as `value`.
QMap<QString, QString> EntityWith(const QStringList& lines, const QString& kind, const QString& code, double value)
{
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != QLatin1String("0") || lines[i + 1] != kind)
            continue;
        QMap<QString, QString> groups;
        for (qsizetype j = i + 2; j + 1 < lines.size() && lines[j] != QLatin1String("0"); j += 2)
            groups.insert(lines[j], lines[j + 1]);
        if (groups.value(code).toDouble() == value)
            return groups;
    }
    return {};
}

QMap<QString, QString> InsertAt(const QStringList& lines, double x)
{
    return EntityWith(lines, QStringLiteral("INSERT"), QStringLiteral("10"), x);
}

TEST_F(DrawingWindowProgram, ModelModeWorksInModelSpaceThroughASheetsViewportAndSheetModeOnItsPaper)
{
    const QStringList lines =
        LinesSavedAfter(QStringLiteral("modes"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                                "(command \"._MODELMODE\")\n"
                                                                "_.SHEET_CONTROL _ACTIVATE Layout1\n"
                                                                "._MODELMODE\n"
                                                                "_-INSERTBLOCK %1 1,1\n"
                                                                "._SHEETMODE\n"
                                                                "_-INSERTBLOCK %1 2,2\n"
                                                                "_SAVE %2\n_EXIT\n"));
    ASSERT_FALSE(lines.isEmpty());
    const QMap<QString, QString> inModel = InsertAt(lines, 1.0);
    const QMap<QString, QString> onPaper = InsertAt(lines, 2.0);
    ASSERT_FALSE(inModel.isEmpty());
    ASSERT_FALSE(onPaper.isEmpty());
    EXPECT_FALSE(inModel.contains(QStringLiteral("67"))) << "inserted through the viewport, it belongs to model space";
    EXPECT_EQ(onPaper.value(QStringLiteral("67")), QStringLiteral("1")) << "back on the paper, it belongs to the sheet";
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Not available in the Model tab."))) << log.toStdString();
}

// A sheet another program filed without any viewport gets, when it becomes
// current by any road, its overall viewport: the paper its layout gives
// (here 300 by 100, from (-10, -20)), which is what the view shows as the
// sheet's paper. Before, only a drawing opened on the sheet got it.
TEST_F(DrawingWindowProgram, ABareOutsideSheetGetsItsPaperWhenItBecomesCurrent)
{
    const QString drawing =
        OutsideDrawing(QStringLiteral("bare-sheet.dxf"), QStringLiteral("l = d.layouts.get('Layout1').dxf_layout.dxf\n"
                                                                        "l.limmin = (-10, -20)\n"
                                                                        "l.limmax = (290, 80)"));
    ASSERT_FALSE(drawing.isEmpty());
    const struct
    {
        const char* road;
        const char* line;
    } roads[] = {
        {"the sheet command its tab runs", "_.SHEET_CONTROL _ACTIVATE Layout1"},
        {"CTAB", "(setvar \"CTAB\" \"Layout1\")"},
        {"the TILEMODE command", "._TILEMODE 0"},
        {"the TILEMODE variable", "SETVAR TILEMODE 0"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const QString saved = Path("work/bare-sheet-saved.dxf");
        QFile::remove(saved);
        ASSERT_TRUE(
            RunScriptOn(drawing, Write(QStringLiteral("work/bare-sheet.scr"),
                                       QStringLiteral("%1\n_SAVE %2\n_EXIT\n").arg(QLatin1String(road.line), saved))));
        // Read back by the outside library: the sheet's viewports, by number.
        const QString viewports = PythonCodePrinted(
            QStringLiteral("import sys, ezdxf\n"
                           "d = ezdxf.readfile(sys.argv[1])\n"
                           "for v in d.layouts.get('Layout1').query('VIEWPORT'):\n"
                           "    c = v.dxf.center\n"
                           "    print(v.dxf.id, '%g %g %g %g' % (c.x, c.y, v.dxf.width, v.dxf.height))\n"),
            {saved});
        EXPECT_EQ(viewports.trimmed(), QStringLiteral("1 140 30 300 100"));
    }
}

// CVPORT follows the layout: a sheet becomes current on its paper (viewport
// 1), the Model tab in its own viewport. CVPORT is not filed, so each save
// carries it in USERI1.
TEST_F(DrawingWindowProgram, ASheetBecomesCurrentOnItsPaperAndTheModelTabInItsViewport)
{
    const QString drawing = SheetWithViewport(QStringLiteral("cvport.dxf"));
    ASSERT_FALSE(drawing.isEmpty());
    const QString onSheet = Path("work/on-sheet.dxf");
    const QString inModel = Path("work/in-model.dxf");
    const QString script =
        Write(QStringLiteral("work/cvport.scr"), QStringLiteral("_.SHEET_CONTROL _ACTIVATE Layout1\n"
                                                                "(setvar \"USERI1\" (getvar \"CVPORT\"))\n"
                                                                "_SAVE %1\n"
                                                                "_.SHEET_CONTROL _ACTIVATE Model\n"
                                                                "(setvar \"USERI1\" (getvar \"CVPORT\"))\n"
                                                                "_SAVE %2\n_EXIT\n")
                                                     .arg(onSheet, inModel));
    ASSERT_TRUE(RunScriptOn(drawing, script));
    EXPECT_EQ(DxfHeaderValue(onSheet, QStringLiteral("$USERI1")), QStringLiteral("1"));
    EXPECT_EQ(DxfHeaderValue(inModel, QStringLiteral("$USERI1")), QStringLiteral("2"));
}

// Switching between model space through the viewport and the paper is undone
// like any change, and a zoom to the drawing there fills the viewport with
// model space while the sheet stays where it is.
TEST_F(DrawingWindowProgram, ModelModeIsUndoneAndZoomExtentsFillsTheViewportWithTheModel)
{
    const QStringList lines = LinesSavedAfter(QStringLiteral("zoomed"),
                                              QStringLiteral("_.SHEET_CONTROL _ACTIVATE Layout1\n"
                                                             "._MODELMODE\n"
                                                             "_ZOOM _Extents\n"
                                                             "._SHEETMODE\n"
                                                             "_UNDO 1\n"
                                                             "_-INSERTBLOCK %1 3,3\n"
                                                             "_SAVE %2\n_EXIT\n"),
                                              QStringLiteral("(40, 40)"));
    const QMap<QString, QString> inserted = InsertAt(lines, 3.0);
    ASSERT_FALSE(inserted.isEmpty());
    EXPECT_FALSE(inserted.contains(QStringLiteral("67"))) << "undoing the switch to the paper works in the model again";
    const QMap<QString, QString> viewport = EntityWith(lines, QStringLiteral("VIEWPORT"), QStringLiteral("40"), 80.0);
    ASSERT_FALSE(viewport.isEmpty());
    // The 10 units of line across an 80 by 60 viewport, with the fitted margin.
    EXPECT_NEAR(viewport.value(QStringLiteral("12")).toDouble(), 5.0, 1e-9);
    EXPECT_NEAR(viewport.value(QStringLiteral("22")).toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(viewport.value(QStringLiteral("45")).toDouble(), 10.0 * 60.0 / 80.0 / 0.9, 1e-6);
    EXPECT_EQ(viewport.value(QStringLiteral("10")).toDouble(), 100.0) << "the sheet itself did not move";
}

// A zoom through a sheet's viewport changes the viewport: DBMOD's bit 8 says
// so; working in it and the other changes before leave that bit clear.
TEST_F(DrawingWindowProgram, AZoomThroughASheetViewportSetsTheViewportBitOfDbmod)
{
    const QStringList lines =
        LinesSavedAfter(QStringLiteral("viewport-bit"), QStringLiteral("_.SHEET_CONTROL _ACTIVATE Layout1\n"
                                                                       "._MODELMODE\n"
                                                                       "(setvar \"USERI1\" (getvar \"DBMOD\"))\n"
                                                                       "_ZOOM _Extents\n"
                                                                       "(setvar \"USERI2\" (getvar \"DBMOD\"))\n"
                                                                       "._SHEETMODE\n"
                                                                       "_-INSERTBLOCK %1 3,3\n"
                                                                       "_SAVE %2\n_EXIT\n"));
    ASSERT_FALSE(lines.isEmpty());
    const QString saved = Path("work/viewport-bit-saved.dxf");
    const int before = DxfHeaderValue(saved, QStringLiteral("$USERI1")).toInt();
    const int after = DxfHeaderValue(saved, QStringLiteral("$USERI2")).toInt();
    EXPECT_EQ(before & 8, 0) << "nothing changed a viewport yet: DBMOD " << before;
    EXPECT_EQ(after & 8, 8) << "DBMOD " << after;
    EXPECT_EQ(after & 1, 1) << "the viewport is an object that changed: DBMOD " << after;
}

using DrawingWindowOnScreen = ProgramOnScreenOf<DrawingWindowProgram>;

TEST_F(DrawingWindowOnScreen, ADrawingShowsEachKindInItsColourWithTabsAndToggles)
{
    const QString plan = OutsideDrawing(
        QStringLiteral("plan.dxf"),
        QStringLiteral("m.add_line((0, 0), (100, 0), dxfattribs={'color': 1})\n"
                       "m.add_circle((50, 50), 30, dxfattribs={'color': 3})\n"
                       "m.add_arc((50, 50), 40, 0, 180, dxfattribs={'color': 5})\n"
                       "m.add_ellipse((50, 50), (20, 0, 0), 0.5, dxfattribs={'color': 6})\n"
                       "m.add_lwpolyline([(0, 10), (100, 10), (100, 90)], dxfattribs={'color': 2})\n"
                       "m.add_text('PLAN', dxfattribs={'height': 8, 'insert': (10, 60), 'color': 4})\n"
                       "m.add_point((90, 90), dxfattribs={'color': 1})\n"
                       "m.add_open_spline([(10, 20), (30, 80), (70, 80), (90, 20)], dxfattribs={'color': 30})"));
    if (plan.isEmpty())
        GTEST_SKIP() << "the outside DXF library (python3-ezdxf) is needed";
    Write(QStringLiteral("work/log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"));
    const QString window = StartOnScreen(plan);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    // The drawing opens at the view its file carries, the outside library's
    // default; the colours are looked at with the whole drawing in view.
    ASSERT_TRUE(TypeLine(QStringLiteral("'_ZOOM _E"))) << CommandLog().toStdString();

    // The screenshot is kept as the test's artefact; it is taken again until
    // the whole drawing is drawn in the zoomed view.
    int red = 0, green = 0, blue = 0, yellow = 0, cyan = 0, magenta = 0, orange = 0;
    const auto drawn = [&](const QImage& image) {
        red = green = blue = yellow = cyan = magenta = orange = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool r = c.red() > 200, g = c.green() > 200, b = c.blue() > 200;
                const bool r0 = c.red() < 60, g0 = c.green() < 60, b0 = c.blue() < 60;
                red += r && g0 && b0;
                green += r0 && g && b0;
                blue += r0 && g0 && b;
                yellow += r && g && b0;
                cyan += r0 && g && b;
                magenta += r && g0 && b;
                orange += r && c.green() > 100 && c.green() < 160 && b0;
            }
        return red > 5 && green > 20 && blue > 20 && yellow > 20 && cyan > 5 && magenta > 20 && orange > 20;
    };
    ScreenshotWhen(QStringLiteral("drawing-window-screenshot.png"), drawn);
    EXPECT_GT(red, 5);
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 20);
    EXPECT_GT(yellow, 20);
    EXPECT_GT(cyan, 5);
    EXPECT_GT(magenta, 20);
    EXPECT_GT(orange, 20); // the spline

    // F8 switches ortho through the status bar, which echoes it (the key
    // comes before the typed line that ends the program).
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Key(QStringLiteral("F8"));
    ASSERT_TRUE(TypeExitAndWait());
    EXPECT_EQ(program.exitCode(), 0);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("&lt;Ortho On&gt;")) || log.contains(QStringLiteral("<Ortho On>")))
        << log.toStdString();
}

// In the separate-windows mode a drawing has a top-level window of its own:
// Ctrl+Alt+T opens the timers table there as in the main frame, once.
TEST_F(DrawingWindowOnScreen, InADrawingsOwnWindowCtrlAltTOpensTheTimersTableOnce)
{
    const QString plan = OutsideDrawing(QStringLiteral("own.dxf"), QStringLiteral("m.add_line((0, 0), (10, 0))"));
    if (plan.isEmpty())
        GTEST_SKIP() << "the outside DXF library (python3-ezdxf) is needed";
    ASSERT_TRUE(FirstRunThenSeparateWindows(*this));
    StartOnDisplay({QStringLiteral("-perfmon"), plan});
    const QString drawing = WindowNamed(QStringLiteral("own\\.dxf"));
    ASSERT_FALSE(drawing.isEmpty()) << "the drawing has its own window";
    const auto tables = [&] {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), QStringLiteral("^Performance Data$")});
    };
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), drawing});
    Key(QStringLiteral("ctrl+alt+t"));
    QString table;
    WaitUntil([&] { return !(table = tables()).isEmpty(); });
    ASSERT_FALSE(table.isEmpty()) << "Ctrl+Alt+T in the drawing's window opens the timers table";
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("windowfocus"), QStringLiteral("--sync"), table.section(QLatin1Char('\n'), 0, 0)});
    Key(QStringLiteral("Escape"));
    // A second table would stay when the first went.
    EXPECT_TRUE(WaitUntil([&] { return tables().isEmpty(); })) << "one press opens the table once";
}

} // namespace
