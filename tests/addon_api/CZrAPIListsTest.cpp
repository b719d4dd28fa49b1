// Result-buffer lists through the interface object's own operations, on an
// object attached to no document (the list operations need none).
#include "addon_api/CHRTWrapper.h"
#include "tests/support/DetachedAddOnInterface.h"
#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <new>

namespace {

class InterfaceLists : public ::testing::Test
{
protected:
    // The object is created on the heap and kept by reference. It is given up through its own
    // Destroy in the destructor, so nothing else may delete it.
    InterfaceLists() : api(*new DetachedInterface) {}
    ~InterfaceLists() override { api.Destroy(1); }
    CZrAPI& api;
};

TEST_F(InterfaceLists, GroupCodesMapToValueTypes)
{
    const struct
    {
        // Pairs of a group code and the value type it must map to. Codes such as 70 and 1070 share
        // 5003, a type code such as 5005 maps to itself, and 85, 2001, -7 and -3, which have no
        // type, come back unchanged.
        int32_t code, type;
    } cases[] = {{1040, 5001}, {1071, 5010}, {1004, 5022}, {2000, 5005}, {85, 85},   {2001, 2001}, {-7, -7},
                 {340, 5006},  {-1, 5006},   {-4, 5005},   {10, 5009},   {70, 5003}, {5005, 5005}, {1070, 5003},
                 {999, 5005},  {310, 5022},  {330, 5006},  {62, 5003},   {90, 5010}, {1000, 5005}, {-3, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(api.GroupCodeType(c.code), c.type) << c.code;
}

TEST_F(InterfaceLists, BuildingKeepsGroupCodesAndCopiesValues)
{
    // The third coordinate is deliberately not 0: type 5002 takes only x and y, so the 99 must be
    // replaced by the elevation.
    const double point[3] = {1, 2, 99};
    hrt_resbufW* list = api.BuildListW(5002, point, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->restype, 5002);
    // Without a drawing the elevation is 0.
    EXPECT_EQ(list->resval.rpoint[0], 1.0);
    EXPECT_EQ(list->resval.rpoint[1], 2.0);
    EXPECT_EQ(list->resval.rpoint[2], 0.0);
    EXPECT_EQ(list->rbnext, nullptr);
    api.FreeListW(list);

    const double corner[3] = {3, 4, 5};
    // 5020 stores a text under group code 0. A plain 0 could not be written here, because it ends
    // the argument list. Code 1004 takes two arguments, a length and the bytes.
    list = api.BuildListW(5020, u"LINE", 10, corner, 1004, 3, "abc", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->restype, 0);
    EXPECT_EQ(std::u16string(list->resval.rstring), u"LINE");
    ASSERT_NE(list->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->restype, 10);
    EXPECT_EQ(list->rbnext->resval.rpoint[2], 5.0);
    const hrt_resbufW* chunk = list->rbnext->rbnext;
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->restype, 1004);
    EXPECT_EQ(chunk->resval.rbinary.clen, 3);
    // Four bytes are compared although the length is 3, so the zero kept after the data is checked
    // too.
    EXPECT_EQ(std::memcmp(chunk->resval.rbinary.buf, "abc", 4), 0);

    hrt_resbufW* copy = nullptr;
    EXPECT_EQ(api.DuplicateListW(list, &copy), OdRoadResult::kNormal);
    ASSERT_NE(copy, nullptr);
    // Different addresses for text and binary data show a deep copy, which is why each of the two
    // lists is freed on its own.
    EXPECT_NE(copy->resval.rstring, list->resval.rstring);
    EXPECT_EQ(std::u16string(copy->resval.rstring), u"LINE");
    EXPECT_NE(copy->rbnext->rbnext->resval.rbinary.buf, chunk->resval.rbinary.buf);
    api.FreeListW(list);
    api.FreeListW(copy);
}

TEST_F(InterfaceLists, UntypableCodesAndEmptyStartsGiveNull)
{
    // The refusal applies to the whole list: the valid text before code 80 is not returned as a
    // partial result.
    EXPECT_EQ(api.BuildListW(1, u"a", 80, 1.0, 0), nullptr);
    EXPECT_EQ(api.BuildListW(0), nullptr);
    EXPECT_EQ(api.BuildListW(HRTRT_NONE), nullptr);
    // A marker that must be gone afterwards, since a failed duplication sets the output to null.
    hrt_resbufW* copy = reinterpret_cast<hrt_resbufW*>(1);
    EXPECT_EQ(api.DuplicateListW(nullptr, &copy), OdRoadResult::kError);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(api.FreeListW(nullptr), OdRoadResult::kNormal);
}

TEST_F(InterfaceLists, NoMemoryLeavesNothingBehind)
{
    // Moves the failure one allocation further on each pass, so that it strikes at different
    // stages of building the record, its text and the next record.
    for (int skip = 0; skip < 4; ++skip) {
        OdAllocFailureScope failing(skip);
        hrt_resbufW* list = api.BuildListW(1, u"text", 5001, 2.5, 0);
        // When the failure would come only after the last request, the list is complete and has to
        // be freed here.
        if (list != nullptr)
            api.FreeListW(list);
    }
    hrt_resbufW* list = api.BuildListW(1, u"text", 5001, 2.5, 0);
    hrt_resbufW* copy = nullptr;
    {
        // Two allocations succeed and the third fails, so the copy is abandoned half made. The
        // caller gets HRT_NOMEM and a null pointer, never a partial list.
        OdAllocFailureScope failing(2);
        EXPECT_EQ(api.DuplicateListW(list, &copy), HRT_NOMEM);
        EXPECT_EQ(copy, nullptr);
    }
    api.FreeListW(list);
    // A request for zero bytes gives null and not an empty block.
    EXPECT_EQ(api.AllocMemory(0), nullptr);
    char16_t* text = api.AllocStringW(5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    api.FreeStringW(text);
}

TEST_F(InterfaceLists, WidthsConvertBothWays)
{
    // The accented letter is one 16-bit unit in the wide list and the two bytes C3 A9 in UTF-8, so
    // a conversion that merely narrowed each character would fail here.
    hrt_resbufW* wide = api.BuildListW(1, u"h\u00e9", 70, 7, 0);
    hrt_resbufA* narrow = api.ConvertToA(wide);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow->resval.rstring, "h\xc3\xa9");
    EXPECT_EQ(narrow->rbnext->resval.rint, 7);
    hrt_resbufW* back = api.ConvertToW(narrow);
    EXPECT_EQ(std::u16string(back->resval.rstring), u"h\u00e9");
    // Each conversion made a list of its own, so all three are freed, the narrow one with the
    // function for its width.
    api.FreeListA(narrow);
    api.FreeListW(wide);
    api.FreeListW(back);
}

TEST_F(InterfaceLists, ChainsLeaveOutCommentsAndMismatchedItems)
{
    const double point[3] = {1, 2, 3};
    // The comment under code 999 has no place in a chain, so three items become two and code 10
    // follows directly on code 1.
    hrt_resbufW* list = api.BuildListW(1, u"a", 999, u"c", 10, point, 0);
    OdResBufPtr chain;
    ASSERT_EQ(api.ConvertToResBufChain(list, chain), OdRoadResult::kNormal);
    ASSERT_FALSE(chain.isNull());
    EXPECT_EQ(chain->restype(), 1);
    ASSERT_FALSE(chain->next().isNull());
    EXPECT_EQ(chain->next()->restype(), 10);
    EXPECT_EQ(chain->next()->getPoint3d().z, 3.0);
    EXPECT_TRUE(chain->next()->next().isNull());
    api.FreeListW(list);

    hrt_resbufW* bytes = api.BuildListW(310, 3, "xyz", 0);
    ASSERT_EQ(api.ConvertToResBufChain(bytes, chain), OdRoadResult::kNormal);
    // A chunk built under code 310 arrives in the chain as 1004, so the original group code is not
    // kept for binary data.
    EXPECT_EQ(chain->restype(), 1004);
    api.FreeListW(bytes);
}

TEST_F(InterfaceLists, RemovingAnAbsentCodeKeepsTheList)
{
    hrt_resbufW* list = api.BuildListW(1, u"a", 70, 3, 0);
    // Finding nothing to remove counts as success, and both items stay.
    EXPECT_EQ(api.RemoveItemByCode(&list, 8), OdRoadResult::kNormal);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->rbnext, nullptr);
    // The first item is the one removed here, so the head has to change. That is why the function
    // takes the address of the list pointer, which afterwards points to the item with code 70.
    EXPECT_EQ(api.RemoveItemByCode(&list, 1), OdRoadResult::kNormal);
    EXPECT_EQ(list->restype, 70);
    api.FreeListW(list);
}

TEST_F(InterfaceLists, ReservedAndDocumentFreeAnswers)
{
    EXPECT_EQ(api.ReservedPairW(u"a", u"b"), 65535);
    EXPECT_EQ(api.ReservedEntityFunction(1, 2), 0);
    EXPECT_EQ(api.IsDigit(0x660), 0); // a digit outside the 8-bit range
    EXPECT_EQ(api.IsDigit('7'), 1);
    // A character beyond the 8-bit range comes back unchanged, where cutting it to a byte could
    // turn it into another one.
    EXPECT_EQ(api.ToUpper(0x1f600), 0x1f600);
    EXPECT_EQ(api.ToUpper('q'), 'Q');
    // Index 1 is red, and red is held in the third byte: 255 * 65536 = 16711680, with green and
    // blue at 0.
    EXPECT_EQ(api.ColorIndexToRGB(1), 255 * 65536);
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    EXPECT_DOUBLE_EQ(api.Distance(a, b), 5.0);
    // Unbuilt positions fail, never succeed.
    EXPECT_EQ(api.GetCfgW(u"APPDATA/x", nullptr, 0), -5001);
    EXPECT_EQ(api.GetDocument(), nullptr);
    EXPECT_EQ(api.EngineCurrentList(), nullptr);
}

} // namespace

