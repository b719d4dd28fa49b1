/*
 * Checks how the host's system variables travel between memory and the "variables" group of a
 * profile store. Loading takes each stored value through a check of its text and of the variable's
 * rule, falls back on the default with one message when it is refused, and then uses up the
 * first-run mark that picks a drawing template. Saving writes only the variables marked as saved.
 * The fixture collects the host's messages, so a test can check what was reported as well as what
 * was loaded.
 */
#include "hostservices/CZrHostAppServicesImpl.h"
#include "hostservices/HostServicesProfileVariables.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/ProfileMessages.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

const QString kVariables = QStringLiteral("variables");

class ProfileVariablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.SetMessageSink([this](const CZrString& text) { lines.push_back(text.toQString()); });
    }
    // The first-run tests change the default locale, which holds for the whole process, so it is
    // put back after every test.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Each call opens a new store on the same path, so values reach a later store only if an
    // earlier one was synced.
    std::unique_ptr<CZrSettingsImpl> OpenStore() { return CZrSettingsImpl::OnFile(filePath(), nullptr); }
    QString filePath() const { return dir.filePath(QStringLiteral("profile.xml")); }

    QTemporaryDir dir;
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    std::vector<QString> lines;
};

// Every saved row of the table, counted from the table itself.
int SavedRowCount()
{
    int count = 0;
// Every row of the included table expands to one addition, and the row's PROFILE word is looked up
// in the SysVarProfile enumeration; a row marked Saved adds 1 and any other adds 0.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, ...)                              \
    count += SysVarProfile::PROFILE == SysVarProfile::Saved ? 1 : 0;
#include "platform/tables/sysvar_table.def"
    return count;
}

TEST_F(ProfileVariablesTest, AnEmptyStoreLoadsEveryDefaultAndSaveWritesExactlyTheSavedKeys)
{
    // The variables are moved off their defaults first, so that finding the defaults afterwards
    // proves the load put them there.
    host.setZOOMFACTOR(20);
    host.setPICKBOX(9);
    host.setFONTALT(OdString(u"other.shx"));
    auto store = OpenStore();
    host.LoadVariables(*store);

    EXPECT_EQ(host.getZOOMFACTOR(), 60);
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.getFONTALT().toQString(), QStringLiteral("simplex.shx"));
    EXPECT_EQ(host.getTREEMAX(), 10000000);
    EXPECT_DOUBLE_EQ(host.getLWDISPSCALE(), 0.55);
    // A missing key is not a refused value, so nothing is reported for it.
    EXPECT_TRUE(lines.empty());

    host.SaveVariables(*store);
    const QStringList keys = store->GetChildKeys(kVariables);
    EXPECT_EQ(keys.size(), SavedRowCount());
    // The fixed number stands beside the table's own count so that a changed row cannot pass
    // unnoticed; whoever adds or removes a saved variable updates it.
    EXPECT_EQ(keys.size(), 310);
    EXPECT_TRUE(keys.contains(QStringLiteral("R12SaveDeviation")));
    EXPECT_TRUE(keys.contains(QStringLiteral("DxfTextAdjustAlignment")));
    EXPECT_TRUE(keys.contains(QStringLiteral("LASTAPPLOADFOLDER")));
    for (const char* never : {"SAVENAME", "CPROFILE", "SCREENMODE", "EXPERT", "SCREENSIZE"})
        EXPECT_FALSE(store->HasKey(kVariables, QString::fromLatin1(never))) << never;
}

