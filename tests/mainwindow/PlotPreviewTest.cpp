// The print preview's page view and dialog, offscreen: the tool bar's
// actions and their answers, wheel zoom with a carried-over half notch, the
// zoom window, pages too large to rescale, and the shadow of a turned page.
#include "mainwindow/CZrDlgPlotPreview.h"
#include "mainwindow/CZrPlotPreviewScrollArea.h"
#include "platform/export/CZrPlPreviewEngine.h"
#include "platform/render/CZrMouseWheelAccumulator.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Four to three, so in the 600 x 400 view the height decides the fitted size and room is left at
// the sides.
QImage PreviewPage()
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

CZrPlPreviewEngine MakeEngine(int rotation = 0, bool plotAllowed = true)
{
    CZrExportSettings settings;
    settings.SetPlotRotation(rotation);
    return CZrPlPreviewEngine(PreviewPage(), settings, plotAllowed);
}

// A page view of its own, 600 x 400, with its two bars.
struct PreviewViewFixture
{
    // The view takes the addresses of both bars, so they are declared before it: they are built
    // first and destroyed last. The engine is only pointed to and has to outlive the fixture.
    explicit PreviewViewFixture(CZrPlPreviewEngine& engine)
        : vertical(Qt::Vertical), horizontal(Qt::Horizontal), view(&engine, &vertical, &horizontal)
    {
        view.resize(600, 400);
        // A widget that is not shown gets its resize event only later, so the page is fitted to
        // the new size here.
        view.FitPage();
    }
    // Qt counts 120 as one wheel notch, so 60 is half of one. The event goes straight to the view,
    // which need not be shown.
    void Wheel(int delta, QPoint at = QPoint(300, 200))
    {
        QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }
    QImage Render()
    {
        QImage image(view.size(), QImage::Format_RGB32);
        // Grey is neither the white of the page nor the black of the shadow, so a pixel the view
        // leaves unpainted cannot be taken for either.
        image.fill(Qt::gray);
        view.render(&image);
        return image;
    }
    QScrollBar vertical;
    QScrollBar horizontal;
    CZrPlotPreviewScrollArea view;
};

TEST(PlotPreviewDialog, PrintAndCloseAnswerOneAndTwoAndPrintIsHiddenWhenPlottingIsNotAllowed)
{
    for (const bool allowed : {true, false}) {
        CZrPlPreviewEngine engine = MakeEngine(0, allowed);
        CZrDlgPlotPreview dialog(&engine);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("czrdlgplotpreview"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Preview"));
        const QList<QAction*> actions = dialog.Actions();
        ASSERT_EQ(actions.size(), 6);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("&Print"));
        EXPECT_EQ(actions[0]->isVisible(), allowed);
        EXPECT_TRUE(actions[2]->isChecked()) << "Zoom is the first tool";
        EXPECT_EQ(dialog.PageView()->GetTool(), CZrPlotPreviewScrollArea::kZoom);
        // The tools exclude each other: choosing Pan, action 1, also takes the check off Zoom,
        // action 2.
        actions[1]->trigger();
        EXPECT_EQ(dialog.PageView()->GetTool(), CZrPlotPreviewScrollArea::kPan);
        EXPECT_FALSE(actions[2]->isChecked());
    }
    for (const int chosen : {0, 5}) {
        CZrPlPreviewEngine engine = MakeEngine();
        CZrDlgPlotPreview dialog(&engine);
        // exec() does not return until the dialog is answered, so the trigger is queued first and
        // runs inside its event loop. Action 0 prints and gives 1; action 5 closes and gives 2.
        QTimer::singleShot(0, &dialog, [&] { dialog.Actions()[chosen]->trigger(); });
        EXPECT_EQ(dialog.exec(), chosen == 0 ? 1 : 2);
    }
}

TEST(PlotPreviewView, ThreeWheelNotchesEnlargeByTheZoomFactorAndHalfANotchCarriesOver)
{
    // The accumulator is shared by the whole process, so a remainder from another test would shift
    // the count of notches.
    CZrMouseWheelAccumulator::instance()->setAccumulatedDelta(0, 0);
    CZrPlPreviewEngine engine = MakeEngine();
    PreviewViewFixture fixture(engine);
    const QRect before = fixture.view.PageRect();
    fixture.Wheel(3 * 120 + 60);
    // Of the 420 sent, 360 are three notches and 60 stay behind. Three steps of 1 / 0.9 make about
    // 1.372; the tolerance covers rounding to whole pixels.
    const double expected = std::pow(1.0 / 0.9, 3);
    EXPECT_NEAR(double(fixture.view.PageRect().width()) / before.width(), expected, 0.01);
    // The half notch left over makes a whole one with the next half.
    const QRect enlarged = fixture.view.PageRect();
    fixture.Wheel(60);
    EXPECT_NEAR(double(fixture.view.PageRect().width()) / enlarged.width(), 1.0 / 0.9, 0.01);
    EXPECT_EQ(CZrMouseWheelAccumulator::instance()->getAccumulatedDelta(0, 0), 0);
    // The page now sticks out of the view, so both bars follow it.
    EXPECT_TRUE(fixture.vertical.isEnabled());
    EXPECT_EQ(fixture.vertical.value(), fixture.view.PageRect().top());
    // Only the zoom tool zooms with the wheel.
    fixture.view.SetTool(CZrPlotPreviewScrollArea::kPan);
    const QRect panned = fixture.view.PageRect();
    fixture.Wheel(240);
    EXPECT_EQ(fixture.view.PageRect(), panned);
}

