// Value functions behind the application variables whose getters compute
// their value, and the hand-written setters of the nine variables that are
// stored elsewhere than in their own member.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/resources/CZrResources.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

#include <climits>
#include <cstdint>

namespace {

using FileLocation = HostVariableSources::FileLocation;

OdString fromQt(const QString& text)
{
    return OdString(text);
}

// Bytes of the process's mapped (committed) memory, in 64 bits and clamped
// to what a 32-bit signed variable can hold.
std::int32_t committedMemorySize()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readLine().trimmed().split(' ');
    bool ok = false;
    const qint64 pages = fields.isEmpty() ? 0 : fields.first().toLongLong(&ok);
    if (!ok || pages <= 0)
        return 0;
    const qint64 bytes = pages * static_cast<qint64>(sysconf(_SC_PAGESIZE));
    return bytes > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(bytes);
}

QString architectureSuffix()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral(" (x64)");
    if (arch == QLatin1String("i386"))
        return QStringLiteral(" (x86)");
    if (arch.startsWith(QLatin1String("arm")))
        return QStringLiteral(" (ARM)");
    return {};
}

} // namespace

// --- File locations of the current profile ---------------------------------

#define HOST_FILE_LOCATION_VARIABLE(IDENT, LOCATION)                                                        \
    OdString CZrHostAppServicesImpl::Get##IDENT##Value(const CZrSysVariable<SysVarIdValue(IDENT), OdString>&) \
        const                                                                                             \
    {                                                                                                     \
        if (!m_sources)                                                                                   \
            return {};                                                                                    \
        return m_sources->fileLocation(LOCATION).value_or(OdString());                                    \
    }                                                                                                     \
    bool CZrHostAppServicesImpl::Set##IDENT##Value(CZrSysVariable<SysVarIdValue(IDENT), OdString>&,        \
                                                   OdString value, const CZrString&, bool valid)          \
    {                                                                                                     \
        return valid && m_sources && m_sources->setFileLocation(LOCATION, value);                         \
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

bool CZrHostAppServicesImpl::SetREFEDITNAMEValue(CZrSysVariable<SysVarIdValue(REFEDITNAME), OdString>&,
                                                 OdString value, const CZrString&, bool valid)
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

OdGePoint2d CZrHostAppServicesImpl::GetSCREENSIZEValue(const CZrSysVariable<SysVarIdValue(SCREENSIZE), OdGePoint2d>&) const
{
    return m_sources ? m_sources->screenSize().value_or(OdGePoint2d(0.0, 0.0)) : OdGePoint2d(0.0, 0.0);
}

short CZrHostAppServicesImpl::GetVPMAXIMIZEDSTATEValue(const CZrSysVariable<SysVarIdValue(VPMAXIMIZEDSTATE), short>&) const
{
    return m_sources && m_sources->hasMaximizedView() ? 1 : 0;
}

// --- Variables that live in other variables ----------------------------------

// 1 while bit 0 of OSOPTIONS is clear (OSOPTIONS 0 or 2).
std::int32_t CZrHostAppServicesImpl::GetOSNAPHATCHValue(const CZrSysVariable<SysVarIdValue(OSNAPHATCH), std::int32_t>&) const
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

std::int32_t CZrHostAppServicesImpl::GetSELECTBOXValue(const CZrSysVariable<SysVarIdValue(SELECTBOX), std::int32_t>&) const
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

// YYYYMMDD.HHMMSS followed by the hundredths of a second.
double CZrHostAppServicesImpl::GetCDATEValue(const CZrSysVariable<SysVarIdValue(CDATE), double>&) const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const double day = date.year() * 10000.0 + date.month() * 100.0 + date.day();
    const double clock = time.hour() * 10000.0 + time.minute() * 100.0 + time.second();
    return day + clock / 1e6 + (time.msec() / 10) / 1e8;
}

short CZrHostAppServicesImpl::GetCLEANSCREENSTATEValue(const CZrSysVariable<SysVarIdValue(CLEANSCREENSTATE), short>&) const
{
    return m_sources && m_sources->isCleanScreen() ? 1 : 0;
}

OdString CZrHostAppServicesImpl::GetCPROFILEValue(const CZrSysVariable<SysVarIdValue(CPROFILE), OdString>&) const
{
    return m_sources ? m_sources->currentProfileName() : OdString();
}

OdString CZrHostAppServicesImpl::GetLOCALEValue(const CZrSysVariable<SysVarIdValue(LOCALE), OdString>&) const
{
    return fromQt(QLocale::system().name());
}

std::int32_t CZrHostAppServicesImpl::GetMEMORYSIZEValue(const CZrSysVariable<SysVarIdValue(MEMORYSIZE), std::int32_t>&) const
{
    return committedMemorySize();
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
    return fromQt(QSysInfo::prettyProductName() + architectureSuffix());
}

// The user's application-data folder of the profile with one separator;
// empty while that folder is unknown.
OdString CZrHostAppServicesImpl::GetROAMABLEROOTPREFIXValue(
    const CZrSysVariable<SysVarIdValue(ROAMABLEROOTPREFIX), OdString>&) const
{
    if (!m_sources)
        return {};
    const QString folder = m_sources->userAppDataFolder().toQString();
    if (folder.isEmpty())
        return {};
    return fromQt(QDir::toNativeSeparators(folder + QDir::separator()));
}

// The profile's temporary-files folder with exactly one trailing separator.
OdString CZrHostAppServicesImpl::GetTEMPPREFIXValue(const CZrSysVariable<SysVarIdValue(TEMPPREFIX), OdString>&) const
{
    if (!m_sources)
        return {};
    QString folder = m_sources->tempFolder().toQString();
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    return fromQt(QDir::toNativeSeparators(folder) + QDir::separator());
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
