// Angle and orientation requests: typed angles in the drawing's units, two
// points, a typed distance along the rubber band, defaults, keywords and the
// angle in a plane.
#include "InputHarness.h"

#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdResult.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

class AngleRequests : public InputHarness
{
protected:
    int Angle(double* result, const double* fallback = nullptr, const OdGePoint3d* base = nullptr,
              const CZrString& message = CZrString())
    {
        return engine->GetAngle(CZrString(u"A"), fallback, base, result, 0, nullptr, message, 0, nullptr, nullptr);
    }
    int Orientation(double* result, const OdGePoint3d* base = nullptr)
    {
        return engine->GetOrientation(CZrString(u"A"), nullptr, base, result, 0, nullptr, CZrString(), 0, nullptr,
                                      nullptr);
    }
};

TEST_F(AngleRequests, AnEmptyAnswerTakesTheDefaultAsItStandsOrAsksAgain)
{
    database->setANGBASE(kPi / 2);
    Queue({Text(u"")});
    const double fallback = 0.3;
    double result = 0;
    EXPECT_EQ(Angle(&result, &fallback), OdRoadResult::kNormal);
    EXPECT_DOUBLE_EQ(result, 0.3);
    // Without a default: -5005, unless empty answers are refused.
    Queue({Text(u"")});
    EXPECT_EQ(Angle(&result), -5005);
    database->setANGBASE(0);
    engine->InitGet(0x01);
    Queue({Text(u""), Text(u"abc"), Text(u"45")});
    output.clear();
    EXPECT_EQ(Angle(&result), OdRoadResult::kNormal);
    EXPECT_NEAR(result, kPi / 4, 1e-12);
    EXPECT_EQ(Output().count("\nRequires valid numeric angle or two points."), 2);
    // A caller's message replaces the built-in ones in both phases.
    Queue({Text(u"abc"), Point(0, 0), Text(u"abc"), Point(1, 1)});
    output.clear();
    EXPECT_EQ(Angle(&result, nullptr, nullptr, CZrString(u"\nNo.")), OdRoadResult::kNormal);
    EXPECT_EQ(Output().count("\nNo."), 2);
    EXPECT_FALSE(Output().contains("Requires"));
    EXPECT_NEAR(result, kPi / 4, 1e-12);
}

TEST_F(AngleRequests, TwoPointsGiveTheDirectionInTheWorkingPlane)
{
    database->setANGBASE(1.0);
    database->setANGDIR(1);
    Queue({Text(u"10,10"), Text(u"10,20")});
    double result = 0;
    EXPECT_EQ(Orientation(&result), OdRoadResult::kNormal);
    EXPECT_NEAR(result, kPi / 2, 1e-12);
    // The second point's prompt starts its own line and keeps the answer apart.
    EXPECT_TRUE(output.contains("\n<b>Specify second point&raquo;</b> "));
    // GetAngle measures the same direction from ANGBASE, clockwise here.
    Queue({Text(u"10,10"), Text(u"10,20")});
    EXPECT_EQ(Angle(&result), OdRoadResult::kNormal);
    EXPECT_NEAR(result, 1.0 - kPi / 2 + 2 * kPi, 1e-12);
    // The first point leaves the last point alone.
    database->SetLASTPOINT(OdGePoint3d(7, 7, 7));
    Queue({Text(u"1,1"), Text(u"@0,5")});
    EXPECT_EQ(Orientation(&result), OdRoadResult::kNormal);
    EXPECT_EQ(database->GetLASTPOINT(), OdGePoint3d(7, 7, 7));
}

TEST_F(AngleRequests, ANumberIsADistanceAfterAPickAndAnAngleAfterABasePoint)
{
    // After a picked first point: 5 along the rubber band towards the cursor.
    engine->GetHitTestInfoImpl().SetCursorPoint(OdGePoint3d(10, 0, 0));
    Queue({Point(10, 10), Text(u"5")});
    double result = 0;
    EXPECT_EQ(Orientation(&result), OdRoadResult::kNormal);
    EXPECT_NEAR(result, 1.5 * kPi, 1e-12);
    // After a caller's base point: an angle in AUNITS (grads here).
    database->setAUNITS(2);
    const OdGePoint3d base(10, 10, 0);
    Queue({Text(u"50")});
    EXPECT_EQ(Orientation(&result, &base), OdRoadResult::kNormal);
    EXPECT_NEAR(result, kPi / 4, 1e-12);
    EXPECT_EQ(database->GetLASTPOINT(), base); // a successful request keeps the base point
    // A cancel gives the last point back.
    database->SetLASTPOINT(OdGePoint3d(1, 2, 3));
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(Orientation(&result, &base), OdRoadResult::kCancel);
    EXPECT_EQ(database->GetLASTPOINT(), OdGePoint3d(1, 2, 3));
}

TEST_F(AngleRequests, AKeywordEndsTheRequestInEitherPhase)
{
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Reference"), CZrString(u"Reference")}});
    Queue({Point(0, 0), Text(u"R")});
    double result = 0;
    output.clear();
    EXPECT_EQ(Angle(&result), -5005);
    CZrString keyword;
    engine->GetInput(keyword);
    EXPECT_EQ(keyword, CZrString(u"_Reference"));
    // A word is no angle: the second phase's message with keywords, then a new attempt.
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Reference"), CZrString(u"Reference")}});
    Queue({Point(0, 0), Text(u"zz"), Point(0, -3)});
    output.clear();
    EXPECT_EQ(Orientation(&result), OdRoadResult::kNormal);
    EXPECT_TRUE(Output().contains("\nRequires valid numeric angle or second point, or option keyword."));
    EXPECT_NEAR(result, 1.5 * kPi, 1e-12);
}

TEST_F(AngleRequests, APlaneAngleInTheWorldPlaneIsTheAngle)
{
    const OdGePlane world(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));
    const double fallback = 0.3;
    double result = 0;
    Queue({Text(u"")});
    EXPECT_EQ(engine->GetPlaneAngle(CZrString(u"A"), &fallback, nullptr, &result, 0, nullptr, CZrString(), 0, nullptr,
                                    &world),
              OdRoadResult::kNormal);
    EXPECT_NEAR(std::remainder(result - 0.3, 2 * kPi), 0, 1e-12);
    Queue({Text(u"30")});
    EXPECT_EQ(
        engine->GetPlaneAngle(CZrString(u"A"), nullptr, nullptr, &result, 0, nullptr, CZrString(), 0, nullptr, &world),
        OdRoadResult::kNormal);
    EXPECT_NEAR(std::remainder(result - kPi / 6, 2 * kPi), 0, 1e-12);
    result = 9;
    Queue({Code(OdRoadResult::kCancel)});
    EXPECT_EQ(
        engine->GetPlaneAngle(CZrString(u"A"), nullptr, nullptr, &result, 0, nullptr, CZrString(), 0, nullptr, nullptr),
        OdRoadResult::kCancel);
    EXPECT_EQ(result, 9);
}

TEST_F(AngleRequests, ResettingGridSnapFlagsReachesEveryContext)
{
    engine->PushInputContext();
    engine->PushInputContext();
    engine->ResetGridSnapFlags();
    EXPECT_FALSE(engine->GetCurrentContext()->IsGridSnapValid());
    engine->PopInputContext();
    EXPECT_FALSE(engine->GetCurrentContext()->IsGridSnapValid());
    engine->PopInputContext();
}

} // namespace
