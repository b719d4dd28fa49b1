/*
 * Checks how preference values travel between the preference objects, a settings store and its
 * file, and what they push to the display. LoadAll fills the objects from a store, getters and
 * setters work on the objects, SaveAll puts the values into the store, and Sync brings the store
 * to its file. The display is a recorder that the objects reach through a callable, so a test can
 * count what was applied. Loading is expected to apply nothing, while setters and
 * ApplyDisplayPreferences do.
 */
#include "profiles/CZrPreferencesImpl.h"

#include "profiles/CZrSettingsImpl.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the arguments of the calls in order, so a test can tell a repeated call from a single one
// and an applied false from no call at all.
class RecordingDisplay final : public PreferenceDisplayTarget
{
public:
    void ShowScrollBars(bool show) override { scrollBars.push_back(show); }
    void ShowLayoutTabs(bool show) override { layoutTabs.push_back(show); }
    void ApplyCommandWindowPreferences() override { ++commandWindow; }
    void RefreshToolbarButtonSize(int iconSize) override { iconSizes.push_back(iconSize); }
    std::optional<bool> IsModelLayoutCurrent() const override { return model; }

    std::vector<bool> scrollBars;
    std::vector<bool> layoutTabs;
    int commandWindow = 0;
    std::vector<int> iconSizes;
    // Set by a test to choose the current layout. No value is expected to select the model space
    // settings just as true does, and false selects paper space.
    std::optional<bool> model;
};

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::unique_ptr<CZrSettingsImpl> OpenStore(const QString& name = QStringLiteral("profile.xml"))
    {
        // Each call opens a new store. With the same name it works on the same file, which is how
        // a test reads back what an earlier store wrote.
        return CZrSettingsImpl::OnFile(dir.filePath(name), nullptr);
    }

    QTemporaryDir dir;
    RecordingDisplay display;
    // Declared after the display whose address the lambda hands out, so the preferences are
    // destroyed before it.
    CZrPreferencesImpl preferences{[this] { return &display; }};
};

// Every key of every group, counted per group from the lists.
#define COUNT_KEY(KEY, KIND, DEFAULT, SAVED, ACTION) +1
#define COUNT_SAVED_Saved 1
#define COUNT_SAVED_Loaded 0
// The word in the SAVED column is pasted onto the prefix: Saved adds 1 and Loaded adds 0. With a 0
// in front, three rows marked Saved, Loaded and Saved become 0 +1 +0 +1, which is 2.
#define COUNT_SAVED(KEY, KIND, DEFAULT, SAVED, ACTION) +COUNT_SAVED_##SAVED

