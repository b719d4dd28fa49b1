// A frame of the drawing view over 10,000 hatches (a third solid, the rest
// ANSI31 pattern hatches, every fourth with a square island), against the
// baseline of the same drawing with each hatch's loops drawn as lines instead:
// at zoom extents (hatches a few pixels wide, their patterns too dense to
// show as lines) and zoomed in 10 and 40 times (pattern lines drawn and
// clipped). Every frame changes the view a hair's breadth, so the whole
// drawing is drawn again. Compare each hatch frame with the lines frame of
// the same zoom in the same run.
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdHatchPatternManager.h"
#include "platform/drawing/db/OdInitialize.h"
#include "bench/OffscreenBenchMain.h"
#include "bench/render/FittedView.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kHatches = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Host services with a hatch-pattern manager (ANSI31 is built in).
class PatternServices : public OdDbHostAppServices
{
public:
    OdHatchPatternManager* hatchPatternManager() override
    {
        if (m_manager.isNull())
            m_manager = OdHatchPatternManager::cast(OdHatchPatternManager::desc()->create());
        return m_manager.get();
    }

private:
    OdHatchPatternManagerPtr m_manager;
};

QByteArray Number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

QByteArray SquareLoop(double x, double y, double size)
{
    QByteArray loop = "92\n3\n72\n0\n73\n1\n93\n4\n";
    const double corners[4][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    for (const auto& c : corners)
        loop += "10\n" + Number(c[0]) + "\n20\n" + Number(c[1]) + "\n";
    return loop + "97\n0\n";
}

QByteArray SquareLines(double x, double y, double size, int colour)
{
    const double corners[5][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    QByteArray lines;
    for (int i = 0; i < 4; ++i)
        lines += "0\nLINE\n8\n0\n62\n" + QByteArray::number(colour) + "\n10\n" + Number(corners[i][0]) + "\n20\n" +
                 Number(corners[i][1]) + "\n30\n0\n11\n" + Number(corners[i + 1][0]) + "\n21\n" +
                 Number(corners[i + 1][1]) + "\n31\n0\n";
    return lines;
}

// The drawing of hatches, or of their loops as lines: the same places and
// sizes from the same seed.
QByteArray DrawingText(bool hatches)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$MEASUREMENT\n70\n0\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n";
    QRandomGenerator random(11);
    for (int i = 0; i < kHatches; ++i) {
        const double x = random.bounded(10000.0), y = random.bounded(8000.0);
        const double size = 10 + random.bounded(40.0);
        const int colour = 1 + i % 6;
        const bool island = i % 4 == 0;
        const double inner = size / 3;
        if (!hatches) {
            text += SquareLines(x, y, size, colour);
            if (island)
                text += SquareLines(x + inner, y + inner, inner, colour);
            continue;
        }
        const bool solid = i % 3 == 0;
        text += "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n" + QByteArray::number(colour) +
                "\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n" + (solid ? "SOLID" : "ANSI31") +
                "\n70\n" + (solid ? "1" : "0") + "\n71\n0\n91\n" + (island ? "2" : "1") + "\n" +
                SquareLoop(x, y, size) + (island ? SquareLoop(x + inner, y + inner, inner) : QByteArray()) +
                "75\n0\n76\n1\n52\n0\n41\n1\n" + "77\n0\n78\n0\n98\n0\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

struct Scene
{
    explicit Scene(bool hatches)
    {
        const QByteArray text = DrawingText(hatches);
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        stream->putBytes(text.constData(), std::uint32_t(text.size()));
        stream->rewind();
        database = services.readFile(stream.get());
        fitted = std::make_unique<FittedView>(database.get(), kWidth, kHeight);
    }

    OdStaticRxObject<PatternServices> services;
    OdDbDatabasePtr database;
    std::unique_ptr<FittedView> fitted;
};

Scene& TheScene(bool hatches)
{
    static bool initialised = (odInitialize(nullptr), true);
    (void)initialised;
    static Scene* withHatches = new Scene(true); // both live for the whole run
    static Scene* withLines = new Scene(false);
    return hatches ? *withHatches : *withLines;
}

void Frame(benchmark::State& state, bool hatches, double zoom)
{
    Scene& scene = TheScene(hatches);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        scene.fitted->view->SetCenterAndScale(scene.fitted->extentsCenter,
                                              scene.fitted->extentsScale * zoom * (frame % 2 ? 1.0 + 1e-9 : 1.0));
        scene.fitted->view->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = scene.fitted->view->DrawnEntityCount();
}

BENCHMARK_CAPTURE(Frame, lines_extents, false, 1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, hatches_extents, true, 1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, lines_zoom10, false, 10.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, hatches_zoom10, true, 10.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, lines_zoom40, false, 40.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, hatches_zoom40, true, 40.0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
