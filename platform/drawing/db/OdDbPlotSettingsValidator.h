#pragma once

#include "platform/drawing/OdString.h"

#include <vector>

class OdDbLayout;
class OdDbObject;

// The plot devices a validator may offer and the paper each takes: the plot
// configuration of the library that writes the plots hands it over when it
// is prepared.
class OdDbPlotDeviceCatalogue
{
public:
  virtual ~OdDbPlotDeviceCatalogue() = default;
  virtual std::vector<OdString> deviceNames() const = 0;
  // The canonical paper names of a device; false for a device that is not configured.
  virtual bool canonicalMediaNames(const OdString& device, std::vector<OdString>& names) const = 0;
  // A canonical paper name as shown to the user; empty for a paper the device lacks.
  virtual OdString localeMediaName(const OdString& device, const OdString& canonical) const = 0;
};

// What a layout may be plotted with: the devices of the plot configuration
// and the paper sizes they take. Until a configuration is handed over it
// knows no device. The lists are those of the last refresh.
class OdDbPlotSettingsValidator
{
public:
  virtual ~OdDbPlotSettingsValidator() = default;

  // The configuration the lists come from; null forgets it.
  void setDeviceCatalogue(const OdDbPlotDeviceCatalogue* catalogue) { m_catalogue = catalogue; }
  // Gives plot settings (a layout's) a device and a paper.
  void setPlotCfgName(OdDbLayout* plotSettings, const OdString& device, const OdString& canonicalMedia);
  // Brings the device list, and the paper list of the settings' device, up
  // to date from the configuration.
  virtual void refreshLists(const OdDbObject* plotSettings);
  virtual std::vector<OdString> plotDeviceList() const;
  // The paper of the device of the last refreshed settings; false when that
  // device is not configured.
  virtual bool canonicalMediaNameList(std::vector<OdString>& names) const;
  OdString getLocaleMediaName(const OdDbObject* plotSettings, const OdString& canonical) const;
  // Whether a device of this name is configured (names compare exactly).
  bool hasDevice(const OdString& device) const;

private:
  const OdDbPlotDeviceCatalogue* m_catalogue = nullptr;
  std::vector<OdString> m_devices;
  std::vector<OdString> m_media;
  bool m_mediaKnown = false;
};
