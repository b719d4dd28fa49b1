// End-to-end: "_.PRINT" in the real `orvel` under Xvfb shows the page in the
// print preview; closing the preview prints nothing, choosing Print from its
// context menu asks for a file name and writes the PDF there. The screenshot
// of the preview is kept beside the build files.
#include "tests/support/DrawingsOnScreen.h"
#include "tests/support/DrawingFile.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/PythonRun.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Runs the program on a virtual screen, works it with typed commands, keys and mouse clicks, and
// judges the print preview from screenshots. The first test cancels one preview and prints from a
// second, then checks the command log and the files. The second measures a turned sheet in pixels
// and converts them to millimetres. Steps depend on window focus and on waiting for windows to
// appear or vanish, so their order matters.
class PrintPreviewOnScreen : public DrawingsOnScreen
{
protected:
    // One circle in model space.
    QString Drawing()
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        // Opened for writing because the circle is appended to it below.
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(50, 50, 0));
        circle->setRadius(40);
        // The circle becomes part of the drawing here, so this has to come before the file is
        // written.
        model->appendOdDbEntity(circle);
        return WriteDxfFile(*db, Path("work/circle.dxf"));
    }

    QString Xdo(const QStringList& arguments) const { return Tool(QStringLiteral("xdotool"), arguments); }
    // How many pixels of the middle row are paper white.
    static int WhiteAcrossTheMiddle(const QImage& image)
    {
        // A null image has width 0, so a missing screenshot counts as 0 white pixels.
        int white = 0;
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, image.height() / 2) == QColor(Qt::white) ? 1 : 0;
        return white;
    }
};

TEST_F(PrintPreviewOnScreen, ClosingThePreviewPrintsNothingAndPrintWritesThePdfNamedAtThePrompt)
{
    const QString drawing = Drawing();
    const QString window = StartOnScreen(drawing);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    // A fixed window size gives the screenshots and the later pointer position a known layout;
    // --sync waits until the resize has happened.
    Xdo({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("1000"),
         QStringLiteral("800")});
    // Logging must be on before the first _.PRINT, since the test later counts messages from both
    // previews.
    ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    // The baseline has to be taken after the resize and before the preview opens.
    const QImage drawingOnly = Screenshot(QStringLiteral("print-preview-drawing.png"));

    // Escape closes the preview without printing.
    TypeLine(QStringLiteral("_.PRINT"));
    const QString preview = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview dialog";
    QImage shown;
    // The dialog can be there before its page is painted, so a new screenshot is taken on each
    // try. With 20 white pixels in the baseline, more than 120 are needed.
    WaitUntil([&] {
        shown = Screenshot(QStringLiteral("print-preview-screenshot.png"));
        return WhiteAcrossTheMiddle(shown) > WhiteAcrossTheMiddle(drawingOnly) + 100;
    });
    ASSERT_FALSE(shown.isNull()) << "no screenshot";
    // The result of the wait is not used, so the same condition is checked again on the last
    // screenshot.
    EXPECT_GT(WhiteAcrossTheMiddle(shown), WhiteAcrossTheMiddle(drawingOnly) + 100) << "no page is shown";
    // The key goes to the focused window, so the preview must have the focus before Escape is
    // sent.
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});
    Xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Print Preview"))) << "Escape leaves the preview open";

    // Print, the first entry of the preview's context menu, then the name.
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    TypeLine(QStringLiteral("_.PRINT"));
    const QString again = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(again.isEmpty()) << "no preview dialog the second time";
    MoveTo(QPoint(400, 400));
    // Counted before the click, so the menu can be recognised as one window more.
    const qsizetype windows = ShownWindows().size();
    Xdo({QStringLiteral("click"), QStringLiteral("3")});
    // Without this wait the keys could arrive before the menu is there to take them.
    ASSERT_TRUE(WaitForShownWindows(windows + 1)) << "no context menu in the preview";
    // Down selects the first entry and Return chooses it.
    Xdo({QStringLiteral("key"), QStringLiteral("Down")});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Print Preview"))) << "Print leaves the preview open";
    // The file name is asked for on the command line, so the focus has to return to the main
    // window before the path is typed.
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    const QString pdf = Path("work/printed.pdf");
    TypeLine(pdf);
    // The program has to finish before its log and the PDF are read.
    ASSERT_TRUE(TypeExitAndWait());

    const QString log = CommandLog();
    // Exactly one: the first preview was cancelled and the second must not be.
    EXPECT_EQ(log.count(QStringLiteral("Print cancelled.")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Printed \"Model\""))) << log.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << log.toStdString();
    // A PDF file starts with these five characters, so this tells it from an empty or different
    // file.
    EXPECT_TRUE(written.read(5) == "%PDF-");
    EXPECT_FALSE(QFile::exists(Path("work/circle-Model.pdf"))) << "the cancelled preview wrote a file";
}

