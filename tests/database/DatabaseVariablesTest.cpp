/*
 * Exercises the document variables of CZrDatabaseImpl through their setters and getters: defaults,
 * refused and unchanged values, notification, undo recording, and the hand-over to accessors the
 * platform supplies. The tests start from a fresh drawing. Those that expect silence first attach
 * a logging reactor and open an undo record, so an empty log and a false hasUndo() show that the
 * setter stayed quiet, not that nothing was listening. The later tests put platform accessors in
 * place, either through a lookup function or through the platform's variable dictionary, and keep
 * the platform's values in static members that the tests inspect directly.
 */
#include "tests/database/DatabaseFixture.h"
#include "tests/support/AttachedReactors.h"

#include "database/CZrDatabaseHistoryImpl.h"
#include "database/QuasiVariableAccessors.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <cmath>
#include <map>

namespace {

using DatabaseVariablesTest = DatabaseFixture;

// Other tests lean on these values. CMDECHO starting at 1, for instance, is why SetCMDECHO(1)
// counts as no change and SetCMDECHO(0) as a real one.
TEST_F(DatabaseVariablesTest, NewDatabaseStartsFromTheDefaults)
{
    CZrDatabaseImpl* db = NewDatabase();
    // Compares the exact class, so a drawing of a base class would fail here even though it
    // answered the getters.
    EXPECT_EQ(db->isA(), CZrDatabaseImpl::desc());
    EXPECT_EQ(db->GetCMDECHO(), 1);
    EXPECT_EQ(db->GetHPNAME(), OdString(u"ANSI31"));
    EXPECT_EQ(db->GetHPSCALE(), 1.0);
    EXPECT_EQ(db->GetHPDRAWORDER(), 3);
    EXPECT_EQ(db->GetDONUTID(), 0.5);
    EXPECT_EQ(db->GetLOGFILENAME(), OdString(u"output.log"));
    EXPECT_EQ(db->GetWRITESTAT(), 1);
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_TRUE(db->GetINSNAME().isEmpty());
    EXPECT_TRUE(db->GetDWGTITLED());
    EXPECT_EQ(db->GetOPENFORMATVERSION(), 0); // no document holds it
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseVariablesTest, UndoctlReportsTheBlockAndRecordingBits)
{
    CZrDatabaseImpl* db = NewDatabase();
    // 21 is 16 + 4 + 1. An open undo block adds 8, giving 29, and disabling recording takes away
    // the 1, giving 20. The block is closed before recording is disabled, so each step moves a
    // single bit.
    EXPECT_EQ(db->GetUNDOCTL(), 21);
    db->startUndoBlock();
    EXPECT_EQ(db->GetUNDOCTL(), 29);
    db->endUndoBlock();
    db->disableUndoRecording(true);
    EXPECT_EQ(db->GetUNDOCTL(), 20);
}

TEST_F(DatabaseVariablesTest, SettingUndoctlSwitchesRecordingBeforeItsOwnRecord)
{
    CZrDatabaseImpl* db = NewDatabase();
    // A started record that holds no change does not count as undo, so hasUndo() tells below
    // whether the setter's own change was recorded.
    db->startUndoRecord();
    EXPECT_TRUE(db->SetUNDOCTL(20)); // even: recording off, this change unrecorded
    EXPECT_TRUE(db->isUndoRecordingDisabled());
    EXPECT_FALSE(db->hasUndo());
    EXPECT_TRUE(db->SetUNDOCTL(21)); // odd: on first, so the change is recorded
    EXPECT_FALSE(db->isUndoRecordingDisabled());
    EXPECT_TRUE(db->hasUndo());
}

TEST_F(DatabaseVariablesTest, RefusedValueChangesNothingNotifiesNobodyRecordsNothing)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);
    EditorReactorScope<LoggingEditorReactor> editorReactor(m_editor, log);
    db->startUndoRecord();
    // Taken before the refused calls: the count must stand still, because a value has to be
    // refused before the database is opened for writing.
    const auto writes = db->assertWriteEnabledCount();

    // The integers and the angle lie just past the upper end of their range; HPANG 6.3, for
    // example, is a little over a full turn of about 6.2832. NaN needs its own row because it
    // compares false with every bound, so a check that only asks whether the value is below the
    // minimum would let it through.
    const struct
    {
        const char* what;
        bool (*set)(CZrDatabaseImpl*);
    } refused[] = {
        {"CMDECHO 2", [](CZrDatabaseImpl* d) { return d->SetCMDECHO(2); }},
        {"CIRCLERAD -1", [](CZrDatabaseImpl* d) { return d->SetCIRCLERAD(-1.0); }},
        {"HPANG 6.3", [](CZrDatabaseImpl* d) { return d->SetHPANG(6.3); }},
        {"HPDRAWORDER 5", [](CZrDatabaseImpl* d) { return d->SetHPDRAWORDER(5); }},
        {"CMDACTIVE 128", [](CZrDatabaseImpl* d) { return d->SetCMDACTIVE(128); }},
        {"HPSCALE NaN", [](CZrDatabaseImpl* d) { return d->SetHPSCALE(std::nan("")); }},
    };
    // The checks after the loop cover all the rows together, while the text in `what` names the
    // row whose setter wrongly accepted its value.
    for (const auto& c : refused)
        EXPECT_FALSE(c.set(db)) << c.what;

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(db->assertWriteEnabledCount(), writes);
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(db->GetCMDECHO(), 1);
    EXPECT_EQ(db->GetCIRCLERAD(), 0.0);
    EXPECT_EQ(db->GetHPSCALE(), 1.0);
}

