/*
 * Exercises the static SetValue and GetValue of system variables against a fake undo database and
 * a real editor. SetValue first compares the new value with the old one, then looks at the
 * caller's verdict, and only then broadcasts, runs the database's write check, records the old
 * value and stores the new one in the member and its mirror. The reactor and the database write to
 * one shared log, and in the SetValueTest cases each line carries a snapshot of member and mirror,
 * so the log proves the order of the steps as well as their presence. A second fixture counts log
 * lines to show which values count as equal.
 */
#include "sysvars/CZrSysVariable.h"

#include "tests/sysvars/FakeSysVarUndoDatabase.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrResBufVariant.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ShortVariable = CZrSysVariable<0x1023, short>;
using StringVariable = CZrSysVariable<0x1030, OdString>;
using DoubleVariable = CZrSysVariable<0x10A2, double>;
using PointVariable = CZrSysVariable<0x1139, OdGePoint2d>;

// Logs each variable broadcast with its database and what the probe sees at
// that moment (the member and the mirror).
class ProbingReactor : public OdEditorReactor
{
public:
    // The log is held by reference and must outlive the reactor; the probe is called anew at each
    // broadcast, so it shows the state at that moment.
    ProbingReactor(std::vector<std::string>& log, std::function<std::string()> probe)
        : m_log(log), m_probe(std::move(probe))
    {}
    void sysVarWillChange(const OdDbDatabase* db, const OdString& name) override
    {
        // Throws before logging, so a broadcast that fails here leaves no line behind.
        if (throwOnWillChange)
            throw std::runtime_error("reactor refused");
        m_log.push_back("will " + name.toUtf8() + (db ? " db" : " nodb") + " " + m_probe());
    }
    void sysVarChanged(const OdDbDatabase* db, const OdString& name) override
    {
        m_log.push_back("changed " + name.toUtf8() + (db ? " db" : " nodb") + " " + m_probe());
    }
    bool throwOnWillChange = false;

private:
    std::vector<std::string>& m_log;
    std::function<std::string()> m_probe;
};

class SetValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Assigned directly, so the starting value causes no broadcast or record. It equals the
        // mirror's start of 50, and a change to 60 then shows up in each separately.
        variable.m_value = 50;
        odedRegisterEditor(editor.get());
        editor->addReactor(&reactor);
    }
    // Runs before the members are destroyed, so the global registration is cleared while the
    // editor still exists.
    void TearDown() override { odedRegisterEditor(nullptr); }

    std::string probe() const
    {
        return "value=" + std::to_string(variable.m_value) + " mirror=" + std::to_string(mirror);
    }
    bool set(short value, bool valid = true)
    {
        // SetValue does not judge the value itself: the caller passes the verdict in `valid`,
        // which lets a test refuse an ordinary value such as 60.
        return ShortVariable::SetValue(&variable, value, CZrString(u"3DMSENSITIVITY"), valid, &mirror);
    }
    // The filer's position tells whether something was written, so this holds only as long as the
    // test has not moved it with seek.
    bool filerIsEmpty() const { return database.filer->tell() == 0; }

    // The log, the variable and the mirror stand before the reactor and the database, which write
    // to the log and probe the other two; members are destroyed in reverse order, so these go
    // last.
    std::vector<std::string> log;
    OdStaticRxObject<ShortVariable> variable;
    short mirror = 50;
    OdStaticRxObject<ProbingReactor> reactor{log, [this] { return probe(); }};
    OdEditorImplPtr editor = odedCreateEditor();
    FakeSysVarUndoDatabase database{log, [this] { return probe(); }};
};

TEST_F(SetValueTest, ChangeNotifiesRecordsMirrorsAndStoresInOrder)
{
    EXPECT_TRUE(set(60));
    // Both the first broadcast and the write check still see 50, and the last broadcast sees 60 in
    // member and mirror, so the store falls between the last two lines.
    const std::vector<std::string> expected = {
        "will 3DMSENSITIVITY nodb value=50 mirror=50",
        "write-check 01 value=50 mirror=50",
        "changed 3DMSENSITIVITY nodb value=60 mirror=60",
    };
    EXPECT_EQ(log, expected);

    OdDbDwgFiler* filer = database.filer.get();
    // Marks the end of the record. Reading the class tag, the 16-bit variable number and the old
    // value must arrive exactly here, which proves that nothing else was written.
    const std::uint64_t end = filer->tell();
    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(filer->rdAddress(), FakeSysVarUndoDatabase::classTag());
    EXPECT_EQ(filer->rdInt16(), 0x1023);
    CZrResBufVariant oldValue(0);
    oldValue.Read(filer);
    EXPECT_EQ(static_cast<short>(oldValue), 50);
    EXPECT_EQ(filer->tell(), end);
}

