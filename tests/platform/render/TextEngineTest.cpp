// The text engine draws text as glyph outlines: capital letters as high as
// the text, widened, turned and placed by the directions it is given.
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGiConveyorGeometry.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/kernel/CZrTextEngine.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The box around every polygon point the engine sends.
class CollectedOutlines : public OdGiConveyorGeometry
{
public:
    void polylineProc(int, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*) override { ++polylines; }
    void polygonProc(int count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
    {
        ++polygons;
        for (int i = 0; i < count; ++i)
            box.addPoint(points[i]);
    }
    OdGeExtents3d box;
    int polygons = 0;
    int polylines = 0;
};

OdGiTextStyle Style(double size, double widthFactor = 1.0)
{
    OdGiTextStyle style;
    style.setTextSize(size);
    style.setXScale(widthFactor);
    return style;
}

} // namespace

TEST(TextEngine, CapitalsAreAsHighAsTheTextAndTheWidthFactorWidens)
{
    CZrTextEngine* engine = CZrTextEngine::Instance();
    const QRectF plain = engine->Outlines(QStringLiteral("H"), Style(10)).boundingRect();
    if (plain.isEmpty())
        GTEST_SKIP() << "no font to draw with";
    EXPECT_NEAR(plain.top(), 0.0, 0.05);    // on the baseline
    EXPECT_NEAR(plain.height(), 10.0, 0.1); // a capital letter's height
    const QRectF wide = engine->Outlines(QStringLiteral("H"), Style(10, 2)).boundingRect();
    EXPECT_NEAR(wide.width(), 2 * plain.width(), 1e-9);
    EXPECT_NEAR(wide.height(), plain.height(), 1e-9);
}

TEST(TextEngine, OutlinesGoDownTheConveyorAlongTheGivenDirections)
{
    CZrTextEngine* engine = CZrTextEngine::Instance();
    const OdGiTextStyle style = Style(10);
    CollectedOutlines turned;
    // Upwards along Y: the letter's height lies towards -X from the position.
    if (!engine->drawText(&turned, OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0), u"O", -1, false,
                          &style, nullptr))
        GTEST_SKIP() << "no font to draw with";
    EXPECT_EQ(turned.polygons, 2); // the ring and its hole
    EXPECT_EQ(turned.polylines, 0);
    EXPECT_NEAR(turned.box.maxPoint().x, 5.0, 0.3);
    EXPECT_NEAR(turned.box.minPoint().x, -5.0, 0.5);
    EXPECT_GE(turned.box.minPoint().y, 5.0 - 1e-9);
    EXPECT_FALSE(engine->drawText(static_cast<OdGiConveyorGeometry*>(nullptr), OdGePoint3d(), OdGeVector3d(1, 0, 0),
                                  OdGeVector3d(0, 1, 0), u"O", -1, false, &style, nullptr));
}

TEST(TextEngine, ControlCodesBecomeTheirSignsUnlessRaw)
{
    EXPECT_EQ(CZrTextEngine::Translated(QStringLiteral("45%%d %%P1 %%c8 100%%% 5%%x")),
              QStringLiteral("45\u00B0 \u00B11 \u23008 100% 5%%x"));
}

// The box measured glyph by glyph is the box of every point the outlines send,
// for any style, spacing or repetition; a text with no ink has none.
TEST(TextEngine, TheMeasuredBoxIsTheBoxOfTheSentOutlines)
{
    CZrTextEngine* engine = CZrTextEngine::Instance();
    struct Case
    {
        std::u16string text;
        double size, widthFactor, oblique;
    };
    const Case cases[] = {
        {u"H", 10, 1, 0},
        {u"Hello, gap", 2.5, 1, 0},
        {u"  leading and trailing  ", 4, 0.7, 0},
        {u"slanted jgq", 3, 1.5, 0.3},
        {u"%%d%%p%%c", 1, 1, 0},
        {std::u16string(5000, u'W') + u"y", 1, 1, 0},
    };
    for (const Case& c : cases) {
        OdGiTextStyle style = Style(c.size, c.widthFactor);
        style.setObliquingAngle(c.oblique);
        CollectedOutlines sent;
        if (!engine->drawText(&sent, OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), c.text.c_str(),
                              int(c.text.size()), false, &style, nullptr) ||
            sent.polygons == 0)
            GTEST_SKIP() << "no font to draw with";
        double box[4] = {};
        ASSERT_TRUE(engine->Box(c.text.c_str(), int(c.text.size()), false, style, box));
        const double tolerance = 1e-6 * c.size * double(c.text.size());
        EXPECT_NEAR(box[0], sent.box.minPoint().x, tolerance);
        EXPECT_NEAR(box[1], sent.box.minPoint().y, tolerance);
        EXPECT_NEAR(box[2], sent.box.maxPoint().x, tolerance);
        EXPECT_NEAR(box[3], sent.box.maxPoint().y, tolerance);
    }
    double box[4] = {};
    const std::u16string blanks = u"   ";
    double blanksAdvance = 0.0;
    EXPECT_FALSE(engine->Box(blanks.c_str(), int(blanks.size()), false, Style(1), box, &blanksAdvance));
    EXPECT_GT(blanksAdvance, 0.0); // no ink, yet the pen moves
}

// Glyphs sit one after another by their advances: the box of a text is the
// boxes of its parts, each moved by the advance of what comes before it, so
// wrapped lines can be measured from their words.
TEST(TextEngine, ATextMeasuresAsItsPartsMovedByTheirAdvances)
{
    CZrTextEngine* engine = CZrTextEngine::Instance();
    OdGiTextStyle style = Style(2.5, 1.3);
    style.setObliquingAngle(0.2);
    const std::u16string first = u"jumping %%d", second = u" fox", whole = first + second;
    double firstBox[4], secondBox[4], wholeBox[4];
    double firstAdvance = 0.0, secondAdvance = 0.0, wholeAdvance = 0.0;
    if (!engine->Box(first.c_str(), int(first.size()), false, style, firstBox, &firstAdvance))
        GTEST_SKIP() << "no font to draw with";
    ASSERT_TRUE(engine->Box(second.c_str(), int(second.size()), false, style, secondBox, &secondAdvance));
    ASSERT_TRUE(engine->Box(whole.c_str(), int(whole.size()), false, style, wholeBox, &wholeAdvance));
    EXPECT_NEAR(wholeAdvance, firstAdvance + secondAdvance, 1e-9);
    EXPECT_NEAR(wholeBox[0], std::min(firstBox[0], firstAdvance + secondBox[0]), 1e-9);
    EXPECT_NEAR(wholeBox[2], std::max(firstBox[2], firstAdvance + secondBox[2]), 1e-9);
    EXPECT_NEAR(wholeBox[1], std::min(firstBox[1], secondBox[1]), 1e-9);
    EXPECT_NEAR(wholeBox[3], std::max(firstBox[3], secondBox[3]), 1e-9);
}