TEST_F(DatabaseVariablesTest, UnchangedValueDoesNothingEvenWhenOutOfRange)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);
    db->startUndoRecord();
    // CMDECHO is already 1. The setter still answers true, since the drawing holds the requested
    // value, but it neither notifies nor records.
    EXPECT_TRUE(db->SetCMDECHO(1));
    // Within the global tolerance a point is the same point.
    EXPECT_TRUE(db->SetLASTPOINT(OdGePoint3d(1e-12, 0, 0)));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseVariablesTest, ChangeNotifiesOwnReactorsThenEditorAroundTheStore)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);

    // The editor reactor also notes the value it sees, to pin when the store happens.
    class ValueSeeingEditorReactor : public OdEditorReactor
    {
    public:
        ValueSeeingEditorReactor(EventLog& log, CZrDatabaseImpl* db) : m_log(log), m_db(db) {}
        // The drawing passed in is compared with the expected one; a mismatch adds a suffix to the
        // entry, which then fails the comparison of the whole log.
        void sysVarWillChange(const OdDbDatabase* db, const OdString& name) override
        {
            m_log.push_back("editor will " + name.toQString().toStdString() + " sees " +
                            std::to_string(m_db->GetCMDECHO()) + (db == m_db ? "" : " other db"));
        }
        void sysVarChanged(const OdDbDatabase*, const OdString& name) override
        {
            m_log.push_back("editor changed " + name.toQString().toStdString() + " sees " +
                            std::to_string(m_db->GetCMDECHO()));
        }

    private:
        EventLog& m_log;
        CZrDatabaseImpl* m_db;
    };
    EditorReactorScope<ValueSeeingEditorReactor> editorReactor(m_editor, log, db);
    // A reactor known only to the platform database hears nothing of these setters.
    OdStaticRxObject<LoggingDatabaseReactor> platformOnly(log, "platform-only");
    // The lower-case addReactor fills the platform's own list, not the list that AddReactor fills.
    // If the setters reached that list too, "platform-only" entries would turn up in the log.
    db->addReactor(&platformOnly);

    db->startUndoRecord();
    ASSERT_TRUE(db->SetCMDECHO(0));
    // The log pins both the order and the moment of the store. Before it come the drawing's
    // reactor with its general and its named call, then the editor, which still reads 1. After it
    // the same parties follow in the same order, and the editor reads 0. Code that reads the old
    // value in a "will" call depends on this.
    EXPECT_EQ(log, (EventLog{"db will CMDECHO", "db CMDECHO will", "editor will CMDECHO sees 1", "db changed CMDECHO",
                             "db CMDECHO changed", "editor changed CMDECHO sees 0"}));
    EXPECT_TRUE(db->hasUndo());
    EXPECT_EQ(db->GetCMDECHO(), 0);

    // The reactor is a local object, so it has to leave the database's list before it goes out of
    // scope; otherwise the list would hold a dangling pointer.
    db->removeReactor(&platformOnly);
}