TEST_F(PreferencesTest, AnEmptyStoreGivesEveryDefaultAndASaveWritesEverySavedKey)
{
    auto store = OpenStore();
    // Values other than the defaults are set first, so the load has to bring back 400 lines and
    // the default font, not just leave the objects as they were built.
    preferences.GetDisplay()->SetHistoryLines(12);
    preferences.GetDisplay()->SetTextFont(CZrString(u"Mono"));
    preferences.LoadAll(*store);

    EXPECT_EQ(preferences.GetDisplay()->GetHistoryLines(), 400);
    EXPECT_EQ(preferences.GetDisplay()->GetTextFont().toQString(), QStringLiteral("monospace"));
    EXPECT_EQ(preferences.GetDisplay()->GetRefeditBackgrndColor(), 0x005B5B5B);
    EXPECT_EQ(preferences.GetOpenSave()->GetTempFileExtension().toQString(), QStringLiteral("ds$"));
    EXPECT_EQ(preferences.GetOpenSave()->GetSaveAsType(), 36);
    EXPECT_EQ(preferences.GetUser()->GetSCMTimeValue(), 250);
    EXPECT_EQ(preferences.GetUser()->GetKeepPaperUnits(), -1);
    // The split keeps empty parts, so 35 parts mean 34 semicolons in the text.
    EXPECT_EQ(preferences.GetUser()->GetDrawingProperties().toQString().split(u';').size(), 35);
    // The pointer's times are the desktop's until a profile holds its own.
    EXPECT_EQ(preferences.GetUser()->GetDoubleClickTime(), 0);
    EXPECT_EQ(preferences.GetUser()->GetPressAndHoldTime(), 0);
    EXPECT_DOUBLE_EQ(preferences.GetPlotSettings()->GetCustomPrintScaleNumerator(), 1.0);
    EXPECT_EQ(preferences.GetHatch()->GetDefaultGradientColor(), 1);
    EXPECT_TRUE(display.iconSizes.empty()) << "a load applies nothing";

    preferences.SaveAll(*store);
    // The counts of the display and system groups come from the key lists themselves. The others
    // are written out, so adding a saved key to one of those groups means changing its number
    // here.
    struct Expected
    {
        const char* group;
        int keys;
    } expected[] = {
        {"preferences_display", 0 ORVEL_PREFERENCES_Display(COUNT_SAVED)},
        {"preferences_drafting", 3},
        {"preferences_opensave", 11},
        {"preferences_output", 10},
        {"preferences_plotsettings_model", 25},
        {"preferences_plotsettings_paper", 25},
        {"preferences_selection", 1},
        {"preferences_system", 0 ORVEL_PREFERENCES_System(COUNT_SAVED)},
        {"preferences_user", 12},
        {"preferences_enterpoint", 3},
        {"preferences_matrixtoolbar", 2},
        {"preferences_hatch", 1},
        {"preferences_packandgo", 14},
    };
    for (const Expected& group : expected)
        EXPECT_EQ(store->GetChildKeys(QString::fromLatin1(group.group)).size(), group.keys) << group.group;
    // These totals include the rows that are loaded but not saved, so they can be larger than the
    // number of keys in the store. They notice a row added to or lost from a list.
    EXPECT_EQ(0 ORVEL_PREFERENCES_Display(COUNT_KEY), 35);
    EXPECT_EQ(0 ORVEL_PREFERENCES_System(COUNT_KEY), 17);
    for (const char* never : {"UsePerformanceMonitor", "UseDefaultFileLocationSetting", "3DMousePlugged"})
        EXPECT_FALSE(store->HasKey(QStringLiteral("preferences_system"), QString::fromLatin1(never))) << never;
    // The load above gave this colour its default, yet a save leaves the key out.
    EXPECT_FALSE(store->HasKey(QStringLiteral("preferences_display"), QStringLiteral("RefeditBackgrndColor")));
}

