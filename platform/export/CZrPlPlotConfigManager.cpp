#include "platform/export/CZrPlPlotConfigManager.h"

#include "platform/export/PlotDeviceList.h"

void CZrPlPlotConfigManager::Prepare(int)
{
    m_devices.clear();
    for (const QString& name : PlotDeviceList::DeviceNames()) {
        CZrPlPlotDevice device;
        device.name = CZrString(name);
        const bool png = name.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0;
        device.output = png ? CZrPlPlotDevice::Output::Png : CZrPlPlotDevice::Output::Pdf;
        device.extension = png ? QStringLiteral(".png") : QStringLiteral(".pdf");
        m_devices.push_back(device);
    }
}

const CZrPlPlotDevice* CZrPlPlotConfigManager::FindDevice(const CZrString& name) const
{
    for (const CZrPlPlotDevice& device : m_devices)
        if (device.name.toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
            return &device;
    return nullptr;
}

CZrPlPlotConfigManager* GetPlotConfigManager()
{
    static CZrPlPlotConfigManager manager;
    return &manager;
}
