// End-to-end under Xvfb: the real program opens a large line drawing from
// the repo's generator and shows it whole. The view writes lines of a few
// pixels straight into its picture; the screenshot is held against the
// picture the painter makes of the same lines, smoothed (the way the view drew
// them before): no pixel lit where the painter lit none near it, every place
// the painter covers shows a line, and each layer's colour shows in the share
// of the lines that have it.
#include "tests/support/ProgramOnScreen.h"
#include "platform/render/DrawingPainter.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

class LargeDrawingPicture : public ProgramOnScreen
{
protected:
    struct Line
    {
        double x0, y0, x1, y1;
        QRgb colour;
    };
    // The lines of a generated drawing with their layers' colours.
    static std::vector<Line> ReadLines(const QString& path)
    {
        std::vector<Line> lines;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        QHash<QByteArray, QRgb> layerColour;
        QByteArray layerName;
        Line line{};
        bool inLayer = false, inLine = false;
        QByteArray code;
        bool isCode = true;
        while (!file.atEnd()) {
            const QByteArray value = file.readLine().trimmed();
            if (isCode) {
                code = value;
                isCode = false;
                continue;
            }
            isCode = true;
            if (code == "0") {
                if (inLine)
                    lines.push_back(line);
                inLayer = value == "LAYER";
                inLine = value == "LINE";
                line = Line{};
            } else if (inLayer && code == "2") {
                layerName = value;
            } else if (inLayer && code == "62") {
                layerColour[layerName] = DrawingPainter::IndexColor(value.toInt()).rgb();
            } else if (inLine) {
                if (code == "8")
                    line.colour = layerColour.value(value);
                else if (code == "10")
                    line.x0 = value.toDouble();
                else if (code == "20")
                    line.y0 = value.toDouble();
                else if (code == "11")
                    line.x1 = value.toDouble();
                else if (code == "21")
                    line.y1 = value.toDouble();
            }
        }
        return lines;
    }
    // Waits for a painted frame of `count` entities; what the program logged
    // meanwhile is kept in `logged`.
    bool WaitForFrameOf(int count, int timeoutMs)
    {
        const QByteArray wanted = "frame: " + QByteArray::number(count) + " entities";
        return WaitUntil(
            [&] {
                program.waitForReadyRead(200);
                logged += program.readAllStandardError();
                return logged.contains(wanted);
            },
            timeoutMs);
    }
    QByteArray logged;
};

