// The Preferences objects without a running program: what every accessor does
// before it reaches a store, and the dispatch rows its table gives.
#include "automation/preferences/CZrAcadPreferences.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Exercises the preferences root, its pages and the static table behind each page. The first test
// walks from the root to every page and calls each readable property with a null out pointer,
// relying on the absence of a program to tell an early refusal from a late one. The second
// compares each page's property rows with the dispatch members, so that names, ids and accessors
// stay in step.
TEST(PreferencesObjects, EveryGetterRefusesANullOutBeforeReachingItsStore)
{
    CComPtr<IDispatch> root;
    ASSERT_EQ(CreateAutomationPreferences(&root), S_OK);
    // The raw pointer adds no reference; root keeps the object alive for the whole test.
    auto* preferences = static_cast<CZrAcadPreferences*>(root.p);
    EXPECT_EQ(preferences->GetPage(PreferencesPageKind::Files, nullptr), E_INVALIDARG);

    for (int kind = 0; kind < kPreferencesPageCount; ++kind) {
        CComPtr<IDispatch> page;
        ASSERT_EQ(preferences->GetPage(PreferencesPageKind(kind), &page), S_OK);
        CComPtr<IDispatch> again;
        // The first pointer is still held here, so equal addresses mean the same object and not a
        // reused allocation.
        ASSERT_EQ(preferences->GetPage(PreferencesPageKind(kind), &again), S_OK);
        EXPECT_EQ(page.p, again.p) << "one object per page";
        const PreferencesPageTable& table = PreferencesTable(PreferencesPageKind(kind));
        auto* object = static_cast<CZrAcadPreferencesPage*>(page.p);
        for (const PreferenceProperty& row : table.rows) {
            // Rows without a getter are write-only and have nothing to refuse.
            if (!row.get)
                continue;
            // Without a program every store is missing: a getter that looked would answer E_FAIL.
            EXPECT_EQ(object->GetProperty(QString::fromLatin1(row.name), nullptr), E_INVALIDARG)
                << table.interfaceName.toStdString() << "." << row.name;
        }
        EXPECT_EQ(object->GetProperty(QStringLiteral("Application"), nullptr), E_INVALIDARG);
    }
}

TEST(PreferencesObjects, DispatchRowsComeFromThePropertyTable)
{
    size_t properties = 0;
    for (int kind = 0; kind < kPreferencesPageCount; ++kind) {
        const PreferencesPageTable& table = PreferencesTable(PreferencesPageKind(kind));
        SCOPED_TRACE(table.interfaceName.toStdString());
        // The key joins id and kind because a property's getter and setter share one id; only a
        // repeated pair is an error.
        std::set<std::pair<DISPID, uint16_t>> seen;
        for (const DispatchMember& member : table.dispatch.members)
            EXPECT_TRUE(seen.insert({member.id, member.kind}).second) << member.name.toStdString();
        for (const PreferenceProperty& row : table.rows) {
            const DISPID id = table.dispatch.IdOfName(QString::fromLatin1(row.name));
            // Stops here because looking up an unknown id would make the two checks below
            // meaningless.
            ASSERT_NE(id, DISPID_UNKNOWN) << row.name;
            // Holds in both directions: a row without a getter must not be offered for reading
            // either, and likewise for setters below.
            EXPECT_EQ(table.dispatch.Find(id, DISPATCH_PROPERTYGET) != nullptr, row.get != nullptr) << row.name;
            EXPECT_EQ(table.dispatch.Find(id, DISPATCH_PROPERTYPUT) != nullptr, row.put != nullptr) << row.name;
            ++properties;
        }
    }
    // The terms add up to 130, so a row added to or taken from any page has to change its term
    // here.
    EXPECT_EQ(properties, 31u + 25 + 14 + 10 + 8 + 12 + 11 + 11 + 8) << "every member of the nine interfaces";
    const PreferencesPageTable& files = PreferencesTable(PreferencesPageKind::Files);
    // Id 0 is the one COM reserves for an object's default member.
    EXPECT_EQ(files.dispatch.IdOfName(QStringLiteral("SupportPath")), 0) << "the default member";
    EXPECT_EQ(PreferencesTable(PreferencesPageKind::Profiles).interfaceName, "IAcadPreferencesProfiles");
}

} // namespace
