#pragma once

#include "platform/drawing/OdString.h"

#include <vector>

class OdDbObject;

// What a layout may be plotted with: the plot devices this platform knows
// and the paper sizes they take. The export library plots to exactly these
// devices, so a layout's configuration name is judged against one list.
class OdDbPlotSettingsValidator
{
public:
  virtual ~OdDbPlotSettingsValidator() = default;

  // Brings the device and media lists up to date for one layout's plot
  // settings; the lists are fixed here, so there is nothing to re-read.
  virtual void refreshLists(const OdDbObject* plotSettings);
  virtual std::vector<OdString> plotDeviceList() const;
  virtual std::vector<OdString> canonicalMediaNameList() const;
  // Whether a device of this name is configured (names compare exactly).
  bool hasDevice(const OdString& device) const;
};