TEST_F(LargeDrawingPicture, TwoHundredThousandLinesShowWhereAndInTheColoursTheSmoothedPictureHasThem)
{
    // Enough lines in view for the view to draw them in bands on several
    // threads; the million-line figures are the benches' business.
    constexpr int kLines = 200000;
    const QString drawing = LineDrawing(kLines);
    ASSERT_FALSE(drawing.isEmpty());
    const std::vector<Line> lines = ReadLines(drawing);
    ASSERT_EQ(lines.size(), std::size_t(kLines));

    ASSERT_FALSE(
        StartOnScreen(drawing, {QStringLiteral("QT_LOGGING_RULES=orvel.render.frames=true;orvel.render.index=true")})
            .isEmpty());
    ASSERT_TRUE(WaitForFrameOf(kLines, 180000)) << "no frame of the whole drawing";
    // The read entered every line into the view's index: the first frame measured none.
    EXPECT_TRUE(logged.contains("index: a block of " + QByteArray::number(kLines) + " entities, 0 measured"))
        << logged.toStdString();

    // The window may still be settling into its size when the first frame is
    // drawn: the shot checked is the first one whose picture is the view's
    // picture of the whole drawing at the view's size, or the last one taken.
    const QRgb background = qRgb(33, 40, 48);
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Line& l : lines) {
        minX = std::min({minX, l.x0, l.x1});
        maxX = std::max({maxX, l.x0, l.x1});
        minY = std::min({minY, l.y0, l.y1});
        maxY = std::max({maxY, l.y0, l.y1});
    }
    std::vector<QRgb> colours;
    std::map<QRgb, long> drawnIn;
    for (const Line& l : lines) {
        if (std::find(colours.begin(), colours.end(), l.colour) == colours.end())
            colours.push_back(l.colour);
        ++drawnIn[l.colour];
    }
    struct Comparison
    {
        QRect view;
        int strays = 0, lit = 0, covered = 0, uncovered = 0;
        QString firstUncovered;
        std::map<QRgb, long> shown;
        long shownAll = 0;
        bool sharesHold = false;
        bool Holds() const
        {
            return view.width() > 400 && view.height() > 300 && lit > view.width() * view.height() / 8 && strays == 0 &&
                   uncovered == 0 && sharesHold;
        }
    };
    QSize smoothedSize;
    QImage smoothed;
    const auto compare = [&](const QImage& screen) {
        Comparison c;
        const QImage shot = screen.convertToFormat(QImage::Format_RGB32);
        // The view is where model space's background shows.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == background)
                    c.view |= QRect(x, y, 1, 1);
        const QRect view = c.view;
        if (view.width() <= 400 || view.height() <= 300)
            return c;

        // The drawing fitted to the view as the view fits it: centred, 90 %.
        if (smoothedSize != view.size()) {
            smoothedSize = view.size();
            const double scale = 0.9 * std::min(view.width() / (maxX - minX), view.height() / (maxY - minY));
            const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
            const auto toScreen = [&](double x, double y) {
                return QPointF(view.width() / 2.0 + (x - cx) * scale, view.height() / 2.0 - (y - cy) * scale);
            };
            smoothed = QImage(view.size(), QImage::Format_RGB32);
            smoothed.fill(background);
            QPainter painter(&smoothed);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const Line& l : lines) {
                painter.setPen(QPen(QColor(l.colour), 0));
                const QPointF a = toScreen(l.x0, l.y0), b = toScreen(l.x1, l.y1);
                // A line under a pixel was a point where its box starts.
                if (std::fabs(a.x() - b.x()) < 1 && std::fabs(a.y() - b.y()) < 1)
                    painter.drawPoint(toScreen(std::min(l.x0, l.x1), std::min(l.y0, l.y1)));
                else
                    painter.drawLine(a, b);
            }
        }
        const QImage picture = shot.copy(view);
        // The layer colour a smoothed pixel shows at least half of, if any: the
        // nearest to it of the mixes of the background with each colour.
        const auto colourOf = [&](QRgb pixel) -> QRgb {
            QRgb best = background;
            double bestMiss = 40.0;
            for (QRgb colour : colours) {
                const double d[] = {double(qRed(pixel) - qRed(background)), double(qGreen(pixel) - qGreen(background)),
                                    double(qBlue(pixel) - qBlue(background))};
                const double w[] = {double(qRed(colour) - qRed(background)),
                                    double(qGreen(colour) - qGreen(background)),
                                    double(qBlue(colour) - qBlue(background))};
                const double t = std::clamp(
                    (d[0] * w[0] + d[1] * w[1] + d[2] * w[2]) / (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]), 0.0, 1.0);
                const double miss = std::hypot(d[0] - t * w[0], d[1] - t * w[1], d[2] - t * w[2]);
                if (t > 0.5 && miss < bestMiss) {
                    bestMiss = miss;
                    best = colour;
                }
            }
            return best;
        };
        const auto litNear = [](const QImage& image, int x, int y, QRgb background) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                        image.pixel(px, py) != background)
                        return true;
                }
            return false;
        };
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel != background) {
                    ++c.lit;
                    c.strays += !litNear(smoothed, x, y, background);
                    ++c.shown[pixel];
                }
                // A pixel the painter covers at least half with one colour.
                const QRgb reference = smoothed.pixel(x, y);
                if (reference == background)
                    continue;
                if (const QRgb colour = colourOf(reference); colour != background) {
                    if (litNear(picture, x, y, background))
                        ++c.covered;
                    else if (++c.uncovered == 1)
                        c.firstUncovered =
                            QString::asprintf("%d, %d of %d x %d: %08x", x, y, view.width(), view.height(), reference);
                }
            }
        // Each colour shows in about the share of the lines that have it.
        for (QRgb colour : colours)
            c.shownAll += c.shown[colour];
        c.sharesHold = c.shownAll > 0;
        for (QRgb colour : colours) {
            const double a = double(c.shown[colour]) / std::max(c.shownAll, 1L),
                         b = double(drawnIn[colour]) / lines.size();
            c.sharesHold = c.sharesHold && std::fabs(a - b) <= 0.2 * b;
        }
        return c;
    };

    Comparison last;
    ScreenshotWhen(QStringLiteral("large-drawing-screenshot.png"), [&](const QImage& shot) {
        last = compare(shot);
        return last.Holds();
    });
    const QRect& view = last.view;
    ASSERT_GT(view.width(), 400);
    ASSERT_GT(view.height(), 300);
    EXPECT_GT(last.lit, view.width() * view.height() / 8) << "the drawing covers much of the view";
    EXPECT_EQ(last.strays, 0) << "pixels lit where the smoothed picture has no line near";
    EXPECT_EQ(last.uncovered, 0) << "places the smoothed picture covers with no line shown, first "
                                 << last.firstUncovered.toStdString();
    ASSERT_GT(last.shownAll, 0);
    for (QRgb colour : colours) {
        const double a = double(last.shown[colour]) / last.shownAll, b = double(drawnIn[colour]) / lines.size();
        EXPECT_NEAR(a, b, 0.2 * b) << "the share of colour " << std::hex << colour;
    }
    Tool("xdotool", {"type", "--delay", "30", "_QUIT"});
    Tool("xdotool", {"key", "Return"});
    program.waitForFinished(kPatientMs);
}

} // namespace