namespace {

TEST_F(InterfaceLists, ChainsBecomeListsWithOrWithoutExtendedData)
{
    // A chain of two ordinary items followed by three of extended data, whose codes start at 1000.
    // Both conversions below read this same chain.
    OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"a"));
    chain->setNext(OdResBuf::newRb(70, std::int16_t(4)).get());
    chain->next()->setNext(OdResBuf::newRb(1001, OdString(u"APP")).get());
    chain->next()->next()->setNext(OdResBuf::newRb(1000, OdString(u"x")).get());
    chain->next()->next()->next()->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());

    hrt_resbufW* list = reinterpret_cast<hrt_resbufW*>(1);
    // With both flags false the list ends before code 1001, so only 1 and 70 come through.
    ASSERT_EQ(api.ConvertFromResBufPtr(chain, &list, false, false), OdRoadResult::kNormal);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->restype, 1);
    ASSERT_NE(list->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->resval.rint, 4);
    EXPECT_EQ(list->rbnext->rbnext, nullptr); // stops at the first extended item
    api.FreeListW(list);

    ASSERT_EQ(api.ConvertFromResBufPtr(chain, &list, true, true), OdRoadResult::kNormal);
    std::vector<int> codes;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext)
        codes.push_back(item->restype);
    // With both flags true an item with code -3 appears in front of the first extended one. The
    // chain holds no such item; the conversion adds it as the mark where extended data begins.
    EXPECT_EQ(codes, (std::vector<int>{1, 70, -3, 1001, 1000, 1002}));
    api.FreeListW(list);
}

} // namespace