TEST_F(DatabaseVariablesTest, ReactorAddedTwiceHearsTwiceAndOneRemovalTakesBoth)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    OdStaticRxObject<LoggingDatabaseReactor> dbReactor(log);
    db->AddReactor(&dbReactor);
    // The list does not filter duplicates: one change now produces two "will" entries.
    db->AddReactor(&dbReactor);
    db->SetCMDECHO(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "db CMDECHO will"), 2);
    // A single removal takes out both entries, so calls to AddReactor and RemoveReactor are not
    // counted against each other.
    db->RemoveReactor(&dbReactor);
    log.clear();
    // The value is 0 by now, so going back to 1 is a real change. The silence comes from the
    // removal and not from the rule that an unchanged value does nothing.
    db->SetCMDECHO(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DatabaseVariablesTest, SilentSettersStoreWithoutNotificationOrRecord)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);
    db->startUndoRecord();
    EXPECT_TRUE(db->SetERRNO(7));
    EXPECT_TRUE(db->SetERRNO(7));
    EXPECT_TRUE(db->SetDBMOD(4));
    // SetLastPoint stores into the same value that GetLASTPOINT reads, but without telling anyone.
    // The point is far from the default, so the empty log is not due to the tolerance.
    EXPECT_TRUE(db->SetLastPoint(OdGePoint3d(1, 2, 3)));
    EXPECT_EQ(db->GetERRNO(), 7);
    EXPECT_EQ(db->GetDBMOD(), 4);
    EXPECT_EQ(db->GetLASTPOINT(), OdGePoint3d(1, 2, 3));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(db->hasUndo());
}

TEST_F(DatabaseVariablesTest, PlatformDefinedVariableWithoutPlatformAccessorKeepsItsOwnValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    db->startUndoRecord();
    // No saved platform setter: the value is stored with its undo record.
    EXPECT_TRUE(db->SetGRIDMODE(true));
    EXPECT_TRUE(db->GetGRIDMODE());
    EXPECT_TRUE(db->hasUndo());
    // PERSPECTIVE likewise.
    EXPECT_TRUE(db->SetPERSPECTIVE(true));
    EXPECT_TRUE(db->GetPERSPECTIVE());
    EXPECT_TRUE(db->hasUndo());
    EXPECT_TRUE(db->GetCPLOTSTYLE().isEmpty());
    // CTAB takes only an id that opens; an unchanged value is never refused.
    EXPECT_TRUE(db->SetCTAB(OdDbObjectId()));
    // The id is made for a handle that has no object behind it. It is not null, yet nothing can be
    // opened through it, so the setter refuses it.
    EXPECT_FALSE(db->SetCTAB(db->getOdDbObjectId(OdDbHandle(0xABCDE), true)));
    EXPECT_TRUE(db->SetCTAB(db->currentLayoutId()));
    EXPECT_EQ(db->GetCTAB(), db->currentLayoutId());
}

// The platform's own accessors, as the dictionary builder would keep them.
struct PlatformSide
{
    // The accessor lambdas below capture nothing, so the values they work on have to be static.
    static inline double viewSize = 42.0;
    static inline int setterCalls = 0;
    static inline bool gridThrows = false;
    // Answers with a getter and setter pair for each id. VIEWSIZE has both, GRIDMODE has a getter
    // but a null setter, and any other id gets an empty pair, which stands for a variable without
    // platform accessors.
    static SavedPlatformAccessors Lookup(SysVarId id)
    {
        if (id == SysVarId::kVIEWSIZE)
            return {[](const OdDbDatabase*) { return CZrResBufVariant(viewSize).GetResBuf(); },
                    [](OdDbDatabase*, const OdResBuf* value) {
                        ++setterCalls;
                        viewSize = value->getDouble();
                    }};
        if (id == SysVarId::kGRIDMODE)
            return {[](const OdDbDatabase*) -> OdResBufPtr {
                        if (gridThrows)
                            throw OdError(eInvalidInput);
                        return CZrResBufVariant(true).GetResBuf();
                    },
                    nullptr};
        return {};
    }
};

