/*
 * Writes variants to a memory filer, goes back to the start and reads them into other variants,
 * which must end up with the same type code and value. The main test is a table whose rows bring
 * their own comparison, because plain equality does not suit every kind. The other tests file
 * variants made from existing buffers and an empty one, and feed Read a record with a kind it does
 * not know. Write and Read have to agree on the exact length of a record, since several can follow
 * one another in one filer.
 */
#include "platform/kernel/CZrResBufVariant.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace {

struct RoundTrip
{
    const char* name;
    CZrResBufVariant value;
    // True when the read-back variant gives the same value as `value`.
    std::function<bool(const CZrResBufVariant& original, const CZrResBufVariant& back)> same;
};

// Compares through a conversion to T, so T has to be a type the stored kind converts to; otherwise
// the conversion throws and the row fails with an exception.
template <class T>
std::function<bool(const CZrResBufVariant&, const CZrResBufVariant&)> equalAs()
{
    return [](const CZrResBufVariant& a, const CZrResBufVariant& b) { return static_cast<T>(a) == static_cast<T>(b); };
}

std::function<bool(const CZrResBufVariant&, const CZrResBufVariant&)> sameBits()
{
    return [](const CZrResBufVariant& a, const CZrResBufVariant& b) {
        return std::bit_cast<uint64_t>(static_cast<double>(a)) == std::bit_cast<uint64_t>(static_cast<double>(b));
    };
}

// Exact on purpose, with no tolerance: filing must not alter a coordinate at all.
bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(CZrResBufVariantFiling, EveryKindRoundTripsThroughTheUndoFiler)
{
    OdDbDate date;
    date.setJulianDay(2460311);
    // This is 12:34:56.789, or 45,296 seconds and 789 milliseconds, so a loss of the milliseconds
    // would show.
    date.setMsecsPastMidnight(45296789);
    OdDbDate zeroDate;
    zeroDate.setToZero();

    // Many values sit at an edge of their kind: the lowest short and int32, an unsigned number
    // with its top bit set that would turn negative if taken as signed, and characters that need
    // two UTF-16 units.
    const RoundTrip cases[] = {
        {"short", CZrResBufVariant(short(-32768)), equalAs<short>()},
        {"int32", CZrResBufVariant(int32_t(std::numeric_limits<int32_t>::min())), equalAs<int32_t>()},
        {"uint32", CZrResBufVariant(uint32_t(0xDEADBEEFu)), equalAs<uint32_t>()},
        {"double", CZrResBufVariant(1.0 / 3.0), sameBits()},
        {"NaN", CZrResBufVariant(std::numeric_limits<double>::quiet_NaN()), sameBits()},
        {"negative zero", CZrResBufVariant(-0.0), sameBits()},
        {"infinity", CZrResBufVariant(-std::numeric_limits<double>::infinity()), sameBits()},
        {"bool", CZrResBufVariant(true), equalAs<bool>()},
        {"signed char", CZrResBufVariant(static_cast<signed char>(-128)), equalAs<signed char>()},
        {"string", CZrResBufVariant(OdString(u"ANNOTATIVE;scale")), equalAs<OdString>()},
        {"empty string", CZrResBufVariant(OdString(u"")), equalAs<OdString>()},
        {"outside the BMP", CZrResBufVariant(OdString(u"a\U0001F600b\U00010348")), equalAs<OdString>()},
        {"2D point", CZrResBufVariant(OdGePoint2d(-1.5, 1e300)),
         [](const CZrResBufVariant& a, const CZrResBufVariant& b) {
             // A 3D point converts to a 2D one as well, so equal x and y do not prove the kind;
             // the type code does.
             const OdGePoint2d p = a, q = b;
             return p.x == q.x && p.y == q.y && b.restype() == 5002;
         }},
        {"3D point", CZrResBufVariant(OdGePoint3d(1, -2, 3.25)),
         [](const CZrResBufVariant& a, const CZrResBufVariant& b) { return samePoint(a, b); }},
        {"vector", CZrResBufVariant(OdGeVector3d(0, 0, -1)),
         [](const CZrResBufVariant& a, const CZrResBufVariant& b) {
             const OdGeVector3d v = a, w = b;
             return v.x == w.x && v.y == w.y && v.z == w.z;
         }},
        {"null id", CZrResBufVariant(OdDbObjectId()),
         [](const CZrResBufVariant&, const CZrResBufVariant& b) { return static_cast<OdDbObjectId>(b).isNull(); }},
        {"id", CZrResBufVariant(OdDbObjectId::fromInteger(0x1234560)), equalAs<OdDbObjectId>()},
        {"code page", CZrResBufVariant(CP_UTF8), equalAs<OdCodePageId>()},
        {"date", CZrResBufVariant(OdTimeStamp(date)), equalAs<OdDbDate>()},
        {"zero date", CZrResBufVariant(OdTimeStamp(zeroDate)),
         [](const CZrResBufVariant&, const CZrResBufVariant& b) { return static_cast<OdDbDate>(b).isZero(); }},
        {"line weight", CZrResBufVariant(OdDb::LineWeight(-2)), equalAs<OdDb::LineWeight>()},
        {"proxy image", CZrResBufVariant(OdDb::ProxyImage(1)), equalAs<OdDb::ProxyImage>()},
    };

    for (const auto& c : cases) {
        auto filer = OdDbMemoryFiler::createObject(OdDbDwgFiler::kUndoFiler);
        c.value.Write(filer.get());
        filer->wrInt32(0x5EA1ED); // whatever follows must stay readable
        // Writing left the position at the end, and reading has to begin at the first record.
        filer->seek(0, OdDb::kSeekFromStart);

        // Starts with an integer, so Read has to replace both the kind and the value.
        CZrResBufVariant back(0);
        back.Read(filer.get());
        EXPECT_EQ(back.restype(), c.value.restype()) << c.name;
        EXPECT_TRUE(c.same(c.value, back)) << c.name;
        EXPECT_EQ(filer->rdInt32(), 0x5EA1ED) << c.name << ": Read consumed more or less than Write wrote";
    }
}

