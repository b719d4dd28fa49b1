/*
 * Resolves a plot's layout and then its device name, and returns the code of the first check that
 * fails.
 */
#include "platform/export/CZrPlPlotInfo.h"

#include "platform/drawing/db/OdDbLayout.h"
#include "platform/export/CZrPlPlotConfigManager.h"

int CZrPlPlotInfoValidator::validate(CZrPlPlotInfo& info) const
{
    // Null when the override is not a layout; the device name then comes from the opened layout.
    const OdDbLayout* settings = OdDbLayout::cast(info.overrideSettings()).get();
    OdDbLayoutPtr layout = OdDbLayout::cast(info.layout().openObject());
    if (layout.isNull())
        return kNoLayout;
    // A device the plot names for itself stands before the layout's own.
    const CZrString device = !info.deviceOverride().isEmpty()
                                 ? info.deviceOverride()
                                 : CZrString(settings ? settings->getPlotCfgName() : layout->getPlotCfgName());
    if (!GetPlotConfigManager()->FindDevice(device))
        return kUnknownDevice;
    return kValid;
}