TEST_F(PreferencesTest, APartialGroupLoadsItsValueAndDefaultsForTheRest)
{
    auto store = OpenStore();
    store->SetValue(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines"), 100);
    // This key is not written by a save, so a value for it has to be put into the store by hand.
    store->SetValue(QStringLiteral("preferences_system"), QStringLiteral("UsePerformanceMonitor"), 1);
    preferences.LoadAll(*store);
    EXPECT_EQ(preferences.GetDisplay()->GetHistoryLines(), 100);
    EXPECT_EQ(preferences.GetDisplay()->GetTextFontSize(), 10);
    EXPECT_EQ(preferences.GetDisplay()->GetPropertiesWindowDisplayMode(), 2);
    EXPECT_TRUE(preferences.GetSystem()->GetUsePerformanceMonitor()) << "honoured though never saved";

    store->SetValue(QStringLiteral("preferences_display"), QStringLiteral("HistoryLines"), QStringLiteral("abc"));
    preferences.LoadAll(*store);
    // A missing key gives the default of 400, but a key that is there and cannot be read as a
    // number gives 0.
    EXPECT_EQ(preferences.GetDisplay()->GetHistoryLines(), 0) << "a stored text that is no number reads as 0";
}

TEST_F(PreferencesTest, WholeFieldsSurviveASaveAndLoadThroughTheFile)
{
    // Cyrillic, a CJK character and one beyond 16 bits, so the name fails to match if any step
    // narrows its characters.
    const QString wide = QStringLiteral("\u0416\u0443\u0440\u043d\u0430\u043b \u8868 \U0001F4D0");
    {
        // The scope closes the first store before the file is opened again below.
        auto store = OpenStore();
        // A number other than 0 and 1 in a yes/no field. The getter gives true, and the stored 7
        // has to survive a save as long as the setter is not called.
        store->SetValue(QStringLiteral("preferences_display"), QStringLiteral("LayoutDisplayPaper"), 7);
        // 65537 is 65536 + 1, so its low 16 bits are 1. The getter gives that 1, while the save
        // has to keep the whole number.
        store->SetValue(QStringLiteral("preferences_hatch"), QStringLiteral("DefaultGradientColor"), 65537);
        preferences.LoadAll(*store);
        EXPECT_TRUE(preferences.GetDisplay()->GetLayoutDisplayPaper());
        EXPECT_EQ(preferences.GetHatch()->GetDefaultGradientColor(), 1);

        preferences.GetOutput()->SetRecentPrinterName(CZrString(wide));
        // The top bit is set, so the handle is too large for a signed 64-bit integer.
        preferences.ModelSpacePlotSettings().SetPlotViewHandle(0x8000000000000123ull);
        preferences.PaperSpacePlotSettings().SetPlotWindowAreaXMax(12.5);
        preferences.GetPackAndGo()->SetBindType(65535);
        preferences.SaveAll(*store);
        // The second half of the test reads from the file, so the values have to have arrived
        // there.
        ASSERT_TRUE(store->Sync());
    }
    // A new object that has seen none of the setters, so the values set above can only reach it
    // through the file.
    CZrPreferencesImpl loaded;
    auto store = OpenStore();
    loaded.LoadAll(*store);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("preferences_display"), QStringLiteral("LayoutDisplayPaper")), 7);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("preferences_hatch"), QStringLiteral("DefaultGradientColor")), 65537);
    EXPECT_EQ(loaded.GetOutput()->GetRecentPrinterName().toQString(), wide);
    EXPECT_EQ(loaded.ModelSpacePlotSettings().GetPlotViewHandle(), 0x8000000000000123ull);
    // The handle was set for model space alone, so a value here would mean that the two groups
    // were mixed up.
    EXPECT_EQ(loaded.PaperSpacePlotSettings().GetPlotViewHandle(), 0u);
    EXPECT_DOUBLE_EQ(loaded.PaperSpacePlotSettings().GetPlotWindowAreaXMax(), 12.5);
    EXPECT_EQ(loaded.GetPackAndGo()->GetBindType(), 65535);

    // Once its setter has run, a boolean is stored as 1.
    loaded.GetDisplay()->SetLayoutDisplayPaper(true);
    loaded.SaveAll(*store);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("preferences_display"), QStringLiteral("LayoutDisplayPaper")), 1);
}

