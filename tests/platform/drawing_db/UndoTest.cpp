#include "DrawingTestSupport.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QStringList>

namespace {
// A program-side database: writes records of its own (opcode 0x1004 with a
// 16-bit value) and replays them; the platform's records go to the base.
class ProgramDatabase : public OdDbDatabase
{
public:
    void setEcho(std::int16_t value)
    {
        assertWriteEnabled(false, true);
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrAddress(OdDbDatabase::desc());
            f->wrInt16(0x1004);
            f->wrInt16(echo);
            f->wrInt32(0x5A5A5A5A); // a trailing field replay never reads
        }
        echo = value;
    }

    void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override
    {
        if (cls != OdDbDatabase::desc()) {
            OdDbDatabase::applyPartialUndo(filer, cls);
            return;
        }
        const int opcode = filer->rdInt16();
        if (opcode == 0x1004)
            setEcho(filer->rdInt16());
        else
            applyPlatformUndo(filer, cls, opcode);
    }

    std::int16_t echo = 1;
};

OdRxObjectPtr createProgramDatabase()
{
    return OdRxObjectImpl<ProgramDatabase>::createObject();
}
} // namespace

class UndoTest : public DrawingTest
{
protected:
    // One undo step of its own: a new line-type scale.
    static void ScaleStep(const OdDbDatabasePtr& db, double scale)
    {
        db->startUndoRecord();
        db->setLTSCALE(scale);
    }

    OdDbObjectId appendLine(OdDbDatabase* db, const OdGePoint3d& end)
    {
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(end);
        return ms->appendOdDbEntity(line);
    }
    static std::size_t liveEntities(OdDbDatabase* db)
    {
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        std::size_t n = 0;
        for (OdDbObjectId id : ms->entityIds())
            n += id.isErased() ? 0 : 1;
        return n;
    }
};

TEST_F(UndoTest, UndoFilerIsNullUntilAStepIsOpenAndWhileDisabled)
{
    OdDbDatabasePtr db = newDrawing();
    EXPECT_EQ(db->undoFiler(), nullptr);
    db->startUndoRecord();
    EXPECT_NE(db->undoFiler(), nullptr);
    db->disableUndoRecording(true);
    EXPECT_TRUE(db->isUndoRecordingDisabled());
    EXPECT_EQ(db->undoFiler(), nullptr);
    appendLine(db, OdGePoint3d(1, 0, 0)); // not recorded
    db->disableUndoRecording(false);
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(UndoTest, AppendedEntityUndoesAndRedoes)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoRecord();
    const OdDbObjectId id = appendLine(db, OdGePoint3d(5, 0, 0));
    db->startUndoRecord();
    EXPECT_TRUE(db->hasUndo());
    EXPECT_EQ(liveEntities(db), 1u);

    db->undo();
    EXPECT_EQ(liveEntities(db), 0u);
    EXPECT_TRUE(id.isErased()); // the id stays valid
    EXPECT_TRUE(db->hasRedo());
    EXPECT_FALSE(db->hasUndo());

    db->redo();
    EXPECT_EQ(liveEntities(db), 1u);
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(OdDbLine::cast(id.openObject())->endPoint(), OdGePoint3d(5, 0, 0));
    EXPECT_TRUE(db->hasUndo());
    EXPECT_FALSE(db->hasRedo());

    db->undo();
    EXPECT_EQ(liveEntities(db), 0u);
}

TEST_F(UndoTest, ErasedAndModifiedEntitiesComeBack)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId keep = appendLine(db, OdGePoint3d(1, 0, 0));
    const OdDbObjectId gone = appendLine(db, OdGePoint3d(2, 0, 0));
    db->startUndoRecord();
    {
        OdDbLinePtr line = OdDbLine::cast(keep.openObject(OdDb::kForWrite));
        line->setEndPoint(OdGePoint3d(9, 9, 9));
        line->setColorIndex(1);
        line->setEndPoint(OdGePoint3d(8, 8, 8)); // one image per step
        gone.openObject(OdDb::kForWrite)->erase();
    }
    db->startUndoRecord();
    db->undo();
    OdDbLinePtr line = OdDbLine::cast(keep.openObject());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(1, 0, 0));
    EXPECT_EQ(line->colorIndex(), 256);
    EXPECT_FALSE(gone.isErased());

    db->redo();
    line = OdDbLine::cast(keep.openObject());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(8, 8, 8));
    EXPECT_EQ(line->colorIndex(), 1);
    EXPECT_TRUE(gone.isErased());
}

