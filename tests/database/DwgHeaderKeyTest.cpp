// The header-variable key: what a DWG-type filer receives for each version
// and filer type, and that a header written and read back keeps its fields.
#include "database/DwgHeaderKey.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/OdDbRecordingDwgFiler.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbKey.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "tests/support/DrawingContents.h"

#include <algorithm>

namespace {

using Kind = OdDbRecordingDwgFiler::Kind;

// Runs the header key against a filer that keeps what it receives as a list of items. A test can
// therefore check the position, kind and value of a field, or hand the same list back to the
// reader.
class DwgHeaderKeyTest : public DatabaseFixture
{
protected:
    // The version is set before the header is written because it decides which fields are filed
    // and in what form; the filer type decides it as well.
    OdDbRecordingDwgFilerPtr Write(CZrDatabaseImpl* db, int version,
                                   OdDbDwgFiler::FilerType type = OdDbDwgFiler::kFileFiler)
    {
        OdDbRecordingDwgFilerPtr filer = OdDbRecordingDwgFiler::createObject(type, db);
        filer->setDwgVersion(version);
        DwgHeaderKey()->dwgOutHeader(db, filer.get());
        return filer;
    }

    // Writes `from`'s header and reads it into a new drawing through the same filer.
    CZrDatabaseImpl* RoundTrip(CZrDatabaseImpl* from, int version, OdString names[3] = nullptr)
    {
        OdDbRecordingDwgFilerPtr filer = Write(from, version);
        // Writing leaves the filer at its end, so it has to be rewound before the reader starts.
        filer->seek(0, OdDb::kSeekFromStart);
        CZrDatabaseImpl* to = NewDatabase();
        OdString ignored[3];
        DwgHeaderKey()->dwgInHeader(to, filer.get(), names ? names : ignored);
        // The position counts items here, not bytes. A field that only one side handles for some
        // version would shift everything after it, and this check catches that even if the test
        // looks at no later field.
        EXPECT_EQ(filer->tell(), filer->items().size()) << "the reader takes exactly what the writer wrote";
        return to;
    }

    // Bool and Int16 items both hold their value as a 64-bit integer. For an item that holds
    // another type, std::get throws.
    static std::int64_t Integer(const OdDbRecordingDwgFiler::Item& item) { return std::get<std::int64_t>(item.value); }

    static std::size_t Count(const OdDbRecordingDwgFiler& filer, Kind kind)
    {
        return static_cast<std::size_t>(std::count_if(filer.items().begin(), filer.items().end(),
                                                      [&](const auto& item) { return item.kind == kind; }));
    }
};

TEST_F(DwgHeaderKeyTest, AnR14HeaderTakesItsDroppedValuesFromTheHostServicesAndWritesDimsavAndWireframeFalse)
{
    // These settings belong to the host, not to the drawing, and the header must pick them up from
    // there: OSMODE 37, for instance, has to appear as an Int16 at position 45.
    m_host.setBLIPMODE(true);
    m_host.setATTREQ(false);
    m_host.setATTDIA(true);
    m_host.setDELOBJ(true);
    m_host.setDRAGMODE(2);
    m_host.setOSMODE(37);
    m_host.setCOORDS(1);
    m_host.setPICKSTYLE(3);
    OdDbRecordingDwgFilerPtr filer = Write(NewDatabase(), 21);
    const auto& items = filer->items();
    // Positions in an R14 header: the rows up to LIMCHECK one each, then the
    // 2004 flag is missing.
    struct Expected
    {
        const char* field;
        std::size_t position;
        Kind kind;
        std::int64_t value;
    } const expected[] = {{"DIMSAV", 14, Kind::Bool, 0},    {"BLIPMODE", 22, Kind::Bool, 1},
                          {"ATTREQ", 27, Kind::Bool, 0},    {"ATTDIA", 28, Kind::Bool, 1},
                          {"WIREFRAME", 31, Kind::Bool, 0}, {"DELOBJ", 35, Kind::Bool, 1},
                          {"DRAGMODE", 39, Kind::Int16, 2}, {"OSMODE", 45, Kind::Int16, 37},
                          {"COORDS", 47, Kind::Int16, 1},   {"PICKSTYLE", 49, Kind::Int16, 3}};
    // The kind is compared as well as the value, since a Bool 1 and an Int16 1 would look the same
    // to Integer(). The bounds check comes first because a header that is too short would
    // otherwise be indexed past its end.
    for (const Expected& e : expected) {
        ASSERT_LT(e.position, items.size());
        EXPECT_EQ(items[e.position].kind, e.kind) << e.field;
        EXPECT_EQ(Integer(items[e.position]), e.value) << e.field;
    }
}

TEST_F(DwgHeaderKeyTest, AHeaderReadBackKeepsItsFieldsAndTheFlagsWord)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->setLTSCALE(2.5);
    const OdCmColor trueColour(OdCmEntityColor(10, 20, 30));
    db->setCECOLOR(trueColour);
    db->setCELWEIGHT(35);
    db->setLWDISPLAY(1);
    db->setXEDIT(0);
    db->setOLESTARTUP(1);
    db->setENDCAPS(2);
    db->setDwgHeaderField("LATITUDE", DxfItem::makeReal(0, 51.5));
    // This value is above 2147483647, the largest signed 32-bit integer, so its top bit has to
    // survive the round trip.
    db->setDwgHeaderField("INTERFERECOLOR", DxfItem::makeInt(0, 0xC2FF0000));
    db->setDwgHeaderField("RESERVED_TEXT_2", DxfItem::makeText(0, OdString(u"kept")));

