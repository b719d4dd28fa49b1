// The bag filer and the entity-data functions: an object's groups as a chain
// of add-on result buffers and back, through the real interface allocator.
#include "addon_api/CHRTWrapper.h"
#include "database/CZrBagFilerImpl.h"
#include "database/EntityDataFunctions.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbXrecord.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// CZrBagFilerImpl::createObject works only while the class is registered, so this guard ties the
// registration to a scope. A second rxInit throws, so two guards must not be alive at once.
struct RegisteredBagFiler
{
    RegisteredBagFiler() { CZrBagFilerImpl::rxInit(); }
    ~RegisteredBagFiler() { CZrBagFilerImpl::rxUninit(); }
};

// The interface object attached to no document: its list operations and
// conversions need none.
class DetachedBagInterface final : public CZrAPIImpl
{
public:
    // The fixture holds this object as a plain member, so Destroy returns it and frees nothing.
    CZrAPI* Destroy(unsigned) override { return this; }
};

class BagFilerTest : public DatabaseFixture
{
protected:
    struct ChainFree
    {
        void operator()(hrt_resbufW* chain) const { HrtFreeListW(chain); }
    };
    using Chain = std::unique_ptr<hrt_resbufW, ChainFree>;
    static Chain Own(hrt_resbufW* chain) { return Chain(chain); }

    static std::vector<int> Codes(const hrt_resbufW* chain)
    {
        std::vector<int> codes;
        for (; chain; chain = chain->rbnext)
            codes.push_back(chain->restype);
        return codes;
    }
    // Returns the record with this code after passing over `skip` earlier ones, or null. The
    // counter drops only on a matching code, because && stops before it otherwise: with skip 1,
    // the codes 1001, 1000, 1001 give the third record.
    static const hrt_resbufW* Find(const hrt_resbufW* chain, int code, int skip = 0)
    {
        for (; chain; chain = chain->rbnext)
            if (chain->restype == code && skip-- == 0)
                return chain;
        return nullptr;
    }
    // Reads the string member whatever the record's code is, so it is meant for records that hold
    // text. A null record or a null string gives an empty string, so a missing group fails a
    // comparison instead of crashing.
    static std::u16string Text(const hrt_resbufW* record)
    {
        return record && record->resval.rstring ? record->resval.rstring : u"";
    }

    // Extended data names its application, and that name has to stand in the drawing's application
    // table, so A and B are registered before a test attaches data under them.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        m_db = NewDatabase();
        for (const char16_t* name : {u"A", u"B"}) {
            OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(m_db->getRegAppTableId().openObject(OdDb::kForWrite));
            OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
            app->setName(OdString(name));
            apps->add(app);
        }
    }

    OdDbLinePtr NewLine(const OdGePoint3d& start, const OdGePoint3d& end)
    {
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(start);
        line->setEndPoint(end);
        ms->appendOdDbEntity(line);
        return line;
    }

    static OdResBufPtr XData(const char16_t* app, const char16_t* text)
    {
        OdResBufPtr data = OdResBuf::newRb(1001, OdString(app));
        data->setNext(OdResBuf::newRb(1000, OdString(text)));
        return data;
    }

    RegisteredBagFiler m_registered;
    DetachedBagInterface m_api;
    CZrDatabaseImpl* m_db = nullptr;
};

// Runs without the fixture, which would have registered the class already. The steps depend on
// their order: unregistered, registered, registered twice, removed, removed twice. The error code
// tells a missing class (eNotInitializedYet) from a double registration (eExtendedError).
TEST(BagFilerRegistration, CreatingNeedsTheClassAndRegisteringTwiceIsRefused)
{
    try {
        CZrBagFilerImpl::createObject();
        FAIL() << "created without its class";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotInitializedYet);
    }
    CZrBagFilerImpl::rxInit();
    EXPECT_EQ(CZrBagFilerImpl::createObject()->filerType(), 3);
    try {
        CZrBagFilerImpl::rxInit();
        ADD_FAILURE() << "registered twice";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eExtendedError);
    }
    // The refused second registration left the first in place, so one rxUninit succeeds here and
    // the next one fails.
    CZrBagFilerImpl::rxUninit();
    try {
        CZrBagFilerImpl::rxUninit();
        ADD_FAILURE() << "removed twice";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotInitializedYet);
    }
}

