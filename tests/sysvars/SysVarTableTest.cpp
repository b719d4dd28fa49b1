// Re-checks the variable table against the facts the rest of the program
// relies on: family sizes, id blocks, names, types and that every default
// passes its own rule.
#include "sysvars/SysVarIds.h"
#include "sysvars/SysVarTypes.h"
#include "sysvars/SysVarValidators.h"
#include "sysvars/SysVarValueTypes.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds one list of rows from sysvar_table.def by including it under macros that turn each entry
// into a Row, then holds that list against numbers written out by hand. The list is made once, on
// first use, and the tests share it read-only, so they can run in any order. Some tests count rows
// by family, type or rule, others walk them in table order to check ids, and a few look rows up by
// name. The last test leaves the list alone and checks which replay kind an undo opcode selects,
// the opcodes being the same numbers as the ids.
struct Row
{
    std::uint16_t id;
    std::string name;
    SysVarFamily family;
    SysVarType kind;
    bool readOnly;
    SysVarProfile profile;
    SysVarRule rule;
    SysVarAccessor accessor;
    // Taken from the table's own column, independent of `family`; FamilySizes expects 50 rows by
    // either measure.
    bool mirrored;
    // Not a column: it records which macro the entry was written with, true for SYSVAR_HOST and
    // false for SYSVAR_DATABASE.
    bool hostHeld;
    // Worked out while the list is built for host rows; a constant true for SYSVAR_DATABASE rows,
    // whose DEFAULT column is dropped.
    bool defaultPassesRule;
};

// One macro for each rule name, chosen by pasting the table's RULE column onto ROW_RULE_. A rule
// used by a host row without a macro here does not compile. All take the same four arguments so
// that one call form fits them; the comma expression uses `v` and yields true.
#define ROW_RULE_NoRule(TYPE, v, LO, HI) (static_cast<void>(v), true)
#define ROW_RULE_IsAlwaysValid(TYPE, v, LO, HI) (static_cast<void>(v), true)
// The bounds are cast to the variable's own type, so value and limits are compared as one type.
// The other rules ignore LO and HI.
#define ROW_RULE_IsInRange(TYPE, v, LO, HI)                                                                            \
    sysvar_rules::IsInRange<TYPE>(v, static_cast<TYPE>(LO), static_cast<TYPE>(HI))
#define ROW_RULE_IsNonNegative(TYPE, v, LO, HI) sysvar_rules::IsNonNegative(v)
#define ROW_RULE_IsBoolean(TYPE, v, LO, HI) sysvar_rules::IsBoolean(v)
#define ROW_RULE_IsValidAcisVersion(TYPE, v, LO, HI) sysvar_rules::IsValidAcisVersion(v)
#define ROW_RULE_IsValidLineWeight(TYPE, v, LO, HI) sysvar_rules::IsValidLineWeight(v)
// The default of SAVEFILEPATH is the empty path: the working folder.
#define ROW_RULE_IsValidFolder(TYPE, v, LO, HI) sysvar_rules::IsValidFolder(v)

// Keeps the rows in the order the table lists them, which IdBlocksAscendInTableOrder depends on.
// The reference stays valid for the whole run.
const std::vector<Row>& tableRows()
{
    // The include sits inside the braces, so each entry expands to one initializer with its
    // trailing comma. For a host row a lambda called on the spot makes the default in the
    // variable's type and applies the rule; the parentheses around it keep its commas from
    // splitting the macro argument.
    static const std::vector<Row> rows = {
// A row as the table states it; whether its default passes its rule is
// checked for the host's variables, whose defaults the table holds.
#define TABLE_ROW(ID, NAME, FAMILY, KIND, READONLY, PROFILE, RULE, ACCESSOR, MIRRORED, HOST_HELD, DEFAULT_PASSES)      \
    Row{ID,                                                                                                            \
        NAME,                                                                                                          \
        SysVarFamily::FAMILY,                                                                                          \
        SysVarType::KIND,                                                                                              \
        READONLY,                                                                                                      \
        SysVarProfile::PROFILE,                                                                                        \
        SysVarRule::RULE,                                                                                              \
        SysVarAccessor::ACCESSOR,                                                                                      \
        MIRRORED,                                                                                                      \
        HOST_HELD,                                                                                                     \
        DEFAULT_PASSES},
#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR,       \
                        MIRRORED)                                                                                      \
    TABLE_ROW(ID, NAME, FAMILY, KIND, READONLY, PROFILE, RULE, ACCESSOR, MIRRORED, false, true)
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    TABLE_ROW(ID, NAME, FAMILY, KIND, READONLY, PROFILE, RULE, ACCESSOR, MIRRORED, true, ([] {                         \
                  const TYPE value = SysVarDefault<TYPE>(DEFAULT);                                                     \
                  return ROW_RULE_##RULE(TYPE, value, LO, HI);                                                         \
              }()))
#include "platform/tables/sysvar_table.def"
    };
