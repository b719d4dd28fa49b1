/*
 * Tests how the system variable dictionary is filled, through registerSystemVariables as a whole
 * and through single installers. The registration takes no dictionary argument and finds it in the
 * system registry; tests that need a bare or platform-only starting point create a new one first,
 * while the others use the filled one from the fixture. A plain install keeps an entry object that
 * is already there and rewrites its accessors, whereas a take-over puts a new object in its place
 * and keeps the old accessors in the savedPlatform variables, outside the dictionary. Results are
 * checked on the entries themselves or by reading and writing through a database, and failures are
 * compared as the text that Outcome returns.
 */
#include "tests/sysvars_dictionary/DictionaryFixture.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "sysvars/dictionary/SystemVariableInstallers.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

// Collects the keys as the iterator yields them, without sorting, so that an index in the list is
// the entry's position in the dictionary.
QStringList keysInOrder(const OdRxDictionaryPtr& dictionary)
{
    QStringList keys;
    for (OdRxDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
        keys << it->getKey().toQString();
    return keys;
}

// Returns the entry uncast, so that a test can compare object identity or hold a reference of its
// own across a registration.
OdRxObjectPtr platformEntry(const OdRxDictionaryPtr& dictionary, const char16_t* name)
{
    return dictionary->getAt(OdString(name));
}

using DictionaryBuilderTest = DictionaryFixture;

TEST_F(DictionaryBuilderTest, AnEmptyDictionaryReceivesAllNamesInTheGroupOrder)
{
    m_dictionary = odrxCreateSysVarDictionary();
    registerSystemVariables();

    const QStringList keys = keysInOrder(m_dictionary);
    // Fatal on purpose: the anchors below index up to 421, and a shorter list would be read out of
    // range.
    ASSERT_EQ(keys.size(), 423);
    // Group boundaries: menu name, application, state, document, platform,
    // mirrored; RE_INIT has left its place in the application group.
    const std::pair<int, const char*> anchors[] = {
        {0, "MENUNAME"},
        {1, "3DMSENSITIVITY"},
        {246, "ZOUTSCALE"},
        {247, "DEBUGMODE"},
        {252, "INITGETFLAG"},
        {253, "ACADPREFIX"},
        {299, "EXPERT"},
        {306, "LASTAPPLOADFOLDER"},
        {307, "ERRNO"},
        {339, "DBMOD"},
        {340, "BACKZ"},
        {341, "CTAB"},
        {342, "CPLOTSTYLE"},
        {371, "OLEFRAME"},
        {372, "ATTREQ"},
        {400, "R12SaveDeviation"},
        {421, "DxfTextAdjustAlignment"},
    };
    for (const auto& [index, name] : anchors)
        EXPECT_EQ(keys[index].toStdString(), name) << index;
    // RE_INIT was installed in its place and moved to the end under its key.
    EXPECT_FALSE(keys.contains(QStringLiteral("RE_INIT")));
    // With 423 keys the last index is 422, directly after the final anchor at 421.
    EXPECT_EQ(keys.last(), QStringLiteral("RE-INIT"));
    EXPECT_TRUE(m_dictionary->getAt(OdString(u"RE_INIT")).isNull());
    // The lower-case spelling finds the entry too, because lookup ignores case.
    EXPECT_FALSE(m_dictionary->getAt(OdString(u"re-init")).isNull());

    // The builder's own list agrees with what it did.
    const auto& order = SystemVariableInstallOrder();
    int readOnly = 0;
    // Becomes 1 once the loop has passed RE_INIT. Names before it sit at their list index i, and
    // names after it sit at i - 1, because the entry that left its place closed the gap.
    int moved = 0;
    for (int i = 0; i < kInstalledSystemVariableCount; ++i) {
        const QString name = QString::fromUtf16(order[i].name);
        readOnly += order[i].readOnly ? 1 : 0;
        if (name == QLatin1String("RE_INIT"))
            moved = 1;
        else
            EXPECT_EQ(keys.indexOf(name), i - moved) << name.toStdString();
        // RE_INIT's entry has to be fetched under its final key, since the name in the list no
        // longer finds anything.
        const OdSysVarInfoPtr entry = Entry(OdString(name == QLatin1String("RE_INIT") ? u"RE-INIT" : order[i].name));
        ASSERT_FALSE(entry.isNull()) << name.toStdString();
        EXPECT_NE(entry->getter, nullptr);
        // Read-only is expressed by a missing setter, so the flag in the list and the null pointer
        // must agree for each name.
        EXPECT_EQ(entry->setter == nullptr, order[i].readOnly) << name.toStdString();
        EXPECT_EQ(entry->mapper != nullptr, name == QLatin1String("CTAB")) << name.toStdString();
    }
    EXPECT_EQ(readOnly, 85);
}

TEST_F(DictionaryBuilderTest, PlatformNamesAreTakenOverWithTheirAccessorsKept)
{
    m_dictionary = odrxCreateSysVarDictionary();
    oddbInstallPlatformSysVars(m_dictionary.get());
    // These references keep the platform objects alive after the registration drops them, so old
    // and new accessors can be compared. The uncast temporary ends with the statement, which
    // leaves one reference per object for the count at the end.
    const OdSysVarInfoPtr platformDate = OdSysVarInfo::cast(platformEntry(m_dictionary, u"DATE").get());
    const OdSysVarInfoPtr platformSnap = OdSysVarInfo::cast(platformEntry(m_dictionary, u"SNAPMODE").get());
    const OdSysVarInfoPtr platformBackz = OdSysVarInfo::cast(platformEntry(m_dictionary, u"BACKZ").get());
    // A platform entry of a read-only name that a writer could still use.
    platformDate->setter = [](OdDbDatabase*, const OdResBuf*) {};
    // SNAPMODE starts with a setter and BACKZ without one, so the saved pointers are checked for
    // both a real function and null.
    ASSERT_NE(platformSnap->setter, nullptr);
    ASSERT_EQ(platformBackz->setter, nullptr);

    registerSystemVariables();

    EXPECT_NE(Entry(OdString(u"SNAPMODE")).get(), platformSnap.get());
    EXPECT_EQ(Entry(OdString(u"SNAPMODE"))->getter, &getSystemVariable_SNAPMODE);
    EXPECT_EQ(Entry(OdString(u"SNAPMODE"))->setter, &setSystemVariable_SNAPMODE);
    EXPECT_EQ(savedPlatformGetter_SNAPMODE, platformSnap->getter);
    EXPECT_EQ(savedPlatformSetter_SNAPMODE, platformSnap->setter);

    // The new entry for DATE has no setter because the name is read-only, yet the setter planted
    // above is still saved.
    EXPECT_EQ(Entry(OdString(u"DATE"))->setter, nullptr);
    EXPECT_EQ(savedPlatformSetter_DATE, platformDate->setter);
    EXPECT_EQ(savedPlatformGetter_BACKZ, platformBackz->getter);
    EXPECT_EQ(savedPlatformSetter_BACKZ, nullptr);
    // The removed platform entries are referenced by this test alone.
    EXPECT_EQ(platformSnap->numRefs(), 1);
}

TEST_F(DictionaryBuilderTest, ExistingPlatformEntriesOfOtherNamesStayTheSameObject)
{
    m_dictionary = odrxCreateSysVarDictionary();
    oddbInstallPlatformSysVars(m_dictionary.get());
    const OdRxObjectPtr attreq = platformEntry(m_dictionary, u"ATTREQ");
    const OdRxObjectPtr menuName = platformEntry(m_dictionary, u"MENUNAME");
    const OdRxObjectPtr reInit = platformEntry(m_dictionary, u"RE-INIT");
    ASSERT_FALSE(attreq.isNull());
    ASSERT_FALSE(menuName.isNull());
    ASSERT_FALSE(reInit.isNull());
    // The planted mapper and setter show that reusing an entry also clears the accessors the
    // variable should not have, and does not merely fill in the missing ones.
    OdSysVarInfo::cast(attreq.get())->mapper = [](OdDbDatabase*, OdResBuf*, int) {};
    OdSysVarInfo::cast(menuName.get())->setter = [](OdDbDatabase*, const OdResBuf*) {};

    registerSystemVariables();

    EXPECT_EQ(m_dictionary->getAt(OdString(u"ATTREQ")).get(), attreq.get());
    EXPECT_EQ(Entry(OdString(u"ATTREQ"))->getter, &getSystemVariable_ATTREQ);
    EXPECT_EQ(Entry(OdString(u"ATTREQ"))->setter, &setSystemVariable_ATTREQ);
    EXPECT_EQ(Entry(OdString(u"ATTREQ"))->mapper, nullptr);
    // MENUNAME is read-only: even the platform's setter is gone.
    EXPECT_EQ(m_dictionary->getAt(OdString(u"MENUNAME")).get(), menuName.get());
    EXPECT_EQ(Entry(OdString(u"MENUNAME"))->setter, nullptr);
    // The platform's "RE-INIT" gave way to RE_INIT's entry and was released.
    EXPECT_NE(m_dictionary->getAt(OdString(u"RE-INIT")).get(), reInit.get());
    EXPECT_EQ(Entry(OdString(u"RE-INIT"))->getter, &getSystemVariable_RE_INIT);
    EXPECT_EQ(reInit->numRefs(), 1);

    // "RE-INIT" reads and writes RE_INIT.
    CZrDatabaseImpl* db = NewDatabase();
    // The value 12 is written under the hyphenated key, arrives in the host variable RE_INIT and
    // is read back through a lower-case key.
    const OdResBufPtr twelve = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(12));
    db->setSysVar(OdString(u"RE-INIT"), twelve.get());
    EXPECT_EQ(m_hostVariables.getRE_INIT(), 12);
    EXPECT_EQ(db->getSysVar(OdString(u"re-init"))->getInt16(), 12);
    // The dictionary answers a missing key with null, but the database turns the same miss into an
    // error.
    EXPECT_EQ(Outcome([&] { db->getSysVar(OdString(u"RE_INIT")); }), "error 642");
}

