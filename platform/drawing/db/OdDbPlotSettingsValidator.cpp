#include "platform/drawing/db/OdDbPlotSettingsValidator.h"

#include "platform/drawing/db/OdDbLayout.h"

namespace {

OdString DeviceOfSettings(const OdDbObject* plotSettings)
{
  const OdDbLayout* layout = dynamic_cast<const OdDbLayout*>(plotSettings);
  return layout ? layout->getPlotCfgName() : OdString();
}

} // namespace

void OdDbPlotSettingsValidator::setPlotCfgName(OdDbLayout* plotSettings, const OdString& device,
                                               const OdString& canonicalMedia)
{
  if (plotSettings == nullptr)
    return;
  plotSettings->setPlotCfgName(device);
  plotSettings->setCanonicalMediaName(canonicalMedia);
}

void OdDbPlotSettingsValidator::refreshLists(const OdDbObject* plotSettings)
{
  m_devices.clear();
  m_media.clear();
  m_mediaKnown = false;
  if (m_catalogue == nullptr)
    return;
  m_devices = m_catalogue->deviceNames();
  m_mediaKnown = m_catalogue->canonicalMediaNames(DeviceOfSettings(plotSettings), m_media);
}

std::vector<OdString> OdDbPlotSettingsValidator::plotDeviceList() const
{
  return m_devices;
}

bool OdDbPlotSettingsValidator::canonicalMediaNameList(std::vector<OdString>& names) const
{
  if (!m_mediaKnown)
    return false;
  names = m_media;
  return true;
}

OdString OdDbPlotSettingsValidator::getLocaleMediaName(const OdDbObject* plotSettings, const OdString& canonical) const
{
  return m_catalogue ? m_catalogue->localeMediaName(DeviceOfSettings(plotSettings), canonical) : OdString();
}

bool OdDbPlotSettingsValidator::hasDevice(const OdString& device) const
{
  if (m_catalogue == nullptr)
    return false;
  for (const OdString& name : m_catalogue->deviceNames())
    if (name == device)
      return true;
  return false;
}
