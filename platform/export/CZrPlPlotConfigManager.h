#pragma once

#include "platform/drawing/db/OdDbPlotSettingsValidator.h"
#include "platform/kernel/CZrString.h"

#include <vector>

// A configured plot device: what a layout's configuration name names, and
// the kind of file the publish engine writes for it.
struct CZrPlPlotDevice
{
    enum class Output
    {
        Pdf,
        Png
    };
    CZrString name;
    Output output = Output::Pdf;
    QString extension; // with its dot
};

// The devices layouts may be plotted to: the ones this library can write.
// Preparing it also hands its devices and their paper to the plot-settings
// validator of the host application services, which offers nothing before.
class CZrPlPlotConfigManager : public OdDbPlotDeviceCatalogue
{
public:
    ~CZrPlPlotConfigManager() override;

    // Reads the device list again (the argument selects nothing here).
    void Prepare(int what);
    // The device of this name (whatever its capitals), or null when none is configured.
    const CZrPlPlotDevice* FindDevice(const CZrString& name) const;
    const std::vector<CZrPlPlotDevice>& Devices() const { return m_devices; }

    std::vector<OdString> deviceNames() const override;
    bool canonicalMediaNames(const OdString& device, std::vector<OdString>& names) const override;
    OdString localeMediaName(const OdString& device, const OdString& canonical) const override;

private:
    std::vector<CZrPlPlotDevice> m_devices;
    OdDbPlotSettingsValidator* m_validator = nullptr; // the one handed this catalogue
};

// The process's configuration manager.
CZrPlPlotConfigManager* GetPlotConfigManager();
