#include "tests/sysvars_dictionary/DictionaryFixture.h"
#include "tests/support/AttachedReactors.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "sysvars/dictionary/SystemVariableInstallers.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace {

// One row per name the dictionary holds: its key, and its value as the
// holder's own getter gives it, made into the buffer the dictionary hands out.
struct VariableRow
{
    const char16_t* key;
    bool readOnly;
    std::function<OdResBufPtr(CZrDatabase&, CZrHostAppServicesImpl&)> holderValue;
};

const char16_t* dictionaryKey(const char16_t* name)
{
    return QString::fromUtf16(name) == QLatin1String("RE_INIT") ? u"RE-INIT" : name;
}

std::vector<VariableRow> allVariables()
{
    std::vector<VariableRow> rows = {
        {u"MENUNAME", true,
         [](CZrDatabase& db, CZrHostAppServicesImpl&) { return MakeSystemVariableBuffer<OdString>(db.getMENUNAME()); }},
#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                            \
    {dictionaryKey(u"" NAME), READONLY,                                                                                \
     [](CZrDatabase& db, CZrHostAppServicesImpl&) { return MakeSystemVariableBuffer<TYPE>(db.Get##IDENT()); }},
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                                \
    {dictionaryKey(u"" NAME), READONLY,                                                                                \
     [](CZrDatabase&, CZrHostAppServicesImpl& host) { return MakeSystemVariableBuffer<TYPE>(host.get##IDENT()); }},
#include "platform/tables/sysvar_table.def"
    };
    return rows;
}

// Values that move between two reads: only their type is compared.
bool movesOnItsOwn(const QString& key)
{
    return key == QLatin1String("CDATE") || key == QLatin1String("DATE") || key == QLatin1String("MEMORYSIZE");
}

QString swappedCase(const QString& key)
{
    QString swapped = key;
    for (QChar& c : swapped)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return swapped;
}

// A value no other variable of the same type holds, so that an accessor
// bound to the wrong member cannot read the right answer by chance.
template <class T>
void giveOwnValue(T& value, std::uint16_t id)
{
    if constexpr (std::is_same_v<T, short> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>)
        value = static_cast<T>(id - 0x1000);
    else if constexpr (std::is_same_v<T, double>)
        value = id + 0.25;
    else if constexpr (std::is_same_v<T, OdString>)
        value = OdString(QString::number(id));
}

using AccessorsTest = DictionaryFixture;

// Writes `value` to the variable `name` of `db` and expects the write refused
// with `outcome` and the value the variable had kept. Where the clock moves
// the value between two reads (DATE, CDATE), it is enough that the refused
// value did not take.
void ExpectWriteRefused(CZrDatabaseImpl* db, const OdString& name, const OdResBufPtr& value, const std::string& outcome)
{
    SCOPED_TRACE(utf8(name));
    const OdResBufPtr before = db->getSysVar(name);
    EXPECT_EQ(Outcome([&] { db->setSysVar(name, value.get()); }), outcome);
    if (name != OdString(u"DATE") && name != OdString(u"CDATE")) {
        EXPECT_TRUE(*db->getSysVar(name) == *before);
    } else {
        EXPECT_FALSE(*db->getSysVar(name) == *value);
    }
}

TEST_F(AccessorsTest, EveryNameReadsItsHoldersValueInAnyLetterCase)
{
    CZrDatabaseImpl* db = NewDatabase();
#define SYSVAR_HOST(ID, NAME, IDENT, ...) giveOwnValue(m_hostVariables.m_##IDENT.m_value, ID);
#include "platform/tables/sysvar_table.def"
    const std::vector<VariableRow> rows = allVariables();
    ASSERT_EQ(rows.size(), 423u);
    int readOnly = 0;
    for (const VariableRow& row : rows) {
        const QString key = QString::fromUtf16(row.key);
        SCOPED_TRACE(key.toStdString());
        readOnly += row.readOnly ? 1 : 0;
        const OdResBufPtr expected = row.holderValue(*db, m_hostVariables);
        for (const QString& spelling : {key, key.toLower(), swappedCase(key)}) {
            OdResBufPtr read;
            ASSERT_EQ(Outcome([&] { read = db->getSysVar(OdString(spelling)); }), "") << spelling.toStdString();
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(read->restype(), expected->restype());
            if (!movesOnItsOwn(key)) {
                EXPECT_TRUE(*read == *expected) << spelling.toStdString();
            }
        }
        // The entry has a setter exactly when the variable is writable.
        EXPECT_EQ(Entry(OdString(key))->setter == nullptr, row.readOnly);
    }
    EXPECT_EQ(readOnly, 85);
}

TEST_F(AccessorsTest, ReadOnlyVariablesRefuseWritesAndKeepTheirValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    struct Case
    {
        const char16_t* name;
        OdResBufPtr value;
    };
    const Case cases[] = {
        {u"MENUNAME", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"other"))},
        {u"ACADVER", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"99"))},
        {u"CDATE", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0)},
        {u"DBMOD", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(4))},
        {u"AREA", OdResBuf::newRb(OdResBuf::kRtDouble, 12.0)},
        {u"BACKZ", OdResBuf::newRb(OdResBuf::kRtDouble, 3.0)},
        {u"DATE", OdResBuf::newRb(OdResBuf::kRtDouble, 2450000.5)},
        {u"LOGINNAME", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"intruder"))},
    };
    for (const Case& c : cases)
        ExpectWriteRefused(db, OdString(c.name), c.value, "error 99");
}

