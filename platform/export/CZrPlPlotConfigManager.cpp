/*
 * Keeps the list of plot devices and answers the plot-settings validator's questions about their
 * names and paper. Prepare fills the list from PlotDeviceList and registers the manager with the
 * validator; until then lookups find nothing. The paper queries first check that the device is in
 * the list and then pass the question on to PlotDeviceList.
 */
#include "platform/export/CZrPlPlotConfigManager.h"

#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/export/PlotDeviceList.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

namespace {

// The validator the drawing platform's host services judge plot settings with.
OdDbPlotSettingsValidator* HostPlotSettingsValidator()
{
    // Null when the services are not there or their host is of another type, so callers must test
    // the result.
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
    return host ? host->plotSettingsValidator() : nullptr;
}

} // namespace

CZrPlPlotConfigManager::~CZrPlPlotConfigManager()
{
    // The process's manager may outlive the services; a validator that is
    // gone was told nothing more then.
    if (m_validator != nullptr && m_validator == HostPlotSettingsValidator())
        m_validator->setDeviceCatalogue(nullptr);
}

void CZrPlPlotConfigManager::Prepare(int)
{
    // Frees the old entries, so pointers from an earlier FindDevice must not be used after this
    // call.
    m_devices.clear();
    for (const QString& name : PlotDeviceList::DeviceNames()) {
        CZrPlPlotDevice device;
        device.name = CZrString(name);
        const bool png = name.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0;
        device.output = png ? CZrPlPlotDevice::Output::Png : CZrPlPlotDevice::Output::Pdf;
        device.extension = png ? QStringLiteral(".png") : QStringLiteral(".pdf");
        m_devices.push_back(device);
    }
    // Registered after the list is filled, so the validator is handed a complete catalogue. It
    // gets a bare pointer to this object, which the destructor takes back.
    m_validator = HostPlotSettingsValidator();
    if (m_validator != nullptr)
        m_validator->setDeviceCatalogue(this);
}

// The pointer refers to an entry inside m_devices and stays valid only until the next Prepare.
const CZrPlPlotDevice* CZrPlPlotConfigManager::FindDevice(const CZrString& name) const
{
    for (const CZrPlPlotDevice& device : m_devices)
        if (device.name.toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
            return &device;
    return nullptr;
}

std::vector<OdString> CZrPlPlotConfigManager::deviceNames() const
{
    std::vector<OdString> names;
    for (const CZrPlPlotDevice& device : m_devices)
        names.push_back(OdString(device.name.toQString()));
    return names;
}

// On failure `names` is left as the caller passed it; it is cleared only when there is a new list
// to put in.
bool CZrPlPlotConfigManager::canonicalMediaNames(const OdString& device, std::vector<OdString>& names) const
{
    QStringList canonical;
    if (FindDevice(CZrString(device)) == nullptr ||
        !PlotDeviceList::CanonicalMediaNames(device.toQString(), &canonical))
        return false;
    names.clear();
    for (const QString& name : std::as_const(canonical))
        names.push_back(OdString(name));
    return true;
}

OdString CZrPlPlotConfigManager::localeMediaName(const OdString& device, const OdString& canonical) const
{
    if (FindDevice(CZrString(device)) == nullptr)
        return OdString();
    return OdString(PlotDeviceList::LocaleMediaName(device.toQString(), canonical.toQString()));
}

// Built at the first call and destroyed at process exit, with an empty device list until someone
// calls Prepare.
CZrPlPlotConfigManager* GetPlotConfigManager()
{
    static CZrPlPlotConfigManager manager;
    return &manager;
}
