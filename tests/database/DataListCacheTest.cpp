// The data lists kept in the kernel's per-object cache: a repeated request
// for an unchanged object is answered from the cache, and no change to the
// object or to what its list names leaves an old list behind.
#include "addon_api/CHRTWrapper.h"
#include "database/CZrBagFilerImpl.h"
#include "database/CZrDbExtensionImpl.h"
#include "database/EntityDataFunctions.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/HrtResBuf.h"

#include <functional>
#include <memory>
#include <string>

namespace {

class DetachedCacheInterface final : public CZrAPIImpl
{
public:
    CZrAPI* Destroy(unsigned) override { return this; }
};

class DataListCache : public DatabaseFixture
{
public:
    struct ChainFree
    {
        void operator()(hrt_resbufW* chain) const { HrtFreeListW(chain); }
    };
    using Chain = std::unique_ptr<hrt_resbufW, ChainFree>;

    // The extensions provide the cache these tests look into, and the filer class has to be
    // registered before a data list can be built. TearDown undoes the two in reverse order.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        InstallPlatformExtensions();
        CZrBagFilerImpl::rxInit();
        m_db = NewDatabase();
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(m_db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(u"A"));
        m_layer = layers->add(layer);
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint({1, 2, 3});
        line->setEndPoint({4, 5, 6});
        // The line lies on layer A, not on "0", so that its group 8 names an object the tests can
        // rename, and so that a later move to "0" shows as a difference.
        line->setLayer(m_layer);
        m_line = ms->appendOdDbEntity(line);
    }
    void TearDown() override
    {
        CZrBagFilerImpl::rxUninit();
        UninstallPlatformExtensions();
    }

    // Usable only between SetUp and TearDown: the cast relies on the installed extension being a
    // CZrDbExtensionImpl, and its result is not checked before use.
    static CZrObjectManager& Cache() { return dynamic_cast<CZrDbExtensionImpl*>(GetZrDbExtension())->ObjectManager(); }

    // The text or the X of the first group of `code` in the line's data list.
    std::u16string TextOf(int code)
    {
        Chain list(EntgetFromObjectId(m_line, false));
        for (const hrt_resbufW* item = list.get(); item; item = item->rbnext)
            if (item->restype == code)
                return item->resval.rstring ? item->resval.rstring : u"";
        return u"<none>";
    }
    // Works as TextOf does, but for point groups; -1.0 stands for a missing group, so no test
    // should use it as a real X.
    double XOf(int code)
    {
        Chain list(EntgetFromObjectId(m_line, false));
        for (const hrt_resbufW* item = list.get(); item; item = item->rbnext)
            if (item->restype == code)
                return item->resval.rpoint[0];
        return -1.0;
    }

    DetachedCacheInterface m_api;
    CZrDatabaseImpl* m_db = nullptr;
    OdDbObjectId m_layer;
    OdDbObjectId m_line;
};

TEST_F(DataListCache, AnUnchangedObjectIsAnsweredFromTheCacheWithACopyOfItsOwn)
{
    Chain first(EntgetFromObjectId(m_line, false));
    ASSERT_TRUE(first);
    OdDbObjectPtr line = m_line.openObject();
    // CopyDataList shows what the request above has left in the cache. It gives null when nothing
    // is kept for that variant, and otherwise a copy that the caller must free.
    Chain kept(Cache().CopyDataList(line.get(), false));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Cache().CopyDataList(line.get(), true), nullptr); // the other variant is its own
    // The caller may change and free its list; the cache's stays whole.
    first->restype = 999;
    first.reset();
    Chain second(EntgetFromObjectId(m_line, false));
    ASSERT_TRUE(second);
    // The first record of the caller's list was set to 999 before that list was freed. Seeing 0
    // here shows that the change did not reach the cached list.
    EXPECT_EQ(second->restype, 0);
    EXPECT_NE(second.get(), kept.get());
}

TEST_F(DataListCache, NoChangeLeavesAStaleList)
{
    // One way to change what the line's data list says. `apply` makes the change, and `seen` asks
    // for the list again and tells whether the new value is in it; a stale list would still show
    // the old one.
    struct Change
    {
        const char* name;
        std::function<void(DataListCache&)> apply;
        std::function<bool(DataListCache&)> seen;
    };
    // The order matters, because the changes pile up on one line: the rename needs the line still
    // on m_layer, and the read-back then moves it to layer "0".
    const Change changes[] = {
        {"the layer it names renamed",
         [](DataListCache& t) {
             OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(t.m_layer.openObject(OdDb::kForWrite));
             layer->setName(OdString(u"RENAMED"));
         },
         [](DataListCache& t) { return t.TextOf(8) == u"RENAMED"; }},
        {"a setter of the object",
         [](DataListCache& t) {
             OdDbLinePtr line = OdDbLine::cast(t.m_line.openObject(OdDb::kForWrite));
             line->setStartPoint({7, 8, 9});
         },
         [](DataListCache& t) { return t.XOf(10) == 7.0; }},
        {"the object's data list read back",
         [](DataListCache& t) {
             OdDbObjectPtr line = t.m_line.openObject(OdDb::kForWrite);
             // The chain holds the layer group alone, and the caller still owns it after the call,
             // so it is freed here.
             hrt_resbufW* chain = HrtNewRecordW(8);
             chain->resval.rstring = HrtCopyStringW(u"0");
             EntmodFromResBufChain(line.get(), chain, false, &t.m_api);
             HrtFreeListW(chain);
         },
         [](DataListCache& t) { return t.TextOf(8) == u"0"; }},
        {"an undo of a change",
         [](DataListCache& t) {
             t.m_db->startUndoRecord();
             {
                 // The inner scope lets go of the line before its list is requested and before the
                 // undo runs.
                 OdDbLinePtr line = OdDbLine::cast(t.m_line.openObject(OdDb::kForWrite));
                 line->setEndPoint({40, 50, 60});
             }
             // This request puts a list with X = 40 into the cache. Without it the undo would have
             // no newer list to drop, and the check in `seen` could not fail.
             EXPECT_EQ(t.XOf(11), 40.0);
             t.m_db->undo();
         },
         [](DataListCache& t) { return t.XOf(11) != 40.0; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Fill the cache, then change; the changes follow one another on one line.
        Chain before(EntgetFromObjectId(m_line, false));
        ASSERT_TRUE(before);
        change.apply(*this);
        EXPECT_TRUE(change.seen(*this));
    }
}

} // namespace