// Equality is tested before validity, so an unchanged value returns true even with a false
// verdict. The mirror is not brought into step either: it stays 7 while the member holds 50.
TEST_F(SetValueTest, UnchangedValueDoesNothingEvenWhenMarkedInvalid)
{
    mirror = 7; // shows whether the mirror would be written
    EXPECT_TRUE(set(50, false));
    EXPECT_TRUE(set(50, true));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(filerIsEmpty());
    EXPECT_EQ(mirror, 7);
}

TEST_F(SetValueTest, RefusedValueChangesNothingAndTellsNoOne)
{
    EXPECT_FALSE(set(60, false));
    EXPECT_EQ(variable.m_value, 50);
    EXPECT_EQ(mirror, 50);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(filerIsEmpty());
}

TEST_F(SetValueTest, WithoutEditorTheChangeIsStillRecordedAndStored)
{
    // With no editor the two broadcasts fall away, but the write check and the record do not
    // depend on them.
    odedRegisterEditor(nullptr);
    EXPECT_TRUE(set(60));
    EXPECT_EQ(log, std::vector<std::string>{"write-check 01 value=50 mirror=50"});
    EXPECT_EQ(variable.m_value, 60);
    EXPECT_EQ(mirror, 60);
    EXPECT_FALSE(filerIsEmpty());
}

TEST_F(SetValueTest, UndoOffStillRunsTheWriteCheckButRecordsNothing)
{
    database.recording = false;
    EXPECT_TRUE(set(60));
    // The three lines are the first broadcast, the write check and the last broadcast, so index 1
    // is the write check.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "write-check 01 value=50 mirror=50");
    EXPECT_TRUE(filerIsEmpty());
    EXPECT_EQ(variable.m_value, 60);
}