TEST_F(BagFilerTest, DataListCarriesTheGroupsWithReferencesAsNamesAndExtendedDataAfterMinusThree)
{
    OdDbLinePtr line = NewLine({1, 2, 3}, {4, 5, 6});
    OdResBufPtr data = XData(u"A", u"hello");
    data->last()
        ->setNext(OdResBuf::newRb(1070, std::int16_t(-7)))
        ->setNext(OdResBuf::newRb(1071, std::int32_t(123456)))
        ->setNext(OdResBuf::newRb(1004, OdBinaryData({0x01, 0x00, 0xFF})));
    ASSERT_EQ(line->setXData(data), eOk);

    Chain list = Own(EntgetFromObject(line.get()));
    ASSERT_TRUE(list);
    const hrt_resbufW* start = Find(list.get(), 10);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->resval.rpoint[0], 1.0);
    EXPECT_EQ(start->resval.rpoint[2], 3.0);
    EXPECT_EQ(list->restype, 0);
    EXPECT_EQ(Text(list.get()), u"LINE");
    EXPECT_EQ(Text(Find(list.get(), 8)), u"0");
    EXPECT_EQ(Text(Find(list.get(), 100)), u"AcDbEntity");

    const hrt_resbufW* owner = Find(list.get(), 330);
    ASSERT_NE(owner, nullptr);
    OdDbObjectId ownerId;
    // The record carries a two-part name instead of an id, so GetObjectId has to turn it back
    // before it can be compared.
    ASSERT_EQ(CZrAPI::GetObjectId(ownerId, owner->resval.rlname), HRT_NORM);
    EXPECT_EQ(ownerId, m_db->getModelSpaceId());
    EXPECT_EQ(owner->resval.rlname[0], 0);

    const std::vector<int> codes = Codes(list.get());
    const auto dash = std::find(codes.begin(), codes.end(), -3);
    ASSERT_NE(dash, codes.end());
    // Comparing from -3 to the end of the list shows both that the extended data keeps its order
    // and that none of the line's own groups follows it.
    EXPECT_EQ(std::vector<int>(dash, codes.end()), (std::vector<int>{-3, 1001, 1000, 1070, 1071, 1004}));
    EXPECT_EQ(Find(list.get(), 1070)->resval.rint, -7);
    EXPECT_EQ(Find(list.get(), 1071)->resval.rlong, 123456);
    const hrt_resbufW* chunk = Find(list.get(), 1004);
    ASSERT_EQ(chunk->resval.rbinary.clen, 3);
    // Four bytes are compared for a chunk of length 3, so the zero behind the data is checked too.
    // The explicit length is needed because the data itself holds a zero, which would end a C
    // string early.
    EXPECT_EQ(std::string(chunk->resval.rbinary.buf, 4), std::string("\x01\x00\xFF\x00", 4));
}

TEST_F(BagFilerTest, DataListLeavesOutThePreviewGroups)
{
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    frame->setCompoundDocument(std::vector<std::uint8_t>(300, 0xAB));
    ms->appendOdDbEntity(frame);

    Chain list = Own(EntgetFromObject(frame.get()));
    ASSERT_TRUE(list);
    // Group 90 must still be there, so the loop below cannot pass merely because the frame's
    // groups are missing altogether.
    EXPECT_NE(Find(list.get(), 90), nullptr);
    for (int code : Codes(list.get()))
        EXPECT_FALSE(code >= 310 && code <= 319) << code;
    EXPECT_EQ(EntgetFromObjectId(OdDbObjectId(), false), nullptr);
}

