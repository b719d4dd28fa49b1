/*
 * Generates the classes that hold a profile's preference values. The table of a group is expanded
 * into accessors and into fields: a row's kind chooses the field type and the conversions in
 * getter and setter, and its action chooses what the setter does to the live user interface. Loads
 * write straight to the fields and tell the interface nothing. The root object owns the group
 * objects and hands out pointers to them. It is given a source through which the interface is
 * looked up at the time of use, so no pointer to the interface is kept.
 */
#pragma once

#include "profiles/CZrPreferencesGroups.h"
#include "profiles/PreferenceDisplayTarget.h"

#include <QString>

#include <functional>

class CZrSettings;

// Where the display preferences find the live user interface; answers null
// while there is none.
using PreferenceDisplaySource = std::function<PreferenceDisplayTarget*()>;

// Default-aware readers: the stored value when the store has the group and
// the key, else the default. A stored value of another kind is converted;
// one that does not convert gives 0, 0.0 or the empty text, not the default.
void ReadPreferenceInt(const QString& key, const std::int32_t* defaultValue, std::int32_t* field, const QString& group,
                       const CZrSettings& settings);
void ReadPreferenceString(const QString& key, const QString* defaultValue, QString* field, const QString& group,
                          const CZrSettings& settings);
void ReadPreferenceDouble(const QString& key, const double* defaultValue, double* field, const QString& group,
                          const CZrSettings& settings);
// The 64 bits come back unchanged, a set top bit included.
void ReadPreferenceInt64(const QString& key, const std::uint64_t* defaultValue, std::uint64_t* field,
                         const QString& group, const CZrSettings& settings);

// A boolean and a 16-bit value sit in 32-bit fields, because the whole integer read from the store
// is kept until a setter replaces it. A loaded 7 reads as true and is saved again as 7.
#define ORVEL_PREFERENCE_FIELD_Bool std::int32_t
#define ORVEL_PREFERENCE_FIELD_Int32 std::int32_t
#define ORVEL_PREFERENCE_FIELD_Colour std::int32_t
#define ORVEL_PREFERENCE_FIELD_UInt16 std::int32_t
#define ORVEL_PREFERENCE_FIELD_Double double
#define ORVEL_PREFERENCE_FIELD_UInt64 std::uint64_t
// QString is what the settings store is given; the accessors convert to and from CZrString.
#define ORVEL_PREFERENCE_FIELD_String QString

// What a getter answers for a field, and what a setter stores for a value.
#define ORVEL_PREFERENCE_GET_Bool(field) ((field) != 0)
#define ORVEL_PREFERENCE_GET_Int32(field) (field)
#define ORVEL_PREFERENCE_GET_Colour(field) (field)
// The mask drops the high half: a stored 65537 answers 1, and a stored -1 answers 65535.
#define ORVEL_PREFERENCE_GET_UInt16(field) static_cast<std::uint16_t>((field)&0xFFFF)
#define ORVEL_PREFERENCE_GET_Double(field) (field)
#define ORVEL_PREFERENCE_GET_UInt64(field) (field)
#define ORVEL_PREFERENCE_GET_String(field) CZrString(field)
// A boolean that is set is normalised to 1 or 0, unlike one that is loaded.
#define ORVEL_PREFERENCE_STORE_Bool(value) ((value) ? 1 : 0)
#define ORVEL_PREFERENCE_STORE_Int32(value) (value)
#define ORVEL_PREFERENCE_STORE_Colour(value) (value)
#define ORVEL_PREFERENCE_STORE_UInt16(value) static_cast<std::int32_t>(value)
#define ORVEL_PREFERENCE_STORE_Double(value) (value)
#define ORVEL_PREFERENCE_STORE_UInt64(value) (value)
#define ORVEL_PREFERENCE_STORE_String(value) (value).toQString()
// Whether a new value equals the stored one (a boolean compared as a truth value).
#define ORVEL_PREFERENCE_SAME_Bool(field, value) (((field) != 0) == (value))
// Comparisons exist for booleans, 32-bit integers, colours and strings; a row of another kind with
// the CommandWindow or ToolbarSize action does not compile until one is added here. For booleans a
// loaded 7 equals true, so setting true with such an action leaves the 7 in place.
#define ORVEL_PREFERENCE_SAME_Int32(field, value) ((field) == (value))
#define ORVEL_PREFERENCE_SAME_Colour(field, value) ((field) == (value))
#define ORVEL_PREFERENCE_SAME_String(field, value) (CZrString(field).compare(value) == 0)

