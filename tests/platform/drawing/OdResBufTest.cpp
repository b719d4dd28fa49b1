/*
 * Creates result buffers of many kinds and checks what can be read back from them, how they
 * compare, how they link into lists and how group codes map to value types. The type code given at
 * creation decides which kind of value a buffer holds, and the getters follow that kind: a few
 * related reads are allowed and others throw OdError. Buffers are held by smart pointers, also
 * while they hang in a list.
 */
#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ResBufTest, EveryValueKindKeepsTypeAndValue)
{
    const OdDbObjectId id = OdDbObjectId::fromInteger(0x40);
    struct Case
    {
        const char* what;
        OdResBufPtr rb;
        int type;
        // Carries the comparison itself, because the kinds need different getters and return types
        // that a plain expected value could not share.
        std::function<bool(const OdResBuf&)> holds;
    };
    // The values are chosen to expose narrowing: 70000 does not fit in 16 bits and 1 << 40 does
    // not fit in 32. Reading also widens: the 16-bit -7 comes back unchanged as a 32-bit integer
    // and as a real.
    const Case cases[] = {
        {"real", OdResBuf::newRb(5001, 2.5), 5001, [](const OdResBuf& r) { return r.getDouble() == 2.5; }},
        {"angle reads as real", OdResBuf::newRb(5004, 1.5), 5004,
         [](const OdResBuf& r) { return r.getDouble() == 1.5; }},
        {"2D point", OdResBuf::newRb(5002, OdGePoint2d(1, 2)), 5002,
         [](const OdResBuf& r) {
             // A 2D point can be read as a 3D one, with z filled in as 0.
             return r.getPoint2d() == OdGePoint2d(1, 2) && r.getPoint3d() == OdGePoint3d(1, 2, 0);
         }},
        {"3D point", OdResBuf::newRb(5009, OdGePoint3d(1, 2, 3)), 5009,
         [](const OdResBuf& r) { return r.getPoint3d() == OdGePoint3d(1, 2, 3); }},
        {"int16", OdResBuf::newRb(5003, std::int16_t(-7)), 5003,
         [](const OdResBuf& r) { return r.getInt16() == -7 && r.getInt32() == -7 && r.getDouble() == -7.0; }},
        {"int32", OdResBuf::newRb(5010, std::int32_t(70000)), 5010,
         [](const OdResBuf& r) { return r.getInt32() == 70000; }},
        {"int64", OdResBuf::newRb(160, std::int64_t(1) << 40), 160,
         [](const OdResBuf& r) { return r.getInt64() == (std::int64_t(1) << 40); }},
        {"bool", OdResBuf::newRb(290, true), 290, [](const OdResBuf& r) { return r.getBool(); }},
        {"string", OdResBuf::newRb(5005, OdString(u"text")), 5005,
         [](const OdResBuf& r) { return r.getString() == OdString(u"text"); }},
        {"binary", OdResBuf::newRb(1004, OdBinaryData{1, 2, 3}), 1004,
         [](const OdResBuf& r) {
             return r.getBinaryChunk() == OdBinaryData{1, 2, 3};
         }},
        {"handle", OdResBuf::newRb(5, OdDbHandle(0x2F)), 5,
         [](const OdResBuf& r) { return r.getHandle() == OdDbHandle(0x2F); }},
        {"object id", OdResBuf::newRb(330, id), 330, [id](const OdResBuf& r) { return r.getObjectId(nullptr) == id; }},
        {"entity name", OdResBuf::newRb(5006, id), 5006, [id](const OdResBuf& r) { return r.getEntityName() == id; }},
        {"none", OdResBuf::newRb(5000), 5000, [](const OdResBuf& r) { return !r.hasValue(); }},
    };
    for (const Case& c : cases) {
        // Has to come before the buffer is dereferenced in the checks below.
        ASSERT_FALSE(c.rb.isNull()) << c.what;
        EXPECT_EQ(c.rb->restype(), c.type) << c.what;
        EXPECT_TRUE(c.holds(*c.rb)) << c.what;
    }
}