#undef TABLE_ROW
    return rows;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
int countIf(bool (*pred)(const Row&))
{
    const auto& rows = tableRows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), pred));
}

// Compares names exactly, case included, and returns the first match, so a lookup also pins the
// spelling used in the table.
const Row& rowNamed(const std::string& name)
{
    for (const Row& r : tableRows())
        if (r.name == name)
            return r;
    ADD_FAILURE() << "no row " << name;
    // ADD_FAILURE does not leave the function, so a reference must still be returned. The row is
    // static to outlive the call, and its id is 0, below every block, so comparisons with a real
    // id fail as well.
    static Row none{};
    return none;
}

TEST(SysVarTable, FamilySizes)
{
    // The four groups below add up to this: 33 document, 32 platform, 50 mirrored and 307 other
    // host rows.
    EXPECT_EQ(tableRows().size(), 422u);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Document; }), 33);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Platform; }), 32);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Mirrored; }), 50);
    // Application, Later, State, Folder and Expert together. The last four make 6 + 46 + 7 + 1 =
    // 60, which leaves 247 for Application, exactly the ids from 0x1023 to 0x1119.
    EXPECT_EQ(countIf([](const Row& r) { return r.hostHeld && !r.mirrored; }), 307);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Later; }), 6);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::State; }), 46);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Folder; }), 7);
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Expert; }), 1);
    EXPECT_EQ(countIf([](const Row& r) { return r.mirrored; }), 50);
}

TEST(SysVarTable, IdsAndNamesAreUnique)
{
    QSet<std::uint16_t> ids;
    QSet<QString> names;
    for (const Row& r : tableRows()) {
        EXPECT_FALSE(ids.contains(r.id)) << std::hex << r.id;
        ids.insert(r.id);
        // The dictionary ignores case, so names must differ beyond case.
        const QString folded = QString::fromStdString(r.name).toUpper();
        EXPECT_FALSE(names.contains(folded)) << r.name;
        names.insert(folded);
    }
}

// Each block ascends row by row inside its own id range; the rows are never
// sorted by name.
TEST(SysVarTable, IdBlocksAscendInTableOrder)
{
    // Both ends are inclusive.
    struct Block
    {
        SysVarFamily family;
        std::uint16_t first, last;
    };
    // State, Expert and Folder share one range because their rows are interleaved. It spans 55
    // ids; without the unused 0x113A that leaves 54, one for each of the 46 + 1 + 7 rows.
    const std::vector<Block> blocks = {
        {SysVarFamily::Document, 0x1002, 0x1022}, {SysVarFamily::Platform, 0x1158, 0x1189},
        {SysVarFamily::Mirrored, 0x118C, 0x11BD}, {SysVarFamily::Application, 0x1023, 0x1119},
        {SysVarFamily::Later, 0x111A, 0x111F},    {SysVarFamily::State, 0x1121, 0x1157},
        {SysVarFamily::Expert, 0x1121, 0x1157},   {SysVarFamily::Folder, 0x1121, 0x1157},
    };
    std::uint16_t previousHostId = 0;
    // A family not met yet reads as 0, so its first row passes the ascending check.
    std::map<SysVarFamily, std::uint16_t> previous;
    for (const Row& r : tableRows()) {
        const auto block =
            std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.family == r.family; });
        // Stops the test here, since the next lines dereference `block`.
        ASSERT_NE(block, blocks.end());
        EXPECT_GE(r.id, block->first) << r.name;
        EXPECT_LE(r.id, block->last) << r.name;
        EXPECT_GT(r.id, previous[r.family]) << r.name;
        previous[r.family] = r.id;
        // The host's own rows must also ascend across their five families, not just within each
        // one.
        if (r.hostHeld && !r.mirrored) {
            EXPECT_GT(r.id, previousHostId) << r.name;
            previousHostId = r.id;
        }
    }
    // Database undo opcodes in the platform-defined block and the gaps the
    // replay must ignore carry no variable.
    for (std::uint16_t free : {0x1120, 0x113A, 0x1175, 0x1176, 0x1177, 0x1178, 0x118A, 0x118B})
        for (const Row& r : tableRows())
            EXPECT_NE(r.id, free) << r.name;
}

