// Value functions behind the application variables whose getters compute
// their value, and the hand-written setters of the nine variables that are
// stored elsewhere than in their own member.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "hostservices/ComputedApplicationValues.h"

#include "platform/drawing/OdError.h"
#include "platform/resources/CZrResources.h"

#include <QDir>
#include <QStandardPaths>

#include <climits>
#include <cstdint>

namespace {

using FileLocation = HostVariableSources::FileLocation;

OdString fromQt(const QString& text)
{
    return OdString(text);
}

} // namespace

// --- File locations of the current profile ---------------------------------

#define HOST_FILE_LOCATION_VARIABLE(IDENT, LOCATION)                                                                   \
    OdString CZrHostAppServicesImpl::Get##IDENT##Value(const CZrSysVariable<SysVarIdValue(IDENT), OdString>&) const    \
    {                                                                                                                  \
        if (!m_sources)                                                                                                \
            return {};                                                                                                 \
        return m_sources->fileLocation(LOCATION).value_or(OdString());                                                 \
    }                                                                                                                  \
    bool CZrHostAppServicesImpl::Set##IDENT##Value(CZrSysVariable<SysVarIdValue(IDENT), OdString>&, OdString value,    \
                                                   const CZrString&, bool valid)                                       \
    {                                                                                                                  \
        return valid && m_sources && m_sources->setFileLocation(LOCATION, value);                                      \
    }

HOST_FILE_LOCATION_VARIABLE(DCTCUST, FileLocation::CustomDictionary)
HOST_FILE_LOCATION_VARIABLE(DCTMAIN, FileLocation::MainDictionary)
HOST_FILE_LOCATION_VARIABLE(FONTMAP, FileLocation::FontMapFile)
HOST_FILE_LOCATION_VARIABLE(MTEXTED, FileLocation::TextEditor)

// --- Drawing-bound variables -------------------------------------------------

short CZrHostAppServicesImpl::GetDIMFITValue(const CZrSysVariable<SysVarIdValue(DIMFIT), short>&) const
{
    return m_sources ? m_sources->activeDimfit().value_or(0) : 0;
}

// Refuses an invalid value, and any value while no drawing is open.
bool CZrHostAppServicesImpl::SetDIMFITValue(CZrSysVariable<SysVarIdValue(DIMFIT), short>&, short value,
                                            const CZrString&, bool valid)
{
    return valid && m_sources && m_sources->setActiveDimfit(value);
}

OdString CZrHostAppServicesImpl::GetREFEDITNAMEValue(const CZrSysVariable<SysVarIdValue(REFEDITNAME), OdString>&) const
{
    return m_sources ? m_sources->refEditName().value_or(OdString()) : OdString();
}

bool CZrHostAppServicesImpl::SetREFEDITNAMEValue(CZrSysVariable<SysVarIdValue(REFEDITNAME), OdString>&, OdString value,
                                                 const CZrString&, bool valid)
{
    return valid && m_sources && m_sources->setRefEditName(value);
}

short CZrHostAppServicesImpl::GetACTDBValue(const CZrSysVariable<SysVarIdValue(ACTDB), short>&) const
{
    return m_sources ? m_sources->activeDocumentNumber().value_or(-1) : -1;
}

// Activating a document is the change; the member keeps the number for the
// profile's save-all.
bool CZrHostAppServicesImpl::SetACTDBValue(CZrSysVariable<SysVarIdValue(ACTDB), short>& variable, short value,
                                           const CZrString& name, bool valid)
{
    if (!valid || !m_sources || !m_sources->hasDocumentNumber(value))
        return false;
    SysVarChangeBroadcast broadcast(name);
    broadcast.willChange();
    m_sources->activateDocument(value);
    variable.m_value = value;
    broadcast.changed();
    return true;
}

OdGePoint2d
CZrHostAppServicesImpl::GetSCREENSIZEValue(const CZrSysVariable<SysVarIdValue(SCREENSIZE), OdGePoint2d>&) const
{
    return m_sources ? m_sources->screenSize().value_or(OdGePoint2d(0.0, 0.0)) : OdGePoint2d(0.0, 0.0);
}

short CZrHostAppServicesImpl::GetVPMAXIMIZEDSTATEValue(
    const CZrSysVariable<SysVarIdValue(VPMAXIMIZEDSTATE), short>&) const
{
    return m_sources && m_sources->hasMaximizedView() ? 1 : 0;
}

// --- Variables that live in other variables ----------------------------------

// 1 while bit 0 of OSOPTIONS is clear (OSOPTIONS 0 or 2).
std::int32_t
CZrHostAppServicesImpl::GetOSNAPHATCHValue(const CZrSysVariable<SysVarIdValue(OSNAPHATCH), std::int32_t>&) const
{
    const std::int32_t options = getOSOPTIONS();
    return options == 0 || options == 2 ? 1 : 0;
}