#include "addon_api/CHRTSelectionSets.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrSelectionSet.h"

namespace {

// A set the registry owns outright: it is deleted, never released by count.
class CountedSet final : public CZrSelectionSet
{
public:
    explicit CountedSet(int& deleted) : m_deleted(deleted) {}
    // The destructor is the only place that counts, so the tests see exactly when the registry
    // deletes a set.
    ~CountedSet() override { ++m_deleted; }
    // Both counting functions do nothing, so a registry that relied on them to end a set's life
    // would leave the deletion count at 0.
    void addRef() override {}
    void release() override {}
    int numEntities() const override { return 0; }
    std::vector<OdDbObjectId> objectIdArray() const override { return {}; }
    void append(const OdDbObjectId&) override {}
    std::int32_t GetLength() const override { return 0; }
    OdArray<OdDbObjectId> GetIdArray() const override { return {}; }

private:
    int& m_deleted;
};

TEST(SelectionSetRegistry, NamesFindOnlyLiveRegisteredSets)
{
    // Declared before the registries, and so destroyed after them, because each set keeps a
    // reference to this counter and writes to it when deleted.
    int deleted = 0;
    CHRTSelectionSets registry;
    CHRTSelectionSets other;
    auto* set = new CountedSet(deleted);
    EXPECT_EQ(registry.Add(set), OdRoadResult::kNormal);
    EXPECT_EQ(registry.Add(set), OdRoadResult::kNormal); // a second use
    hrt_name name = {0, 0};
    // The name is made from the set itself: the first cell is 0 and the second is not. Whether it
    // can be used then depends on the registry asked, as the two Find calls show.
    ASSERT_EQ(CZrAPI::GetSSName(name, set), OdRoadResult::kNormal);
    EXPECT_EQ(name[0], 0);
    EXPECT_NE(name[1], 0);
    EXPECT_EQ(registry.Find(name), set);
    EXPECT_EQ(other.Find(name), nullptr); // another object's registry refuses it

    // The set was added twice, so the first release only takes back one use and the second one
    // deletes it.
    EXPECT_EQ(registry.ReleaseByName(name), OdRoadResult::kNormal);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(registry.ReleaseByName(name), OdRoadResult::kNormal);
    EXPECT_EQ(deleted, 1);
    // The old name now refers to a deleted set. The registry has to refuse it by its own records,
    // without looking into the set.
    EXPECT_EQ(registry.Find(name), nullptr);
    EXPECT_EQ(registry.ReleaseByName(name), OdRoadResult::kError);

    registry.Add(new CountedSet(deleted));
    registry.Add(new CountedSet(deleted));
    EXPECT_EQ(registry.Count(), 2);
    // Clearing deletes the two new sets without a release for each, which brings the count from 1
    // to 3.
    registry.Clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(registry.Count(), 0);
}

} // namespace
