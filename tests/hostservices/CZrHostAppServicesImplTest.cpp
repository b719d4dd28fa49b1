/*
 * Checks the host services' system variables through their public getters and setters, along with
 * the objects and names the services hand out. Most tests run on a host built fresh for them,
 * write a variable, then compare up to three places that must agree: the getter, the host's own
 * member and the platform base class field. Refusals arrive as exceptions and are turned into the
 * variable's name by one helper, so accepted and refused writes read as plain string comparisons.
 * Two tests expand the shared variable table with their own macro and so follow the table row by
 * row. Computed variables are checked first without any sources and then against an in-memory set
 * of them.
 */
#include "hostservices/CZrHostAppServicesImpl.h"

#include <QDir>
#include <QFile>

#include "database/DwgHeaderKey.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/resources/CZrResources.h"

#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <string_view>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// The name an invalid-value error carries, or "" when nothing was thrown.
std::string refusalOf(const std::function<void()>& set)
{
    // Just this one error type counts as a refusal. Anything else a setter throws passes through
    // and fails the test, so a crash-like error cannot be mistaken for a rule doing its work.
    try {
        set();
    } catch (const OdError_InvalidSysvarValue& error) {
        return error.name().toUtf8();
    }
    // The empty string stands for an accepted write, which lets a caller expect "" and still see
    // the offending variable's name in the failure output.
    return {};
}

// GoogleTest builds a new fixture object for each test, so values written to the host in one test
// cannot reach the next.
class HostServicesTest : public ::testing::Test
{
protected:
    // Wrapped by value, so the host lives exactly as long as the fixture and no test has to
    // release it.
    OdStaticRxObject<CZrHostAppServicesImpl> host;

    // The platform's own field of a mirrored variable, as the platform reads it.
    OdDbHostAppServices& platformBase() { return host; }
};

// No setter runs before these reads, so they pin the values a new host starts with. A changed
// default has to be changed here as well.
TEST_F(HostServicesTest, DefaultsReadBackThroughTheGetters)
{
    EXPECT_EQ(host.getZOOMFACTOR(), 60);
    EXPECT_EQ(host.getDEBUGMODE(), 8192);
    EXPECT_EQ(host.get3DMSENSITIVITY(), 60);
    EXPECT_EQ(host.getCDEFAULTCOLOR(), 16291880);
    EXPECT_EQ(host.getLWDISPSCALE(), 0.55);
    EXPECT_EQ(host.getLWDEFAULT(), OdDb::kLnWt025);
    EXPECT_EQ(host.getPROXYSHOW(), OdDb::kProxyShow);
    EXPECT_EQ(host.getMAXHATCHDENSITY(), 1000000u);
    EXPECT_TRUE(host.getATTREQ());
    EXPECT_EQ(host.getFONTALT(), OdString(u"simplex.shx"));
    EXPECT_EQ(host.getFCTEMPLATE(), OdString(u"standard.dwt"));
    EXPECT_EQ(host.getRE_INIT(), 0);
    // Member and platform field agree from the start.
    EXPECT_EQ(platformBase().OdDbHostAppServices::getGRIPSIZE(), 5);
    // Qualifying the call with the class name switches virtual dispatch off. Without it the call
    // would land in the derived getter, and the test would compare the host's member with itself
    // instead of with the platform field.
    EXPECT_EQ(platformBase().OdDbHostAppServices::getFONTALT(), OdString(u"simplex.shx"));
}

// One setter call with its expected outcome. The call is stored as a function so that variables of
// different value types can share a single parameter list.
struct RuleCase
{
    // Printed on failure, because the generated test names are bare indexes and say nothing about
    // the variable.
    const char* what;
    std::function<void(CZrHostAppServicesImpl&)> set;
    // Compared with the std::string from refusalOf, so the contents are compared and not the
    // pointers.
    const char* refusedAs; // "" when accepted
};

class SetterRuleTest : public ::testing::TestWithParam<RuleCase>
{};

TEST_P(SetterRuleTest, RefusalNamesTheVariable)
{
    // A fresh host for each case, with no variable sources set. That matters to the cases marked
    // "without a drawing", "without a profile" and "without a document".
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    const RuleCase& c = GetParam();
    EXPECT_EQ(refusalOf([&] { c.set(host); }), c.refusedAs) << c.what;
}

