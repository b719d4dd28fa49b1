#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

// A configured plot device: what a layout's configuration name names, and
// the kind of file the publish engine writes for it.
struct CZrPlPlotDevice
{
    enum class Output { Pdf, Png };
    CZrString name;
    Output output = Output::Pdf;
    QString extension; // with its dot
};

// The devices layouts may be plotted to: the ones this library can write.
class CZrPlPlotConfigManager
{
public:
    // Reads the device list again (the argument selects nothing here).
    void Prepare(int what);
    // The device of this name (whatever its capitals), or null when none is configured.
    const CZrPlPlotDevice* FindDevice(const CZrString& name) const;
    const std::vector<CZrPlPlotDevice>& Devices() const { return m_devices; }

private:
    std::vector<CZrPlPlotDevice> m_devices;
};

// The process's configuration manager.
CZrPlPlotConfigManager* GetPlotConfigManager();
