/*
 * Offers the devices and papers of a plot configuration and applies choices to plot settings.
 * refreshLists takes a snapshot from the catalogue, which plotDeviceList and
 * canonicalMediaNameList then return, while hasDevice and getLocaleMediaName ask the catalogue
 * directly. The setters for rotation, origin, window and type only route the call: to the hook
 * when one is registered, otherwise to the matching apply method of the extended validator. The
 * catalogue is held by bare pointer, so it must outlive its use here.
 */
#include "platform/drawing/db/OdDbPlotSettingsValidator.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbPlotSettings.h"
#include "platform/drawing/db/OdDbPlotSettingsValidatorEx.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)

namespace {

OdString DeviceOfSettings(const OdDbObject* plotSettings)
{
    // The cast gives null both for a null argument and for an object that is not plot settings;
    // either way the device name is empty.
    const auto* settings = dynamic_cast<const OdDbPlotSettings*>(plotSettings);
    return settings ? settings->getPlotCfgName() : OdString();
}

} // namespace

void OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* plotSettings, const OdString& device,
                                               const OdString& canonicalMedia)
{
    if (plotSettings == nullptr)
        return;
    // Neither name is checked against the catalogue; a caller that needs a configured device asks
    // hasDevice first.
    plotSettings->setPlotCfgName(device);
    plotSettings->setCanonicalMediaName(canonicalMedia);
}

void OdDbPlotSettingsValidator::refreshLists(const OdDbObject* plotSettings)
{
    // Cleared before the catalogue test, so that a refresh after the catalogue was taken away
    // leaves none of its devices or papers behind.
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
    // Tells a device that is not configured from one with an empty paper list; on false, `names`
    // keeps what the caller had in it.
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

namespace {

// The validator as the hook takes it; counting does nothing on it.
OdRxObjectPtr PlotValidatorArgument(OdDbPlotSettingsValidator* validator)
{
    return OdRxObjectPtr(validator);
}

OdDbPlotSettingsValidatorEx* PlotValidatorExtended(OdDbPlotSettingsValidator* validator)
{
    return dynamic_cast<OdDbPlotSettingsValidatorEx*>(validator);
}

} // namespace

OdResult OdDbPlotSettingsValidator::setPlotRotation(OdDbObject* plotSettings, std::int32_t rotation)
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->ForwardToPlotValidator1(PlotValidatorArgument(this), plotSettings, rotation);
    OdDbPlotSettingsValidatorEx* extended = PlotValidatorExtended(this);
    // A plain validator fails the cast and answers eNotImplementedYet without looking at the
    // settings.
    return extended ? extended->applyPlotRotation(plotSettings, rotation) : eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidator::setPlotOrigin(OdDbObject* plotSettings, double x, double y)
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->ForwardToPlotValidator2(PlotValidatorArgument(this), plotSettings, x, y);
    OdDbPlotSettingsValidatorEx* extended = PlotValidatorExtended(this);
    return extended ? extended->applyPlotOrigin(plotSettings, x, y) : eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidator::setPlotWindowArea(OdDbObject* plotSettings, double xMin, double yMin, double xMax,
                                                      double yMax)
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->ForwardToPlotValidator3(PlotValidatorArgument(this), plotSettings, xMin, yMin, xMax, yMax);
    // The corners are passed on as given, in any order; applyPlotWindowArea sorts them.
    OdDbPlotSettingsValidatorEx* extended = PlotValidatorExtended(this);
    return extended ? extended->applyPlotWindowArea(plotSettings, xMin, yMin, xMax, yMax) : eNotImplementedYet;
}

OdResult OdDbPlotSettingsValidator::setPlotType(OdDbObject* plotSettings, std::int32_t type)
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->ForwardToPlotValidator4(PlotValidatorArgument(this), plotSettings, type);
    OdDbPlotSettingsValidatorEx* extended = PlotValidatorExtended(this);
    return extended ? extended->applyPlotType(plotSettings, type) : eNotImplementedYet;
}
