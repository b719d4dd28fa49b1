// End-to-end under a virtual X server: a client's ZoomPickWindow waits in the
// real program for the user to pick two corners in the drawing's view, and
// fits the window they span. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/AutomationClient.h"
#include "tests/support/ScreenTest.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <vector>

namespace {

class ZoomPickWindowScreen : public ScreenTest<AutomationSessionTest>
{
protected:
    QImage Shot() { return Screenshot(QStringLiteral("zoom-pick-window-shot.png")); }
    // How many pixels of the window's lower part, where the command line
    // is, differ between two shots.
    static int ChangedBelow(const QImage& before, const QImage& after, int top)
    {
        int changed = 0;
        for (int y = top; y < std::min(before.height(), after.height()); ++y)
            for (int x = 0; x < std::min(before.width(), after.width()); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        return changed;
    }
};

TEST_F(ZoomPickWindowScreen, TwoPickedCornersBecomeTheView)
{
    // A red line from (0, 0) to (100, 0) and a green one 60 above it.
    const QString drawing =
        Write("work/corners.dxf", "0\nSECTION\n2\nENTITIES\n"
                                  "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
                                  "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n60\n30\n0\n11\n100\n21\n60\n31\n0\n"
                                  "0\nENDSEC\n0\nEOF\n");
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo", drawing}, OnTheDisplay()));
    ASSERT_FALSE(MainWindow().isEmpty()) << "no main window";
    // Running end point and midpoint snaps take the picks exactly: the red
    // line's start and the green line's middle.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("OSMODE"), Int(3)})), 0);

    // Where the lines show tells where drawing points are on the screen.
    const auto red = &IsColourOneRed;
    const auto green = [](const QColor& c) {
        return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
    };
    // Looked for until both show: the view draws in its own time.
    std::vector<QPoint> base, top;
    WaitUntil([&] {
        const QImage shot = Shot();
        base = PixelsOf(shot, red);
        top = PixelsOf(shot, green);
        return base.size() > 20 && top.size() > 20;
    });
    ASSERT_GT(base.size(), 20u) << "the red line is not on the screen";
    ASSERT_GT(top.size(), 20u) << "the green line is not on the screen";
    const auto [left, right] = Ends(base);
    const int middleX = (left.x() + right.x()) / 2;
    const int baseY = left.y();
    const int topY = top.front().y();

    // The member returns only once both corners are picked: (0, 0) and (50, 60).
    const QJsonObject ids =
        client.Request({{"op", "getIDsOfNames"}, {"object", app}, {"names", QJsonArray{"ZoomPickWindow"}}});
    // Its prompt replaces the idle one on the command line (far more pixels
    // than the blinking caret): then the clicks answer it.
    const QImage idle = Shot();
    const int picking = client.Send({{"op", "invoke"},
                                     {"object", app},
                                     {"dispid", ids["dispids"].toArray().at(0)},
                                     {"flags", 1},
                                     {"args", QJsonArray{}}});
    ASSERT_TRUE(WaitUntil([&] { return ChangedBelow(idle, Shot(), 700) > 150; })) << "no corner asked for";
    Click(QPoint(left.x(), baseY));
    Click(QPoint(middleX, topY));
    EXPECT_EQ(ChannelClient::Hr(client.Await(picking)), 0);
    const QJsonArray centre = ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("VIEWCTR")})).toArray();
    EXPECT_NEAR(centre.at(0).toDouble(), 25, 1e-9);
    EXPECT_NEAR(centre.at(1).toDouble(), 30, 1e-9);
    EXPECT_NEAR(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("VIEWSIZE")})).toDouble(), 60 * 1.02, 2.0);
    program.kill();
}

} // namespace
