// The application variables in the profile: every saved variable under its
// own name in the group "variables", the state variables reset on each load,
// and the first-run choice of the drawing template.

#include "hostservices/CZrHostAppServicesImpl.h"
#include "hostservices/HostVariableRules.h"

#include "platform/drawing/OdError.h"
#include "shared/CZrSettings.h"
#include "sysvars/SysVarTypes.h"
#include "sysvars/dictionary/SettingValueConverters.h"

#include <QCoreApplication>
#include <QLocale>

#include <optional>
#include <type_traits>

namespace {

const QString kVariablesGroup = QStringLiteral("variables");
const QString kFirstRunKey = QStringLiteral("firstrun");
const QString kOpenSaveGroup = QStringLiteral("preferences_opensave");
const QString kMetricTemplateKey = QStringLiteral("metrictemplate");
const QString kImperialTemplateKey = QStringLiteral("imperialtemplate");

// Every row the profile writes, and every row a load sets; a change of the
// table that moves a variable in or out of the profile shows here first.
constexpr int kSavedVariableCount = 0
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, ...)                              \
    +(SysVarProfile::PROFILE == SysVarProfile::Saved ? 1 : 0)
#include "platform/tables/sysvar_table.def"
    ;
constexpr int kHostVariableCount = 0
#define SYSVAR_HOST(...) +1
#include "platform/tables/sysvar_table.def"
    ;
static_assert(kSavedVariableCount == 310, "the profile keeps 310 application variables");
static_assert(kHostVariableCount == 357, "a profile load sets all 357 application variables");

// The key a variable is stored under. The mapping answers the name itself;
// "NoOp" would mean "no key of its own" and falls back to the name.
QString KeyOf(const CZrHostAppServicesImpl& host, const CZrString& name)
{
    const CZrString key = host.GetMappedName(name);
    if (key.isEmpty() || key.equalNoCase(CZrString(u"NoOp")))
        return name.toQString();
    return key.toQString();
}

// The stored text of a variable: under its key, else under its plain name;
// none when the store has neither. A stored value (every variable a saved
// profile keeps) is found by one look-up, where asking whether the key is
// there and then for its value took two; the text is the value as the
// store's GetValue<QString> converts it.
std::optional<QString> StoredText(const CZrSettings& settings, const QString& key, const CZrString& name)
{
    const auto textAt = [&settings](const QString& at) -> std::optional<QString> {
        QVariant value = settings.GetVariant(kVariablesGroup, at);
        if (!value.isValid())
            return settings.HasKey(kVariablesGroup, at) ? std::optional<QString>(QString()) : std::nullopt;
        const QMetaType text = QMetaType::fromType<QString>();
        if (value.metaType() != text && (!value.canConvert(text) || !value.convert(text)))
            return QString();
        return value.toString();
    };
    if (std::optional<QString> stored = textAt(key))
        return stored;
    const QString plain = name.toQString();
    if (plain != key)
        return textAt(plain);
    return std::nullopt;
}

template <class T>
void WriteProfileVariable(const QString& key, CZrSettings& settings, const T& value)
{
    if constexpr (std::is_same_v<T, short>)
        settings.SetValue<short>(kVariablesGroup, key, value);
    else if constexpr (std::is_same_v<T, bool>)
        settings.SetValue<bool>(kVariablesGroup, key, value);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        settings.SetValue<int>(kVariablesGroup, key, value);
    else if constexpr (std::is_same_v<T, double>)
        settings.SetValue<double>(kVariablesGroup, key, value);
    else if constexpr (std::is_same_v<T, OdString>)
        settings.SetValue<QString>(kVariablesGroup, key, value.toQString());
    else
        static_assert(!sizeof(T), "a member variable of this kind is never saved");
}

// A mirrored variable is stored in the form its reader takes back: numbers
// as numbers (an unsigned one as unsigned, so values above 2^31-1 keep
// their meaning), enumerations as their integer codes, text as text.
template <class T>
void WriteMirroredVariable(const QString& key, CZrSettings& settings, const T& value)
{
    if constexpr (std::is_enum_v<T>)
        settings.SetValue<int>(kVariablesGroup, key, static_cast<int>(value));
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        settings.SetValue<quint32>(kVariablesGroup, key, value);
    else
        WriteProfileVariable<T>(key, settings, value);
}

template <class T>
std::optional<T> FromSettingText(const CZrString& text);
void ReportDefaultTaken(const std::function<void(const CZrString&)>& sink, const CZrString& name);