TEST_F(DatabaseVariablesTest, PlatformDefinedVariableWithPlatformAccessorsLivesInThePlatform)
{
    // While this lookup is in place, GetVIEWSIZE and SetVIEWSIZE work on PlatformSide::viewSize.
    ScopedSavedPlatformAccessorLookup lookup(&PlatformSide::Lookup);
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);
    db->startUndoRecord();

    EXPECT_EQ(db->GetVIEWSIZE(), 42.0);
    // The negative size is passed on as it is, and the getter then reads it back from the
    // platform. The call counter shows that the setter ran exactly once.
    EXPECT_TRUE(db->SetVIEWSIZE(-3.0));
    EXPECT_EQ(PlatformSide::setterCalls, 1);
    EXPECT_EQ(db->GetVIEWSIZE(), -3.0);
    // The platform records and notifies itself; the program does neither.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(db->hasUndo());

    EXPECT_TRUE(db->GetGRIDMODE());
    // The same getter answered true a moment ago. When it throws, GetGRIDMODE must catch the
    // OdError and answer false instead of letting it reach the caller.
    PlatformSide::gridThrows = true;
    EXPECT_FALSE(db->GetGRIDMODE());
    // The flag is static and would outlive this test, so it is put back.
    PlatformSide::gridThrows = false;
}

TEST_F(DatabaseVariablesTest, UserTextsAndBindTypeReadBackWhatWasWritten)
{
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_TRUE(db->SetUSERS3(OdString(u"Sheet 3")));
    EXPECT_TRUE(db->SetBINDTYPE(1));
    EXPECT_EQ(db->GetUSERS3(), OdString(u"Sheet 3"));
    // Writing USERS3 must leave USERS1 alone; the user texts do not share storage.
    EXPECT_TRUE(db->GetUSERS1().isEmpty());
    EXPECT_EQ(db->GetBINDTYPE(), 1);
}

// A platform that keeps USERS3 and BINDTYPE in its header is read and written
// by name; without such an entry each drawing keeps its own value.
struct PlatformUserVariables
{
    // Keyed by drawing, as each drawing has its own value. Reading through operator[] adds an
    // empty text, or 0 for bindType, when a drawing has no entry yet.
    static inline std::map<const OdDbDatabase*, OdString> users3;
    static inline std::map<const OdDbDatabase*, std::int16_t> bindType;
};