    CZrDatabaseImpl* back = RoundTrip(db, 29);
    EXPECT_EQ(back->getLTSCALE(), 2.5);
    EXPECT_TRUE(back->getCECOLOR() == trueColour);
    EXPECT_EQ(back->getCELWEIGHT(), 35);
    EXPECT_EQ(back->getLWDISPLAY(), 1);
    EXPECT_EQ(back->getXEDIT(), 0);
    EXPECT_EQ(back->getOLESTARTUP(), 1);
    EXPECT_EQ(back->getENDCAPS(), 2);
    EXPECT_EQ(back->getCLAYER().getHandle(), db->getCLAYER().getHandle()) << "references travel as handles";
    // The handle is the same in both drawings, but the id must belong to the drawing that was read
    // into, not to the one that was written.
    EXPECT_EQ(back->getCLAYER().database(), back);
    DxfItem item;
    ASSERT_TRUE(back->getDwgHeaderField("LATITUDE", item));
    EXPECT_EQ(item.x, 51.5);
    ASSERT_TRUE(back->getDwgHeaderField("INTERFERECOLOR", item));
    EXPECT_EQ(item.integer, 0xC2FF0000);
    ASSERT_TRUE(back->getDwgHeaderField("RESERVED_TEXT_2", item));
    EXPECT_EQ(item.text, OdString(u"kept"));
}

TEST_F(DwgHeaderKeyTest, ByteFlagsAndTheClipFrameFollowTheVersion)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->setXCLIPFRAME(2);
    db->setDwgHeaderField("OBSCUREDLTYPE", DxfItem::makeInt(0, 5));
    EXPECT_EQ(RoundTrip(db, 29)->getXCLIPFRAME(), 2);
    // The clip frame set to 2 survives version 29 but comes back as 0 from version 27. Each round
    // trip reads into a new drawing, so nothing is left over from the call before.
    EXPECT_EQ(RoundTrip(db, 27)->getXCLIPFRAME(), 0);
    DxfItem item;
    ASSERT_TRUE(RoundTrip(db, 29)->getDwgHeaderField("OBSCUREDLTYPE", item));
    // The 5 that was set comes back as 1: the header files this field as a flag, not as a number.
    EXPECT_EQ(item.integer, 1);
}

