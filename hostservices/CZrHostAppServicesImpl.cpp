#include "hostservices/CZrHostAppServicesImpl.h"

#include "database/DwgHeaderKey.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "platform/resources/CZrResources.h"
#include "hostservices/HostVariableRules.h"

#include <QCoreApplication>
#include <QString>

// The mirror handed to SetValue: the platform's field for the fifty mirrored
// variables, none for the others.
#define HOST_MIRROR_true(IDENT) &this->OdDbHostAppServices::m_##IDENT
#define HOST_MIRROR_false(IDENT) nullptr

namespace {

// The platform's pattern manager, bound to the services that find its files.
OdHatchPatternManagerPtr CreatePatternManager(OdDbBaseHostAppServices* services)
{
    OdRxClass* cls = OdHatchPatternManager::desc();
    if (cls == nullptr)
        throw OdError(eNotInitializedYet);
    OdHatchPatternManagerPtr manager = OdHatchPatternManager::cast(cls->create().get());
    if (manager.isNull())
        throw OdError(eNotInitializedYet);
    manager->setApplicationService(services);
    return manager;
}

} // namespace

CZrHostAppServicesImpl::CZrHostAppServicesImpl()
    : m_patternManager(CreatePatternManager(this)), m_progressMeter(std::make_unique<CZrProgressor>())
{
    // Every member starts at its table default, as the platform's fields do,
    // so that the first load of the profile compares against a defined value
    // and member and platform field agree from the start.
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, ...)                                       \
    m_##IDENT.m_value = SysVarDefault<TYPE>(DEFAULT);
#include "platform/tables/sysvar_table.def"
}

CZrHostAppServicesImpl::~CZrHostAppServicesImpl() = default;