// A profile written before the command window asked for "monospace" holds
// the former default, "Courier" at 10 points: it reads, and is saved again, as
// the default; a font its user chose, Courier at another size among them, stays.
TEST_F(PreferencesTest, AProfileHoldingTheFormerDefaultFontReadsAsTheDefault)
{
    const QString copy = dir.filePath(QStringLiteral("written_profile.xml"));
    // The test works on a copy because it changes and saves the profile.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_PROFILES_TEST_DATA "/profiles/written_profile.xml"), copy));
    const QString group = QStringLiteral("preferences_display");
    auto store = OpenStore(QStringLiteral("written_profile.xml"));
    // If the file did not hold the former font, the conversion checked below would prove nothing.
    ASSERT_EQ(store->GetValue<QString>(group, QStringLiteral("TextFont")).toStdString(), "Courier");
    preferences.LoadAll(*store);
    EXPECT_EQ(preferences.GetDisplay()->GetTextFont().toQString().toStdString(), "monospace");
    EXPECT_EQ(preferences.GetDisplay()->GetTextFontSize(), 10);
    EXPECT_EQ(display.commandWindow, 0) << "a load applies nothing";
    preferences.SaveAll(*store);
    EXPECT_EQ(store->GetValue<QString>(group, QStringLiteral("TextFont")).toStdString(), "monospace");

    // Only the exact name together with the size 10 counts as the former default. Another size,
    // another case or a longer name that begins the same way is kept.
    struct Case
    {
        const char* font;
        int size;
        const char* read;
    } cases[] = {
        {"Courier", 10, "monospace"}, {"Courier", 12, "Courier"},         {"Courier", 9, "Courier"},
        {"courier", 10, "courier"},   {"Courier New", 10, "Courier New"}, {"DejaVu Sans Mono", 10, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        // Both keys are set in each round, so no font or size carries over from the case before.
        store->SetValue(group, QStringLiteral("TextFont"), QString::fromLatin1(c.font));
        store->SetValue(group, QStringLiteral("TextFontSize"), c.size);
        preferences.LoadAll(*store);
        EXPECT_EQ(preferences.GetDisplay()->GetTextFont().toQString().toStdString(), c.read)
            << c.font << " at " << c.size;
        EXPECT_EQ(preferences.GetDisplay()->GetTextFontSize(), c.size) << c.font;
    }
}

TEST_F(PreferencesTest, DisplaySettersApplyOnlyWhatChanged)
{
    CZrPreferencesDisplay& d = *preferences.GetDisplay();
    // These five calls pass the values a new object already holds, without a load before them, so
    // nothing may reach the display.
    d.SetTextFont(CZrString(u"monospace"));
    d.SetTextFontSize(10);
    d.SetTextWinBackgrndColor(0);
    d.SetTextWinTextColor(0);
    d.SetUseLargeToolbarsButtons(false);
    EXPECT_EQ(display.commandWindow, 0);
    EXPECT_TRUE(display.iconSizes.empty());

    d.SetTextFont(CZrString(u"Mono"));
    d.SetTextFontSize(12);
    d.SetTextWinTextColor(0x00FF00);
    // One application for each of the three changed values; they are not gathered into one.
    EXPECT_EQ(display.commandWindow, 3);
    d.SetUseLargeToolbarsButtons(true);
    d.SetUseLargeToolbarsButtons(true);
    // The second call repeats the value and adds nothing.
    EXPECT_EQ(display.iconSizes, std::vector<int>{24});

    // Scroll bars and layout tabs are applied on every call.
    d.SetDisplayScrollBars(false);
    d.SetDisplayLayoutTabs(false);
    d.SetDisplayLayoutTabs(false);
    EXPECT_EQ(display.scrollBars, std::vector<bool>{false});
    EXPECT_EQ(display.layoutTabs, (std::vector<bool>{false, false}));

    // Applies the current values whether or not they changed: the size 24 is sent again, and the
    // command window count goes from 3 to 4.
    preferences.ApplyDisplayPreferences();
    EXPECT_EQ(display.iconSizes, (std::vector<int>{24, 24}));
    EXPECT_EQ(display.commandWindow, 4);

    // Built without a callable, so there is no display to reach. Setting and applying must still
    // work.
    CZrPreferencesImpl headless; // no user interface: only stores
    headless.GetDisplay()->SetTextFont(CZrString(u"Mono"));
    headless.ApplyDisplayPreferences();
    EXPECT_EQ(headless.GetDisplay()->GetTextFont().toQString(), QStringLiteral("Mono"));
}

TEST_F(PreferencesTest, PlotSettingsFollowTheCurrentLayout)
{
    display.model = std::nullopt;
    // Addresses are compared, which shows which of the two objects is returned even while their
    // values are the same.
    EXPECT_EQ(preferences.GetPlotSettings(), &preferences.ModelSpacePlotSettings());
    display.model = true;
    EXPECT_EQ(preferences.GetPlotSettings(), &preferences.ModelSpacePlotSettings());
    display.model = false;
    EXPECT_EQ(preferences.GetPlotSettings(), &preferences.PaperSpacePlotSettings());

    auto store = OpenStore();
    preferences.PaperSpacePlotSettings().SetPlotCfgName(CZrString(u"paper.pc3"));
    // Paper space is the current layout at this point. The save still has to write each object to
    // its own group, so the name must not turn up in the model group.
    preferences.SaveAll(*store);
    EXPECT_EQ(store->GetValue<QString>(QStringLiteral("preferences_plotsettings_paper"), QStringLiteral("PlotCfgName")),
              QStringLiteral("paper.pc3"));
    EXPECT_EQ(store->GetValue<QString>(QStringLiteral("preferences_plotsettings_model"), QStringLiteral("PlotCfgName")),
              QString());
}

} // namespace
