// Laying out a multiline text of many words wrapped to a width, measured by
// the real text engine, against the plain baseline of the same greedy wrap
// by a table of the characters' advances (one pass over the characters, no
// glyph boxes). Both run in the same process on the same words; read the
// "layout_per_plain" counter: it stays flat as the word count grows when the
// wrap is linear.
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrTextEngine.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

namespace {

// The database root's text measuring, as the program's hook gives it: the
// text engine with the application's own face.
class EngineHook : public CZrDbRootExtension
{
public:
    int GetTtcFaceIndex(const OdString&, const OdTtfDescriptor&) override { return 0; }
    bool FindTrueTypeFont(const OdTtfDescriptor&, OdTtfDescriptor&, OdString&) override { return false; }
    bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                  const OdGeVector3d& v, const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                  const OdGeVector3d* extrusion) override
    {
        return CZrTextEngine::Instance()->drawText(geometry, position, u, v, chars, length, raw, style, extrusion);
    }
    bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                  const OdGiTextStyle* style, std::uint32_t flags) override
    {
        return CZrTextEngine::Instance()->drawText(draw, position, chars, length, style, flags);
    }
    CZrTextEngine* GetTextEngine() override { return CZrTextEngine::Instance(); }
    bool textBox(const OdChar* chars, int length, bool raw, const OdGiTextStyle* style, double box[4],
                 double* advance) override
    {
        return style && CZrTextEngine::Instance()->Box(chars, length, raw, *style, box, advance);
    }
};

constexpr double kHeight = 2.5;
constexpr double kWidth = 200.0;

std::u16string Words(int count)
{
    static const std::array<std::u16string, 8> words = {u"alpha",     u"be",   u"gamma", u"delta",
                                                        u"epsilonic", u"zeta", u"eta",   u"theta"};
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u' ';
        text += words[std::size_t((i * 7 + i / 3) % 8)];
    }
    return text;
}

// The baseline: the greedy wrap by advances looked up per character.
std::size_t PlainWrap(const std::u16string& text, const std::array<double, 128>& advance)
{
    std::size_t lines = 1;
    double line = 0.0, word = 0.0;
    for (const char16_t c : text) {
        if (c == u' ') {
            if (line > 0.0 && line + advance[' '] + word > kWidth) {
                ++lines;
                line = word;
            } else {
                line += (line > 0.0 ? advance[' '] : 0.0) + word;
            }
            word = 0.0;
        } else {
            word += advance[c & 127];
        }
    }
    return lines + (line + word > kWidth ? 1 : 0);
}

void WrapAgainstPlainBaseline(benchmark::State& state)
{
    const std::u16string text = Words(int(state.range(0)));
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setTextHeight(kHeight);
    mtext->setWidth(kWidth);
    mtext->setContents(OdString(text));
    // The same face's advances at the text's size, for the baseline.
    const QRawFont font = QRawFont::fromFont(QFont());
    std::array<double, 128> advance{};
    for (char16_t c = 32; c < 128; ++c) {
        const QList<quint32> glyph = font.glyphIndexesForString(QString(QChar(c)));
        const QList<QPointF> step = font.advancesForGlyphIndexes(glyph);
        advance[c] = step.isEmpty() ? 0.0 : step.first().x() * kHeight / font.capHeight();
    }
    using Clock = std::chrono::steady_clock;
    double layoutSeconds = 0.0, plainSeconds = 0.0;
    std::size_t lines = 0;
    for (auto _ : state) {
        const Clock::time_point layoutStart = Clock::now();
        lines += mtext->layout().lines.size();
        layoutSeconds += std::chrono::duration<double>(Clock::now() - layoutStart).count();
        const Clock::time_point plainStart = Clock::now();
        lines += PlainWrap(text, advance);
        plainSeconds += std::chrono::duration<double>(Clock::now() - plainStart).count();
    }
    benchmark::DoNotOptimize(lines);
    state.counters["layout_s"] = layoutSeconds;
    state.counters["plain_s"] = plainSeconds;
    state.counters["layout_per_plain"] = plainSeconds > 0.0 ? layoutSeconds / plainSeconds : 0.0;
}

} // namespace

BENCHMARK(WrapAgainstPlainBaseline)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(2000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Fonts need a GUI application; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    odInitialize(nullptr);
    EngineHook hook;
    SetZrDbRootExtension(&hook);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetZrDbRootExtension(nullptr);
    return 0;
}