TEST(CZrResBufVariantFiling, ForeignBuffersAndEmptyVariantsFileToo)
{
    auto filer = OdDbMemoryFiler::createObject(OdDbDwgFiler::kUndoFiler);
    // These two variants take over ready-made buffers with type codes of their own. The 64-bit
    // value 1 << 40 has its low 32 bits all zero, so filing it as a 32-bit number would give 0.
    CZrResBufVariant(OdResBuf::newRb(310, OdBinaryData{1, 2, 3}), nullptr).Write(filer.get());
    CZrResBufVariant(OdResBuf::newRb(160, int64_t(1) << 40), nullptr).Write(filer.get());
    CZrResBufVariant().Write(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);

    CZrResBufVariant bytes, wide, empty(0);
    // The reads must follow the order of the writes, because the records lie one behind the other
    // in the same filer.
    bytes.Read(filer.get());
    wide.Read(filer.get());
    empty.Read(filer.get());
    EXPECT_EQ(bytes.GetResBuf()->getBinaryChunk(), (OdBinaryData{1, 2, 3}));
    EXPECT_EQ(wide.GetResBuf()->getInt64(), int64_t(1) << 40);
    EXPECT_EQ(empty.restype(), OdResBuf::kRtNone);
    EXPECT_THROW((void)static_cast<int32_t>(empty), OdError);
}

TEST(CZrResBufVariantFiling, AnUnknownValueKindIsRefused)
{
    auto filer = OdDbMemoryFiler::createObject(OdDbDwgFiler::kUndoFiler);
    // A record put together by hand: 5003 is the ordinary code of a short variant, and 200 stands
    // in the place of the value kind.
    filer->wrInt16(5003);
    filer->wrUInt8(200);
    filer->seek(0, OdDb::kSeekFromStart);
    CZrResBufVariant v(short(7));
    EXPECT_THROW(v.Read(filer.get()), OdError);
    // Read may therefore change the variant only once the whole record has been accepted.
    EXPECT_EQ(static_cast<short>(v), 7) << "a failed read leaves the old value";
}

} // namespace