// Each ordered comparison with NaN is false, so a check of the form "below low or above high" lets
// it through. A rule has to be phrased so that NaN fails it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Many cases come in pairs around a limit: PICKBOX takes 50 and refuses 51, ACISOUTVER takes 31
// and refuses 32, TSPACEFAC takes 4.0 and refuses 4.0001. PANSCALE takes -0.0 because it compares
// equal to 0. DIMFIT 2 is refused here for want of a drawing and not for its size, since a test
// further down has 5 accepted once a drawing answers. The casts for LWDEFAULT and PROXYSHOW build
// values that the enums do not offer by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetterRuleTest,
    ::testing::Values(
        RuleCase{"PICKBOX 50", [](auto& h) { h.setPICKBOX(50); }, ""},
        RuleCase{"PICKBOX 51", [](auto& h) { h.setPICKBOX(51); }, "PICKBOX"},
        RuleCase{"PICKBOX -1", [](auto& h) { h.setPICKBOX(-1); }, "PICKBOX"},
        RuleCase{"DTTOOLAREA 1", [](auto& h) { h.setDTTOOLAREA(1); }, "DTTOOLAREA"},
        RuleCase{"VSEDGEOVERHANG -100", [](auto& h) { h.setVSEDGEOVERHANG(-100); }, ""},
        RuleCase{"VSEDGEOVERHANG 101", [](auto& h) { h.setVSEDGEOVERHANG(101); }, "VSEDGEOVERHANG"},
        RuleCase{"MAXSORT -1", [](auto& h) { h.setMAXSORT(-1); }, "MAXSORT"},
        RuleCase{"ACISOUTVER 31", [](auto& h) { h.setACISOUTVER(31); }, ""},
        RuleCase{"ACISOUTVER 32", [](auto& h) { h.setACISOUTVER(32); }, "ACISOUTVER"},
        RuleCase{"LWDEFAULT -3", [](auto& h) { h.setLWDEFAULT(OdDb::kLnWtByLwDefault); }, ""},
        RuleCase{"LWDEFAULT 24", [](auto& h) { h.setLWDEFAULT(static_cast<OdDb::LineWeight>(24)); }, "LWDEFAULT"},
        RuleCase{"PROXYSHOW 3", [](auto& h) { h.setPROXYSHOW(static_cast<OdDb::ProxyImage>(3)); }, "PROXYSHOW"},
        RuleCase{"CDEFAULTCOLOR 16777216", [](auto& h) { h.setCDEFAULTCOLOR(16777216); }, "CDEFAULTCOLOR"},
        RuleCase{"TSPACEFAC 4.0", [](auto& h) { h.setTSPACEFAC(4.0); }, ""},
        RuleCase{"TSPACEFAC 4.0001", [](auto& h) { h.setTSPACEFAC(4.0001); }, "TSPACEFAC"},
        RuleCase{"TSPACEFAC NaN", [](auto& h) { h.setTSPACEFAC(kNaN); }, "TSPACEFAC"},
        RuleCase{"PANSCALE -0.0", [](auto& h) { h.setPANSCALE(-0.0); }, ""},
        RuleCase{"PANSCALE -0.5", [](auto& h) { h.setPANSCALE(-0.5); }, "PANSCALE"},
        RuleCase{"ZINSCALE NaN", [](auto& h) { h.setZINSCALE(kNaN); }, "ZINSCALE"},
        RuleCase{"RE_INIT 17", [](auto& h) { h.setRE_INIT(17); }, "RE_INIT"},
        RuleCase{"SAVEFILEPATH missing", [](auto& h) { h.setSAVEFILEPATH(OdString(u"/no/such/folder/here")); },
                 "SAVEFILEPATH"},
        RuleCase{"DIMFIT 6", [](auto& h) { h.setDIMFIT(6); }, "DIMFIT"},
        RuleCase{"DIMFIT 2 without a drawing", [](auto& h) { h.setDIMFIT(2); }, "DIMFIT"},
        RuleCase{"OSNAPHATCH 2", [](auto& h) { h.setOSNAPHATCH(2); }, "OSNAPHATCH"},
        RuleCase{"DCTMAIN without a profile", [](auto& h) { h.setDCTMAIN(OdString(u"en.dct")); }, "DCTMAIN"},
        RuleCase{"ACTDB without a document", [](auto& h) { h.setACTDB(1); }, "ACTDB"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::to_string(info.index); });