TEST_F(AccessorsTest, DocumentWriteGoesThroughTheDatabaseSetterWithNotificationsAndUndo)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    DrawingReactorScope<LoggingDatabaseReactor> dbReactor(db, log);
    EditorReactorScope<LoggingEditorReactor> editorReactor(m_editor, log);

    db->StartCommandUndoRecord(CZrString(u"_SETVAR"));
    const OdResBufPtr zero = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0));
    EXPECT_EQ(Outcome([&] { db->setSysVar(OdString(u"cmdecho"), zero.get()); }), "");
    EXPECT_EQ(db->GetCMDECHO(), 0);
    EXPECT_EQ(log,
              (EventLog{"db will CMDECHO", "editor will CMDECHO", "db changed CMDECHO", "editor changed CMDECHO"}));

    // The same value again changes and tells nothing.
    log.clear();
    db->setSysVar(OdString(u"CMDECHO"), zero.get());
    EXPECT_TRUE(log.empty());

    db->undo();
    EXPECT_EQ(db->GetCMDECHO(), 1);
}

TEST_F(AccessorsTest, ApplicationWriteGoesThroughTheHostSetterAndTellsTheEditor)
{
    CZrDatabaseImpl* db = NewDatabase();
    EventLog log;
    EditorReactorScope<LoggingEditorReactor> editorReactor(m_editor, log);

    const OdResBufPtr five = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(5));
    EXPECT_EQ(Outcome([&] { db->setSysVar(OdString(u"Expert"), five.get()); }), "");
    EXPECT_EQ(m_hostVariables.getEXPERT(), 5);
    EXPECT_EQ(log, (EventLog{"editor (no db) will EXPERT", "editor (no db) changed EXPERT"}));

    // A mirrored variable keeps the platform's own field in step.
    // (37 is the default, so another value shows that the write arrived.)
    const OdResBufPtr osmode = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(39));
    db->setSysVar(OdString(u"OSMODE"), osmode.get());
    EXPECT_EQ(m_hostVariables.getOSMODE(), 39);
    EXPECT_EQ(static_cast<OdDbHostAppServices&>(m_hostVariables).OdDbHostAppServices::getOSMODE(), 39);

    // Any database, or none, reads the same application value.
    CZrDatabaseImpl* other = NewDatabase();
    EXPECT_TRUE(*getSystemVariable_EXPERT(other) == *getSystemVariable_EXPERT(nullptr));
}

// Values the holder refuses are reported with the variable's name and leave
// the old value; document-held refusals are no longer dropped in silence.
TEST_F(AccessorsTest, RefusedValuesNameTheVariableAndKeepTheOldValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    struct Case
    {
        const char16_t* key;
        OdResBufPtr value;
        const char* outcome;
    };
    const Case cases[] = {
        {u"CMDECHO", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(2)), "invalid CMDECHO"},
        {u"EXPERT", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(6)), "invalid EXPERT"},
        {u"EXPERT", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(-1)), "invalid EXPERT"},
        {u"GRIPCOLOR", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(256)), "invalid GRIPCOLOR"},
        {u"RE-INIT", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(17)), "invalid RE_INIT"},
        {u"SELECTBOX", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(51)), "invalid PICKBOX"},
        {u"SELECTBOX", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(65541)), "invalid PICKBOX"},
        // Truth values only where the rule says so: 2 is refused, not taken as true.
        {u"ATTREQ", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(2)), "invalid ATTREQ"},
        {u"PICKFIRST", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(-1)), "invalid PICKFIRST"},
        {u"UCSFOLLOW", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(2)), "invalid UCSFOLLOW"},
    };
    for (const Case& c : cases)
        ExpectWriteRefused(db, OdString(c.key), c.value, c.outcome);
}

// A buffer that cannot give the variable's type is refused before the holder
// is reached, never turned into some other value.
TEST_F(AccessorsTest, WrongTypeBuffersAreRefusedAsInvalidValues)
{
    CZrDatabaseImpl* db = NewDatabase();
    struct Case
    {
        const char16_t* key;
        OdResBufPtr value;
    };
    const Case cases[] = {
        {u"CMDECHO", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"1"))},
        {u"HPNAME", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(3))},
        {u"LASTPOINT", OdResBuf::newRb(OdResBuf::kRtDouble, 2.0)},
        {u"ZOOMFACTOR", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(70000))},
        {u"ZOOMFACTOR", OdResBuf::newRb(OdResBuf::kRtDouble, 50.0)},
        {u"PANSCALE", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"0.5"))},
        {u"FONTALT", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0)},
        {u"CVPORT", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"2"))},
        {u"SNAPUNIT", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1))},
        {u"ATTREQ", OdResBuf::newRb(OdResBuf::kRtNone)},
    };
    for (const Case& c : cases)
        ExpectWriteRefused(db, OdString(c.key), c.value, "invalid " + utf8(OdString(c.key)));
    // No buffer at all is refused the same way.
    EXPECT_EQ(Outcome([&] { db->setSysVar(OdString(u"HPSCALE"), nullptr); }), "invalid HPSCALE");
}