TEST_F(ProfileVariablesTest, ValuesComeBackThroughTheFileUnchanged)
{
    // The last character lies beyond 16 bits and takes two UTF-16 units, which a conversion
    // working on single units would damage.
    const OdString wide(u"Zeichnungen \u0436\u4e2d \U0001F600");
    host.setZOOMFACTOR(33);
    host.setAPBOX(false);
    host.setCDEFAULTCOLOR(123456);
    host.setPANSCALE(0.25);
    host.m_MODEMACRO.m_value = wide;
    host.setFONTALT(wide);
    // This value and the 3000000000 below exceed 2147483647, the largest signed 32-bit number, so
    // a detour through a signed int would change them.
    host.setPREVIEW_WIDTH(std::numeric_limits<std::uint32_t>::max());
    host.setMAXHATCHDENSITY(3000000000u);
    host.setLWDEFAULT(static_cast<OdDb::LineWeight>(50));
    host.setR12SaveDeviation(0.125);
    {
        auto store = OpenStore();
        host.SaveVariables(*store);
        ASSERT_TRUE(store->Sync());
    }

    // A second host that never saw the setters, so its values can only come from the file.
    OdStaticRxObject<CZrHostAppServicesImpl> fresh;
    auto store = OpenStore();
    fresh.LoadVariables(*store);
    EXPECT_EQ(fresh.getZOOMFACTOR(), 33);
    EXPECT_FALSE(fresh.getAPBOX());
    EXPECT_EQ(fresh.getCDEFAULTCOLOR(), 123456);
    EXPECT_DOUBLE_EQ(fresh.getPANSCALE(), 0.25);
    EXPECT_EQ(fresh.m_MODEMACRO.m_value.toQString(), wide.toQString());
    EXPECT_EQ(fresh.getFONTALT().toQString(), wide.toQString());
    EXPECT_EQ(fresh.getPREVIEW_WIDTH(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(fresh.getMAXHATCHDENSITY(), 3000000000u);
    EXPECT_EQ(static_cast<int>(fresh.getLWDEFAULT()), 50);
    EXPECT_DOUBLE_EQ(fresh.getR12SaveDeviation(), 0.125);
}

// Read back from the store they were saved into, before any file: the values
// are then the typed ones the save set (numbers, yes/no, text), not text.
TEST_F(ProfileVariablesTest, TypedValuesOfTheLiveStoreLoadAsSaved)
{
    host.setZOOMFACTOR(33);
    host.setAPBOX(false);
    host.setPANSCALE(0.25);
    host.setFONTALT(OdString(u"romans.shx"));
    host.setMAXHATCHDENSITY(3000000000u);
    host.setLWDEFAULT(static_cast<OdDb::LineWeight>(50));
    auto store = OpenStore();
    host.SaveVariables(*store);

    OdStaticRxObject<CZrHostAppServicesImpl> fresh;
    fresh.LoadVariables(*store);
    EXPECT_EQ(fresh.getZOOMFACTOR(), 33);
    EXPECT_FALSE(fresh.getAPBOX());
    EXPECT_DOUBLE_EQ(fresh.getPANSCALE(), 0.25);
    EXPECT_EQ(fresh.getFONTALT().toQString(), QStringLiteral("romans.shx"));
    EXPECT_EQ(fresh.getMAXHATCHDENSITY(), 3000000000u);
    EXPECT_EQ(static_cast<int>(fresh.getLWDEFAULT()), 50);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProfileVariablesTest, StateVariablesResetAndExpertIsReadButNeverWritten)
{
    auto store = OpenStore();
    store->SetValue(kVariables, QStringLiteral("SAVENAME"), QStringLiteral("x.dwg"));
    // The stored 1 must be ignored: the check below expects 3, the variable's starting value, just
    // as the stored SAVENAME must give way to an empty text.
    store->SetValue(kVariables, QStringLiteral("SCREENMODE"), 1);
    store->SetValue(kVariables, QStringLiteral("EXPERT"), 1);
    host.m_SAVENAME.m_value = OdString(u"left over");
    host.LoadVariables(*store);
    EXPECT_EQ(host.m_SAVENAME.m_value.toQString(), QString());
    EXPECT_EQ(host.m_SCREENMODE.m_value, 3);
    EXPECT_EQ(host.getEXPERT(), 1);

    auto other = CZrSettingsImpl::OnFile(dir.filePath(QStringLiteral("other.xml")), nullptr);
    host.SaveVariables(*other);
    EXPECT_FALSE(other->HasKey(kVariables, QStringLiteral("EXPERT")));
    host.LoadVariables(*other);
    // The saved store has no EXPERT key, so this load returns the variable to 0 instead of keeping
    // the 1 from before.
    EXPECT_EQ(host.getEXPERT(), 0);
}

// A stored value is judged as the text stands, before it is narrowed to the
// variable's type, and then by the variable's rule; a refused one is the
// default, named in one line each.
TEST_F(ProfileVariablesTest, MemberValuesAreJudgedByTheirRuleBeforeNarrowing)
{
    auto store = OpenStore();
    store->SetValue(kVariables, QStringLiteral("ZOOMFACTOR"), QStringLiteral("65586")); // 50 once wrapped to a short
    store->SetValue(kVariables, QStringLiteral("APERTURE"), QStringLiteral("500"));     // outside its rule
    store->SetValue(kVariables, QStringLiteral("VSLIGHTINGQUALITY"), QStringLiteral("abc"));
    store->SetValue(kVariables, QStringLiteral("XFADECTL"), QStringLiteral("30"));
    host.LoadVariables(*store);
    EXPECT_EQ(host.getZOOMFACTOR(), 60);
    EXPECT_EQ(host.getAPERTURE(), 10);
    EXPECT_EQ(host.getVSLIGHTINGQUALITY(), 1);
    EXPECT_EQ(host.getXFADECTL(), 30);
    // Three of the four values are refused. APERTURE is reported first although ZOOMFACTOR was set
    // first, so messages do not follow the order of the SetValue calls.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].contains(QLatin1String("APERTURE"))) << lines[0].toStdString();
}

// One stored text and what it must load as; yes/no variables are compared as 0 or 1, and reported
// tells whether exactly one message is due.
struct MirroredCase
{
    const char* name;
    const char* stored;
    int expected;
    bool reported;
};

class MirroredTextTest : public ProfileVariablesTest, public ::testing::WithParamInterface<MirroredCase>
{};

TEST_P(MirroredTextTest, StoredTextGivesTheValueOrTheDefault)
{
    const MirroredCase& c = GetParam();
    auto store = OpenStore();
    store->SetValue(kVariables, QString::fromLatin1(c.name), QString::fromLatin1(c.stored));
    host.LoadVariables(*store);
    const QString name = QString::fromLatin1(c.name);
    // Any name other than the first two reads GRIPCOLOR, so a case for a further variable needs
    // its own branch here.
    const int value = name == QLatin1String("ATTREQ")    ? int(host.getATTREQ())
                      : name == QLatin1String("PICKBOX") ? int(host.getPICKBOX())
                                                         : int(host.getGRIPCOLOR());
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(!lines.empty(), c.reported);
    if (c.reported) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines.front().contains(name)) << lines.front().toStdString();
    }
}

