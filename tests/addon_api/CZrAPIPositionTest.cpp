// The add-on interface's virtual table is a binary contract: an add-on built
// against the generated header calls an operation by its place. These tests
// read each operation's place from the compiler's member pointer (on this
// ABI a virtual member pointer holds 1 + the slot's byte offset) and compare
// it with the table.
#include "platform/kernel/CZrAPI.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies out the first of the member pointer's two words and ignores the second, the adjustment to
// `this`. With 8-byte pointers, place 291 is stored as 2329, and (2329 - 1) / 8 gives 291 back.
template <class MemberPointer>
long SlotOf(MemberPointer pointer)
{
    // Stops the build where member pointers are not two words, since the decoding below would then
    // mean nothing.
    static_assert(sizeof(pointer) == 2 * sizeof(long));
    long raw = 0;
    std::memcpy(&raw, &pointer, sizeof(raw));
    if ((raw & 1) == 0)
        return -1; // not virtual
    return (raw - 1) / static_cast<long>(sizeof(void*));
}

// Counts by expansion: each kind of row becomes one increment. The row macros are redefined before
// every include without an #undef here, so the table itself has to drop them at its end.
constexpr int CountRows()
{
    int rows = 0;
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno) ++rows;
#define ZRAPI_KERNEL_OP(position, name, family, result, parameters) ++rows;
#define ZRAPI_OWN_OP(position, name, family, result, parameters) ++rows;
#include "platform/kernel/CZrAPIPositions.def"
    return rows;
}
static_assert(CountRows() == 640, "the interface has 640 positions");

// Once a row is out of place, && stops evaluating expected++ and the result stays false: positions
// 0, 1, 3 fail at 3 == 2. The length is checked separately by CountRows.
constexpr bool RowsAreInPositionOrder()
{
    int expected = 0;
    bool ordered = true;
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno)                                     \
    ordered = ordered && position == expected++;
#define ZRAPI_KERNEL_OP(position, name, family, result, parameters) ordered = ordered && position == expected++;
#define ZRAPI_OWN_OP(position, name, family, result, parameters) ordered = ordered && position == expected++;
#include "platform/kernel/CZrAPIPositions.def"
    return ordered;
}
static_assert(RowsAreInPositionOrder(), "rows run from position 0 to 639 without a gap");

TEST(CZrAPIPositions, EveryOperationSitsAtItsPosition)
{
    int checked = 0;
// The cast selects the overload with the row's exact signature, so a row whose types differ from
// the class fails to compile. EXPECT_EQ lets the remaining rows run after a mismatch.
#define ZRAPI_CHECK(position, name, result, parameters)                                                                \
    EXPECT_EQ(SlotOf(static_cast<result(CZrAPI::*) parameters>(&CZrAPI::name)), position) << #name;                    \
    ++checked;
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno)                                     \
    ZRAPI_CHECK(position, name, result, parameters)
#define ZRAPI_KERNEL_OP(position, name, family, result, parameters) ZRAPI_CHECK(position, name, result, parameters)
#define ZRAPI_OWN_OP(position, name, family, result, parameters) ZRAPI_CHECK(position, name, result, parameters)
#include "platform/kernel/CZrAPIPositions.def"
#undef ZRAPI_CHECK
    EXPECT_EQ(checked, 640);
}

TEST(CZrAPIPositions, NamedPlacesAddOnsRelyOn)
{
    // These numbers are written out by hand, so they still fail if a row and its declaration move
    // together, which the table comparison would accept.
    EXPECT_EQ(SlotOf(&CZrAPI::Destroy), 0);
    EXPECT_EQ(SlotOf(&CZrAPI::ParseOsnapModesW), 291);
    EXPECT_EQ(SlotOf(&CZrAPI::ResetErrno), 626);
    EXPECT_EQ(SlotOf(static_cast<hrt_resbufW* (CZrAPI::*)(const hrt_resbufA*)>(&CZrAPI::ConvertToW)), 601);
    EXPECT_EQ(SlotOf(static_cast<void (CZrAPI::*)(const hrt_resbufW*, hrt_resbufA*)>(&CZrAPI::ConvertToA)), 602);
    EXPECT_EQ(SlotOf(&CZrAPI::EngineCall), 639);
}

TEST(CZrAPIPositions, RecordLayoutsAreTheBoundary)
{
    EXPECT_EQ(sizeof(hrt_resbufW), 40u);
    EXPECT_EQ(offsetof(hrt_resbufW, restype), 8u);
    EXPECT_EQ(offsetof(hrt_resbufW, resval), 16u);
    // The narrow record is packed: resval starts at 10, not 16, and 24 bytes follow in both forms.
    EXPECT_EQ(sizeof(hrt_resbufA), 34u);
    EXPECT_EQ(offsetof(hrt_resbufA, resval), 10u);
    EXPECT_EQ(offsetof(hrt_valueA, rbinary.buf), 2u);
    EXPECT_EQ(offsetof(hrt_valueW, rbinary.buf), 8u);
}

} // namespace
