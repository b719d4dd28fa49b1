/*
 * Checks the named history stacks that each database keeps, and the record of recently erased
 * objects. Two test entry types stand for a saved coordinate system and for reference-edit
 * settings; they note the calls made on them, so a test can see what a stack did with its entries.
 * The stacks hold clones, so a test reads an entry back through Top or TopSettings instead of
 * keeping the one it pushed. Undo, space switches, erasing and commands are then driven through
 * the database to see the histories follow.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/CZrDatabaseHistoryImpl.h"
#include "database/CZrFindFileDatabaseCache.h"
#include "database/CZrRecentlyErasedImpl.h"
#include "database/CZrRefEditHistory.h"
#include "database/CZrUCSHistory.h"
#include "database/DatabaseUndoOpcodes.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"

namespace {

// A saved coordinate system, identified by a number.
class TestUcsEntry : public UcsHistoryEntry
{
public:
    explicit TestUcsEntry(int number, OdDbObjectId named = OdDbObjectId()) : m_number(number), m_named(named) {}
    std::unique_ptr<CZrHistoryItem> Clone() const override { return std::make_unique<TestUcsEntry>(*this); }
    OdDbObjectId GetNamedCCS() const override { return m_named; }
    // Dropping the id models an entry whose named system is gone, and the counter lets a test see
    // that the stack asked for it exactly once.
    void Validate() override
    {
        m_named = OdDbObjectId();
        ++validated;
    }
    // Only the number counts; the named system is ignored. An entry of another type is never the
    // same, because the cast then gives null.
    bool IsSameAs(const UcsHistoryEntry& other) const override
    {
        auto* o = dynamic_cast<const TestUcsEntry*>(&other);
        return o && o->m_number == m_number;
    }
    int m_number;
    OdDbObjectId m_named;
    int validated = 0;
};

// Reference-edit settings that note what is done to them.
class TestRefEditEntry : public RefEditHistoryEntry
{
public:
    std::unique_ptr<CZrHistoryItem> Clone() const override { return std::make_unique<TestRefEditEntry>(*this); }
    bool IsXref() const override { return false; }
    OdDbObjectId GetBlockId() const override { return OdDbObjectId(); }
    OdDbObjectId GetXrefBlockId() const override { return OdDbObjectId(); }
    void SetBlockId(const OdDbObjectId&) override {}
    // Notes the id alone, so the order of `workingSet` is the order in which objects were added
    // during the edit.
    void AppendObject(const OdDbObject* object, bool) override { workingSet.push_back(object->objectId()); }
    void RemoveObject(const OdDbObjectId& id) override { std::erase(workingSet, id); }
    void ObjectUnAppended(const OdDbObject*) override {}
    void ObjectErased(const OdDbObject*, bool) override { ++erasures; }
    void ObjectModified(const OdDbObject*) override {}
    void LockXRef(bool lock) override { locked = lock; }
    OdGeVector3d GetBaseTranslation() const override { return translation; }
    void SetBaseTranslation(const OdGeVector3d& t) override { translation = t; }

    std::vector<OdDbObjectId> workingSet;
    int erasures = 0;
    bool locked = false;
    OdGeVector3d translation;
};

using DatabaseHistoryTest = DatabaseFixture;

TEST_F(DatabaseHistoryTest, StandardStacksAreThereAndEmpty)
{
    CZrDatabaseImpl* db = NewDatabase();
    CZrDatabaseHistory* history = db->GetDatabaseHistory();
    for (const char16_t* name : {u"CCS", u"REFEDIT", u"REFEDITUNDO", u"LASTDIM"}) {
        CZrHistoryStack* stack = history->GetHistory(CZrString(name));
        ASSERT_NE(stack, nullptr) << CZrString(name).ansi_str();
        EXPECT_TRUE(stack->IsEmpty());
    }
    EXPECT_NE(dynamic_cast<CZrRefEditHistoryForUndo*>(history->GetHistory(CZrString(u"REFEDITUNDO"))), nullptr);
    // Names are matched with their case, so "refedit" finds nothing although "REFEDIT" exists.
    EXPECT_EQ(history->GetHistory(CZrString(u"refedit")), nullptr);
    EXPECT_EQ(history->GetHistory(CZrString(u"NOSUCH")), nullptr);
    // The four stacks above and FINDFILEDATA make five.
    EXPECT_EQ(static_cast<CZrDatabaseHistoryImpl*>(history)->GetHistoryCount(), 5);

    // The find-file cache is one fixed entry.
    CZrHistoryStack* cache = history->GetHistory(CZrString(u"FINDFILEDATA"));
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->IsEmpty());
    EXPECT_EQ(cache->GetStackDepth(), 1);
    auto* data = dynamic_cast<CZrFindFileDatabaseData*>(&cache->Top());
    ASSERT_NE(data, nullptr);
    data->GetData()[CZrString(u"a.shx")] = CZrString(u"/fonts/a.shx");
    // Neither call touches the fixed entry: after Pop and a Push of empty data, the depth is still
    // 1 and the one font path stored above is still there.
    cache->Pop();
    cache->Push(CZrFindFileDatabaseData());
    EXPECT_EQ(cache->GetStackDepth(), 1);
    EXPECT_EQ(dynamic_cast<CZrFindFileDatabaseData&>(cache->Top()).GetData().size(), 1u);
}

TEST_F(DatabaseHistoryTest, ReplacedStackIsNotDeletedByTheContainer)
{
    auto replacement = std::make_unique<CZrHistoryStackImpl>();
    CZrHistoryStack* original = nullptr;
    {
        CZrDatabaseHistoryImpl history(nullptr);
        // Whoever replaces a stack takes over the one it replaces.
        const std::unique_ptr<CZrHistoryStack> replaced(history.GetHistory(CZrString(u"LASTDIM")));
        original = history.SetHistory(CZrString(u"LASTDIM"), replacement.get());
        EXPECT_EQ(history.GetHistory(CZrString(u"LASTDIM")), replacement.get());
        // Taking the stack out before `history` is destroyed leaves `replacement` as its only
        // owner; otherwise it could be deleted twice.
        history.SetHistory(CZrString(u"LASTDIM"), nullptr); // the test keeps ownership
    }
    EXPECT_EQ(original, replacement.get());
}

TEST_F(DatabaseHistoryTest, UcsHistoryNeverStacksTheSameSystemTwiceInARow)
{
    CZrUCSHistory history(nullptr);
    history.Push(TestUcsEntry(1));
    // The new entry is compared with the top only. 1, 1 stays at depth 1, but 1, 2, 1 reaches
    // depth 3, because the second 1 meets a 2 on top.
    history.Push(TestUcsEntry(1));
    EXPECT_EQ(history.GetStackDepth(), 1);
    history.Push(TestUcsEntry(2));
    history.Push(TestUcsEntry(1));
    EXPECT_EQ(history.GetStackDepth(), 3);
    history.Pop();
    EXPECT_EQ(dynamic_cast<TestUcsEntry&>(history.Top()).m_number, 2);
    history.Pop();
    history.Pop();
    history.Pop(); // nothing left: nothing happens
    EXPECT_TRUE(history.IsEmpty());
    // On an empty stack Pop does nothing, but Top has no entry to return a reference to and
    // throws, so callers check IsEmpty first.
    EXPECT_THROW(history.Top(), OdError);
}

TEST_F(DatabaseHistoryTest, RefEditNameLocksTheNewestEntryAndRoutesObjectEvents)
{
    CZrDatabaseImpl* db = NewDatabase();
    auto* edits = dynamic_cast<CZrRefEditHistory*>(db->GetDatabaseHistory()->GetHistory(CZrString(u"REFEDIT")));
    ASSERT_NE(edits, nullptr);
    edits->Push(TestRefEditEntry());
    // The pushed temporary is already gone; this points at the stack's own clone, which is the one
    // that receives the later calls.
    auto* entry = dynamic_cast<TestRefEditEntry*>(edits->TopSettings());
    ASSERT_NE(entry, nullptr);

    // Outside an edit, new objects are not the edit's business.
    OdSmartPtr<OdDbLine> first = OdDbLine::createObject();
    db->addOdDbObject(first.get(), db->getModelSpaceId());
    EXPECT_TRUE(entry->workingSet.empty());

    // A name opens the edit: it locks the newest entry and lets new objects reach its working set.
    // The empty name further down closes the edit and unlocks the entry.
    edits->SetRefEditName(CZrString(u"BLOCK1"));
    EXPECT_TRUE(entry->locked);
    EXPECT_EQ(edits->GetRefEditName(), OdString(u"BLOCK1"));
    OdSmartPtr<OdDbLine> second = OdDbLine::createObject();
    const OdDbObjectId secondId = db->addOdDbObject(second.get(), db->getModelSpaceId());
    EXPECT_EQ(entry->workingSet, std::vector<OdDbObjectId>{secondId});

    edits->SetRefEditName(CZrString());
    EXPECT_FALSE(entry->locked);
}

TEST_F(DatabaseHistoryTest, RefEditRecordsMoveTheSettingsBetweenTheHistoriesOnUndoAndRedo)
{
    CZrDatabaseImpl* db = NewDatabase();
    CZrDatabaseHistory* history = db->GetDatabaseHistory();
    auto* edits = dynamic_cast<CZrRefEditHistory*>(history->GetHistory(CZrString(u"REFEDIT")));
    auto* undone = dynamic_cast<CZrRefEditHistory*>(history->GetHistory(CZrString(u"REFEDITUNDO")));
    edits->Push(TestRefEditEntry());
    edits->SetRefEditName(CZrString(u"BLOCK1"));

    // What a reference-edit command writes when it opens an edit: undoing it closes the edit.
    db->StartCommandUndoRecord(CZrString(u"_REFEDIT"));
    // The first argument turns off the automatic undo record, so that this step carries the
    // partial record written by hand below.
    db->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = db->undoFiler();
    // The class descriptor comes first because it decides which class replays the record; the
    // opcode then chooses the action. The fields after it must keep their order and types, since
    // replay reads them back one by one.
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(database_undo::kRefEditOpenClose);
    filer->wrBool(false);
    filer->wrBool(false);
    filer->wrString(OdString(u"BLOCK1"));
    filer->wrInt32(0);

    // Undo moves the settings from REFEDIT to REFEDITUNDO and clears the edit's name; redo moves
    // them back and restores BLOCK1. An entry is in one of the two stacks, not in both.
    db->undo();
    EXPECT_TRUE(edits->IsEmpty());
    EXPECT_EQ(undone->GetStackDepth(), 1);
    EXPECT_TRUE(edits->GetRefEditName().isEmpty());

    db->redo();
    EXPECT_EQ(edits->GetStackDepth(), 1);
    EXPECT_TRUE(undone->IsEmpty());
    EXPECT_EQ(edits->GetRefEditName(), OdString(u"BLOCK1"));
}

TEST_F(DatabaseHistoryTest, RefEditRecordWithAnImpossibleCountIsRefused)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_REFSET"));
    // Puts a sound change into the same step. The radius going back from 2.0 to 0.0 shows that the
    // bad record did not stop the undo.
    db->SetCIRCLERAD(2.0);
    db->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = db->undoFiler();
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(database_undo::kRefEditWorkingSet);
    filer->wrBool(true);
    // A count of -5 cannot be the length of a list, so replay has to reject it before it reads any
    // ids.
    filer->wrInt32(-5);
    // The damaged record is passed over; the rest of the step still replays.
    db->undo();
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
}

TEST_F(DatabaseHistoryTest, RecentlyErasedKeepsWhatTheLastDeleteErased)
{
    CZrDatabaseImpl* db = NewDatabase();
    CZrRecentlyErasedImpl* erased = db->GetRecentlyErased();
    ASSERT_NE(erased, nullptr);
    auto addLine = [db] {
        OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
        return db->addOdDbObject(line.get(), db->getModelSpaceId());
    };
    const OdDbObjectId a = addLine(), b = addLine(), c = addLine();

    // The first flag is true when the command starts and false when it ends; at the end, the
    // second flag tells a finished delete from a cancelled one.
    erased->OnCommand(OdString(u"_DELETE"), true, true);
    a.openObject(OdDb::kForWrite)->erase(true);
    b.openObject(OdDb::kForWrite)->erase(true);
    b.openObject(OdDb::kForWrite, true)->erase(false); // un-erasing adds nothing
    erased->OnCommand(OdString(u"_DELETE"), false, true);
    // b was un-erased during the command and still stays in the set: erasing adds an id, and
    // un-erasing does not take it out.
    EXPECT_EQ(erased->GetErasedIds(), (std::vector<OdDbObjectId>{a, b}));

    // A cancelled delete keeps the previous set; other commands add nothing.
    erased->OnCommand(OdString(u"_DELETE"), true, true);
    c.openObject(OdDb::kForWrite)->erase(true);
    erased->OnCommand(OdString(u"_DELETE"), false, false);
    EXPECT_EQ(erased->GetErasedIds(), (std::vector<OdDbObjectId>{a, b}));
    erased->OnCommand(OdString(u"_UNDELETE"), true, true);
    EXPECT_EQ(erased->GetErasedIds().size(), 2u);
    // The end of _UNDELETE empties the set even with false as the last argument, unlike _DELETE,
    // where false keeps the earlier set.
    erased->OnCommand(OdString(u"_UNDELETE"), false, false);
    EXPECT_TRUE(erased->GetErasedIds().empty());
    EXPECT_FALSE(erased->IsRecording());
}

} // namespace

namespace {

TEST_F(DatabaseHistoryTest, UcsHistoryKeepsOneStackPerSpaceAndValidatesErasedSystems)
{
    CZrDatabaseImpl* db = NewDatabase();
    CZrHistoryStack* ucs = db->GetDatabaseHistory()->GetHistory(CZrString(u"CCS"));
    ucs->Push(TestUcsEntry(1));
    ucs->Push(TestUcsEntry(2));

    // The same `ucs` pointer serves both spaces, and the space decides which entries it shows. The
    // entry pushed in the layout does not change the two left in model space, so the depth is 2
    // again after the switch back.
    db->setTILEMODE(0); // to the layout
    ASSERT_EQ(db->getTILEMODE(), 0);
    EXPECT_TRUE(ucs->IsEmpty());
    ucs->Push(TestUcsEntry(7));
    db->setTILEMODE(1); // back to model space
    ASSERT_EQ(db->getTILEMODE(), 1);
    EXPECT_EQ(ucs->GetStackDepth(), 2);

    // An entry naming an erased system is validated before it is used.
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    const OdDbObjectId named = db->addOdDbObject(line.get(), db->getModelSpaceId());
    ucs->Push(TestUcsEntry(3, named));
    named.openObject(OdDb::kForWrite)->erase(true);
    // Erasing alone does not show in the entry; it is Top that calls Validate before handing it
    // out. The result is kept in a reference because asking again could validate again.
    auto& top = dynamic_cast<TestUcsEntry&>(ucs->Top());
    EXPECT_EQ(top.validated, 1);
    EXPECT_TRUE(top.GetNamedCCS().isNull());
}

} // namespace

namespace {

// A delete-like command that erases the ids it is given.
class EraseCommand : public OdEdCommand
{
public:
    // The name is kept as a pointer and not copied, so it must outlive the command; the tests pass
    // literals.
    EraseCommand(const char16_t* name, std::vector<OdDbObjectId> ids) : m_name(name), m_ids(std::move(ids)) {}
    OdString globalName() const override { return OdString(m_name); }
    OdString groupName() const override { return OdString(u"TEST"); }
    // The context is not used, so the tests can pass null for it.
    void execute(OdEdCommandContext*) override
    {
        for (const OdDbObjectId& id : m_ids)
            id.openObject(OdDb::kForWrite)->erase(true);
    }

private:
    const char16_t* m_name;
    std::vector<OdDbObjectId> m_ids;
};

TEST_F(DatabaseHistoryTest, RecentlyErasedFollowsCommandsRunOnTheCommandStack)
{
    CZrDatabaseImpl* db = NewDatabase();
    auto addLine = [db] {
        OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
        return db->addOdDbObject(line.get(), db->getModelSpaceId());
    };
    const OdDbObjectId a = addLine(), b = addLine();

    // The same class runs under another name, so only the name can explain why b is not recorded.
    // Running it first also shows that its erasure does not slip into the set of the _DELETE that
    // follows.
    OdStaticRxObject<EraseCommand> move(u"_MOVE", std::vector<OdDbObjectId>{b});
    odedRegCmds()->executeCommand(&move, nullptr);
    EXPECT_TRUE(db->GetRecentlyErased()->GetErasedIds().empty());

    OdStaticRxObject<EraseCommand> erase(u"_DELETE", std::vector<OdDbObjectId>{a});
    odedRegCmds()->executeCommand(&erase, nullptr);
    EXPECT_EQ(db->GetRecentlyErased()->GetErasedIds(), std::vector<OdDbObjectId>{a});
}

} // namespace