// ATTREQ takes words in any case but only 0 or 1 as numbers, so "2" gives its default 1 and a
// message. For PICKBOX, 70000 does not fit a short and 51 fits but breaks the rule; both end at 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, MirroredTextTest,
    ::testing::Values(MirroredCase{"ATTREQ", "oN", 1, false}, MirroredCase{"ATTREQ", "0", 0, false},
                      MirroredCase{"ATTREQ", "maybe", 1, true}, MirroredCase{"ATTREQ", "2", 1, true},
                      MirroredCase{"PICKBOX", "7", 7, false}, MirroredCase{"PICKBOX", "70000", 3, true},
                      MirroredCase{"PICKBOX", "51", 3, true}, MirroredCase{"PICKBOX", "many", 3, true},
                      MirroredCase{"GRIPCOLOR", "0", 160, true}));

TEST_F(ProfileVariablesTest, ARefusedValueCostsOnlyThatVariableAndTheLoadGoesOn)
{
    auto store = OpenStore();
    store->SetValue(kVariables, QStringLiteral("PICKBOX"), QStringLiteral("99"));
    store->SetValue(kVariables, QStringLiteral("XFADECTL"), QStringLiteral("30")); // after PICKBOX
    store->SetValue(kVariables, QStringLiteral("firstrun"), 1);
    host.LoadVariables(*store);
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.getXFADECTL(), 30);
    EXPECT_EQ(lines.size(), 1u);
    // The mark is used up even though another value in the same load was refused.
    EXPECT_FALSE(store->HasKey(kVariables, QStringLiteral("firstrun")));
}

// A null pointer leaves the key out, while an empty text stores the key with nothing in it; the
// two must lead to different templates.
struct FirstRunCase
{
    QLocale::Country country;
    QLocale::Language language;
    const char* metricStored;   // nullptr: no key
    const char* imperialStored; // nullptr: no key
    const char* expected;
};