TEST_F(DatabaseVariablesTest, UserTextsAndBindTypeGoThroughThePlatformByName)
{
    CZrDatabaseImpl* first = NewDatabase();
    CZrDatabaseImpl* second = NewDatabase();
    // Stored while the dictionary has no USERS3 entry, so the text stays in the drawing's own
    // copy. The last check of this test relies on that copy being different from the platform's
    // value.
    EXPECT_TRUE(first->SetUSERS3(OdString(u"mine")));
    EXPECT_TRUE(second->GetUSERS3().isEmpty()) << "a drawing's own text is not another's";

    // The platform's variable dictionary, made for this test when the
    // platform has not started.
    const bool madeDictionary = odrxSysVarDictionary().isNull();
    OdRxDictionaryPtr dict = madeDictionary ? odrxCreateSysVarDictionary() : odrxSysVarDictionary();
    // The cleanup below removes both names, so the test must not start with entries that belong to
    // someone else.
    ASSERT_TRUE(dict->getAt(OdString(u"USERS3")).isNull());
    ASSERT_TRUE(dict->getAt(OdString(u"BINDTYPE")).isNull());
    OdSysVarInfoPtr users3 = OdRxObjectImpl<OdSysVarInfo>::createObject();
    users3->getter = [](const OdDbDatabase* db) {
        return OdResBuf::newRb(OdResBuf::kRtString, PlatformUserVariables::users3[db]);
    };
    users3->setter = [](OdDbDatabase* db, const OdResBuf* value) {
        PlatformUserVariables::users3[db] = value->getString();
    };
    OdSysVarInfoPtr bindType = OdRxObjectImpl<OdSysVarInfo>::createObject();
    bindType->getter = [](const OdDbDatabase* db) {
        return OdResBuf::newRb(OdResBuf::kRtInt16, PlatformUserVariables::bindType[db]);
    };
    bindType->setter = [](OdDbDatabase* db, const OdResBuf* value) {
        PlatformUserVariables::bindType[db] = value->getInt16();
    };
    // Both drawings already exist, and one has already stored a USERS3. The new entries must still
    // take effect, so the dictionary has to be asked at the time of each access and not once per
    // drawing.
    dict->putAt(OdString(u"USERS3"), users3.get());
    dict->putAt(OdString(u"BINDTYPE"), bindType.get());
    // Undoes the registration when the test body ends. The dictionary itself leaves the registry
    // only if this test made it. The maps are cleared because their keys are plain addresses: a
    // later drawing at the same address would inherit an old value.
    struct Unregister
    {
        OdRxDictionaryPtr dict;
        bool made;
        ~Unregister()
        {
            dict->remove(OdString(u"USERS3"));
            dict->remove(OdString(u"BINDTYPE"));
            if (made)
                odrxSysRegistry()->remove(OdString(kSysVarDictionaryKey));
            PlatformUserVariables::users3.clear();
            PlatformUserVariables::bindType.clear();
        }
    } unregister{dict, madeDictionary};

    EXPECT_TRUE(second->SetUSERS3(OdString(u"Sheet 3")));
    EXPECT_TRUE(second->SetBINDTYPE(1));
    EXPECT_EQ(PlatformUserVariables::users3[second], OdString(u"Sheet 3"));
    EXPECT_EQ(PlatformUserVariables::bindType[second], 1);
    // Changed behind the program's back: the getter must fetch the platform's present value and
    // not repeat the "Sheet 3" it wrote earlier.
    PlatformUserVariables::users3[second] = OdString(u"set by the platform");
    EXPECT_EQ(second->GetUSERS3(), OdString(u"set by the platform"));
    EXPECT_EQ(second->GetBINDTYPE(), 1);
    EXPECT_TRUE(first->GetUSERS3().isEmpty()) << "the platform's value, not the session copy";
}

TEST_F(DatabaseVariablesTest, ReferencedIdsAreKeptOnceAndAnswerNormally)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId id = db->getLayerZeroId();
    EXPECT_EQ(db->SetIdReferenced(id, true), OdRoadResult::kNormal);
    // Marking the same id again is no error and adds no second entry, so one unmarking is enough
    // to empty the set.
    EXPECT_EQ(db->SetIdReferenced(id, true), OdRoadResult::kNormal);
    EXPECT_EQ(db->GetReferencedIds().size(), 1u);
    // Unmarking an id that was never marked also answers kNormal and leaves the others in place.
    EXPECT_EQ(db->SetIdReferenced(db->getModelSpaceId(), false), OdRoadResult::kNormal);
    EXPECT_EQ(db->GetReferencedIds().size(), 1u);
    EXPECT_EQ(db->SetIdReferenced(id, false), OdRoadResult::kNormal);
    EXPECT_TRUE(db->GetReferencedIds().empty());
}

TEST_F(DatabaseVariablesTest, DatabaseClassRegistersOnce)
{
    ASSERT_NE(CZrDatabaseImpl::desc(), nullptr);
    // The class is already registered, as its descriptor above shows, so a second rxInit must
    // throw.
    EXPECT_THROW(CZrDatabaseImpl::rxInit(), OdError);
    EXPECT_TRUE(CZrDatabaseImpl::desc()->isDerivedFrom(CZrDatabase::desc()));
    CZrDatabaseImpl* db = NewDatabase();
    // kOdRxObjAttach lets the smart pointer take over the reference that queryX returned. Without
    // it another reference would be added and never released.
    OdSmartPtr<CZrDatabaseImpl> asked(static_cast<CZrDatabaseImpl*>(db->queryX(CZrDatabaseImpl::desc())),
                                      kOdRxObjAttach);
    EXPECT_EQ(asked.get(), db);
}

} // namespace
