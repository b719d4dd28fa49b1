/*
 * Pins down the string-keyed object dictionaries: how keys are compared, what putting and removing
 * hand back, how a walk behaves while entries change, and how the system variable dictionary is
 * reached through the registry. Reference counts serve as evidence of what a dictionary holds.
 * Most tests work on a dictionary of their own; the last one puts an entry into the shared
 * registry and has to take it out again.
 */
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

OdSysVarInfoPtr newEntry()
{
    return OdRxObjectImpl<OdSysVarInfo>::createObject();
}

TEST(RxDictionaryTest, CaseInsensitiveKeysFindAnySpellingAndKeepTheirOwn)
{
    OdRxDictionaryPtr dict = odrxCreateCaseInsensitiveRxDictionary();
    OdSysVarInfoPtr entry = newEntry();
    dict->putAt(OdString(u"DxfTextAdjustAlignment"), entry.get());

    for (const OdChar* spelling : {u"DXFTEXTADJUSTALIGNMENT", u"dxftextadjustalignment", u"DxfTextAdjustAlignment"})
        EXPECT_EQ(dict->getAt(OdString(spelling)).get(), entry.get()) << OdString(spelling).toUtf8();
    // The lookup uses another spelling, yet the id leads back to the key as it was first put in.
    EXPECT_EQ(dict->keyAt(dict->idAt(OdString(u"DXFTEXTADJUSTALIGNMENT"))), OdString(u"DxfTextAdjustAlignment"));

    // Underscore and hyphen are different characters, not case variants.
    dict->putAt(OdString(u"RE-INIT"), newEntry().get());
    EXPECT_TRUE(dict->has(OdString(u"re-init")));
    EXPECT_FALSE(dict->has(OdString(u"RE_INIT")));
    EXPECT_TRUE(dict->getAt(OdString(u"RE_INIT")).isNull());
}

TEST(RxDictionaryTest, ExactDictionaryDistinguishesCase)
{
    OdRxDictionaryPtr dict = odrxCreateRxDictionary();
    // The pointer from newEntry is gone after this statement, so the entry lives on through the
    // dictionary's own reference.
    dict->putAt(OdString(u"OdEditor"), newEntry().get());
    EXPECT_TRUE(dict->has(OdString(u"OdEditor")));
    EXPECT_FALSE(dict->has(OdString(u"ODEDITOR")));
}

TEST(RxDictionaryTest, PutAnswersThePreviousObjectAndRemoveTheRemovedOne)
{
    OdRxDictionaryPtr dict = odrxCreateCaseInsensitiveRxDictionary();
    OdSysVarInfoPtr first = newEntry();
    OdSysVarInfoPtr second = newEntry();
    EXPECT_TRUE(dict->putAt(OdString(u"GRIDMODE"), first.get()).isNull());
    // One reference belongs to first and one to the dictionary.
    EXPECT_EQ(first->numRefs(), 2);
    // The key differs only in case, so this replaces the entry and the count of entries stays at
    // 1.
    EXPECT_EQ(dict->putAt(OdString(u"gridmode"), second.get()).get(), first.get());
    EXPECT_EQ(first->numRefs(), 1); // the dictionary let go of it
    EXPECT_EQ(dict->numEntries(), 1u);
    EXPECT_EQ(dict->remove(OdString(u"GridMode")).get(), second.get());
    EXPECT_TRUE(dict->remove(OdString(u"GRIDMODE")).isNull());
    EXPECT_EQ(dict->numEntries(), 0u);
    EXPECT_THROW(dict->putAt(OdString(u"NULL"), nullptr), OdError);
}

TEST(RxDictionaryTest, IterationSurvivesChangesDuringTheWalk)
{
    OdRxDictionaryPtr dict = odrxCreateCaseInsensitiveRxDictionary();
    for (const OdChar* name : {u"A", u"B", u"C"})
        dict->putAt(OdString(name), newEntry().get());
    std::vector<OdString> seen;
    for (OdRxDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
        seen.push_back(it->getKey());
        dict->remove(it->getKey()); // builder clean-up removes while it walks
        // The first pass adds LATE and the later passes replace it. The walk must not visit it, or
        // seen would hold a fourth name.
        dict->putAt(OdString(u"LATE"), newEntry().get());
    }
    EXPECT_EQ(seen, (std::vector<OdString>{OdString(u"A"), OdString(u"B"), OdString(u"C")}));
    // A, B and C were removed on the way, which leaves LATE alone.
    EXPECT_EQ(dict->numEntries(), 1u);
}

TEST(RxDictionaryTest, SystemVariableDictionaryLivesInTheRegistry)
{
    OdRxDictionaryPtr created = odrxCreateSysVarDictionary();
    EXPECT_EQ(odrxSysVarDictionary().get(), created.get());
    EXPECT_EQ(odrxSysRegistry()->getAt(OdString(u"ODDB_SYSVARDICT")).get(), created.get());
    EXPECT_FALSE(created->isCaseSensitive());
    EXPECT_EQ(created->numEntries(), 0u);
    // The accessor looks the dictionary up in the registry, so removing the entry makes it answer
    // null even while created still holds the object.
    odrxSysRegistry()->remove(OdString(u"ODDB_SYSVARDICT"));
    EXPECT_TRUE(odrxSysVarDictionary().isNull());
}

} // namespace