// Pins mostly the first and last ids of blocks, such as 0x1023 and 0x1119 for Application, so a
// row added or removed inside a block shows up at its end.
TEST(SysVarTable, RowsTheProgramNamesDirectly)
{
    EXPECT_EQ(rowNamed("ERRNO").id, 0x1002);
    EXPECT_EQ(rowNamed("DBMOD").id, 0x1022);
    EXPECT_EQ(rowNamed("3DMSENSITIVITY").id, 0x1023);
    EXPECT_EQ(rowNamed("ZOUTSCALE").id, 0x1119);
    EXPECT_EQ(rowNamed("CHAMMODE").id + 1, rowNamed("CENTERMT").id);
    EXPECT_EQ(rowNamed("RE_INIT").id, 0x10BE);
    EXPECT_EQ(rowNamed("OSOPTIONS").id, 0x10A1);
    EXPECT_EQ(rowNamed("ATTREQ").id, 0x118C);
    EXPECT_EQ(rowNamed("PICKBOX").id, 0x1195);
    EXPECT_EQ(rowNamed("DxfTextAdjustAlignment").id, 0x11BD);
    EXPECT_EQ(rowNamed("OLEFRAME").id, 0x1189);
    EXPECT_EQ(rowNamed("LASTAPPLOADFOLDER").id, 0x1157);
    // Ties the enumerator that code uses to the id in the table row.
    EXPECT_EQ(static_cast<int>(SysVarId::kRE_INIT), 0x10BE);
    for (const char* mixed : {"R12SaveDeviation", "R12SaveAccuracy", "AcisSaveAsMode", "DxfTextAdjustAlignment"})
        EXPECT_TRUE(rowNamed(mixed).mirrored) << mixed;
}

TEST(SysVarTable, ValueTypesPerFamily)
{
    std::map<SysVarType, int> host, platform, document;
    for (const Row& r : tableRows()) {
        // Asked first, so mirrored rows count as host rows: the host total is 307 + 50 = 357.
        if (r.hostHeld)
            ++host[r.kind];
        else if (r.family == SysVarFamily::Platform)
            ++platform[r.kind];
        else
            ++document[r.kind];
    }
    const std::map<SysVarType, int> expectedHost = {
        {SysVarType::Short, 225}, {SysVarType::String, 59},    {SysVarType::Bool, 29},
        {SysVarType::Long, 26},   {SysVarType::Double, 12},    {SysVarType::UnsignedLong, 3},
        {SysVarType::Point2d, 1}, {SysVarType::LineWeight, 1}, {SysVarType::ProxyImage, 1}};
    const std::map<SysVarType, int> expectedPlatform = {
        {SysVarType::Short, 6},    {SysVarType::String, 4},  {SysVarType::Bool, 7},      {SysVarType::Double, 5},
        {SysVarType::Point2d, 3},  {SysVarType::Point3d, 2}, {SysVarType::Vector3d, 1},  {SysVarType::ObjectId, 1},
        {SysVarType::CodePage, 1}, {SysVarType::Date, 1},    {SysVarType::SignedChar, 1}};
    const std::map<SysVarType, int> expectedDocument = {
        {SysVarType::Short, 12}, {SysVarType::String, 6}, {SysVarType::Double, 12}, {SysVarType::Point3d, 3}};
    // Whole maps are compared, so a type that appears in a group for the first time fails too, not
    // only a changed count.
    EXPECT_EQ(host, expectedHost);
    EXPECT_EQ(platform, expectedPlatform);
    EXPECT_EQ(document, expectedDocument);
}

TEST(SysVarTable, ReadOnlyAndProfileByFamily)
{
    for (const Row& r : tableRows()) {
        switch (r.family) {
        case SysVarFamily::Application:
        case SysVarFamily::Later:
        case SysVarFamily::Mirrored:
            EXPECT_FALSE(r.readOnly) << r.name;
            EXPECT_EQ(r.profile, SysVarProfile::Saved) << r.name;
            break;
        case SysVarFamily::State:
            EXPECT_TRUE(r.readOnly) << r.name;
            EXPECT_EQ(r.profile, SysVarProfile::No) << r.name;
            break;
        case SysVarFamily::Expert:
            EXPECT_FALSE(r.readOnly);
            EXPECT_EQ(r.profile, SysVarProfile::Loaded);
            break;
        case SysVarFamily::Folder:
            EXPECT_TRUE(r.readOnly) << r.name;
            EXPECT_EQ(r.profile, SysVarProfile::Saved) << r.name;
            break;
        // Either family may hold read-only rows, so only profile and rule are fixed here; the
        // platform ones are counted after the loop.
        case SysVarFamily::Document:
        case SysVarFamily::Platform:
            EXPECT_EQ(r.profile, SysVarProfile::No) << r.name;
            EXPECT_EQ(r.rule, SysVarRule::NoRule) << r.name;
            break;
        }
    }
    // The fifteen read-only platform-defined variables have no replay case.
    EXPECT_EQ(countIf([](const Row& r) { return r.family == SysVarFamily::Platform && r.readOnly; }), 15);
}