TEST_F(DictionaryBuilderTest, MenuNameReadsThePlatformsOwnValue)
{
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_EQ(systemVariableSetter_MENUNAME, nullptr);
    EXPECT_EQ(db->getSysVar(OdString(u"menuname"))->getString(), db->getMENUNAME());
}

TEST_F(DictionaryBuilderTest, AnInstallerRefusesAnObjectThatIsNotAnEntry)
{
    const OdRxDictionaryPtr other = odrxCreateCaseInsensitiveRxDictionary();
    // A dictionary serves as the foreign object: it can be stored under the name but is not a
    // variable entry.
    m_dictionary->putAt(OdString(u"ZOOMFACTOR"), other.get());
    OdSysVarInfoPtr entry;
    EXPECT_EQ(Outcome([&] { installSystemVariable_ZOOMFACTOR(false, m_dictionary, entry, CZrString(u"ZOOMFACTOR")); }),
              "wrong class");
    EXPECT_EQ(m_dictionary->getAt(OdString(u"ZOOMFACTOR")).get(), other.get());
    // The key is a parameter, so CTAB's take-over can be aimed at the same foreign object. The
    // class has to be checked before anything is removed, or the object would be gone after the
    // refusal.
    EXPECT_EQ(Outcome([&] { overrideSystemVariable_CTAB(false, m_dictionary, entry, CZrString(u"ZOOMFACTOR")); }),
              "wrong class");
    EXPECT_EQ(m_dictionary->getAt(OdString(u"ZOOMFACTOR")).get(), other.get());
}