class FirstRunTest : public ProfileVariablesTest, public ::testing::WithParamInterface<FirstRunCase>
{};

TEST_P(FirstRunTest, TheTemplateFollowsTheMeasurementSystemAndTheMarkIsConsumed)
{
    const FirstRunCase& c = GetParam();
    // The default locale has to be set before the load, which takes the measurement system from
    // it.
    QLocale::setDefault(QLocale(c.language, c.country));
    auto store = OpenStore();
    store->SetValue(kVariables, QStringLiteral("firstrun"), 1);
    // A template is already stored, so the expected result shows that the mark overrides it.
    store->SetValue(kVariables, QStringLiteral("FCTEMPLATE"), QStringLiteral("mine.dwt"));
    if (c.metricStored)
        store->SetValue(QStringLiteral("preferences_opensave"), QStringLiteral("MetricTemplate"),
                        QString::fromUtf8(c.metricStored));
    if (c.imperialStored)
        store->SetValue(QStringLiteral("preferences_opensave"), QStringLiteral("ImperialTemplate"),
                        QString::fromUtf8(c.imperialStored));
    host.LoadVariables(*store);
    EXPECT_EQ(host.getFCTEMPLATE().toQString(), QString::fromUtf8(c.expected));
    EXPECT_FALSE(store->HasKey(kVariables, QStringLiteral("firstrun")));

    // The next load keeps what the profile holds.
    host.SaveVariables(*store);
    // With the mark gone, this load must return the template just saved and not choose again.
    host.LoadVariables(*store);
    EXPECT_EQ(host.getFCTEMPLATE().toQString(), QString::fromUtf8(c.expected));
}

// Germany is metric and gets the iso template, the United States the other one, unless the
// matching key names its own. In the last case the empty metric text is taken as the answer, and
// the imperial key beside it is not used as a substitute.
INSTANTIATE_TEST_SUITE_P(
    Locales, FirstRunTest,
    ::testing::Values(FirstRunCase{QLocale::Germany, QLocale::German, nullptr, nullptr, "standardiso.dwt"},
                      FirstRunCase{QLocale::UnitedStates, QLocale::English, nullptr, nullptr, "standard.dwt"},
                      FirstRunCase{QLocale::UnitedStates, QLocale::English, nullptr, "us.dwt", "us.dwt"},
                      FirstRunCase{QLocale::Germany, QLocale::German, "", "us.dwt", ""}));

TEST_F(ProfileVariablesTest, WithoutTheMarkTheStoredTemplateStays)
{
    auto store = OpenStore();
    store->SetValue(kVariables, QStringLiteral("FCTEMPLATE"), QStringLiteral("mine.dwt"));
    host.LoadVariables(*store);
    EXPECT_EQ(host.getFCTEMPLATE().toQString(), QStringLiteral("mine.dwt"));
    // Without a mark there is nothing to consume, and the call says so by returning false.
    EXPECT_FALSE(host.ConsumeFirstRunMark(*store));
}

} // namespace

namespace {

TEST_F(ProfileVariablesTest, FileLocationsReadAndWriteTheirVariablesAndARefusedFolderStopsNothing)
{
    HostServicesFileLocations locations(host);
    locations.SetAutoSavePath(dir.path());
    EXPECT_EQ(host.getSAVEFILEPATH().toQString(), dir.path());
    // The folder does not exist, so the variable refuses it. The call must still return normally
    // and leave the earlier folder in place, so that one bad location does not stop the others.
    locations.SetAutoSavePath(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(locations.AutoSavePath(), dir.path());
    locations.SetTempXrefPath(QStringLiteral("/x/"));
    EXPECT_EQ(host.getXLOADPATH().toQString(), QStringLiteral("/x/"));
    // Set on the host and read through the adapter, which shows that the language is not a copy
    // taken at construction.
    host.setLANGUAGE(7);
    EXPECT_EQ(locations.Language(), 7);
    EXPECT_EQ(locations.DrawingTemplateName(), QStringLiteral("standard.dwt"));
}

} // namespace