// A true colour is part of the entity's image: an index given over it is
// undone back to the true colour, and redone to the index alone.
TEST_F(UndoTest, ATrueColourComesBackAfterAnIndexGivenOverIt)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId id = appendLine(db, OdGePoint3d(1, 0, 0));
    OdCmColor orange;
    orange.setRGB(200, 120, 40);
    db->startUndoRecord();
    OdDbLine::cast(id.openObject(OdDb::kForWrite))->setColor(orange);
    db->startUndoRecord();
    OdDbLine::cast(id.openObject(OdDb::kForWrite))->setColorIndex(5);
    db->startUndoRecord();
    db->undo();
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    EXPECT_EQ(line->entityColor(), orange.entityColor());
    line.release();
    db->redo();
    line = OdDbLine::cast(id.openObject());
    EXPECT_FALSE(line->hasTrueColor());
    EXPECT_EQ(line->colorIndex(), 5);
}

TEST_F(UndoTest, HeaderVariableUndoes)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoRecord();
    db->setLTSCALE(3.0);
    db->setCLAYER(db->getLayerZeroId());
    db->startUndoRecord();
    db->setLTSCALE(5.0);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 3.0);
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    db->redo();
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 5.0);
}

TEST_F(UndoTest, NewChangeAfterUndoDiscardsRedo)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoRecord();
    appendLine(db, OdGePoint3d(1, 0, 0));
    db->startUndoRecord();
    db->undo();
    ASSERT_TRUE(db->hasRedo());
    db->startUndoRecord(); // an empty command keeps redo
    EXPECT_TRUE(db->hasRedo());
    appendLine(db, OdGePoint3d(2, 0, 0));
    // Already while the change's step is open: REDO would close it first and
    // so give up the undone step.
    EXPECT_FALSE(db->hasRedo());
    db->redo();
    EXPECT_EQ(liveEntities(db), 1u);
    db->startUndoRecord();
    EXPECT_FALSE(db->hasRedo());
}

TEST_F(UndoTest, EveryRecordStartsWithACountedAssertWriteEnabled)
{
    OdDbDatabasePtr db = newDrawing();
    const std::uint64_t before = db->assertWriteEnabledCount();
    db->setLTSCALE(2.0); // no step open: still counted
    EXPECT_EQ(db->assertWriteEnabledCount(), before + 1);
    db->startUndoRecord();
    db->setLTSCALE(3.0);
    EXPECT_EQ(db->assertWriteEnabledCount(), before + 2);
}

TEST_F(UndoTest, ProgramRecordsReplayThroughTheOverrideAndUnreadPayloadIsHarmless)
{
    class ProgramServices : public OdDbHostAppServices
    {
    public:
        OdRxClass* databaseClass() const override { return cls; }
        OdRxClass* cls = nullptr;
    };
    OdStaticRxObject<ProgramServices> program;
    program.cls = newOdRxClass(OdString(u"TestProgramDatabase"), OdDbDatabase::desc(), &createProgramDatabase);
    struct Unregister
    {
        OdRxClass* cls;
        ~Unregister() { deleteOdRxClass(cls); }
    } unregister{program.cls};

    OdDbDatabasePtr base = program.createDatabase(true);
    ProgramDatabase* db = dynamic_cast<ProgramDatabase*>(base.get());
    ASSERT_NE(db, nullptr); // every database is of the program's class

    db->startUndoRecord();
    db->setEcho(0);
    db->setLTSCALE(7.0); // a platform record after a program record
    db->setEcho(2);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(db->echo, 1);
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    db->redo();
    EXPECT_EQ(db->echo, 2);
    EXPECT_EQ(db->getLTSCALE(), 7.0);

    // And a drawing read from a file is of the program's class too.
    const QByteArray dxf = dxfOf(db);
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(dxf.constData(), static_cast<std::uint32_t>(dxf.size()));
    stream->rewind();
    EXPECT_NE(dynamic_cast<ProgramDatabase*>(program.readFile(stream.get()).get()), nullptr);
}

TEST_F(UndoTest, AbortedTransactionRestoresAndEndedOneJoinsTheStep)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoRecord();
    db->startTransaction();
    const OdDbObjectId aborted = appendLine(db, OdGePoint3d(1, 0, 0));
    db->setLTSCALE(9.0);
    db->abortTransaction();
    EXPECT_TRUE(aborted.isErased());
    EXPECT_EQ(db->getLTSCALE(), 1.0);

    db->startTransaction();
    const OdDbObjectId kept = appendLine(db, OdGePoint3d(2, 0, 0));
    db->endTransaction();
    EXPECT_FALSE(kept.isErased());
    db->startUndoRecord();
    db->undo(); // the ended transaction belongs to the step
    EXPECT_TRUE(kept.isErased());
}

TEST_F(UndoTest, UndoBlockGroupsCommandsIntoOneStep)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoBlock();
    EXPECT_TRUE(db->isUndoBlockStarted());
    db->startUndoRecord();
    appendLine(db, OdGePoint3d(1, 0, 0));
    db->startUndoRecord();
    appendLine(db, OdGePoint3d(2, 0, 0));
    db->endUndoBlock();
    EXPECT_FALSE(db->isUndoBlockStarted());
    db->undo();
    EXPECT_EQ(liveEntities(db), 0u);
}

// A mark stands between steps: Back undoes to the newest one and takes it
// away, a plain undo passes one by, and Back with no mark left undoes all.
// Undoing while a block is open ends the block and undoes it whole.
TEST_F(UndoTest, MarksStandBetweenStepsUntilBackReachesThem)
{
    OdDbDatabasePtr db = newDrawing();
    const auto step = [&](double scale) { ScaleStep(db, scale); };
    step(2.0);
    db->setUndoMark();
    step(3.0);
    db->setUndoMark();
    step(4.0);
    step(5.0);
    EXPECT_TRUE(db->undoBack());
    EXPECT_EQ(db->getLTSCALE(), 3.0);
    EXPECT_TRUE(db->hasUndoMark());
    EXPECT_TRUE(db->undo()); // the step just after the older mark
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_TRUE(db->undoBack()); // the older mark, straight away
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_FALSE(db->hasUndoMark());
    EXPECT_FALSE(db->undoBack());
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_FALSE(db->undo());

    step(6.0);
    db->setUndoMark();
    EXPECT_TRUE(db->undo()); // passes the mark and drops it
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_FALSE(db->hasUndoMark());

    db->startUndoBlock();
    step(7.0);
    step(8.0);
    EXPECT_TRUE(db->undo());
    EXPECT_FALSE(db->isUndoBlockStarted());
    EXPECT_EQ(db->getLTSCALE(), 1.0);
}

TEST_F(UndoTest, ClearUndoEmptiesBothDirections)
{
    OdDbDatabasePtr db = newDrawing();
    db->startUndoRecord();
    appendLine(db, OdGePoint3d(1, 0, 0));
    db->startUndoRecord();
    appendLine(db, OdGePoint3d(1, 0, 0));
    db->startUndoRecord();
    db->undo();
    db->clearUndo();
    EXPECT_FALSE(db->hasUndo());
    EXPECT_FALSE(db->hasRedo());
}

TEST_F(UndoTest, FreeHeaderSettersRecordLikeTheMembers)
{
    OdDbDatabasePtr db = newDrawing();
    const OdCodePageId before = odDbGetDWGCODEPAGE(*db);
    EXPECT_NE(before, CP_UNDEFINED);
    db->startUndoRecord();
    odDbSetDWGCODEPAGE(*db, CP_UTF8);
    odDbSetUCSXDIR(*db, OdGeVector3d(0, 1, 0));
    EXPECT_EQ(odDbGetDWGCODEPAGE(*db), CP_UTF8);
    EXPECT_EQ(db->getUCSXDIR(), OdGePoint3d(0, 1, 0));
    EXPECT_THROW(odDbSetDWGCODEPAGE(*db, static_cast<OdCodePageId>(999)), OdError);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(odDbGetDWGCODEPAGE(*db), before);
    EXPECT_EQ(db->getUCSXDIR(), OdGePoint3d(1, 0, 0));
}

// Each step records its own image of an object changed in it: undoing goes
// back one step at a time, also when the file gave a line weight no entity
// keeps in its byte and a hidden entity.
TEST_F(UndoTest, AnObjectChangedInSeveralStepsComesBackStepByStep)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId id = appendLine(db, OdGePoint3d(1, 0, 0));
    const auto change = [&](double x, OdDb::LineWeight weight, bool visible) {
        db->startUndoRecord();
        OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
        line->setEndPoint(OdGePoint3d(x, 0, 0));
        line->setLineWeight(weight);
        line->setVisibility(visible);
    };
    const auto expectLine = [&](double x, OdDb::LineWeight weight, bool visible) {
        OdDbLinePtr line = OdDbLine::cast(id.openObject());
        EXPECT_EQ(line->endPoint(), OdGePoint3d(x, 0, 0));
        EXPECT_EQ(line->lineWeight(), weight);
        EXPECT_EQ(line->visibility(), visible);
    };
    change(2, OdDb::kLnWt211, false);
    change(3, static_cast<OdDb::LineWeight>(-300), true);
    change(4, OdDb::kLnWtByLwDefault, false);
    db->startUndoRecord();
    expectLine(4, OdDb::kLnWtByLwDefault, false);
    db->undo();
    expectLine(3, static_cast<OdDb::LineWeight>(-300), true);
    db->undo();
    expectLine(2, OdDb::kLnWt211, false);
    db->undo();
    expectLine(1, OdDb::kLnWtByLayer, true);
    db->redo();
    expectLine(2, OdDb::kLnWt211, false);
}

// REDO with nothing to redo (none left, or a change since the undo gave them
// up) leaves the open step as it is: a group goes on as one step, and what is
// changed next is still recorded.
TEST_F(UndoTest, RedoWithNothingToRedoLeavesTheOpenStep)
{
    OdDbDatabasePtr db = newDrawing();
    const auto step = [&](double scale) { ScaleStep(db, scale); };
    step(2.0);
    db->undo();
    db->startUndoBlock();
    step(3.0);
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 3.0);
    step(4.0);
    db->redo();
    step(5.0);
    db->endUndoBlock();
    EXPECT_TRUE(db->undo());
    EXPECT_EQ(db->getLTSCALE(), 1.0);

    db->setLTSCALE(6.0); // outside any command: into the undo's own step
    db->redo();
    db->setLTSCALE(7.0);
    db->undo();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 7.0);
}

// A group whose step holds only notes of the program's own state (the prompt
// the UNDO that began it leaves there) is no step: an undo takes the step
// before it, and a redo still has the step it brings back.
TEST_F(UndoTest, AGroupHoldingOnlyTheProgramsStateIsNoStep)
{
    OdDbDatabasePtr db = newDrawing();
    const auto step = [&](double scale) { ScaleStep(db, scale); };
    const auto beginGroupNotingState = [&] {
        db->startUndoBlock();
        OdDbDatabase::StateRecordScope state(*db);
        db->setTEXTSIZE(db->getTEXTSIZE() + 1.0);
    };
    step(2.0);
    step(3.0);
    db->undo();
    beginGroupNotingState();
    EXPECT_TRUE(db->hasRedo());
    db->redo();
    EXPECT_EQ(db->getLTSCALE(), 3.0);
    db->endUndoBlock();

    step(4.0);
    beginGroupNotingState();
    db->endUndoBlock();
    EXPECT_TRUE(db->undo());
    EXPECT_EQ(db->getLTSCALE(), 3.0);
}

// Erasing a block takes its entities with it, each with a record of its own:
// undone, the block comes back with the entities it had, not with one that
// was erased before it; redone, all of them go again.
TEST_F(UndoTest, AnErasedBlockComesBackWithoutTheEntityErasedBeforeIt)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbObjectId blockId;
    std::vector<OdDbObjectId> lines;
    {
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(u"Mark"));
        blockId = blocks->add(block);
        for (double x : {1.0, 2.0}) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(x, 0, 0));
            lines.push_back(block->appendOdDbEntity(line));
        }
    }
    db->startUndoRecord();
    lines[0].openObject(OdDb::kForWrite)->erase();
    db->startUndoRecord();
    blockId.openObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(lines[1].isErased());
    db->startUndoRecord();

    db->undo();
    EXPECT_FALSE(blockId.isErased());
    EXPECT_TRUE(lines[0].isErased());
    EXPECT_FALSE(lines[1].isErased());
    db->redo();
    EXPECT_TRUE(blockId.isErased());
    EXPECT_TRUE(lines[0].isErased());
    EXPECT_TRUE(lines[1].isErased());
    db->undo();
    db->undo();
    EXPECT_FALSE(lines[0].isErased());
    EXPECT_FALSE(lines[1].isErased());
}

// Every mark set is one that an undo back stops at, also two set with nothing
// done between them: the second back stops at the second mark at once.
TEST_F(UndoTest, TwoMarksSetTogetherStopTwoUndoBacks)
{
    OdDbDatabasePtr db = newDrawing();
    const auto step = [&](double scale) { ScaleStep(db, scale); };
    step(2.0);
    db->setUndoMark();
    db->setUndoMark();
    step(3.0);
    EXPECT_TRUE(db->undoBack());
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_TRUE(db->hasUndoMark());
    EXPECT_TRUE(db->undoBack());
    EXPECT_EQ(db->getLTSCALE(), 2.0);
    EXPECT_FALSE(db->hasUndoMark());
    EXPECT_FALSE(db->undoBack());
    EXPECT_EQ(db->getLTSCALE(), 1.0);
}
