#include "hostservices/CZrHostAppServicesImpl.h"

#include "tests/sysvars/FakeSysVarUndoDatabase.h"

#include "platform/kernel/CZrResBufVariant.h"
#include "sysvars/SysVarIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Undo and redo of application variables through the records their setters
// leave in the active drawing's undo stream.
class HostReplayTest : public ::testing::Test
{
protected:
    // Positions the step's filer after the class tag and answers the opcode.
    static std::uint16_t openRecord(OdDbDwgFiler* step)
    {
        EXPECT_EQ(step->rdAddress(), FakeSysVarUndoDatabase::classTag());
        return static_cast<std::uint16_t>(step->rdInt16());
    }
    // Hands the recorded step to the replay and collects the opposite
    // direction's step in a fresh filer, as the platform does.
    OdDbMemoryFilerPtr replayStep()
    {
        OdDbMemoryFilerPtr step = database.filer;
        database.filer = OdDbMemoryFiler::createObject();
        step->seek(0, OdDb::kSeekFromStart);
        const std::uint16_t opcode = openRecord(step.get());
        EXPECT_TRUE(host.ReplaySysVarRecord(opcode, step.get()));
        return step;
    }
    short recordedShort(std::uint16_t expectedOpcode)
    {
        OdDbDwgFiler* filer = database.filer.get();
        filer->seek(0, OdDb::kSeekFromStart);
        EXPECT_EQ(openRecord(filer), expectedOpcode);
        CZrResBufVariant value(0);
        value.Read(filer);
        return static_cast<short>(value);
    }

    std::vector<std::string> log;
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    FakeSysVarUndoDatabase database{log};
};

TEST_F(HostReplayTest, UndoRestoresAndLeavesTheRecordThatRedoReplays)
{
    host.m_3DMSENSITIVITY.m_value = 50; // as loaded from the profile
    host.set3DMSENSITIVITY(60);
    EXPECT_EQ(recordedShort(0x1023), 50);

    replayStep(); // undo
    EXPECT_EQ(host.get3DMSENSITIVITY(), 50);
    EXPECT_EQ(recordedShort(0x1023), 60);

    replayStep(); // redo
    EXPECT_EQ(host.get3DMSENSITIVITY(), 60);
    EXPECT_EQ(recordedShort(0x1023), 50);
}

// A recorded value is restored even when today's rule would refuse it, so
// an undo step never stops half-way; the mirror follows.
TEST_F(HostReplayTest, ReplayRestoresWithoutTheRuleAndKeepsTheMirrorInStep)
{
    OdDbDwgFiler* filer = database.filer.get();
    filer->wrAddress(FakeSysVarUndoDatabase::classTag());
    filer->wrInt16(static_cast<std::int16_t>(SysVarIdValue(PICKBOX)));
    CZrResBufVariant(static_cast<short>(70)).Write(filer);

    replayStep();
    EXPECT_EQ(host.getPICKBOX(), 70);
    EXPECT_EQ(static_cast<OdDbHostAppServices&>(host).OdDbHostAppServices::getPICKBOX(), 70);
    EXPECT_EQ(recordedShort(0x1195), 3); // the default it replaced
}

TEST_F(HostReplayTest, ReplayOfAnUnchangedValueRecordsNothing)
{
    OdDbDwgFiler* filer = database.filer.get();
    filer->wrAddress(FakeSysVarUndoDatabase::classTag());
    filer->wrInt16(static_cast<std::int16_t>(SysVarIdValue(ZOOMFACTOR)));
    CZrResBufVariant(static_cast<short>(60)).Write(filer);
    replayStep();
    EXPECT_EQ(database.filer->tell(), 0u);
}

TEST_F(HostReplayTest, OtherOpcodesAreNotReadHere)
{
    OdDbDwgFiler* filer = database.filer.get();
    filer->wrInt32(12345);
    filer->seek(0, OdDb::kSeekFromStart);
    for (std::uint16_t opcode : {0x1001, 0x1002, 0x1022, 0x1120, 0x113A, 0x1158, 0x1176, 0x11BE, 0x11CA}) {
        EXPECT_FALSE(CZrHostAppServicesImpl::IsHostSysVarOpcode(opcode)) << std::hex << opcode;
        EXPECT_FALSE(host.ReplaySysVarRecord(opcode, filer)) << std::hex << opcode;
        EXPECT_EQ(filer->tell(), 0u);
    }
    int hostOpcodes = 0;
    for (int opcode = 0x1001; opcode <= 0x11C9; ++opcode)
        hostOpcodes += CZrHostAppServicesImpl::IsHostSysVarOpcode(static_cast<std::uint16_t>(opcode));
    EXPECT_EQ(hostOpcodes, kHostSysVarCount);
}

// OSNAPHATCH and SELECTBOX record their changes as OSOPTIONS and PICKBOX.
TEST_F(HostReplayTest, HandWrittenSettersRecordUnderTheVariableTheyChange)
{
    host.setSELECTBOX(10);
    EXPECT_EQ(recordedShort(0x1195), 3);
    database.filer = OdDbMemoryFiler::createObject();
    host.setOSNAPHATCH(1); // OSOPTIONS 3 -> 2
    OdDbDwgFiler* filer = database.filer.get();
    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(openRecord(filer), 0x10A1);
    CZrResBufVariant value(0);
    value.Read(filer);
    EXPECT_EQ(static_cast<std::int32_t>(value), 3);
}

} // namespace