// Sets or clears bit 0 of OSOPTIONS (1 clears it, 0 sets it), so that reading
// OSNAPHATCH back gives the value written; the other bits stay. The change is
// OSOPTIONS's, with its notifications and undo record.
bool CZrHostAppServicesImpl::SetOSNAPHATCHValue(CZrSysVariable<SysVarIdValue(OSNAPHATCH), std::int32_t>&,
                                                std::int32_t value, const CZrString&, bool valid)
{
    if (!valid)
        return false;
    const std::int32_t options = getOSOPTIONS();
    setOSOPTIONS(value == 1 ? (options & ~1) : (options | 1));
    return true;
}

std::int32_t
CZrHostAppServicesImpl::GetSELECTBOXValue(const CZrSysVariable<SysVarIdValue(SELECTBOX), std::int32_t>&) const
{
    return getPICKBOX();
}

// The 32-bit value is judged before it is narrowed: a value that PICKBOX
// would refuse, or that does not fit its 16 bits, is PICKBOX's refusal.
bool CZrHostAppServicesImpl::SetSELECTBOXValue(CZrSysVariable<SysVarIdValue(SELECTBOX), std::int32_t>&,
                                               std::int32_t value, const CZrString&, bool)
{
    if (value < SHRT_MIN || value > SHRT_MAX)
        throw OdError_InvalidSysvarValue(OdString(u"PICKBOX"));
    setPICKBOX(static_cast<short>(value));
    return true;
}

// --- Process, profile and user-interface state ---------------------------------

OdString CZrHostAppServicesImpl::GetACADPREFIXValue(const CZrSysVariable<SysVarIdValue(ACADPREFIX), OdString>&) const
{
    return m_sources ? m_sources->searchPathPrefix() : OdString();
}

// YYYYMMDD.HHMMSS followed by the hundredths of a second, in the C locale.
double CZrHostAppServicesImpl::GetCDATEValue(const CZrSysVariable<SysVarIdValue(CDATE), double>&) const
{
    return CurrentCDateValue();
}

short CZrHostAppServicesImpl::GetCLEANSCREENSTATEValue(
    const CZrSysVariable<SysVarIdValue(CLEANSCREENSTATE), short>&) const
{
    return m_sources && m_sources->isCleanScreen() ? 1 : 0;
}

OdString CZrHostAppServicesImpl::GetCPROFILEValue(const CZrSysVariable<SysVarIdValue(CPROFILE), OdString>&) const
{
    return m_sources ? m_sources->currentProfileName() : OdString();
}

OdString CZrHostAppServicesImpl::GetLOCALEValue(const CZrSysVariable<SysVarIdValue(LOCALE), OdString>&) const
{
    return LocaleName();
}

std::int32_t
CZrHostAppServicesImpl::GetMEMORYSIZEValue(const CZrSysVariable<SysVarIdValue(MEMORYSIZE), std::int32_t>&) const
{
    return OwnCommittedMemorySize();
}

OdString CZrHostAppServicesImpl::GetMYDOCUMENTSPREFIXValue(
    const CZrSysVariable<SysVarIdValue(MYDOCUMENTSPREFIX), OdString>&) const
{
    return fromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

short CZrHostAppServicesImpl::GetOPMSTATEValue(const CZrSysVariable<SysVarIdValue(OPMSTATE), short>&) const
{
    return m_sources && m_sources->isPropertiesPaletteShown() ? 1 : 0;
}

// The operating system's name and version, and the processor family.
OdString CZrHostAppServicesImpl::GetPLATFORMValue(const CZrSysVariable<SysVarIdValue(PLATFORM), OdString>&) const
{
    return PlatformDescription();
}

// The user's application-data folder of the profile with one separator;
// empty while that folder is unknown.
OdString CZrHostAppServicesImpl::GetROAMABLEROOTPREFIXValue(
    const CZrSysVariable<SysVarIdValue(ROAMABLEROOTPREFIX), OdString>&) const
{
    return m_sources ? RoamableRootPrefix(m_sources->userAppDataFolder().toQString()) : OdString();
}

// The profile's temporary-files folder with exactly one trailing separator.
OdString CZrHostAppServicesImpl::GetTEMPPREFIXValue(const CZrSysVariable<SysVarIdValue(TEMPPREFIX), OdString>&) const
{
    return m_sources ? TemporaryFolderPrefix(m_sources->tempFolder().toQString()) : OdString();
}

short CZrHostAppServicesImpl::GetCLISTATEValue(const CZrSysVariable<SysVarIdValue(CLISTATE), short>&) const
{
    return m_sources && m_sources->isCommandLineShown() ? 1 : 0;
}

// Both name the program as the resources library spells it.
OdString CZrHostAppServicesImpl::GetPRODUCTValue(const CZrSysVariable<SysVarIdValue(PRODUCT), OdString>&) const
{
    return OdString(CZrResources().getProgramNamePretty());
}

OdString CZrHostAppServicesImpl::GetPROGRAMValue(const CZrSysVariable<SysVarIdValue(PROGRAM), OdString>&) const
{
    return OdString(CZrResources().getProgramNamePretty());
}