TEST_F(BagFilerTest, AnUnchangedDataListChangesNothingAndAChangedPointMovesTheLine)
{
    OdDbLinePtr line = NewLine({1, 2, 3}, {4, 5, 6});
    OdResBufPtr data = XData(u"A", u"hello");
    data->last()
        ->setNext(OdResBuf::newRb(1070, std::int16_t(-7)))
        ->setNext(OdResBuf::newRb(1004, OdBinaryData({9, 8})));
    ASSERT_EQ(line->setXData(data), eOk);

    Chain list = Own(EntgetFromObjectId(line->objectId(), false));
    ASSERT_TRUE(list);
    hrt_resbufW* start = const_cast<hrt_resbufW*>(Find(list.get(), 10));
    start->resval.rpoint[0] = 10.0;
    // The call may edit the caller's chain, as the split points in the next test show. Ownership
    // is therefore let go before the call and taken up again from `head` after it.
    hrt_resbufW* head = list.release();
    EXPECT_EQ(EntmodFromResBufChain(line.get(), head, false, &m_api), 0);
    list = Own(head);

    EXPECT_EQ(line->startPoint(), OdGePoint3d(10, 2, 3));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_EQ(line->ownerId(), m_db->getModelSpaceId());
    OdResBufPtr back = line->xData(OdString(u"A"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->next()->getString(), OdString(u"hello"));
    EXPECT_EQ(back->next()->next()->getInt16(), -7);
    EXPECT_EQ(back->next()->next()->next()->getString(), OdString(u"0908"))
        << "the platform keeps chunks as hexadecimal text";
}

TEST_F(BagFilerTest, AListWithoutMarkersIsReadAsTheOldestVersionWithPointsSplit)
{
    OdDbLinePtr line = NewLine({0, 0, 0}, {1, 1, 1});
    // With no subclass markers (group 100) in the list, the point does not stay in one record: X =
    // 7 stays in 10, while Y = 8 and Z = 9 move to new records 20 and 30. The caller's chain grows
    // from two records to four, and the line still receives the whole point.
    hrt_resbufW* head = m_api.NewResBufW(10);
    head->resval.rpoint[0] = 7;
    head->resval.rpoint[1] = 8;
    head->resval.rpoint[2] = 9;
    head->rbnext = m_api.NewResBufW(62);
    head->rbnext->resval.rint = 3;
    EntmodFromResBufChain(line.get(), head, false, &m_api);
    Chain list = Own(head);

    EXPECT_EQ(Codes(list.get()), (std::vector<int>{10, 20, 30, 62}));
    EXPECT_EQ(Find(list.get(), 20)->resval.rreal, 8.0);
    EXPECT_EQ(Find(list.get(), 30)->resval.rreal, 9.0);
    EXPECT_EQ(line->startPoint(), OdGePoint3d(7, 8, 9));
    EXPECT_EQ(line->colorIndex(), 3);
}

TEST_F(BagFilerTest, AnXrecordListWithoutMarkersIsReadBehindItsSubclassMarker)
{
    OdDbDictionaryPtr root = OdDbDictionary::cast(m_db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    root->setAt(OdString(u"DATA"), record);

    hrt_resbufW* head = m_api.NewResBufW(1);
    // The string is a copy from the kernel's allocator because freeing the list frees its strings
    // as well; a literal must not be put here.
    head->resval.rstring = HrtCopyStringW(u"kept");
    head->rbnext = m_api.NewResBufW(70);
    head->rbnext->resval.rint = 5;
    EntmodFromResBufChain(record.get(), head, false, &m_api);
    Chain list = Own(head);

    EXPECT_EQ(Codes(list.get()), (std::vector<int>{1, 70})) << "the marker is not left in the caller's list";
    OdResBufPtr data = record->rbChain();
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data->restype(), 1);
    EXPECT_EQ(data->getString(), OdString(u"kept"));
    ASSERT_FALSE(data->next().isNull());
    EXPECT_EQ(data->next()->getInt16(), 5);
}

TEST_F(BagFilerTest, MergingReplacesTheNamedApplicationsIgnoringCaseAndKeepsTheOthersBehind)
{
    OdDbLinePtr line = NewLine({0, 0, 0}, {1, 0, 0});
    OdResBufPtr data = XData(u"A", u"old a");
    data->last()->setNext(XData(u"B", u"old b"));
    ASSERT_EQ(line->setXData(data), eOk);

    // A list without extended data keeps all of it.
    Chain plain = Own(EntgetFromObject(line.get()));
    hrt_resbufW* dash = const_cast<hrt_resbufW*>(Find(plain.get(), -3));
    ASSERT_NE(dash, nullptr);
    // Everything behind -3 is freed, so the link must be cleared at once; otherwise the list would
    // lead into freed records. The -3 record stays as the last one, with no application named
    // behind it.
    m_api.FreeListW(dash->rbnext);
    dash->rbnext = nullptr;
    hrt_resbufW* head = plain.release();
    // True as the third argument asks for the merge. No application is named, so neither A nor B
    // counts as replaced.
    EntmodFromResBufChain(line.get(), head, true, &m_api);
    plain = Own(head);
    ASSERT_FALSE(line->xData(OdString(u"A")).isNull());
    ASSERT_FALSE(line->xData(OdString(u"B")).isNull());

    // Naming "a" replaces A and keeps B behind it.
    Chain list = Own(EntgetFromObject(line.get()));
    dash = const_cast<hrt_resbufW*>(Find(list.get(), -3));
    m_api.FreeListW(dash->rbnext);
    dash->rbnext = m_api.NewResBufW(1001);
    dash->rbnext->resval.rstring = HrtCopyStringW(u"a");
    dash->rbnext->rbnext = m_api.NewResBufW(1000);
    dash->rbnext->rbnext->resval.rstring = HrtCopyStringW(u"new a");
    head = list.release();
    EntmodFromResBufChain(line.get(), head, true, &m_api);
    list = Own(head);

    const hrt_resbufW* first = Find(list.get(), 1001);
    const hrt_resbufW* second = Find(list.get(), 1001, 1);
    ASSERT_NE(second, nullptr);
    // The list keeps the caller's spelling "a", yet asking the line for "A" below finds the new
    // data.
    EXPECT_EQ(Text(first), u"a");
    EXPECT_EQ(Text(first->rbnext), u"new a");
    EXPECT_EQ(Text(second), u"B");
    // A third 1001 would mean that the old data of A had been kept beside its replacement.
    EXPECT_EQ(Find(list.get(), 1001, 2), nullptr);
    OdResBufPtr a = line->xData(OdString(u"A"));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->next()->getString(), OdString(u"new a"));
    EXPECT_EQ(line->xData(OdString(u"B"))->next()->getString(), OdString(u"old b"));
}