// A member variable: its default when reset or when the store lacks it,
// else the stored value. The stored text is judged as it stands, before it
// is narrowed to the variable's type, and then by the variable's own rule: a
// value the text does not give, or one the rule refuses, costs that variable
// its stored value only (the default, and one line names it). Stored straight
// into the member: no undo record, no notification.
// The rule is a plain function, so that the variables of one type share one
// copy of this routine: a copy for each variable's rule (307 of them) was over
// a third of this file's compile under the sanitizers.
template <class T>
void ReadProfileVariable(bool reset, T& value, const CZrString& name, const QString& key, const CZrSettings& settings,
                         const T& defaultValue, bool (*rule)(const T&),
                         const std::function<void(const CZrString&)>& report)
{
    if (reset) {
        value = defaultValue;
        return;
    }
    const std::optional<QString> stored = StoredText(settings, key, name);
    if (!stored) {
        value = defaultValue;
        return;
    }
    if constexpr (std::is_same_v<T, OdGePoint2d>) {
        value = CZrSettings::PointFromText(*stored);
    } else {
        const std::optional<T> read = FromSettingText<T>(CZrString(*stored));
        if (read && rule(*read)) {
            value = *read;
            return;
        }
        ReportDefaultTaken(report, name);
        value = defaultValue;
    }
}

// The stored text of a mirrored variable as its value; nothing when the
// text does not read as one (the caller then takes the default).
template <class T>
std::optional<T> FromSettingText(const CZrString& text)
{
    if constexpr (std::is_same_v<T, bool>) {
        // A yes/no value is 0 or 1, or one of the words the settings use for
        // them ("true", "false", "on", "off"); any other text, "2" among it, is refused.
        const QString word = text.toQString().trimmed();
        for (const char* yes : {"1", "true", "on"})
            if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return true;
        for (const char* no : {"0", "false", "off"})
            if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return false;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::int32_t>)
        return TryConvertSettingToInt(text);
    else if constexpr (std::is_same_v<T, short>)
        return TryConvertSettingToShort(text);
    else if constexpr (std::is_same_v<T, double>)
        return TryConvertSettingToDouble(text);
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return TryConvertSettingToUnsigned(text);
    else if constexpr (std::is_same_v<T, OdString>)
        return ConvertSettingToOdString(text);
    else if constexpr (std::is_enum_v<T>) {
        const std::optional<std::int32_t> code = TryConvertSettingToInt(text);
        return code ? std::optional<T>(static_cast<T>(*code)) : std::nullopt;
    } else
        static_assert(!sizeof(T), "no mirrored variable of this kind");
}

void ReportDefaultTaken(const std::function<void(const CZrString&)>& sink, const CZrString& name)
{
    if (!sink)
        return;
    sink(CZrString(QCoreApplication::translate("CZrHostAppServices",
                                               "The profile holds an invalid value for %1; its default is used.")
                       .arg(name.toQString())));
}

// A mirrored variable goes through its setter, which applies the variable's
// rule and mirrors the value into the platform. A value the text does not
// give, or one the rule refuses, costs that variable its stored value only:
// it takes its default and the load goes on.
template <class T>
void ReadMirroredVariable(CZrHostAppServicesImpl& host, void (CZrHostAppServicesImpl::*setter)(T),
                          const CZrString& name, const QString& key, const CZrSettings& settings, const T& defaultValue,
                          const std::function<void(const CZrString&)>& report)
{
    const std::optional<QString> stored = StoredText(settings, key, name);
    if (!stored) {
        (host.*setter)(defaultValue);
        return;
    }
    const std::optional<T> value = FromSettingText<T>(CZrString(*stored));
    if (value) {
        try {
            (host.*setter)(*value);
            return;
        } catch (const OdError_InvalidSysvarValue&) {
        }
    }
    ReportDefaultTaken(report, name);
    (host.*setter)(defaultValue);
}

// The default template of a first run follows the measurement system of the
// locale the program runs in (the system's unless the program set another).
void ApplyFirstRunTemplate(CZrHostAppServicesImpl& host, const CZrSettings& settings)
{
    QString metric = QStringLiteral("standardiso.dwt");
    QString imperial = QStringLiteral("standard.dwt");
    if (settings.HasKey(kOpenSaveGroup, kMetricTemplateKey))
        metric = settings.GetValue<QString>(kOpenSaveGroup, kMetricTemplateKey);
    if (settings.HasKey(kOpenSaveGroup, kImperialTemplateKey))
        imperial = settings.GetValue<QString>(kOpenSaveGroup, kImperialTemplateKey);
    const QLocale::MeasurementSystem system = QLocale().measurementSystem();
    const bool isImperial = system == QLocale::ImperialUSSystem || system == QLocale::ImperialUKSystem;
    host.setFCTEMPLATE(OdString(isImperial ? imperial : metric));
}

// A member variable saved and loaded under its name. The name's strings are
// made here, in one copy a value type, and not in each of the 307 calls of
// SaveVariables and LoadVariables: there their temporaries made those two
// functions nearly half of this file's compile under the sanitizers.
template <class T>
void SaveMemberVariable(const CZrHostAppServicesImpl& host, const char16_t* variable, CZrSettings& settings,
                        const T& value)
{
    WriteProfileVariable<T>(KeyOf(host, CZrString(variable)), settings, value);
}

