/*
 * Moves the preference values of a profile between their fields and the profile's settings store,
 * and passes display values on to the live user interface. The load and save code is generated:
 * the table of a group is expanded once with a macro that reads a row and once with one that
 * writes it, and the row's kind and saved marker choose the code by token pasting. Loading fills
 * fields and applies nothing, so ApplyDisplayPreferences has to follow LoadAll for the toolbars
 * and the command window to show the result. Groups stay apart in the store through the group name
 * held by their implementation object.
 */
#include "profiles/CZrPreferencesImpl.h"

#include "shared/CZrSettings.h"

#include <QVariant>

#include <cstring>

namespace {

// Both tests are made afresh for every key: a missing group or key costs
// that value only.
bool Holds(const CZrSettings& settings, const QString& group, const QString& key)
{
    return settings.HasGroup(group) && settings.HasKey(group, key);
}

// "OpenSave" gives "preferences_opensave". The names are part of the stored format, so renaming a
// group here cuts it off from its saved values.
QString GroupNameOf(const char* group)
{
    return QStringLiteral("preferences_") + QString::fromLatin1(group).toLower();
}

} // namespace

// The field is written in both cases, so loading a second store into the same object leaves no
// value of the first behind.
void ReadPreferenceInt(const QString& key, const std::int32_t* defaultValue, std::int32_t* field, const QString& group,
                       const CZrSettings& settings)
{
    *field = Holds(settings, group, key) ? settings.GetValue<int>(group, key) : *defaultValue;
}

void ReadPreferenceString(const QString& key, const QString* defaultValue, QString* field, const QString& group,
                          const CZrSettings& settings)
{
    *field = Holds(settings, group, key) ? settings.GetValue<QString>(group, key) : *defaultValue;
}

void ReadPreferenceDouble(const QString& key, const double* defaultValue, double* field, const QString& group,
                          const CZrSettings& settings)
{
    *field = Holds(settings, group, key) ? settings.GetValue<double>(group, key) : *defaultValue;
}

void ReadPreferenceInt64(const QString& key, const std::uint64_t* defaultValue, std::uint64_t* field,
                         const QString& group, const CZrSettings& settings)
{
    if (!Holds(settings, group, key)) {
        *field = *defaultValue;
        return;
    }
    // An unsigned value is taken as it is: a signed conversion would refuse
    // handles with the top bit set and give 0.
    const QVariant value = settings.GetVariant(group, key);
    if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::UInt) {
        *field = value.toULongLong();
        return;
    }
    const qint64 stored = settings.GetValue<qint64>(group, key);
    // Copies the bits instead of converting the number: a stored -1 becomes 0xFFFFFFFFFFFFFFFF.
    std::memcpy(field, &stored, sizeof stored);
}