TEST_F(BagFilerTest, FilerReadsAndWritesByTheRecordForms)
{
    CZrBagFilerImplPtr filer = CZrBagFilerImpl::createObject();
    // Without a chain the filer starts empty and collects what is written; the reader further down
    // is given a chain to walk.
    filer->Init(m_db, 29, nullptr);
    filer->wrInt64(90, std::int64_t(1) << 40);
    filer->wrInt64(91, -5);
    filer->wrUInt64(92, 0x1'0000'0000ull);
    filer->wrObjectId(330, OdDbObjectId());
    filer->wrBool(290, true);
    filer->wrInt8(280, -2);
    filer->wrSubclassMarker(OdString(u"AcDbThing"));
    filer->wrBinaryChunk(1004, nullptr, 0);
    Chain chain = Own(filer->resultChain());
    EXPECT_EQ(Codes(chain.get()), (std::vector<int>{90, 91, 92, 290, 280, 100, 1004}))
        << "an invalid id writes nothing";
    // The record holds 32 bits, so only the low half of a 64-bit value survives. 1 << 40 and
    // 0x1'0000'0000 have nothing but zeros there and become 0, while -5 fits and stays as it is.
    EXPECT_EQ(Find(chain.get(), 90)->resval.rlong, 0);
    EXPECT_EQ(Find(chain.get(), 91)->resval.rlong, -5);
    EXPECT_EQ(Find(chain.get(), 92)->resval.rlong, 0);
    EXPECT_EQ(Find(chain.get(), 280)->resval.rint, -2);

    CZrBagFilerImplPtr reader = CZrBagFilerImpl::createObject();
    reader->Init(m_db, 29, chain.get());
    EXPECT_EQ(reader->nextItem(), 90);
    // This call looks at the record after the current one. Behind 90 comes 91, so the answer is
    // false and the position stays, which is why the next item is still 91. A match further down
    // moves onto the marker, so the item after it is 1004.
    EXPECT_FALSE(reader->atSubclassData(OdString(u"AcDbThing")));
    EXPECT_EQ(reader->nextItem(), 91);
    EXPECT_EQ(reader->rdInt32(), -5);
    // Steps onto 92 and leaves its value unread; the next call moves on all the same.
    reader->nextItem();
    EXPECT_EQ(reader->nextItem(), 290);
    EXPECT_TRUE(reader->rdBool());
    EXPECT_EQ(reader->nextItem(), 280);
    EXPECT_EQ(reader->rdInt8(), -2);
    EXPECT_FALSE(reader->atSubclassData(OdString(u"acdbthing"))) << "the name must match exactly";
    EXPECT_TRUE(reader->atSubclassData(OdString(u"AcDbThing")));
    EXPECT_EQ(reader->nextItem(), 1004);
    EXPECT_TRUE(reader->rdBinaryChunk().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reader->nextItem(), -9999) << "and keeps answering it";
    EXPECT_TRUE(reader->atEndOfObject());

    // Seeking to offset 0 from the end places the reader before the last record, not behind it, so
    // nextItem gives 1004 once more. It also takes the reader out of its end state.
    reader->seek(0, OdDb::kSeekFromEnd);
    EXPECT_EQ(reader->nextItem(), 1004);
    reader->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(reader->nextItem(), 90);
}

TEST_F(BagFilerTest, NamesOfAGoneDrawingResolveToNothingAndKeysAreNeverReused)
{
    CZrDatabaseImpl* other = NewDatabase();
    hrt_name name = {0, 0};
    ASSERT_EQ(CZrAPI::GetADSName(name, other->getModelSpaceId()), HRT_NORM);
    // The drawing still exists here; dropping its names is enough to make the lookup fail and
    // leave a null id.
    CZrAPI::ForgetNamesOf(other);
    OdDbObjectId id;
    EXPECT_EQ(CZrAPI::GetObjectId(id, name), HRT_ERROR);
    EXPECT_TRUE(id.isNull());
    hrt_name again = {0, 0};
    ASSERT_EQ(CZrAPI::GetADSName(again, m_db->getModelSpaceId()), HRT_NORM);
    // If the key were given out again, the old name would quietly stand for an object in another
    // drawing.
    EXPECT_NE(again[1], name[1]);
    ASSERT_EQ(CZrAPI::GetObjectId(id, again), HRT_NORM);
    EXPECT_EQ(id, m_db->getModelSpaceId());
}

} // namespace