TEST_F(PrintPreviewOnScreen, ThePreviewShowsTheSheetsTurnedPaperAsThePdfHasIt)
{
    // A null result means that the import failed; the test is then skipped rather than failed.
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf makes the drawing";
    // A sheet on A3 across, turned a quarter counter-clockwise: an upright
    // page with a 100 by 50 box in its lower right part.
    const QString drawing = Path("work/turned.dxf");
    // Removing the viewports leaves the box as the sheet's one drawn object, and zero margins let
    // its coordinates count from the paper's corner. The script prints nothing, so success is a
    // result that is not null, even if empty.
    ASSERT_FALSE(PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                  "d = ezdxf.new('R2018')\n"
                                                  "s = d.layouts.new('Turned')\n"
                                                  "s.page_setup(size=(420, 297), margins=(0, 0, 0, 0), rotation=1,\n"
                                                  "             scale=(1, 1), device='PDF')\n"
                                                  "for v in s.viewports():\n"
                                                  "    s.delete_entity(v)\n"
                                                  "s.add_lwpolyline([(10, 10), (110, 10), (110, 60), (10, 60)],\n"
                                                  "                 close=True)\n"
                                                  "d.saveas(sys.argv[1])\n"),
                                   {drawing})
                     .isNull());
    const QString window = StartOnScreen(drawing);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    // CTAB asks for its value on the next line; the sheet must be current before _.PRINT is typed.
    TypeLine(QStringLiteral("CTAB"));
    TypeLine(QStringLiteral("Turned"));
    TypeLine(QStringLiteral("_.PRINT"));
    const QString preview = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview dialog";

    // The page is the white block around the middle of the screen.
    QRect page;
    QImage shown;
    // Captures the screenshot by reference, so it looks at the newest one on each try.
    const auto white = [&](int x, int y) { return shown.pixelColor(x, y) == QColor(Qt::white); };
    WaitUntil([&] {
        shown = Screenshot(QStringLiteral("print-preview-turned.png"));
        if (shown.isNull())
            return false;
        const QPoint middle = shown.rect().center();
        if (!white(middle.x(), middle.y()))
            return false;
        // Walks outwards from the middle along one row and one column until the white ends. The
        // box does not stop the walk: it lies 237 to 287 mm across and 310 to 410 mm down, while
        // the middle lines are at 148.5 and 210 mm.
        int left = middle.x(), right = middle.x(), top = middle.y(), bottom = middle.y();
        while (left > 0 && white(left - 1, middle.y()))
            --left;
        while (right + 1 < shown.width() && white(right + 1, middle.y()))
            ++right;
        while (top > 0 && white(middle.x(), top - 1))
            --top;
        while (bottom + 1 < shown.height() && white(middle.x(), bottom + 1))
            ++bottom;
        // QRect counts both corner points as inside, so the width is right - left + 1.
        page = QRect(QPoint(left, top), QPoint(right, bottom));
        // A small white patch in the middle is not accepted as the page; the wait goes on.
        return page.height() > 200;
    });
    ASSERT_GT(page.height(), 200) << "no page is shown";
    // Upright A3 gives 297 / 420, about 0.71; the same paper lying across would give about 1.41.
    EXPECT_NEAR(double(page.width()) / page.height(), 297.0 / 420.0, 0.03) << "the page is not A3 upright";

    // The box, where the turned paper puts it: its right edge 10 mm from the
    // page's bottom, its top 237 mm from the page's left.
    QRect box;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x)
            if (qGray(shown.pixel(x, y)) < 230)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty()) << "the page is empty";
    // The page is 420 mm high, so a height of 840 pixels would give 2 pixels per millimetre.
    const double perMillimetre = page.height() / 420.0;
    // A sheet point (x, y) lands 297 - y from the left and 420 - x from the top. For x from 10 to
    // 110 and y from 10 to 60, that is 237 to 287 across and 310 to 410 down. The 4 mm allow for
    // line width and pixel rounding.
    EXPECT_NEAR((box.left() - page.left()) / perMillimetre, 237, 4);
    EXPECT_NEAR((box.right() - page.left()) / perMillimetre, 287, 4);
    EXPECT_NEAR((box.top() - page.top()) / perMillimetre, 310, 4);
    EXPECT_NEAR((box.bottom() - page.top()) / perMillimetre, 410, 4);
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});
    Xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    // The preview must be gone before the exit command is typed into the main window.
    ASSERT_TRUE(WindowGone(QStringLiteral("Print Preview"))) << "Escape leaves the preview open";
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace
