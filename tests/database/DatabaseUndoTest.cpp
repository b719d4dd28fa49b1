/*
 * Checks the drawing's undo and redo of system variables and header values. StartCommandUndoRecord
 * opens a step under a command name, the setters that follow record into it, and undo replays the
 * step backwards while echoing the name into m_services.written. Zooms and pans are the exception,
 * as they can share a step. Some tests write raw records through the undo filer, which takes a
 * class tag, then an opcode, then a payload. The step has to be opened before the values are set,
 * or a single undo would not take back what the test expects.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/DatabaseSysVarUndoTarget.h"
#include "database/DatabaseUndoOpcodes.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "sysvars/SysVarIds.h"
#include "platform/drawing/OdDbDwgFiler.h"

#include <QDir>
#include <QFileInfo>

namespace {

using DatabaseUndoTest = DatabaseFixture;

TEST_F(DatabaseUndoTest, UndoRestoresTheValueAndEchoesTheCommandRedoReappliesIt)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_SETVAR"));
    // Both setters fall into the one step opened above, so a single undo takes both back, to 1 and
    // ANSI31.
    ASSERT_TRUE(db->SetCMDECHO(0));
    ASSERT_TRUE(db->SetHPNAME(OdString(u"ANSI37")));

    db->undo();
    EXPECT_EQ(db->GetCMDECHO(), 1);
    EXPECT_EQ(db->GetHPNAME(), OdString(u"ANSI31"));
    EXPECT_EQ(m_services.written, QStringList({"\nUndo _SETVAR"}));
    // Replaying a step clears the remembered command name, which is also what keeps a later zoom
    // from joining a step already undone.
    EXPECT_TRUE(db->LastCommandName().isEmpty());

    db->redo();
    EXPECT_EQ(db->GetCMDECHO(), 0);
    EXPECT_EQ(db->GetHPNAME(), OdString(u"ANSI37"));
    EXPECT_EQ(m_services.written, QStringList({"\nUndo _SETVAR", "\nRedo _SETVAR"}));

    // The step goes back and forth as often as the user likes.
    db->undo();
    EXPECT_EQ(db->GetCMDECHO(), 1);
    EXPECT_EQ(m_services.written.last(), "\nUndo _SETVAR");
}

TEST_F(DatabaseUndoTest, EachCommandIsItsOwnStep)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_CIRCLE"));
    db->SetCIRCLERAD(2.0);
    // The same command name twice in a row still opens a second step: the radius goes from 3 back
    // to 2, then to 0.
    db->StartCommandUndoRecord(CZrString(u"_CIRCLE"));
    db->SetCIRCLERAD(3.0);
    db->undo();
    EXPECT_EQ(db->GetCIRCLERAD(), 2.0);
    db->undo();
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseUndoTest, WheelZoomsShareOneStepAndPansJoinIt)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_LINE"));
    db->SetCIRCLERAD(1.0);
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(10.0);
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(20.0);
    // The pan continues the step the zooms share, so one undo takes the view size from 30 straight
    // to 0 and leaves the radius set under _LINE at 1.
    db->StartCommandUndoRecord(CZrString(u"'_PAN"));
    db->SetVIEWSIZE(30.0);

    db->undo();
    EXPECT_EQ(db->GetVIEWSIZE(), 0.0);
    EXPECT_EQ(db->GetCIRCLERAD(), 1.0);
    // One marker for both zooms, one for the pan that joined them.
    EXPECT_EQ(m_services.written, QStringList({"\nUndo '_PAN", "\nUndo INTELLIZOOM"}));
}

TEST_F(DatabaseUndoTest, WithoutTheGroupingBitEveryZoomIsAStep)
{
    CZrDatabaseImpl* db = NewDatabase();
    // The value 5 lacks the bit that lets zooms share a step. The second zoom then has its own,
    // and one undo goes from 20 back to 10 instead of 0.
    db->SetUNDOCTL(5);
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(10.0);
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(20.0);
    db->undo();
    EXPECT_EQ(db->GetVIEWSIZE(), 10.0);
}

TEST_F(DatabaseUndoTest, ZoomAfterAnUndoOpensItsOwnStep)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_LINE"));
    db->SetCIRCLERAD(1.0);
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(10.0);
    db->undo();
    EXPECT_EQ(db->GetVIEWSIZE(), 0.0);
    // The replay forgot the last zoom, so this one is a step of its own
    // rather than part of the step just undone.
    db->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    db->SetVIEWSIZE(20.0);
    db->undo();
    EXPECT_EQ(db->GetVIEWSIZE(), 0.0);
    EXPECT_EQ(db->GetCIRCLERAD(), 1.0);
}

TEST_F(DatabaseUndoTest, HundredThousandStepsSpillAndUndoInOrder)
{
    // Set before the drawing is created, and far too small for 100000 steps, so the history has to
    // spill to disk.
    m_host.undoBudget = 64 * 1024;
    CZrDatabaseImpl* db = NewDatabase();
    const int n = 100000;
    for (int i = 1; i <= n; ++i) {
        db->StartCommandUndoRecord(CZrString(u"_SETVAR"));
        db->SetCIRCLERAD(double(i));
    }
    // The spill file lives in the profile's temporary folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.und"}, QDir::Files).size(), 1);
    // The value now is n, so the first undo must give n - 1 and the last one 0, the value before
    // any step. The loop asserts because after one wrong step every later comparison would fail
    // too.
    for (int i = n - 1; i >= 0; --i) {
        db->undo();
        ASSERT_EQ(db->GetCIRCLERAD(), double(i));
    }
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(m_services.written.size(), n);
    // Closing the drawing takes its spill file along.
    m_drawings.ReleaseDatabases();
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.und"}, QDir::Files).isEmpty());
}

TEST_F(DatabaseUndoTest, HeaderSettersRecordEvenAnUnchangedValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdGePoint3d origin = db->getUCSORG();
    db->StartCommandUndoRecord(CZrString(u"_UCS"));
    // Sets the value it already has. The record is written all the same, so this step still exists
    // after the next one is undone, and hasUndo stays true.
    db->SetUCSORG(origin);
    db->StartCommandUndoRecord(CZrString(u"_UCS"));
    db->SetUCSORG(OdGePoint3d(5, 6, 7));
    db->SetPSTYLEMODE(false);
    db->undo();
    EXPECT_EQ(db->getUCSORG(), origin);
    EXPECT_EQ(db->getPSTYLEMODE(), 1);
    EXPECT_TRUE(db->hasUndo());
    db->undo();
    EXPECT_EQ(db->getUCSORG(), origin);
    EXPECT_EQ(m_services.written.size(), 2);
}

TEST_F(DatabaseUndoTest, UnknownOpcodesAreSkippedAndTheRestOfTheStepReplays)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_X"));
    db->SetCIRCLERAD(4.0);
    for (std::int16_t opcode : {std::int16_t(0x1175), std::int16_t(0x11CA), std::int16_t(0x1000)}) {
        // Asked for before each record, so that the filer fetched next has a record to write to.
        // The three opcodes end up as three separate records after the radius change.
        db->assertWriteEnabled(false, true);
        OdDbDwgFiler* filer = db->undoFiler();
        ASSERT_NE(filer, nullptr);
        filer->wrAddress(OdDbDatabase::desc());
        filer->wrInt16(opcode);
        filer->wrInt32(12345); // a payload nobody reads
    }
    db->undo();
    // Undo runs backwards, so it meets the three unknown records before the older radius record.
    // Getting back to 0 shows that it passed over all of them, payloads included.
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_EQ(m_services.written, QStringList({"\nUndo _X"}));
}

TEST_F(DatabaseUndoTest, ReadOnlyVariablesSetByTheProgramAreUndoneToo)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_ZOOM"));
    // The program's own setters record these variables like any other, although a user could not
    // set them.
    db->SetBACKZ(3.5);
    db->SetAREA(12.0);
    db->undo();
    EXPECT_EQ(db->GetBACKZ(), 0.0);
    EXPECT_EQ(db->GetAREA(), 0.0);
}

TEST_F(DatabaseUndoTest, RecordingOffStillChangesTheValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->StartCommandUndoRecord(CZrString(u"_X"));
    // Recording is switched off after the step was opened, so the step exists but holds nothing
    // about the radius, and undoing it leaves 9 in place.
    db->disableUndoRecording(true);
    EXPECT_TRUE(db->SetCIRCLERAD(9.0));
    EXPECT_EQ(db->GetCIRCLERAD(), 9.0);
    db->disableUndoRecording(false);
    db->undo();
    EXPECT_EQ(db->GetCIRCLERAD(), 9.0);
}

TEST_F(DatabaseUndoTest, ApplicationVariableRecordsReplayThroughTheHostServices)
{
    CZrDatabaseImpl* db = NewDatabase();
    // ActiveDocumentSysVarUndoDatabase finds its target through the active drawing; the end of the
    // test shows that it gives null without one.
    m_services.activeDatabase = db;
    SysVarUndoDatabase* target = ActiveDocumentSysVarUndoDatabase();
    ASSERT_EQ(target, db->GetSysVarUndoTarget());

    // What an application variable's setter writes for ATTREQ going from on to off.
    db->StartCommandUndoRecord(CZrString(u"_ATTREQ"));
    target->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = target->undoFiler();
    ASSERT_NE(filer, nullptr);
    filer->wrAddress(target->undoClassTag());
    filer->wrInt16(static_cast<std::int16_t>(SysVarId::kATTREQ));
    // The record holds the old value, true, because that is what undo has to put back. The new
    // value is set only afterwards.
    CZrResBufVariant(true).Write(filer);
    m_host.setATTREQ(false);

    db->undo();
    // The variable belongs to the host and not to the drawing, yet the record kept in the
    // drawing's history restores it.
    EXPECT_TRUE(m_host.getATTREQ());
    m_services.activeDatabase = nullptr;
    EXPECT_EQ(ActiveDocumentSysVarUndoDatabase(), nullptr);
}

} // namespace

namespace {

TEST_F(DatabaseUndoTest, CodePageChangeIsUndone)
{
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_EQ(db->getDWGCODEPAGEId(), CP_DEFAULT_PLATFORM);
    db->StartCommandUndoRecord(CZrString(u"_X"));
    // The number serves only as a value to tell apart from the default; undo must return to
    // CP_DEFAULT_PLATFORM and redo must bring 30 back.
    db->SetDWGCODEPAGE(static_cast<OdCodePageId>(30));
    EXPECT_EQ(db->getDWGCODEPAGEId(), static_cast<OdCodePageId>(30));
    db->undo();
    EXPECT_EQ(db->getDWGCODEPAGEId(), CP_DEFAULT_PLATFORM);
    db->redo();
    EXPECT_EQ(db->getDWGCODEPAGEId(), static_cast<OdCodePageId>(30));
}

} // namespace