// Equality with the stored value has to win over the rule. Writing 70 over 70 raises nothing
// although the limit is 50, while 71 differs, meets the rule and is refused, leaving 70 in place.
// Checking the rule first would make writing back a loaded value fail.
TEST_F(HostServicesTest, AnUnchangedValueIsAcceptedEvenWhenTheRuleRefusesIt)
{
    // Written straight into the member because the setter would refuse 70 on a host that still
    // holds its default.
    host.m_PICKBOX.m_value = 70; // stored by a profile load, outside the rule
    EXPECT_EQ(refusalOf([&] { host.setPICKBOX(70); }), "");
    EXPECT_EQ(refusalOf([&] { host.setPICKBOX(71); }), "PICKBOX");
    EXPECT_EQ(host.getPICKBOX(), 70);
}

// Covers an integer, an enum and a string, since each type takes its own path into the platform
// field.
TEST_F(HostServicesTest, MirroredSettersKeepThePlatformFieldInStep)
{
    host.setGRIPSIZE(10);
    EXPECT_EQ(host.getGRIPSIZE(), 10);
    EXPECT_EQ(platformBase().OdDbHostAppServices::getGRIPSIZE(), 10);
    // A refused write must leave both copies alone. The read after it still gives 10, so the rule
    // has to be applied before the platform field is written.
    EXPECT_THROW(host.setGRIPSIZE(0), OdError_InvalidSysvarValue);
    EXPECT_EQ(platformBase().OdDbHostAppServices::getGRIPSIZE(), 10);

    host.setLWDEFAULT(OdDb::kLnWtByLwDefault);
    EXPECT_EQ(platformBase().OdDbHostAppServices::getLWDEFAULT(), OdDb::kLnWtByLwDefault);
    host.setFONTALT(OdString(u"romans.shx"));
    EXPECT_EQ(platformBase().OdDbHostAppServices::getFONTALT(), OdString(u"romans.shx"));
}

// A value the variable's rule accepts and that differs from `current`.
template <class T>
T otherAcceptedValue(const T& current, const std::string& rule, double lo, double hi)
{
    // The choice is made at compile time, so the arithmetic further down is never instantiated for
    // strings or booleans, where it would not compile.
    if constexpr (std::is_same_v<T, bool>) {
        return !current;
    } else if constexpr (std::is_same_v<T, OdString>) {
        // Two texts are needed: if the variable already holds the first, the second still differs.
        return current == OdString(u"mirror check") ? OdString(u"other") : OdString(u"mirror check");
    } else if constexpr (std::is_same_v<T, OdDb::LineWeight>) {
        // Line weights are a fixed set of values, so adding a step to the current one could land
        // on a weight the rule refuses. Two known members are swapped instead.
        return current == OdDb::kLnWtByLwDefault ? OdDb::LineWeight(50) : OdDb::kLnWtByLwDefault;
    } else if constexpr (std::is_same_v<T, double>) {
        // With a range the answer is one of its ends. For bounds 0 and 50, a current value of 5
        // gives 0 and a current value of 0 gives 50. This needs lo and hi to differ. Under other
        // rules the value moves upward, so a non-negative number stays non-negative.
        return rule == "IsInRange" ? (current == lo ? hi : lo) : current + 1.5;
    } else {
        // Bounds arrive as double for every type. The low bound is narrowed to T before the
        // comparison, so it is compared in the form the variable would store.
        if (rule == "IsInRange")
            return static_cast<T>(
                static_cast<long long>(static_cast<T>(static_cast<long long>(lo)) == current ? hi : lo));
        // Without a range the value moves up by 3, so 5 becomes 8. A new kind of rule that refuses
        // such a step needs its own branch here.
        return static_cast<T>(static_cast<long long>(current) + 3);
    }
}