// The action of a row names one of these macros, which forms the whole body of a setter and relies
// on the parameter being called value. None stores and informs nobody.
#define ORVEL_PREFERENCE_SET_None(KEY, KIND) m_##KEY = ORVEL_PREFERENCE_STORE_##KIND(value);
// There is no test for an unchanged value: a repeated call still reaches the interface. The field
// is stored first, so the value is kept when there is no target.
#define ORVEL_PREFERENCE_SET_ScrollBars(KEY, KIND)                                                                     \
    m_##KEY = ORVEL_PREFERENCE_STORE_##KIND(value);                                                                    \
    if (PreferenceDisplayTarget* target = Target())                                                                    \
        target->ShowScrollBars(value);
#define ORVEL_PREFERENCE_SET_LayoutTabs(KEY, KIND)                                                                     \
    m_##KEY = ORVEL_PREFERENCE_STORE_##KIND(value);                                                                    \
    if (PreferenceDisplayTarget* target = Target())                                                                    \
        target->ShowLayoutTabs(value);
// Returns from the setter itself when the value is unchanged, so code placed after this macro in
// the accessor would be skipped. The field is stored before the call because
// ApplyCommandWindowPreferences is passed no value.
#define ORVEL_PREFERENCE_SET_CommandWindow(KEY, KIND)                                                                  \
    if (ORVEL_PREFERENCE_SAME_##KIND(m_##KEY, value))                                                                  \
        return;                                                                                                        \
    m_##KEY = ORVEL_PREFERENCE_STORE_##KIND(value);                                                                    \
    if (PreferenceDisplayTarget* target = Target())                                                                    \
        target->ApplyCommandWindowPreferences();
// Stored before the refresh, which reads the fields again. Changing the small size from 16 to 24
// while large buttons are in use therefore sends the large size once more.
#define ORVEL_PREFERENCE_SET_ToolbarSize(KEY, KIND)                                                                    \
    if (ORVEL_PREFERENCE_SAME_##KIND(m_##KEY, value))                                                                  \
        return;                                                                                                        \
    m_##KEY = ORVEL_PREFERENCE_STORE_##KIND(value);                                                                    \
    RefreshToolbarButtonSize();

// KEY is pasted into the method names and the field name and is also the settings key, so renaming
// a row changes the interface and the stored key together.
#define ORVEL_PREFERENCE_ACCESSORS(KEY, KIND, DEFAULT, SAVED, ACTION)                                                  \
    ORVEL_PREFERENCE_TYPE_##KIND Get##KEY() const override                                                             \
    {                                                                                                                  \
        return ORVEL_PREFERENCE_GET_##KIND(m_##KEY);                                                                   \
    }                                                                                                                  \
    void Set##KEY(const ORVEL_PREFERENCE_TYPE_##KIND& value) override                                                  \
    {                                                                                                                  \
        ORVEL_PREFERENCE_SET_##ACTION(KEY, KIND)                                                                       \
    }
// Fields start at the table's default, the same one a load falls back on, so a new group object
// and one loaded from an empty store hold the same values.
#define ORVEL_PREFERENCE_FIELD(KEY, KIND, DEFAULT, SAVED, ACTION) ORVEL_PREFERENCE_FIELD_##KIND m_##KEY = DEFAULT;

// What the Display group adds: the tool-button size it applies.
#define ORVEL_PREFERENCE_EXTRA_Display                                                                                 \
    /* "LargeToolbarsIconSize" or "SmallToolbarsIconSize", by "UseLargeToolbarsButtons". */                            \
    int GetToolbarIconSize() const                                                                                     \
    {                                                                                                                  \
        return m_UseLargeToolbarsButtons ? m_LargeToolbarsIconSize : m_SmallToolbarsIconSize;                          \
    }                                                                                                                  \
    void RefreshToolbarButtonSize()                                                                                    \
    {                                                                                                                  \
        if (PreferenceDisplayTarget* target = Target())                                                                \
            target->RefreshToolbarButtonSize(GetToolbarIconSize());                                                    \
    }                                                                                                                  \
    /* Profiles written while the command window's default was "Courier" at 10 points hold that font as saved,      \
       though nobody chose it; it resolves to a Type 1 font that is slow to load. A font chosen otherwise stays. */  \
    void TakeFormerDefaultFontAsDefault()                                                                              \
    {                                                                                                                  \
        if (m_TextFont == QLatin1String("Courier") && m_TextFontSize == 10)                                            \
            m_TextFont = QStringLiteral("monospace");                                                                  \
    }
#define ORVEL_PREFERENCE_EXTRA_Drafting
#define ORVEL_PREFERENCE_EXTRA_OpenSave
#define ORVEL_PREFERENCE_EXTRA_Output
#define ORVEL_PREFERENCE_EXTRA_PlotSettings
#define ORVEL_PREFERENCE_EXTRA_Selection
#define ORVEL_PREFERENCE_EXTRA_System
#define ORVEL_PREFERENCE_EXTRA_User
#define ORVEL_PREFERENCE_EXTRA_Enterpoint
#define ORVEL_PREFERENCE_EXTRA_MatrixToolbar
#define ORVEL_PREFERENCE_EXTRA_Hatch
#define ORVEL_PREFERENCE_EXTRA_PackAndGo

// One implementation: the fields in table order, each starting at its
// default, the accessors, and the group's load and save, which touch the
// fields directly (a load applies nothing to the user interface).
#define ORVEL_PREFERENCE_IMPLEMENTATION(GROUP, IMPL, FINAL)                                                            \
    class IMPL FINAL : public CZrPreferences##GROUP                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit IMPL(QString groupName, PreferenceDisplaySource display = {})                                         \
            : m_groupName(std::move(groupName)), m_display(std::move(display))                                         \
        {}                                                                                                             \
        ORVEL_PREFERENCES_##GROUP(ORVEL_PREFERENCE_ACCESSORS) ORVEL_PREFERENCE_EXTRA_##GROUP                           \
            void Load(const CZrSettings& settings);                                                                    \
        void Save(CZrSettings& settings) const;                                                                        \
        const QString& GetGroupName() const { return m_groupName; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        PreferenceDisplayTarget* Target() const { return m_display ? m_display() : nullptr; }                          \
        QString m_groupName;                                                                                           \
        PreferenceDisplaySource m_display;                                                                             \
        ORVEL_PREFERENCES_##GROUP(ORVEL_PREFERENCE_FIELD)                                                              \
    };

// The groups from the list are final. PlotSettings is expanded separately below with an empty
// FINAL, because the model-space and paper-space classes derive from it.
#define ORVEL_PREFERENCE_GROUP_IMPLEMENTATION(GROUP)                                                                   \
    ORVEL_PREFERENCE_IMPLEMENTATION(GROUP, CZrPreferences##GROUP##Impl, final)
ORVEL_PREFERENCE_GROUPS(ORVEL_PREFERENCE_GROUP_IMPLEMENTATION)
ORVEL_PREFERENCE_IMPLEMENTATION(PlotSettings, CZrPreferencesPlotSettingsImpl, )
#undef ORVEL_PREFERENCE_GROUP_IMPLEMENTATION

// The plot settings of model space and of paper space: the same values, two groups.
class CZrModelSpacePreferencesPlotSettingsImpl final : public CZrPreferencesPlotSettingsImpl
{
public:
    // The group name is the difference from the paper-space class; keys and defaults come from the
    // same table.
    explicit CZrModelSpacePreferencesPlotSettingsImpl(PreferenceDisplaySource display = {})
        : CZrPreferencesPlotSettingsImpl(QStringLiteral("preferences_plotsettings_model"), std::move(display))
    {}
};
class CZrPaperSpacePreferencesPlotSettingsImpl final : public CZrPreferencesPlotSettingsImpl
{
public:
    // The root object gives neither this class nor its model-space twin a display source, so
    // Target answers null in both.
    explicit CZrPaperSpacePreferencesPlotSettingsImpl(PreferenceDisplaySource display = {})
        : CZrPreferencesPlotSettingsImpl(QStringLiteral("preferences_plotsettings_paper"), std::move(display))
    {}
};

// The preferences of one profile: the thirteen groups, loaded from and saved
// to the profile's store in member order.
class CZrPreferencesImpl final : public CZrPreferencesGroups
{
public:
    // The source may be empty, as it is by default: the setters then store without informing an
    // interface, and GetPlotSettings answers the model-space group.
    explicit CZrPreferencesImpl(PreferenceDisplaySource display = {});

    // The address of a member: it stays the same for the life of this object, also across LoadAll,
    // which fills the group in place.
    CZrPreferencesDisplay* GetDisplay() override { return &m_display; }
    CZrPreferencesDrafting* GetDrafting() override { return &m_drafting; }
    CZrPreferencesOpenSave* GetOpenSave() override { return &m_openSave; }
    CZrPreferencesOutput* GetOutput() override { return &m_output; }
    // Depends on the layout that is current at the time of the call, unlike its neighbours, which
    // return a fixed member.
    CZrPreferencesPlotSettings* GetPlotSettings() override;
    CZrPreferencesSelection* GetSelection() override { return &m_selection; }
    CZrPreferencesSystem* GetSystem() override { return &m_system; }
    CZrPreferencesUser* GetUser() override { return &m_user; }
    CZrPreferencesEnterpoint* GetEnterpoint() override { return &m_enterpoint; }
    CZrPreferencesMatrixToolbar* GetMatrixToolbar() override { return &m_matrixToolbar; }
    CZrPreferencesHatch* GetHatch() override { return &m_hatch; }
    CZrPreferencesPackAndGo* GetPackAndGo() override { return &m_packAndGo; }

    // These two reach a fixed plot group whatever layout is current.
    CZrModelSpacePreferencesPlotSettingsImpl& ModelSpacePlotSettings() { return m_modelPlotSettings; }
    CZrPaperSpacePreferencesPlotSettingsImpl& PaperSpacePlotSettings() { return m_paperPlotSettings; }

    // Overwrites the fields of the thirteen groups, including values that were set and not saved.
    // The user interface is not told until ApplyDisplayPreferences is called.
    void LoadAll(CZrSettings& settings) override;
    void SaveAll(CZrSettings& settings) override;
    // The tool-button size, then the command window's text preferences.
    void ApplyDisplayPreferences() override;
    // Comes from the system group, so before LoadAll or a setter call it answers the default.
    QString GetAdditionalSupportPaths() const override;

private:
    // Must be declared before m_display: members are initialised in this order, and the
    // constructor copies this source into the display group. Moved below it, the source would be
    // read before it is constructed.
    PreferenceDisplaySource m_source;
    // The one group that is given the source. A ScrollBars, LayoutTabs or CommandWindow action on
    // a row of another group would find a null target and just store the value.
    CZrPreferencesDisplayImpl m_display;
    CZrPreferencesDraftingImpl m_drafting;
    CZrPreferencesOpenSaveImpl m_openSave;
    CZrPreferencesOutputImpl m_output;
    // Separate objects with separate store groups, so a plot setting changed for model space
    // leaves paper space as it is.
    CZrModelSpacePreferencesPlotSettingsImpl m_modelPlotSettings;
    CZrPaperSpacePreferencesPlotSettingsImpl m_paperPlotSettings;
    CZrPreferencesSelectionImpl m_selection;
    CZrPreferencesSystemImpl m_system;
    CZrPreferencesUserImpl m_user;
    CZrPreferencesEnterpointImpl m_enterpoint;
    CZrPreferencesMatrixToolbarImpl m_matrixToolbar;
    CZrPreferencesHatchImpl m_hatch;
    CZrPreferencesPackAndGoImpl m_packAndGo;
};