TEST_F(DictionaryBuilderTest, InstallersReuseTheEntryAndTheSlotLetsThePreviousOneGo)
{
    OdSysVarInfoPtr slot;
    installSystemVariable_HPNAME(false, m_dictionary, slot, CZrString(u"TESTNAME"));
    // A raw pointer adds no reference, so the counts below cover just the dictionary and the slot.
    // It stays valid because the dictionary keeps the entry.
    OdSysVarInfo* first = slot.get();
    EXPECT_EQ(first->numRefs(), 2); // the dictionary's and the slot's
    EXPECT_EQ(first->setter, &setSystemVariable_HPNAME);

    // Installing again, read-only: same object, setter gone, count unchanged.
    installSystemVariable_HPNAME(true, m_dictionary, slot, CZrString(u"testname"));
    EXPECT_EQ(slot.get(), first);
    EXPECT_EQ(first->numRefs(), 2);
    EXPECT_EQ(first->setter, nullptr);

    // The next install leaves the first entry to the dictionary alone.
    installSystemVariable_HPSCALE(false, m_dictionary, slot, CZrString(u"TESTNAME2"));
    EXPECT_NE(slot.get(), first);
    EXPECT_EQ(first->numRefs(), 1);
    EXPECT_EQ(Entry(OdString(u"TESTNAME2"))->getter, &getSystemVariable_HPSCALE);
}

