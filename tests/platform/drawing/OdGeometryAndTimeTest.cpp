/*
 * Checks vectors, planes, matrices, extents, time stamps and handles against figures small enough
 * to work out by hand. The tests build their own values and can run in any order. Results that
 * pass through trigonometry or matrix products are compared with a tolerance, while stamps,
 * handles and untouched values must match exactly. The time test first puts a fixed clock in
 * place, because the stamps it creates afterwards take their value from it.
 */
#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdTimeStamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(GeometryTest, AngleToIsCounterClockwiseAboutTheReference)
{
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    const OdGeVector3d z = OdGeVector3d::kZAxis;
    EXPECT_NEAR(x.angleTo(OdGeVector3d::kYAxis, z), std::numbers::pi / 2, 1e-12);
    // Angles run from 0 up to a full turn, so a quarter turn clockwise reads as three quarters and
    // not as a negative. Seen from the other side, with -z, it is a quarter again.
    EXPECT_NEAR(x.angleTo(-OdGeVector3d::kYAxis, z), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(x.angleTo(-OdGeVector3d::kYAxis, -z), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(x.angleTo(x, z), 0.0);
}

TEST(GeometryTest, NormalizeDetectsVectorsTooShortAndTolerancesAreTheDefault)
{
    EXPECT_EQ(OdGeContext::gTol.equalPoint(), 1e-10);
    EXPECT_EQ(OdGeContext::gTol.equalVector(), 1e-10);
    bool ok = true;
    OdGeVector3d tiny(1e-12, 0, 0);
    tiny.normalize(OdGeContext::gTol, &ok);
    EXPECT_FALSE(ok);
    // A vector that is too short is reported through the flag and left as it was, not set to zero
    // or scaled up.
    EXPECT_EQ(tiny, OdGeVector3d(1e-12, 0, 0));
    OdGeVector3d v(3, 4, 0);
    v.normalize(OdGeContext::gTol, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(v.isEqualTo(OdGeVector3d(0.6, 0.8, 0)));
    // The difference of 5e-11 is under the default tolerance of 1e-10; 5e-10 in the next line is
    // over it.
    EXPECT_TRUE(OdGePoint3d(1, 1, 1).isEqualTo(OdGePoint3d(1, 1, 1 + 5e-11)));
    EXPECT_FALSE(OdGePoint3d(1, 1, 1).isEqualTo(OdGePoint3d(1, 1, 1 + 5e-10)));
}

TEST(GeometryTest, PlaneToWorldFollowsTheArbitraryAxisRule)
{
    EXPECT_EQ(OdGeMatrix3d::planeToWorld(OdGeVector3d::kZAxis), OdGeMatrix3d::kIdentity);

    // Normal along world X: |Nx| >= 1/64, so the plane's X axis is Z x N = +Y.
    const OdGeMatrix3d m = OdGeMatrix3d::planeToWorld(OdGeVector3d::kXAxis);
    OdGePoint3d origin;
    OdGeVector3d ax, ay, az;
    m.getCoordSystem(origin, ax, ay, az);
    EXPECT_TRUE(ax.isEqualTo(OdGeVector3d::kYAxis));
    EXPECT_TRUE(ay.isEqualTo(OdGeVector3d::kZAxis));
    EXPECT_TRUE(az.isEqualTo(OdGeVector3d::kXAxis));

    // Almost +Z (but not exactly): the world Y axis is used, X is about +X.
    const OdGeMatrix3d near = OdGeMatrix3d::planeToWorld(OdGeVector3d(0.001, 0, 1));
    near.getCoordSystem(origin, ax, ay, az);
    // Nx is about 0.001, under 1/64, so the X axis is Y x N = (1, 0, -0.001). Z x N would have
    // pointed along +Y.
    EXPECT_GT(ax.x, 0.99);

    const OdGeMatrix3d back = m * OdGeMatrix3d::worldToPlane(OdGeVector3d::kXAxis);
    EXPECT_TRUE(back.isEqualTo(OdGeMatrix3d::kIdentity));
}

TEST(GeometryTest, TransformsInverseAndExtents)
{
    const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d::kZAxis);
    // The turn takes (1,0,0) to (0,1,0) and the move adds (1,2,3), giving (1,3,3). The other order
    // would end at (-2,2,3).
    const OdGePoint3d p = (move * turn).transformPoint(OdGePoint3d(1, 0, 0)); // turn first
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 3, 3)));
    EXPECT_TRUE(((move * turn).inverse() * (move * turn)).isEqualTo(OdGeMatrix3d::kIdentity));
    OdGeMatrix3d singular = OdGeMatrix3d::scaling(0.0);
    // Scaling by 0 flattens space to a point, which cannot be undone, so inverse throws.
    EXPECT_THROW(singular.inverse(), OdError);

    OdGeExtents3d ext;
    EXPECT_FALSE(ext.isValidExtents());
    // An empty box starts with its minimum at a huge value, so the first point added is sure to
    // lower it.
    EXPECT_EQ(ext.minPoint().x, 1e20);
    ext.addPoint(OdGePoint3d(0, 0, 0)).addPoint(OdGePoint3d(2, 1, 0));
    // A quarter turn maps (x,y) to (-y,x), so the box from (0,0) to (2,1) becomes x from -1 to 0
    // and y from 0 to 2.
    ext.transformBy(turn);
    EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(-1, 0, 0)));
    EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(0, 2, 0)));
}

