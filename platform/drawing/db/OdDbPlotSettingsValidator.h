#pragma once

#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <vector>

class OdDbPlotSettings;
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
// One validator serves the whole process (the host services hold it), so it
// does not count references.
class OdDbPlotSettingsValidator : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
    void addRef() override {}
    void release() override {}

    // The configuration the lists come from; null forgets it.
    void setDeviceCatalogue(const OdDbPlotDeviceCatalogue* catalogue) { m_catalogue = catalogue; }
    // Gives plot settings (a layout's or a page setup) a device and a paper.
    void setPlotCfgName(OdDbPlotSettings* plotSettings, const OdString& device, const OdString& canonicalMedia);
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

    // The paper's turn (0 to 3 for 0, 90, 180 and 270 degrees), the plot's
    // origin on the paper, the window of the drawing plotted and what is
    // plotted (0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout).
    // These are the extended validator's: while the application's database
    // hook is registered they go through it; a validator without them answers
    // 3 (not implemented).
    OdResult setPlotRotation(OdDbObject* plotSettings, std::int32_t rotation);
    OdResult setPlotOrigin(OdDbObject* plotSettings, double x, double y);
    OdResult setPlotWindowArea(OdDbObject* plotSettings, double xMin, double yMin, double xMax, double yMax);
    OdResult setPlotType(OdDbObject* plotSettings, std::int32_t type);

private:
    const OdDbPlotDeviceCatalogue* m_catalogue = nullptr;
    std::vector<OdString> m_devices;
    std::vector<OdString> m_media;
    bool m_mediaKnown = false;
};