TEST_F(AccessorsTest, TwoDrawingsKeepTheirOwnDocumentValues)
{
    CZrDatabaseImpl* first = NewDatabase();
    CZrDatabaseImpl* second = NewDatabase();
    const OdResBufPtr name = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"ANSI37"));
    first->setSysVar(OdString(u"HPNAME"), name.get());
    EXPECT_EQ(first->GetHPNAME(), OdString(u"ANSI37"));
    EXPECT_EQ(second->GetHPNAME(), OdString(u"ANSI31"));
    EXPECT_EQ(second->getSysVar(OdString(u"hpname"))->getString(), OdString(u"ANSI31"));
}

TEST_F(AccessorsTest, ACallbackWithoutItsHolderRefusesInsteadOfCrashing)
{
    // A database of the platform's own class is not the program's.
    OdStaticRxObject<OdDbHostAppServices> platformHost;
    OdDbDatabasePtr plain = platformHost.createDatabase(true);
    ASSERT_EQ(dynamic_cast<CZrDatabase*>(plain.get()), nullptr);
    EXPECT_EQ(Outcome([&] { getSystemVariable_CMDECHO(plain.get()); }), "wrong class");
    EXPECT_EQ(Outcome([&] { getSystemVariable_CMDECHO(nullptr); }), "wrong class");
    const OdResBufPtr one = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    EXPECT_EQ(Outcome([&] { setSystemVariable_CMDECHO(nullptr, one.get()); }), "wrong class");

    // After the host services are gone, application variables refuse too.
    ScopedDictionaryHostServices none(nullptr);
    EXPECT_EQ(Outcome([&] { getSystemVariable_ZOOMFACTOR(nullptr); }), "error 254");
}

// The 32 names the platform defines read and write the platform's own value
// through the kept accessors, with the program's conversions in between.
TEST_F(AccessorsTest, TakenOverNamesReachThePlatformsValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    ASSERT_NE(savedPlatformSetter_SNAPMODE, nullptr);
    const OdResBufPtr on = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    db->setSysVar(OdString(u"snapmode"), on.get());
    EXPECT_TRUE(CZrResBufVariant(savedPlatformGetter_SNAPMODE(db), db).operator bool());
    EXPECT_TRUE(db->GetSNAPMODE());

    const OdResBufPtr unit = OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(2.5, 4.0));
    db->setSysVar(OdString(u"SNAPUNIT"), unit.get());
    EXPECT_TRUE(
        CZrResBufVariant(savedPlatformGetter_SNAPUNIT(db), db).operator OdGePoint2d().isEqualTo(OdGePoint2d(2.5, 4.0)));

    // The drawing's name is the program's computed one.
    EXPECT_EQ(db->getSysVar(OdString(u"DWGNAME"))->getString(), db->GetDWGNAME());
    // The date comes back as the variant's buffer for a date, whatever the platform made.
    EXPECT_EQ(db->getSysVar(OdString(u"DATE"))->restype(), OdResBuf::kRtDouble);
}

// The platform receives a buffer of the variable's own type, made from the
// converted value, never the caller's buffer.
TEST_F(AccessorsTest, ATakenOverWriteHandsThePlatformAFreshBufferOfItsOwnType)
{
    CZrDatabaseImpl* db = NewDatabase();
    static const OdResBuf* received = nullptr;
    static int receivedType = 0;
    static int receivedValue = 0;
    const OdSysVarInfo::Setter kept = savedPlatformSetter_CVPORT;
    savedPlatformSetter_CVPORT = [](OdDbDatabase*, const OdResBuf* value) {
        received = value;
        receivedType = value->restype();
        receivedValue = value->getInt16();
    };
    const OdResBufPtr wide = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(2));
    const std::string outcome = Outcome([&] { db->setSysVar(OdString(u"CVPORT"), wide.get()); });
    const OdResBuf* handedOver = received;
    // A value the 16-bit conversion cannot serve stops before the platform.
    received = nullptr;
    const OdResBufPtr tooWide = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(70000));
    const std::string refused = Outcome([&] { db->setSysVar(OdString(u"CVPORT"), tooWide.get()); });
    savedPlatformSetter_CVPORT = kept;

    EXPECT_EQ(outcome, "");
    EXPECT_NE(handedOver, nullptr);
    EXPECT_NE(handedOver, wide.get());
    EXPECT_EQ(receivedType, OdResBuf::kRtInt16);
    EXPECT_EQ(receivedValue, 2);
    EXPECT_EQ(refused, "invalid CVPORT");
    EXPECT_EQ(received, nullptr);
}

} // namespace