TEST_F(DictionaryBuilderTest, ATakeOverWithoutAPlatformEntryKeepsNoAccessors)
{
    // With the platform entry gone there is nothing to save, and the take-over must leave both
    // saved accessors null.
    m_dictionary->remove(OdString(u"PERSPECTIVE"));
    OdSysVarInfoPtr slot;
    overrideSystemVariable_PERSPECTIVE(false, m_dictionary, slot, CZrString(u"PERSPECTIVE"));
    EXPECT_EQ(savedPlatformGetter_PERSPECTIVE, nullptr);
    EXPECT_EQ(savedPlatformSetter_PERSPECTIVE, nullptr);
    EXPECT_EQ(Entry(OdString(u"PERSPECTIVE"))->getter, &getSystemVariable_PERSPECTIVE);

    // The database then keeps the value itself, with its own rule and record.
    CZrDatabaseImpl* db = NewDatabase();
    const OdResBufPtr on = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1));
    db->setSysVar(OdString(u"PERSPECTIVE"), on.get());
    EXPECT_TRUE(db->GetPERSPECTIVE());
}

TEST_F(DictionaryBuilderTest, TheBuilderNeedsTheDictionary)
{
    const OdString key(kSysVarDictionaryKey);
    // An entry is a valid object of the wrong class, which separates this failure from the missing
    // key tested next.
    OdSysVarInfoPtr notADictionary = OdRxObjectImpl<OdSysVarInfo>::createObject();
    odrxSysRegistry()->putAt(key, notADictionary.get());
    EXPECT_EQ(Outcome([] { registerSystemVariables(); }), "wrong class");
    odrxSysRegistry()->remove(key);
    EXPECT_EQ(Outcome([] { registerSystemVariables(); }), "error 254");
    // The registry is shared beyond this test, so the fixture's dictionary goes back under its
    // key. The checks above are non-fatal, so a mismatch there does not skip this step.
    odrxSysRegistry()->putAt(key, m_dictionary.get());
}

TEST_F(DictionaryBuilderTest, CtabMapsBetweenTheLayoutIdAndItsName)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdSysVarInfoPtr ctab = Entry(OdString(u"CTAB"));
    ASSERT_EQ(ctab->mapper, &mapCTABValue);

    OdResBufPtr value = db->getSysVar(OdString(u"CTAB"));
    EXPECT_EQ(value->restype(), 330);
    // The mapper rewrites the buffer in place, and its last argument gives the direction: 0 turns
    // a layout id (type 330) into the name, 1 turns a name into the id.
    ctab->mapper(db, value.get(), 0);
    ASSERT_EQ(value->restype(), OdResBuf::kRtString);
    EXPECT_EQ(value->getString(), OdString(u"Model"));

    OdResBufPtr layout = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Layout1"));
    ctab->mapper(db, layout.get(), 1);
    EXPECT_EQ(layout->restype(), 330);
    // The setter is given the mapped id, not the text. Writing CTAB also switches the current
    // layout, so both must agree afterwards.
    db->setSysVar(OdString(u"CTAB"), layout.get());
    EXPECT_EQ(db->currentLayoutId(), db->GetCTAB());
    OdResBufPtr now = db->getSysVar(OdString(u"CTAB"));
    ctab->mapper(db, now.get(), 0);
    EXPECT_EQ(now->getString(), OdString(u"Layout1"));

    // A name no layout has stays text, and the write is refused.
    OdResBufPtr unknown = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Nowhere"));
    ctab->mapper(db, unknown.get(), 1);
    EXPECT_EQ(unknown->restype(), OdResBuf::kRtString);
    EXPECT_EQ(Outcome([&] { db->setSysVar(OdString(u"CTAB"), unknown.get()); }), "invalid CTAB");
    // The refused write must not leave CTAB and the current layout pointing at different layouts.
    EXPECT_EQ(db->currentLayoutId(), db->GetCTAB());
}

// The platform's grid getter failing reads as off rather than as an error.
TEST_F(DictionaryBuilderTest, GridModeReadsOffWhenThePlatformGetterFails)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdSysVarInfo::Getter kept = savedPlatformGetter_GRIDMODE;
    // The explicit return type is needed: a body that only throws would deduce void, and the
    // lambda would not convert to the getter type.
    savedPlatformGetter_GRIDMODE = [](const OdDbDatabase*) -> OdResBufPtr { throw OdError(eInvalidInput); };
    const OdResBufPtr value = db->getSysVar(OdString(u"GRIDMODE"));
    // The saved getter is a shared variable, so it is restored before the result is checked.
    savedPlatformGetter_GRIDMODE = kept;
    EXPECT_EQ(value->getInt16(), 0);
}

} // namespace