// Every mirrored variable starts and stays in step with the platform's own
// field; a setter wired to the wrong field, or none, shows here by name.
TEST_F(HostServicesTest, EveryMirroredVariableStartsAndStaysInStepWithThePlatform)
{
    // Counts expanded rows, because a table that expanded to nothing would otherwise pass without
    // checking a thing.
    int checked = 0;
// The table include below turns each mirrored row into one block. A block compares both copies,
// writes another accepted value and compares both again. The rule's name is passed as text so that
// the helper can choose a fitting value. The ASSERT on the chosen value guards the rest: if it
// equalled the old one, the write would change nothing and a setter that ignores the platform
// field would go unnoticed.
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR,       \
                        MIRRORED)                                                                                      \
    {                                                                                                                  \
        const TYPE before = host.get##IDENT();                                                                         \
        EXPECT_TRUE(platformBase().OdDbHostAppServices::get##IDENT() == before) << NAME << " starts out of step";      \
        const TYPE value = otherAcceptedValue<TYPE>(before, #RULE, double(LO), double(HI));                            \
        ASSERT_FALSE(value == before) << NAME;                                                                         \
        EXPECT_EQ(refusalOf([&] { host.set##IDENT(value); }), "") << NAME;                                             \
        EXPECT_TRUE(host.get##IDENT() == value) << NAME;                                                               \
        EXPECT_TRUE(platformBase().OdDbHostAppServices::get##IDENT() == value) << NAME << " left the platform behind"; \
        ++checked;                                                                                                     \
    }
#include "platform/tables/sysvar_table.def"
    // Pins the number of mirrored rows. Adding or removing one in the table means changing this
    // figure too.
    EXPECT_EQ(checked, 50);
}

// Every setter whose rule bounds a double refuses a NaN by name and keeps
// its value, hand-written setters included.
TEST_F(HostServicesTest, EveryBoundedRealRefusesNaN)
{
    int checked = 0;
    // The host is an auto parameter to make the body depend on a template argument. Only then does
    // the compile-time test inside really discard the code for variables that are not doubles.
    const auto check = [&](auto& h, const char* name, const std::string& rule, auto get, auto set) {
        if constexpr (std::is_same_v<decltype(get(h)), double>) {
            // Filters on the rule's name as written in the table. Other rules set no bound, so NaN
            // is not expected to be refused under them. A new bounding rule for doubles has to be
            // added here to be covered.
            if (rule != "IsInRange" && rule != "IsNonNegative")
                return;
            const double before = get(h);
            // The name must be the variable's own, so a setter that passes its value on and
            // reports another variable fails here.
            EXPECT_EQ(refusalOf([&] { set(h, kNaN); }), name) << name;
            // CDATE reads the clock, so only its refusal is comparable.
            if (std::string_view(name) != "CDATE") {
                // Compared exactly, since a refused write must not touch the stored value at all.
                EXPECT_TRUE(get(h) == before) << name << " changed";
            }
            ++checked;
        }
    };
// Each row supplies a getter and a setter as generic lambdas. The setter tests the getter's type
// once more, because its body would otherwise have to compile a double argument for string and
// enum variables as well.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    check(                                                                                                             \
        host, NAME, #RULE, [](auto& h) { return h.get##IDENT(); },                                                     \
        [](auto& h, auto value) {                                                                                      \
            if constexpr (std::is_same_v<decltype(h.get##IDENT()), double>)                                            \
                h.set##IDENT(value);                                                                                   \
        });
#include "platform/tables/sysvar_table.def"
    // Only guards against a table in which no row matched. The number of bounded reals may change
    // without an edit here.
    EXPECT_GT(checked, 0);
}

// Existence alone is not enough: the second path does exist but names a file, and it is refused
// while the earlier folder stays stored.
TEST_F(HostServicesTest, SaveFilePathTakesAnExistingFolderOnly)
{
    QTemporaryDir dir;
    // Declared after the folder and therefore destroyed before it, so the file is gone by the time
    // the folder is removed.
    QTemporaryFile file(dir.path() + QStringLiteral("/fileXXXXXX"));
    // QTemporaryFile creates the file and fills in its final name on opening. Before that there
    // would be no existing file to offer to the setter.
    ASSERT_TRUE(file.open());
    host.setSAVEFILEPATH(OdString(dir.path()));
    EXPECT_EQ(host.getSAVEFILEPATH(), OdString(dir.path()));
    EXPECT_EQ(refusalOf([&] { host.setSAVEFILEPATH(OdString(file.fileName())); }), "SAVEFILEPATH");
    EXPECT_EQ(host.getSAVEFILEPATH(), OdString(dir.path()));
}

// OSNAPHATCH lives in bit 0 of OSOPTIONS: writing sets or clears that bit,
// so writing the same value twice leaves OSOPTIONS as the first write did.
TEST_F(HostServicesTest, OsnapHatchSetsOrClearsBitZeroNeverToggles)
{
    // The bit is stored inverted: OSNAPHATCH 1 means bit 0 is clear. Starting from 3, binary 11,
    // writing 1 leaves 2, binary 10, and writing 0 brings back 3. Bit 1 is set from the start to
    // show that neighbouring bits survive.
    host.setOSOPTIONS(3);
    host.setOSNAPHATCH(1);
    EXPECT_EQ(host.getOSOPTIONS(), 2);
    EXPECT_EQ(host.getOSNAPHATCH(), 1);
    host.setOSNAPHATCH(1);
    EXPECT_EQ(host.getOSOPTIONS(), 2);
    host.setOSNAPHATCH(0);
    EXPECT_EQ(host.getOSOPTIONS(), 3);
    EXPECT_EQ(host.getOSNAPHATCH(), 0);
    host.setOSNAPHATCH(0);
    EXPECT_EQ(host.getOSOPTIONS(), 3);
    // From 0 the bit is already clear, so OSNAPHATCH reads 1, and writing 0 sets bit 0 alone,
    // which gives 1.
    host.setOSOPTIONS(0);
    EXPECT_EQ(host.getOSNAPHATCH(), 1);
    host.setOSNAPHATCH(0);
    EXPECT_EQ(host.getOSOPTIONS(), 1);
}

// SELECTBOX is PICKBOX seen as a 32-bit value; a value PICKBOX cannot take is
// PICKBOX's refusal, also when it would fit after cutting to 16 bits.
TEST_F(HostServicesTest, SelectBoxWritesPickBoxAndChecksBeforeNarrowing)
{
    host.setSELECTBOX(10);
    EXPECT_EQ(host.getPICKBOX(), 10);
    EXPECT_EQ(host.getSELECTBOX(), 10);
    // The platform field follows as well, so a write through the alias gets the same mirroring as
    // a direct PICKBOX write.
    EXPECT_EQ(platformBase().OdDbHostAppServices::getPICKBOX(), 10);
    // The last two values probe the narrowing. 65541 is 65536 + 5, so its low 16 bits are 5, and
    // those of -65536 are 0. If the value were cut before the check, 65541 would be stored as a
    // valid 5.
    for (std::int32_t refused : {51, -1, 65541, -65536})
        EXPECT_EQ(refusalOf([&] { host.setSELECTBOX(refused); }), "PICKBOX") << refused;
    EXPECT_EQ(host.getPICKBOX(), 10);
}

// No sources are set here, so whatever depends on a document, drawing or profile must fall back to
// a neutral answer: -1 for the document number, 0 or an empty text for the rest. Locale, platform,
// memory size and clock do not need sources and must still give real values.
TEST_F(HostServicesTest, ComputedVariablesAnswerWithoutADocument)
{
    EXPECT_EQ(host.getACTDB(), -1);
    EXPECT_EQ(host.getDIMFIT(), 0);
    EXPECT_TRUE(host.getSCREENSIZE().isEqualTo(OdGePoint2d(0.0, 0.0)));
    EXPECT_TRUE(host.getCPROFILE().isEmpty());
    EXPECT_TRUE(host.getDCTCUST().isEmpty());
    EXPECT_TRUE(host.getREFEDITNAME().isEmpty());
    EXPECT_TRUE(host.getROAMABLEROOTPREFIX().isEmpty());
    EXPECT_TRUE(host.getTEMPPREFIX().isEmpty());
    EXPECT_EQ(host.getVPMAXIMIZEDSTATE(), 0);
    EXPECT_FALSE(host.getLOCALE().isEmpty());
    EXPECT_FALSE(host.getPLATFORM().isEmpty());
    EXPECT_GT(host.getMEMORYSIZE(), 0);
    const double cdate = host.getCDATE();
    // The whole part holds year, month and day and the fraction holds the time, so both limits are
    // plain numeric comparisons. The upper one is the last moment of the year 9999.
    EXPECT_GT(cdate, 20000101.0);
    EXPECT_LT(cdate, 99991231.235959999);
}

// A computed variable still stores and records a value set through its
// setter, yet its getter goes on answering the computed value.
TEST_F(HostServicesTest, SettingAComputedVariableStoresTheMemberOnly)
{
    // An invented locale, so the computed answer cannot happen to equal it and the two values stay
    // distinguishable.
    host.setLOCALE(OdString(u"xx_YY"));
    EXPECT_EQ(host.m_LOCALE.m_value, OdString(u"xx_YY"));
    EXPECT_NE(host.getLOCALE(), OdString(u"xx_YY"));
}

// Keeps every source in memory. An empty optional means that nothing is there to answer, such as
// no open drawing or no active document, and a false result from a setter means that nobody took
// the value.
class FakeSources : public HostVariableSources
{
public:
    OdString tempFolder() const override { return temp; }
    OdString userAppDataFolder() const override { return appData; }
    std::optional<short> activeDimfit() const override { return dimfit; }
    bool setActiveDimfit(short value) override
    {
        // Without an active drawing the value has nowhere to go, and it is dropped, not remembered
        // for later.
        if (!dimfit)
            return false;
        dimfit = value;
        return true;
    }
    std::optional<OdString> fileLocation(FileLocation which) const override
    {
        // Only the main dictionary has a location here. Requests for other locations find nothing,
        // which lets one object serve both the accepted and the refused case.
        return which == FileLocation::MainDictionary ? std::optional<OdString>(mainDictionary) : std::nullopt;
    }
    bool setFileLocation(FileLocation which, const OdString& value) override
    {
        if (which != FileLocation::MainDictionary)
            return false;
        mainDictionary = value;
        return true;
    }

    std::optional<short> activeDocumentNumber() const override { return active; }
    // Documents 1 and 2 exist and no others, so 7 in the ACTDB test names none.
    bool hasDocumentNumber(short number) const override { return number == 1 || number == 2; }
    // Takes the number unchecked. The host has to ask hasDocumentNumber first, and the ACTDB test
    // shows that it does, because the active number survives a refused write.
    void activateDocument(short number) override { active = number; }

    // Public so that a test can change a source between two reads and see what the host makes of
    // it.
    OdString temp, appData, mainDictionary;
    std::optional<short> dimfit;
    std::optional<short> active;
};

TEST_F(HostServicesTest, ComputedVariablesReadTheirSources)
{
    FakeSources sources;
    // The host keeps the pointer and asks again on each read, which is why the later changes to
    // this object show through the getters. The object is local, so these variables must not be
    // read once the test body has ended.
    host.SetVariableSources(&sources);

    sources.temp = OdString(u"/var/tmp//");
    // The prefix ends in exactly one separator: two are cut to one here, and the profile folder
    // below, which has none, gains one. A bare "/" counts as no folder and gives an empty prefix.
    EXPECT_EQ(host.getTEMPPREFIX(), OdString(u"/var/tmp/"));
    sources.temp = OdString(u"/");
    EXPECT_TRUE(host.getTEMPPREFIX().isEmpty());
    sources.appData = OdString(u"/home/u/.local/share/Orvel/Profile");
    EXPECT_EQ(host.getROAMABLEROOTPREFIX(), OdString(u"/home/u/.local/share/Orvel/Profile/"));

    sources.dimfit = 3;
    EXPECT_EQ(host.getDIMFIT(), 3);
    host.setDIMFIT(5);
    EXPECT_EQ(*sources.dimfit, 5);
    // A drawing is present this time, so the refusal comes from the range. The source still holds
    // 5 afterwards, so the value is checked before it is passed on.
    EXPECT_EQ(refusalOf([&] { host.setDIMFIT(7); }), "DIMFIT");
    EXPECT_EQ(*sources.dimfit, 5);

    host.setDCTMAIN(OdString(u"de.dct"));
    EXPECT_EQ(host.getDCTMAIN(), OdString(u"de.dct"));
    // Sources are set, yet this one accepts the main dictionary only. Its false result has to
    // surface as a refusal under the name of the variable that was written.
    EXPECT_EQ(refusalOf([&] { host.setDCTCUST(OdString(u"x")); }), "DCTCUST");
}

// ACTDB's write activates another document; its number must name one.
TEST_F(HostServicesTest, ActdbActivatesAnExistingDocumentOnly)
{
    FakeSources sources;
    sources.active = 1;
    host.SetVariableSources(&sources);
    host.setACTDB(2);
    EXPECT_EQ(host.getACTDB(), 2);
    // The member records the number too, although the getter answers from the active document.
    EXPECT_EQ(host.m_ACTDB.m_value, 2);
    EXPECT_EQ(refusalOf([&] { host.setACTDB(7); }), "ACTDB");
    EXPECT_EQ(host.getACTDB(), 2);
}

// Despite the "new" in its name, the second call returns the first pointer. Callers share one
// meter and must not delete it.
TEST_F(HostServicesTest, ProgressMeterIsOneObjectForTheWholeRun)
{
    CZrProgressor* first = host.newProgressMeter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host.newProgressMeter(), first);
}

// The services own one pattern manager, bound to them, which finds the
// patterns a drafter expects by name in the shipped files of the support
// folder: in inches for imperial drawings, in millimetres for metric ones.
TEST_F(HostServicesTest, HatchPatternsAreFoundByNameInTheShippedPatternFiles)
{
    OdHatchPatternManager* manager = host.hatchPatternManager();
    ASSERT_NE(manager, nullptr);
    // The cast turns the host's address into the address of its base part, the type the manager is
    // compared by.
    EXPECT_EQ(manager->applicationService(), static_cast<OdDbBaseHostAppServices*>(&host));
    EXPECT_EQ(host.hatchPatternManager(), manager);
    // Keeps each requested file name together with its hint, so the end of the test can tell which
    // pattern files were looked up.
    QStringList asked;
    // The first callback resolves file names. It looks in the shipped support folder, so the test
    // depends on the real pattern files and not on a copy made for it. An empty result means that
    // the file was not found.
    host.SetFontUi({[&](const CZrString& name, bool, OdRxObject*, int hint) {
                        asked << QStringLiteral("%1 %2").arg(name.toQString()).arg(hint);
                        const QString path =
                            QDir(QStringLiteral(ORVEL_DEFAULT_FILES_DIR "/Support")).filePath(name.toQString());
                        return QFile::exists(path) ? CZrString(path) : CZrString();
                    },
                    {},
                    {},
                    {}});

    // The number beside each name is how many line families the pattern must have. SOLID has 0, so
    // the loop over families does not run for it and only retrieval and size are checked.
    const struct
    {
        const char* name;
        std::size_t families;
    } basics[] = {{"SOLID", 0},  {"line45", 1}, {"CROSS", 2},  {"BRICK", 3},  {"GRID", 2},     {"ANSI32", 2},
                  {"ANSI33", 2}, {"ANSI34", 4}, {"ANSI35", 2}, {"ANSI36", 1}, {"ANSI37", 2},   {"ANSI38", 2},
                  {"HONEY", 3},  {"GRASS", 3},  {"EARTH", 6},  {"NET", 2},    {"CONCRETE", 9}, {"DOTS", 1}};
    for (const auto& basic : basics) {
        OdHatchPattern inches;
        OdHatchPattern millimetres;
        ASSERT_EQ(
            manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(basic.name), OdDb::kEnglish, inches),
            eOk)
            << basic.name;
        ASSERT_EQ(
            manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(basic.name), OdDb::kMetric, millimetres),
            eOk)
            << basic.name;
        // These two have to stop the test on failure: the loop below indexes both patterns with
        // one counter and would run past the end of the shorter one.
        ASSERT_EQ(inches.size(), basic.families) << basic.name;
        ASSERT_EQ(millimetres.size(), basic.families) << basic.name;
        for (std::size_t i = 0; i < inches.size(); ++i) {
            EXPECT_DOUBLE_EQ(inches[i].angle, millimetres[i].angle) << basic.name;
            // Lengths scale by 25.4 millimetres to the inch while angles stay as they are, so an
            // offset of 0.125 becomes 3.175. The tolerance absorbs the rounding of numbers written
            // in decimal in two separate files.
            EXPECT_NEAR(millimetres[i].patternOffset.y, inches[i].patternOffset.y * 25.4, 1e-9) << basic.name;
            // The offset is the step from one line of a family to the next. With a length of 0 the
            // lines would all fall on one another.
            EXPECT_GT(inches[i].patternOffset.length(), 0.0) << basic.name;
        }
    }
    EXPECT_TRUE(asked.contains(QStringLiteral("patterns.pat 6"))) << asked.join(", ").toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("patternsiso.pat 6"))) << asked.join(", ").toStdString();
    OdHatchPattern none;
    // An unknown name is reported through the result code, not by an exception and not by some
    // other pattern.
    EXPECT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"NOSUCH"), OdDb::kEnglish, none),
              eKeyNotFound);
}

