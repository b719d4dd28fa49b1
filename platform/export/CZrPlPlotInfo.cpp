#include "platform/export/CZrPlPlotInfo.h"

#include "platform/drawing/db/OdDbLayout.h"
#include "platform/export/CZrPlPlotConfigManager.h"

int CZrPlPlotInfoValidator::validate(CZrPlPlotInfo& info) const
{
    const OdDbLayout* settings = OdDbLayout::cast(info.overrideSettings()).get();
    OdDbLayoutPtr layout = OdDbLayout::cast(info.layout().openObject());
    if (layout.isNull())
        return kNoLayout;
    const OdString device = settings ? settings->getPlotCfgName() : layout->getPlotCfgName();
    if (!GetPlotConfigManager()->FindDevice(CZrString(device)))
        return kUnknownDevice;
    return kValid;
}
