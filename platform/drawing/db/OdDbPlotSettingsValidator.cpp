#include "platform/drawing/db/OdDbPlotSettingsValidator.h"

void OdDbPlotSettingsValidator::refreshLists(const OdDbObject*)
{
}

std::vector<OdString> OdDbPlotSettingsValidator::plotDeviceList() const
{
  return {OdString(u"PDF"), OdString(u"PNG")};
}

std::vector<OdString> OdDbPlotSettingsValidator::canonicalMediaNameList() const
{
  return {OdString(u"A4"), OdString(u"a4"), OdString(u"A3"), OdString(u"Letter")};
}

bool OdDbPlotSettingsValidator::hasDevice(const OdString& device) const
{
  for (const OdString& name : plotDeviceList())
    if (name == device)
      return true;
  return false;
}