TEST(ResBufTest, AskingForAnotherKindIsRefusedNotGuessed)
{
    // The text looks like a number on purpose: a string is not parsed when a number is asked for.
    // The last check goes the other way, as a real is not turned into text.
    OdResBufPtr text = OdResBuf::newRb(5005, OdString(u"12"));
    EXPECT_THROW(text->getInt16(), OdError);
    EXPECT_THROW(text->getDouble(), OdError);
    EXPECT_THROW(text->getPoint3d(), OdError);
    EXPECT_THROW(OdResBuf::newRb(5001, 1.0)->getString(), OdError);
}

TEST(ResBufTest, EqualityComparesTypeAndValueButNotLinks)
{
    OdResBufPtr a = OdResBuf::newRb(5005, OdString(u"x"));
    OdResBufPtr b = OdResBuf::newRb(5005, OdString(u"x"));
    // Gives b a follower that a lacks, so the equality below shows that links are left out of the
    // comparison.
    b->setNext(OdResBuf::newRb(5003, std::int16_t(1)).get());
    EXPECT_TRUE(a->isEqualTo(b.get()));
    EXPECT_FALSE(a->isEqualTo(OdResBuf::newRb(1, OdString(u"x")).get())); // other type
    // Strings are compared with regard to case.
    EXPECT_FALSE(a->isEqualTo(OdResBuf::newRb(5005, OdString(u"X")).get()));
    // Same code and same number, but 16-bit against 32-bit: the kind of the stored value counts
    // too, even though the getters would widen one to the other.
    EXPECT_FALSE(OdResBuf::newRb(5003, std::int16_t(1))->isEqualTo(OdResBuf::newRb(5003, std::int32_t(1)).get()));
}

TEST(ResBufTest, ListsLinkAndCopiesAreIndependent)
{
    OdResBufPtr head = OdResBuf::newRb(5016);
    // The smart pointers made here end with the statement, so the reads below rely on the list
    // keeping its own reference to the buffers.
    head->insert(OdResBuf::newRb(5005, OdString(u"a")).get());
    head->insert(OdResBuf::newRb(5017).get());
    EXPECT_EQ(head->next()->getString(), OdString(u"a"));
    // The second insert went behind "a" and not between it and the head, so insert on the head
    // appends and the order of calls is the order of the list.
    EXPECT_EQ(head->last()->restype(), 5017);

    OdResBufPtr copy = OdResBuf::createObject();
    // Copies into a buffer that already exists. Changing the copy's string must leave the one in
    // the list at "a", so the two may not share a value that can be changed through either.
    copy->copyFrom(head->next().get());
    copy->setString(OdString(u"b"));
    EXPECT_EQ(head->next()->getString(), OdString(u"a"));
}

TEST(DxfCodeTest, GroupCodesAndValueTypesClassify)
{
    using namespace OdDxfCode;
    // Neighbouring codes can differ in kind: 10 stands for a whole point, while 20 on its own is a
    // plain real. Codes outside the known ranges, such as 86 and 2000, must give Unknown instead
    // of the type of the nearest range.
    const std::pair<int, Type> cases[] = {
        {0, Name},
        {1, String},
        {2, Name},
        {5, Handle},
        {8, LayerName},
        {10, Point},
        {20, Double},
        {38, Double},
        {40, Double},
        {50, Angle},
        {62, Integer16},
        {90, Integer32},
        {100, String},
        {105, Handle},
        {110, Point},
        {160, Integer64},
        {210, Point},
        {280, Integer8},
        {290, Bool},
        {310, BinaryChunk},
        {330, SoftPointerId},
        {340, HardPointerId},
        {350, SoftOwnershipId},
        {360, HardOwnershipId},
        {370, Integer16},
        {420, Integer32},
        {999, String},
        {1000, String},
        {1004, BinaryChunk},
        {1005, Handle},
        {1010, Point},
        {1040, Double},
        {1070, Integer16},
        {1071, Integer32},
        {5001, Double},
        {5002, Point},
        {5003, Integer16},
        {5005, String},
        {5009, Point},
        {5010, Integer32},
        {-1, ObjectId},
        {86, Unknown},
        {2000, Unknown},
    };
    for (const auto& [code, type] : cases)
        EXPECT_EQ(_getType(code), type) << "group code " << code;
    // Pins the number behind the name: an enumerator added or removed ahead of Point would shift
    // it and fail here.
    EXPECT_EQ(Point, 9); // callers rely on the position
    // The two functions must agree, at least for a point code.
    EXPECT_EQ(getType(10), _getType(10));
}

} // namespace