// Loads and saves of every group, expanded from its list.
#define ORVEL_PREFERENCE_READ_INT(KEY, DEFAULT)                                                                        \
    {                                                                                                                  \
        const std::int32_t fallback = static_cast<std::int32_t>(DEFAULT);                                              \
        ReadPreferenceInt(QStringLiteral(#KEY), &fallback, &m_##KEY, m_groupName, settings);                           \
    }
// These four kinds share one 32-bit field type and so one reader; the cast turns a default of true
// into 1.
#define ORVEL_PREFERENCE_READ_Bool(KEY, DEFAULT) ORVEL_PREFERENCE_READ_INT(KEY, DEFAULT)
#define ORVEL_PREFERENCE_READ_Int32(KEY, DEFAULT) ORVEL_PREFERENCE_READ_INT(KEY, DEFAULT)
#define ORVEL_PREFERENCE_READ_Colour(KEY, DEFAULT) ORVEL_PREFERENCE_READ_INT(KEY, DEFAULT)
#define ORVEL_PREFERENCE_READ_UInt16(KEY, DEFAULT) ORVEL_PREFERENCE_READ_INT(KEY, DEFAULT)
#define ORVEL_PREFERENCE_READ_Double(KEY, DEFAULT)                                                                     \
    {                                                                                                                  \
        const double fallback = DEFAULT;                                                                               \
        ReadPreferenceDouble(QStringLiteral(#KEY), &fallback, &m_##KEY, m_groupName, settings);                        \
    }
#define ORVEL_PREFERENCE_READ_UInt64(KEY, DEFAULT)                                                                     \
    {                                                                                                                  \
        const std::uint64_t fallback = DEFAULT;                                                                        \
        ReadPreferenceInt64(QStringLiteral(#KEY), &fallback, &m_##KEY, m_groupName, settings);                         \
    }
#define ORVEL_PREFERENCE_READ_String(KEY, DEFAULT)                                                                     \
    {                                                                                                                  \
        const QString fallback = DEFAULT;                                                                              \
        ReadPreferenceString(QStringLiteral(#KEY), &fallback, &m_##KEY, m_groupName, settings);                        \
    }
// KIND is pasted onto the reader's name, so a new kind in a table does not compile until it has a
// reader here, a writer below and its field and accessor macros in the header.
#define ORVEL_PREFERENCE_LOAD(KEY, KIND, DEFAULT, SAVED, ACTION) ORVEL_PREFERENCE_READ_##KIND(KEY, DEFAULT)

// The whole 32-bit field is written, so a boolean loaded as 7 is saved as 7.
#define ORVEL_PREFERENCE_WRITE_Bool(KEY) settings.SetValue<int>(m_groupName, QStringLiteral(#KEY), m_##KEY);
#define ORVEL_PREFERENCE_WRITE_Int32(KEY) ORVEL_PREFERENCE_WRITE_Bool(KEY)
#define ORVEL_PREFERENCE_WRITE_Colour(KEY) ORVEL_PREFERENCE_WRITE_Bool(KEY)
#define ORVEL_PREFERENCE_WRITE_UInt16(KEY) ORVEL_PREFERENCE_WRITE_Bool(KEY)
#define ORVEL_PREFERENCE_WRITE_Double(KEY) settings.SetValue<double>(m_groupName, QStringLiteral(#KEY), m_##KEY);
// Written unsigned, to match the branch of ReadPreferenceInt64 that takes an unsigned value as it
// is.
#define ORVEL_PREFERENCE_WRITE_UInt64(KEY)                                                                             \
    settings.SetValue<quint64>(m_groupName, QStringLiteral(#KEY), static_cast<quint64>(m_##KEY));
#define ORVEL_PREFERENCE_WRITE_String(KEY) settings.SetValue<QString>(m_groupName, QStringLiteral(#KEY), m_##KEY);
#define ORVEL_PREFERENCE_SAVE_Saved(KEY, KIND) ORVEL_PREFERENCE_WRITE_##KIND(KEY)
// A value marked Loaded is read but not written: the expansion is empty, so a changed value lasts
// until the next load and the store keeps what it had.
#define ORVEL_PREFERENCE_SAVE_Loaded(KEY, KIND)
#define ORVEL_PREFERENCE_SAVE(KEY, KIND, DEFAULT, SAVED, ACTION) ORVEL_PREFERENCE_SAVE_##SAVED(KEY, KIND)

// Defines both members for one class. The bodies name no store group: they use m_groupName, which
// lets one PlotSettings class serve model space and paper space from separate groups.
#define ORVEL_PREFERENCE_LOAD_SAVE(GROUP, IMPL)                                                                        \
    void IMPL::Load(const CZrSettings& settings)                                                                       \
    {                                                                                                                  \
        ORVEL_PREFERENCES_##GROUP(ORVEL_PREFERENCE_LOAD)                                                               \
    }                                                                                                                  \
    void IMPL::Save(CZrSettings& settings) const                                                                       \
    {                                                                                                                  \
        ORVEL_PREFERENCES_##GROUP(ORVEL_PREFERENCE_SAVE)                                                               \
    }
#define ORVEL_PREFERENCE_GROUP_LOAD_SAVE(GROUP) ORVEL_PREFERENCE_LOAD_SAVE(GROUP, CZrPreferences##GROUP##Impl)
ORVEL_PREFERENCE_GROUPS(ORVEL_PREFERENCE_GROUP_LOAD_SAVE)
ORVEL_PREFERENCE_LOAD_SAVE(PlotSettings, CZrPreferencesPlotSettingsImpl)

CZrPreferencesImpl::CZrPreferencesImpl(PreferenceDisplaySource display)
    : m_source(std::move(display)), m_display(GroupNameOf("Display"), m_source), m_drafting(GroupNameOf("Drafting")),
      m_openSave(GroupNameOf("OpenSave")), m_output(GroupNameOf("Output")), m_selection(GroupNameOf("Selection")),
      m_system(GroupNameOf("System")), m_user(GroupNameOf("User")), m_enterpoint(GroupNameOf("Enterpoint")),
      m_matrixToolbar(GroupNameOf("MatrixToolbar")), m_hatch(GroupNameOf("Hatch")),
      m_packAndGo(GroupNameOf("PackAndGo"))
{}

// Chosen afresh on each call, so a pointer kept by a caller does not follow a switch between model
// and paper layout.
CZrPreferencesPlotSettings* CZrPreferencesImpl::GetPlotSettings()
{
    // An empty std::function throws when called, hence the test before the call. A null target is
    // then handled like an absent drawing.
    PreferenceDisplayTarget* target = m_source ? m_source() : nullptr;
    const std::optional<bool> model = target ? target->IsModelLayoutCurrent() : std::nullopt;
    // Without an active drawing there is no layout to ask: model space.
    if (!model || *model)
        return &m_modelPlotSettings;
    return &m_paperPlotSettings;
}

// A value with no entry in the store gets its default, so even an empty store leaves the fields of
// the groups fully set.
void CZrPreferencesImpl::LoadAll(CZrSettings& settings)
{
    m_display.Load(settings);
    // Has to follow the display load, because it looks at the font just read: a stored "Courier"
    // at 10 becomes "monospace", while "Courier" at 12 stays.
    m_display.TakeFormerDefaultFontAsDefault();
    m_drafting.Load(settings);
    m_openSave.Load(settings);
    m_output.Load(settings);
    m_modelPlotSettings.Load(settings);
    m_paperPlotSettings.Load(settings);
    m_selection.Load(settings);
    m_system.Load(settings);
    m_user.Load(settings);
    m_enterpoint.Load(settings);
    m_matrixToolbar.Load(settings);
    m_hatch.Load(settings);
    m_packAndGo.Load(settings);
}

// Does not sync the store; the profile does that after adding its other parts.
void CZrPreferencesImpl::SaveAll(CZrSettings& settings)
{
    m_display.Save(settings);
    m_drafting.Save(settings);
    m_openSave.Save(settings);
    m_output.Save(settings);
    m_modelPlotSettings.Save(settings);
    m_paperPlotSettings.Save(settings);
    m_selection.Save(settings);
    m_system.Save(settings);
    m_user.Save(settings);
    m_enterpoint.Save(settings);
    m_matrixToolbar.Save(settings);
    m_hatch.Save(settings);
    m_packAndGo.Save(settings);
}

// Needed after a load, because the setters that otherwise inform the user interface are bypassed
// there.
void CZrPreferencesImpl::ApplyDisplayPreferences()
{
    m_display.RefreshToolbarButtonSize();
    if (PreferenceDisplayTarget* target = m_source ? m_source() : nullptr)
        target->ApplyCommandWindowPreferences();
}

QString CZrPreferencesImpl::GetAdditionalSupportPaths() const
{
    // Converted to QString for the profile, which passes it to the system files once both are
    // loaded.
    return m_system.GetAdditionalSupportPaths().toQString();
}