// An empty store (a profile never saved: a first start, or one whose program
// did not close) holds no variable: each takes its default, as it would after
// a look-up of its key that found nothing, with no name or key made for it.
template <class T>
void LoadMemberVariable(const CZrHostAppServicesImpl& host, bool reset, T& value, const char16_t* variable,
                        const CZrSettings& settings, const T& defaultValue, bool (*rule)(const T&),
                        const std::function<void(const CZrString&)>& report)
{
    if (reset || settings.IsEmpty()) {
        value = defaultValue;
        return;
    }
    const CZrString name(variable);
    ReadProfileVariable<T>(reset, value, name, KeyOf(host, name), settings, defaultValue, rule, report);
}

} // namespace

void CZrHostAppServicesImpl::SaveVariables(CZrSettings& settings)
{
    // Member variables in ascending id, then the mirrored ones; the state
    // variables and EXPERT are never written.
#define PROFILE_WRITE_Saved(NAME, IDENT, TYPE) SaveMemberVariable<TYPE>(*this, u"" NAME, settings, m_##IDENT.m_value);
#define PROFILE_WRITE_Loaded(NAME, IDENT, TYPE)
#define PROFILE_WRITE_No(NAME, IDENT, TYPE)
#define SYSVAR_MIRRORED(...)
#define SYSVAR_APPLICATION(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, ...)                       \
    PROFILE_WRITE_##PROFILE(NAME, IDENT, TYPE)
#include "platform/tables/sysvar_table.def"

#define SYSVAR_APPLICATION(...)
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    WriteMirroredVariable<TYPE>(KeyOf(*this, CZrString(u"" NAME)), settings, get##IDENT());
#include "platform/tables/sysvar_table.def"
#undef PROFILE_WRITE_Saved
#undef PROFILE_WRITE_Loaded
#undef PROFILE_WRITE_No
}

// The rules a loaded value must pass: the setters' rules, except that a
// remembered folder that is gone for now is still the user's choice.
#define PROFILE_RULE_IsValidFolder(TYPE, value, LO, HI) (static_cast<void>(value), true)
#define PROFILE_RULE_IsAlwaysValid HOST_RULE_IsAlwaysValid
#define PROFILE_RULE_IsInRange HOST_RULE_IsInRange
#define PROFILE_RULE_IsNonNegative HOST_RULE_IsNonNegative
#define PROFILE_RULE_IsBoolean HOST_RULE_IsBoolean
#define PROFILE_RULE_IsValidAcisVersion HOST_RULE_IsValidAcisVersion
#define PROFILE_RULE_IsValidLineWeight HOST_RULE_IsValidLineWeight

void CZrHostAppServicesImpl::LoadVariables(CZrSettings& settings)
{
    // Application and later variables, the state variables (reset, never
    // read), EXPERT and the folder variables, in ascending id: the table's order.
#define PROFILE_RESET_Application false
#define PROFILE_RESET_Later false
#define PROFILE_RESET_State true
#define PROFILE_RESET_Expert false
#define PROFILE_RESET_Folder false
#define SYSVAR_MIRRORED(...)
#define SYSVAR_APPLICATION(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ...)         \
    LoadMemberVariable<TYPE>(                                                                                          \
        *this, PROFILE_RESET_##FAMILY, m_##IDENT.m_value, u"" NAME, settings, SysVarDefault<TYPE>(DEFAULT),            \
        [](const TYPE& value) { return PROFILE_RULE_##RULE(TYPE, value, LO, HI); }, m_messageSink);
#include "platform/tables/sysvar_table.def"
#undef PROFILE_RESET_Application
#undef PROFILE_RESET_Later
#undef PROFILE_RESET_State
#undef PROFILE_RESET_Expert
#undef PROFILE_RESET_Folder

#define SYSVAR_APPLICATION(...)
#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, ...)                                   \
    ReadMirroredVariable<TYPE>(*this, &CZrHostAppServicesImpl::set##IDENT, CZrString(u"" NAME),                        \
                               KeyOf(*this, CZrString(u"" NAME)), settings, SysVarDefault<TYPE>(DEFAULT),              \
                               m_messageSink);
#include "platform/tables/sysvar_table.def"

    if (ConsumeFirstRunMark(settings))
        ApplyFirstRunTemplate(*this, settings);
}

bool CZrHostAppServicesImpl::ConsumeFirstRunMark(CZrSettings& settings)
{
    if (!settings.HasKey(kVariablesGroup, kFirstRunKey))
        return false;
    settings.RemoveKey(kVariablesGroup, kFirstRunKey);
    return true;
}