// Names map to themselves, underscore included.
TEST_F(HostServicesTest, ProfileKeyIsTheVariableName)
{
    EXPECT_EQ(host.GetMappedName(CZrString(u"PICKBOX")), CZrString(u"PICKBOX"));
    EXPECT_EQ(host.GetMappedName(CZrString(u"RE_INIT")), CZrString(u"RE_INIT"));
}

} // namespace

namespace {

// A warning is shown when three things hold together: the code is eTxError, the application is
// AecBase in any letter case, and the kind is "1". The three hidden rows each break just one of
// these, so a condition that was dropped would show up.
TEST(HostServicesWarnings, OnlyEarlierVersionObjectsOfTheAddOnProductAreShownAndWithoutProductNames)
{
    struct RecordingSystem : OdRxSystemServices
    {
        void warning(const OdString& text) override { lines << text.toQString(); }
        QStringList lines;
    };
    OdStaticRxObject<RecordingSystem> system;
    // Installed for the whole process, so it has to be taken out again at the end, before the
    // local object behind the pointer goes away.
    odSetSystemServices(&system);
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    const struct
    {
        OdResult code;
        const char16_t* app;
        const char16_t* kind;
        bool shown;
    } cases[] = {
        {eTxError, u"AecBase", u"1", true},       {eTxError, u"AECBASE", u"1", true},
        {eTxError, u"AecBase", u"2", false},      {eTxError, u"Other", u"1", false},
        {eInvalidInput, u"AecBase", u"1", false},
    };
    for (const auto& c : cases) {
        // Cleared each time so that the size counts the lines of this case alone.
        system.lines.clear();
        host.warning(
            OdError(c.code, OdErrorContext(c.code, OdString(c.app), OdString(c.kind), OdString(), OdString())));
        EXPECT_EQ(system.lines.size(), c.shown ? 1 : 0) << QString::fromStdU16String(c.app).toStdString();
    }
    system.lines.clear();
    host.warning(OdError(eTxError, OdErrorContext(eTxError, OdString(u"AecBase"), OdString(u"1"), {}, {})));
    // Stops here if there is no line, since the next checks read the first element.
    ASSERT_EQ(system.lines.size(), 1);
    EXPECT_TRUE(system.lines[0].startsWith(QStringLiteral("This drawing contains earlier version objects")));
    EXPECT_FALSE(system.lines[0].contains(QStringLiteral(":\n\n"))) << "no list of products";
    host.warning(OdError(eTxError)); // no context: nothing, no failure
    EXPECT_EQ(system.lines.size(), 1);
    odSetSystemServices(nullptr);
}

TEST(HostServicesNames, ProgramProductAndTheirVariablesAgree)
{
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    // Checked first because the comparisons below would also hold if every name were empty.
    EXPECT_FALSE(host.getPROGRAM().isEmpty());
    EXPECT_EQ(host.getPRODUCT(), host.getPROGRAM());
    EXPECT_EQ(host.program(), host.getPROGRAM());
    EXPECT_EQ(host.product(), host.getPROGRAM());
    EXPECT_EQ(host.companyName(), OdString(CZrResources().getManufacturer()));
    EXPECT_FALSE(host.companyName().isEmpty());
    EXPECT_EQ(host.getDbKey(), DwgHeaderKey()) << "the one key of the process";
    // Needed beside the equality above, which two null pointers would satisfy as well.
    EXPECT_NE(host.getDbKey(), nullptr);
}

} // namespace