TEST_F(DwgHeaderKeyTest, ThePlotStyleIdGoesOnlyWithItsTypeAndTheHandleSeedOnlyToTheFileFiler)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->setCEPSNTYPE(2);
    // The baseline: with type 2 no plot style id is filed. With type 3 the header grows by exactly
    // one item, and the round trip confirms that the reader takes that item too.
    const std::size_t withoutId = Write(db, 29)->items().size();
    db->setCEPSNTYPE(3);
    EXPECT_EQ(Write(db, 29)->items().size(), withoutId + 1);
    EXPECT_EQ(RoundTrip(db, 29)->getCEPSNTYPE(), 3);

    OdDbRecordingDwgFilerPtr file = Write(db, 29);
    // Other references are filed as ids of their own kinds, so the only plain handle is the seed,
    // and the search below cannot land on anything else.
    ASSERT_EQ(Count(*file, Kind::Handle), 1u);
    const auto seed =
        std::find_if(file->items().begin(), file->items().end(), [](const auto& i) { return i.kind == Kind::Handle; });
    EXPECT_EQ(std::get<OdDbHandle>(seed->value), db->handseed());
    EXPECT_EQ(Count(*Write(db, 29, OdDbDwgFiler::kCopyFiler), Kind::Handle), 0u);
}

TEST_F(DwgHeaderKeyTest, AnR14HeaderFilesTheArrowBlocksByName)
{
    CZrDatabaseImpl* db = NewDatabase();
    OdDbBlockTableRecordPtr arrow = NewBlockDefinition(*db, OdString(u"ARROW"));
    const OdDbObjectId arrowId = arrow->objectId();
    // The field holds the number of the block's handle, while an R14 header files the block's
    // name, so the writer has to find the block through the handle.
    db->setDwgHeaderField("DIMBLK1", DxfItem::makeHandle(0, arrowId.getHandle().value()));

    OdString names[3];
    // The reader hands the names back through the array, with DIMBLK in the first place and
    // DIMBLK1 in the second.
    RoundTrip(db, 21, names);
    EXPECT_EQ(names[0], OdString()) << "no DIMBLK: an empty name";
    EXPECT_EQ(names[1], OdString(u"ARROW"));
    EXPECT_EQ(names[2], OdString());
}

TEST_F(DwgHeaderKeyTest, ReferenceScansCarryOnlyReferencesAndTheWblockCloneTheRegisteredApplication)
{
    CZrDatabaseImpl* db = NewDatabase();
    // At version 25 these two filers only gather references, so a plain value in the list would
    // mean that the writer ignored the filer type.
    for (OdDbDwgFiler::FilerType type : {OdDbDwgFiler::kIdFiler, OdDbDwgFiler::kPurgeFiler}) {
        OdDbRecordingDwgFilerPtr scan = Write(db, 25, type);
        for (const auto& item : scan->items())
            EXPECT_TRUE(item.kind == Kind::HardPointerId || item.kind == Kind::HardOwnershipId) << int(type);
        EXPECT_TRUE(scan->references().empty());
    }
    // From 2007 the scan carries that group whole, values included.
    EXPECT_GT(Count(*Write(db, 27, OdDbDwgFiler::kPurgeFiler), Kind::Double), 0u);

    // The application's id travels in the separate references() list, which stayed empty for the
    // scans above.
    OdDbRecordingDwgFilerPtr clone = Write(db, 29, OdDbDwgFiler::kWblockCloneFiler);
    ASSERT_EQ(clone->references().size(), 1u);
    EXPECT_EQ(clone->references()[0].first, db->getRegAppAcadId());
    EXPECT_EQ(clone->references()[0].second, 1);
}

TEST_F(DwgHeaderKeyTest, PurgeKeepsWhatOnlyTheDwgHeaderRefersTo)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId keptId = AddLayer(*db, OdString(u"KEPT"));
    const OdDbObjectId unusedId = AddLayer(*db, OdString(u"UNUSED"));
    // The layer KEPT is referred to by this header field and by nothing else in the test, so it
    // survives only if purge also looks at what the header holds.
    db->setDwgHeaderField("INTERFEREOBJVS", DxfItem::makeHandle(0, keptId.getHandle().value()));

    std::vector<OdDbObjectId> candidates{keptId, unusedId};
    // purge filters the list in place: ids still in use are taken out, and what remains may be
    // erased.
    db->purge(candidates);
    EXPECT_EQ(candidates, std::vector<OdDbObjectId>{unusedId});
}

} // namespace