// Getters: the member's value, or the value function's for the computed and
// hand-written variables.
#define HOST_GETTER_Plain(ID, IDENT, TYPE)                                                                             \
    TYPE CZrHostAppServicesImpl::get##IDENT() const                                                                    \
    {                                                                                                                  \
        return CZrSysVariable<ID, TYPE>::GetValue(&m_##IDENT);                                                         \
    }
#define HOST_GETTER_Computed(ID, IDENT, TYPE)                                                                          \
    TYPE CZrHostAppServicesImpl::get##IDENT() const                                                                    \
    {                                                                                                                  \
        return Get##IDENT##Value(m_##IDENT);                                                                           \
    }
#define HOST_GETTER_HandWritten(ID, IDENT, TYPE) HOST_GETTER_Computed(ID, IDENT, TYPE)

#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    HOST_GETTER_##ACCESSOR(ID, IDENT, TYPE)
#include "platform/tables/sysvar_table.def"

// Setters: rule, then SetValue (or the hand-written setter), then the
// invalid-value error carrying the name exactly as the table spells it.
#define HOST_SETTER_Plain(ID, NAME, IDENT, TYPE, RULE, LO, HI, MIRROR)                                                 \
    void CZrHostAppServicesImpl::set##IDENT(TYPE value)                                                                \
    {                                                                                                                  \
        const bool valid = HOST_RULE_##RULE(TYPE, value, LO, HI);                                                      \
        if (!CZrSysVariable<ID, TYPE>::SetValue(&m_##IDENT, std::move(value), CZrString(u"" NAME), valid, MIRROR))     \
            throw OdError_InvalidSysvarValue(OdString(u"" NAME));                                                      \
    }
#define HOST_SETTER_Computed(ID, NAME, IDENT, TYPE, RULE, LO, HI, MIRROR)                                              \
    HOST_SETTER_Plain(ID, NAME, IDENT, TYPE, RULE, LO, HI, MIRROR)
#define HOST_SETTER_HandWritten(ID, NAME, IDENT, TYPE, RULE, LO, HI, MIRROR)                                           \
    void CZrHostAppServicesImpl::set##IDENT(TYPE value)                                                                \
    {                                                                                                                  \
        const bool valid = HOST_RULE_##RULE(TYPE, value, LO, HI);                                                      \
        if (!Set##IDENT##Value(m_##IDENT, std::move(value), CZrString(u"" NAME), valid))                               \
            throw OdError_InvalidSysvarValue(OdString(u"" NAME));                                                      \
    }

#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    HOST_SETTER_##ACCESSOR(ID, NAME, IDENT, TYPE, RULE, LO, HI, HOST_MIRROR_##MIRRORED(IDENT))
#include "platform/tables/sysvar_table.def"

bool CZrHostAppServicesImpl::IsHostSysVarOpcode(std::uint16_t opcode)
{
    switch (opcode) {
#define SYSVAR_HOST(ID, ...) case ID:
#include "platform/tables/sysvar_table.def"
        return true;
    default:
        return false;
    }
}

// Replay restores through SetValue with the rule's verdict taken as given:
// the recorded value was a stored one. The nine hand-written variables never
// write records of their own; should one arrive, it goes through the setter.
#define HOST_RESTORE_Plain(ID, NAME, IDENT, TYPE, MIRROR)                                                              \
    CZrSysVariable<ID, TYPE>::SetValue(&m_##IDENT, oldValue.operator TYPE(), CZrString(u"" NAME), true, MIRROR)
#define HOST_RESTORE_Computed(ID, NAME, IDENT, TYPE, MIRROR) HOST_RESTORE_Plain(ID, NAME, IDENT, TYPE, MIRROR)
#define HOST_RESTORE_HandWritten(ID, NAME, IDENT, TYPE, MIRROR) set##IDENT(oldValue.operator TYPE())

bool CZrHostAppServicesImpl::ReplaySysVarRecord(std::uint16_t opcode, OdDbDwgFiler* filer)
{
    if (!IsHostSysVarOpcode(opcode))
        return false;
    CZrResBufVariant oldValue(0);
    oldValue.Read(filer);
    switch (opcode) {
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED) \
    case ID:                                                                                                           \
        HOST_RESTORE_##ACCESSOR(ID, NAME, IDENT, TYPE, HOST_MIRROR_##MIRRORED(IDENT));                                 \
        break;
#include "platform/tables/sysvar_table.def"
    default:
        break;
    }
    return true;
}

void CZrHostAppServicesImpl::releaseProgressMeter(OdDbHostAppProgressMeter* meter)
{
    if (meter)
        meter->stop();
}

bool CZrHostAppServicesImpl::ConfirmQuery(const CZrString&, const CZrString&)
{
    return true;
}

CZrString CZrHostAppServicesImpl::GetMappedSourceName(const CZrString& name) const
{
    return name;
}

// Every variable is stored in the profile under its own name.
CZrString CZrHostAppServicesImpl::GetMappedName(const CZrString& name) const
{
    return name;
}

CZrString CZrHostAppServicesImpl::GetMappedTargetName(const CZrString& name) const
{
    return name;
}

void CZrHostAppServicesImpl::PrintMessage(OdDbAuditInfo*, const OdString& text, int)
{
    if (m_messageSink)
        m_messageSink(CZrString(text.text()));
}

OdString CZrHostAppServicesImpl::RememberSubstitution(const CZrString& fontName, const CZrString& substitute)
{
    // The report goes wherever the host's messages go at this moment.
    m_fontSubstitutions.SetReporter([this](const QString& line) {
        if (m_messageSink)
            m_messageSink(CZrString(line));
    });
    return OdString(m_fontSubstitutions.RememberSubstitution(fontName.toQString(), substitute.toQString()));
}

bool CZrHostAppServicesImpl::FindRememberedFont(const CZrString& fontName, CZrString& substitute, bool allowPreferable)
{
    const FontSubstitutions::PreferableLookup platformLookup = [this](const QString& name, int kind) {
        return OdDbHostAppServices::getPreferableFont(OdString(name), static_cast<OdFontType::Type>(kind)).toQString();
    };
    QString found;
    if (!m_fontSubstitutions.FindRememberedFont(fontName.toQString(), found, allowPreferable, platformLookup))
        return false;
    substitute = CZrString(found);
    return true;
}

OdString CZrHostAppServicesImpl::companyName()
{
    return OdString(CZrResources().getManufacturer());
}

OdDbKey* CZrHostAppServicesImpl::getDbKey()
{
    return DwgHeaderKey();
}

void CZrHostAppServicesImpl::warning(const OdError& error)
{
    const OdErrorContext* context = error.context();
    if (error.code() != eTxError || !context || context->appName().iCompare(OdString(u"AecBase")) != 0)
        return;
    if (context->kind().toQString().trimmed().toInt() != 1)
        return;
    // The products are not listed by name; the warning says what a save does.
    const QString text = QCoreApplication::translate(
        "CZrHostAppServices",
        "This drawing contains earlier version objects of another product.\n\nSaving this drawing will upgrade "
        "any AEC objects to the current version which is incompatible with earlier versions. If you plan to edit "
        "this drawing, please keep it in mind.");
    if (OdRxSystemServices* services = odSystemServices())
        services->warning(OdString(text));
}