TEST(PlotPreviewView, AZoomWindowFillsTheViewAndAClickOnlyKeepsTheTool)
{
    CZrPlPreviewEngine engine = MakeEngine();
    PreviewViewFixture fixture(engine);
    int finished = 0;
    QObject::connect(&fixture.view, &CZrPlotPreviewScrollArea::zoomWindowFinished, [&] { ++finished; });
    fixture.view.SetTool(CZrPlotPreviewScrollArea::kZoomWindow);
    const QRect fitted = fixture.view.PageRect();
    // Press and release at one point give no window to zoom to, so the page keeps its place, no
    // signal is sent and the tool stays for another try.
    QTest::mouseClick(&fixture.view, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(fixture.view.PageRect(), fitted);
    EXPECT_EQ(fixture.view.GetTool(), CZrPlotPreviewScrollArea::kZoomWindow);
    EXPECT_EQ(finished, 0);

    // A window half the view's width doubles the page about the window's centre.
    QTest::mousePress(&fixture.view, Qt::LeftButton, {}, QPoint(150, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(450, 300), QPointF(fixture.view.mapToGlobal(QPoint(450, 300))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fixture.view, &drag);
    QTest::mouseRelease(&fixture.view, Qt::LeftButton, {}, QPoint(450, 300));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(fixture.view.GetTool(), CZrPlotPreviewScrollArea::kZoom);
    // A window from 150,100 to 450,300 that counts both end pixels is 301 x 201. 600 / 301 is
    // 1.993 and 400 / 201 is 1.990; the smaller one is expected, as with it the window fits both
    // ways.
    EXPECT_NEAR(double(fixture.view.PageRect().width()) / fitted.width(), 400.0 / 201.0, 0.02);
    // The point of the page under the window's centre lands at the view's centre.
    const double fractionX = (300.5 - fitted.left()) / fitted.width();
    const double fractionY = (200.5 - fitted.top()) / fitted.height();
    const QRect zoomed = fixture.view.PageRect();
    EXPECT_NEAR(zoomed.left() + fractionX * zoomed.width(), 300, 1.5);
    EXPECT_NEAR(zoomed.top() + fractionY * zoomed.height(), 200, 1.5);
}

TEST(PlotPreviewView, APageBeyondFourThousandPixelsIsStretchedNotRescaled)
{
    CZrPlPreviewEngine engine = MakeEngine();
    PreviewViewFixture fixture(engine);
    const QRect fitted = fixture.view.PageRect();
    // Zooming about the view's centre by 20 makes the page over 4000 wide.
    fixture.Wheel(0);
    fixture.view.ZoomAbout(20.0, QPoint(300, 200));
    ASSERT_GT(fixture.view.PageRect().width(), CZrPlotPreviewScrollArea::kLargestRescaledPage);
    // Past the limit RefreshImage leaves the pixmap as it is, so the size taken here must not
    // change.
    const QSize kept = fixture.view.PagePixmap().size();
    fixture.view.RefreshImage();
    EXPECT_EQ(fixture.view.PagePixmap().size(), kept);
    const QImage big = fixture.Render();
    EXPECT_EQ(big.pixelColor(300, 200), QColor(Qt::white)) << "the stretched page still covers the view";
    // Within the limit the page is drawn anew at its size.
    fixture.view.ZoomAbout(4.0, QPoint(300, 200));
    fixture.view.RefreshImage();
    EXPECT_NEAR(fixture.view.PagePixmap().width(), fixture.view.PageRect().width(), 8);
    fixture.view.FitPage();
    EXPECT_NEAR(fixture.view.PageRect().width(), fitted.width(), 2);
    EXPECT_EQ(fixture.view.PageRect().height(), fitted.height());
}

TEST(PlotPreviewView, TheShadowFallsBelowRightAndAboveLeftOnAHalfTurnedPage)
{
    for (const int rotation : {0, 2}) {
        CZrPlPreviewEngine engine = MakeEngine(rotation);
        PreviewViewFixture fixture(engine);
        const QRect page = fixture.view.PageRect();
        const QImage image = fixture.Render();
        // Five pixels out from a corner is within the shadow on one side of the page and clear of
        // it on the other. A rotation of 2 is the half turn, which moves the shadow from below
        // right to above left.
        const QColor belowRight = image.pixelColor(page.right() + 5, page.bottom() + 5);
        const QColor aboveLeft = image.pixelColor(page.left() - 5, page.top() - 5);
        EXPECT_EQ(belowRight == QColor(Qt::black), rotation == 0) << rotation;
        EXPECT_EQ(aboveLeft == QColor(Qt::black), rotation == 2) << rotation;
    }
}

} // namespace