TEST(TimeStampTest, TheClockCanBeFixedAndInitialValuesFollowIt)
{
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58, 500), Qt::UTC);
    OdTimeStampClockScope clock(fixed);
    const OdTimeStamp utc(OdTimeStamp::kInitUniversalTime);
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
    utc.getDate(month, day, year);
    utc.getTime(hour, minute, second, msec);
    EXPECT_EQ((std::vector<short>{month, day, year, hour, minute, second, msec}),
              (std::vector<short>{2, 29, 2024, 23, 59, 58, 500}));
    EXPECT_TRUE(OdTimeStamp(OdTimeStamp::kInitZero).isZero());
    // Converting back to UTC makes the check hold in whatever time zone the test runs.
    EXPECT_EQ(OdTimeStamp(OdTimeStamp::kInitLocalTime).toQDateTime(Qt::LocalTime).toUTC(), fixed);

    OdTimeStamp fraction;
    fraction.setJulianFraction(2460370.25);
    // The fraction counts from midnight, so .25 is six in the morning of the same day.
    EXPECT_EQ(fraction.julianDay(), 2460370);
    EXPECT_EQ(fraction.msecsPastMidnight(), 6 * 3600 * 1000);
    // Adding six hours to 23:59:58.5 passes midnight, so the sum carries into the next day and the
    // subtraction has to borrow it back.
    const OdTimeStamp later = utc + fraction - fraction;
    EXPECT_EQ(later, utc);
    EXPECT_EQ((utc - OdTimeStamp(2, 28, 2024, 23, 59, 58, 500)).packedValue(), 86400000);
}

TEST(HandleTest, HexTextRoundTripsAndBadTextIsNull)
{
    EXPECT_EQ(OdDbHandle(OdString(u"1F")).value(), 0x1Fu);
    // Sixteen digits fill all 64 bits. The seventeen-digit text below no longer fits and gives a
    // null handle.
    EXPECT_EQ(OdDbHandle(OdString(u"ffffffffffffffff")).value(), ~std::uint64_t(0));
    EXPECT_EQ(OdDbHandle(0xABC).ascii(), OdString(u"ABC"));
    EXPECT_EQ(OdDbHandle().ascii(), OdString(u"0"));
    for (const OdChar* bad : {u"", u"12G", u"-1", u"12345678901234567"})
        EXPECT_TRUE(OdDbHandle(OdString(bad)).isNull()) << OdString(bad).toUtf8();
}

} // namespace