TEST_F(SetValueTest, WithoutActiveDrawingNothingIsRecorded)
{
    // SetValue gets no database as an argument and works on the active one; without it both the
    // write check and the record are skipped.
    FakeSysVarUndoDatabase::setActive(nullptr);
    EXPECT_TRUE(set(60));
    const std::vector<std::string> expected = {"will 3DMSENSITIVITY nodb value=50 mirror=50",
                                               "changed 3DMSENSITIVITY nodb value=60 mirror=60"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(filerIsEmpty());
}

TEST_F(SetValueTest, ReactorFailureBeforeTheStoreKeepsTheOldValue)
{
    reactor.throwOnWillChange = true;
    // The first broadcast comes before the record and the store, so an exception from a reactor
    // leaves nothing to roll back.
    EXPECT_THROW(set(60), std::runtime_error);
    EXPECT_EQ(variable.m_value, 50);
    EXPECT_EQ(mirror, 50);
    EXPECT_TRUE(filerIsEmpty());
    // The editor's lock was released: the next broadcast goes through.
    reactor.throwOnWillChange = false;
    EXPECT_TRUE(set(60));
    EXPECT_EQ(variable.m_value, 60);
}

// An editor that implements the base interface but is not an OdEditorImpl, the class SetValue
// needs for its broadcasts.
class ForeignEditor : public OdEditor
{
public:
    void addReactor(OdRxEventReactor*) override {}
    void removeReactor(OdRxEventReactor*) override {}
};

TEST_F(SetValueTest, EditorOfAnotherClassIsRefusedBeforeAnything)
{
    OdStaticRxObject<ForeignEditor> foreign;
    odedRegisterEditor(&foreign);
    EXPECT_THROW(set(60), OdError_NotThatKindOfClass);
    EXPECT_EQ(variable.m_value, 50);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(filerIsEmpty());
    // The foreign editor is a local that dies before TearDown runs, so its registration has to end
    // here.
    odedRegisterEditor(nullptr);
}

TEST_F(SetValueTest, TwoChangesWriteTwoRecordsEachWithItsOwnOldValue)
{
    set(60);
    set(70);
    OdDbDwgFiler* filer = database.filer.get();
    filer->seek(0, OdDb::kSeekFromStart);
    for (short old : {50, 60}) {
        // The class tag is read only to move past it; otherwise the variable number would be read
        // from the wrong place. The loop expects 50 from the first record and 60 from the second,
        // the value each change replaced.
        filer->rdAddress();
        EXPECT_EQ(filer->rdInt16(), 0x1023);
        CZrResBufVariant value(0);
        value.Read(filer);
        EXPECT_EQ(static_cast<short>(value), old);
    }
}

// The equality of each value type decides whether anything happens at all.
class ValueEqualityTest : public ::testing::Test
{
protected:
    std::vector<std::string> log;
    FakeSysVarUndoDatabase database{log};
    // No reactor is attached in this fixture, so each change that gets past the equality and
    // validity checks adds one line, from the write check.
    int records() const { return static_cast<int>(log.size()); }
};

TEST_F(ValueEqualityTest, StringsCompareByCodeUnitWithCase)
{
    OdStaticRxObject<StringVariable> variable;
    variable.m_value = OdString(u"Standard");
    const CZrString name(u"DEFPLSTYLE");
    EXPECT_TRUE(StringVariable::SetValue(&variable, OdString(u"Standard"), name, true, nullptr));
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(StringVariable::SetValue(&variable, OdString(u"STANDARD"), name, true, nullptr));
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(variable.m_value, OdString(u"STANDARD"));
    // A narrow and a wide form of the same text are the same value.
    EXPECT_TRUE(StringVariable::SetValue(&variable, OdString("STANDARD"), name, false, nullptr));
    EXPECT_EQ(records(), 1);
}

TEST_F(ValueEqualityTest, DoublesAreExactAndNaNIsNeverUnchanged)
{
    OdStaticRxObject<DoubleVariable> variable;
    variable.m_value = 0.3;
    const CZrString name(u"PANSCALE");
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the exact comparison sees a
    // change and records it.
    DoubleVariable::SetValue(&variable, 0.1 + 0.2, name, true, nullptr);
    EXPECT_EQ(records(), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DoubleVariable::SetValue(&variable, nan, name, true, nullptr);
    // NaN never equals itself, so setting it a second time counts as another change: one record
    // from above plus two makes three.
    DoubleVariable::SetValue(&variable, nan, name, true, nullptr);
    EXPECT_EQ(records(), 3);
    // A NaN that the caller refuses is refused every time.
    EXPECT_FALSE(DoubleVariable::SetValue(&variable, nan, name, false, nullptr));
}

TEST_F(ValueEqualityTest, PointsWithinGlobalToleranceAreUnchanged)
{
    OdStaticRxObject<PointVariable> variable;
    variable.m_value = OdGePoint2d(10.0, 20.0);
    const CZrString name(u"SCREENSIZE");
    EXPECT_TRUE(PointVariable::SetValue(&variable, OdGePoint2d(10.0 + 1e-12, 20.0), name, true, nullptr));
    EXPECT_EQ(records(), 0);
    // The nearby point was accepted but not stored: 10.0 + 1e-12 is a different double from 10.0,
    // so an exact match shows that the old one stayed.
    EXPECT_EQ(variable.m_value.x, 10.0);
    EXPECT_TRUE(PointVariable::SetValue(&variable, OdGePoint2d(10.001, 20.0), name, true, nullptr));
    EXPECT_EQ(records(), 1);
}

TEST(SysVariableObject, NewObjectsHoldValueInitialisedValuesAndGetValueCopies)
{
    OdStaticRxObject<StringVariable> text;
    OdStaticRxObject<PointVariable> point;
    OdStaticRxObject<ShortVariable> number;
    EXPECT_TRUE(text.m_value.isEmpty());
    EXPECT_TRUE(point.m_value == OdGePoint2d(0.0, 0.0));
    EXPECT_EQ(number.m_value, 0);
    EXPECT_EQ(text.getter, nullptr);

    text.m_value = OdString(u"abc");
    OdString copy = StringVariable::GetValue(&text);
    // Appending to the returned string must not reach the member, which the next line confirms.
    copy += u"d";
    EXPECT_EQ(text.m_value, OdString(u"abc"));
    // A smart pointer neither keeps nor destroys a held variable.
    {
        OdSmartPtr<StringVariable> pointer(&text);
    }
    EXPECT_EQ(text.m_value, OdString(u"abc"));
}

} // namespace
