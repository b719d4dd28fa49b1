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
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class PrintPreviewOnScreen : public DrawingsOnScreen
{
protected:
    // One circle in model space.
    QString Drawing()
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(50, 50, 0));
        circle->setRadius(40);
        model->appendOdDbEntity(circle);
        return WriteDxfFile(*db, Path("work/circle.dxf"));
    }

    QString Xdo(const QStringList& arguments) const { return Tool(QStringLiteral("xdotool"), arguments); }
    // How many pixels of the middle row are paper white.
    static int WhiteAcrossTheMiddle(const QImage& image)
    {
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
    Xdo({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("1000"),
         QStringLiteral("800")});
    ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    const QImage drawingOnly = Screenshot(QStringLiteral("print-preview-drawing.png"));

    // Escape closes the preview without printing.
    TypeLine(QStringLiteral("_.PRINT"));
    const QString preview = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview dialog";
    QImage shown;
    WaitUntil([&] {
        shown = Screenshot(QStringLiteral("print-preview-screenshot.png"));
        return WhiteAcrossTheMiddle(shown) > WhiteAcrossTheMiddle(drawingOnly) + 100;
    });
    ASSERT_FALSE(shown.isNull()) << "no screenshot";
    EXPECT_GT(WhiteAcrossTheMiddle(shown), WhiteAcrossTheMiddle(drawingOnly) + 100) << "no page is shown";
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});
    Xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Print Preview"))) << "Escape leaves the preview open";

    // Print, the first entry of the preview's context menu, then the name.
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    TypeLine(QStringLiteral("_.PRINT"));
    const QString again = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(again.isEmpty()) << "no preview dialog the second time";
    MoveTo(QPoint(400, 400));
    const qsizetype windows = ShownWindows().size();
    Xdo({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(WaitForShownWindows(windows + 1)) << "no context menu in the preview";
    Xdo({QStringLiteral("key"), QStringLiteral("Down")});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Print Preview"))) << "Print leaves the preview open";
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    const QString pdf = Path("work/printed.pdf");
    TypeLine(pdf);
    ASSERT_TRUE(TypeExitAndWait());

    const QString log = CommandLog();
    EXPECT_EQ(log.count(QStringLiteral("Print cancelled.")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Printed \"Model\""))) << log.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << log.toStdString();
    EXPECT_TRUE(written.read(5) == "%PDF-");
    EXPECT_FALSE(QFile::exists(Path("work/circle-Model.pdf"))) << "the cancelled preview wrote a file";
}

} // namespace