TEST(SysVarTable, RulesAndAccessorsOfHostVariables)
{
    std::map<SysVarRule, int> rules;
    int computed = 0, handWritten = 0;
    for (const Row& r : tableRows()) {
        if (!r.hostHeld)
            continue;
        // Hand-written rows stay out of the rule counts: 357 host rows less 9 leave the 348
        // expected below.
        if (r.accessor == SysVarAccessor::HandWritten)
            ++handWritten;
        else
            ++rules[r.rule];
        // Counts the hand-written rows again, so 25 means 9 of those and 16 with another accessor
        // that is not plain.
        if (r.accessor != SysVarAccessor::Plain)
            ++computed;
    }
    // The 348 generated setters.
    const std::map<SysVarRule, int> expected = {{SysVarRule::IsAlwaysValid, 95},     {SysVarRule::IsInRange, 230},
                                                {SysVarRule::IsNonNegative, 6},      {SysVarRule::IsBoolean, 14},
                                                {SysVarRule::IsValidAcisVersion, 1}, {SysVarRule::IsValidLineWeight, 1},
                                                {SysVarRule::IsValidFolder, 1}};
    EXPECT_EQ(rules, expected);
    EXPECT_EQ(handWritten, 9);
    EXPECT_EQ(computed, 25);
    for (const char* name :
         {"ACTDB", "DCTCUST", "DCTMAIN", "DIMFIT", "FONTMAP", "MTEXTED", "OSNAPHATCH", "REFEDITNAME", "SELECTBOX"})
        EXPECT_EQ(rowNamed(name).accessor, SysVarAccessor::HandWritten) << name;
}

// Only host rows can fail here.
TEST(SysVarTable, EveryDefaultPassesItsOwnRule)
{
    for (const Row& r : tableRows())
        EXPECT_TRUE(r.defaultPassesRule) << r.name;
}

} // namespace

#include "sysvars/SysVarReplayTable.h"

namespace {

TEST(SysVarReplayTable, OpcodesSelectTheirCase)
{
    struct Case
    {
        // Signed, so the list can include -1 as well as the largest value, 0x7FFF.
        std::int16_t opcode;
        SysVarReplayKind kind;
    };
    // Mostly pairs on either side of a boundary: 0x1022 is still a document variable and 0x1023
    // already a host one. Inside the platform block the result also depends on the row, as
    // read-only variables are ignored.
    const Case cases[] = {
        {0x0FFF, SysVarReplayKind::Ignored},
        {0x1000, SysVarReplayKind::Ignored},
        {0x1001, SysVarReplayKind::CommandMarker},
        {0x1002, SysVarReplayKind::DocumentVariable},
        {0x1022, SysVarReplayKind::DocumentVariable},
        {0x1023, SysVarReplayKind::HostVariable},
        {0x1120, SysVarReplayKind::Ignored},
        {0x113A, SysVarReplayKind::Ignored},
        {0x1157, SysVarReplayKind::HostVariable},
        {0x1158, SysVarReplayKind::Ignored},          // BACKZ, read-only
        {0x1159, SysVarReplayKind::PlatformVariable}, // CTAB
        {0x1175, SysVarReplayKind::Ignored},
        {0x1176, SysVarReplayKind::HeaderValue},
        {0x1180, SysVarReplayKind::Ignored}, // DATE, read-only
        {0x118A, SysVarReplayKind::Ignored},
        {0x118C, SysVarReplayKind::HostVariable},
        {0x11BD, SysVarReplayKind::HostVariable},
        {0x11BE, SysVarReplayKind::HeaderValue},
        {0x11C6, SysVarReplayKind::HeaderValue},
        {0x11C7, SysVarReplayKind::ReferenceEditState},
        {0x11C9, SysVarReplayKind::ReferenceEditState},
        {0x11CA, SysVarReplayKind::Ignored},
        {0x7FFF, SysVarReplayKind::Ignored},
        {-1, SysVarReplayKind::Ignored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysVarReplayKindOf(c.opcode), c.kind) << std::hex << c.opcode;
}

} // namespace
