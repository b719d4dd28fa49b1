/*
 * Makes the four changes that the plain validator passes on. Each apply method narrows the object
 * to writable plot settings, checks the values and only then calls the setter, so a refused call
 * returns eInvalidInput with the settings unchanged. Rotation and plot type share
 * ApplyNumberedChoice; origin and window share the finite test.
 */
#include "platform/drawing/db/OdDbPlotSettingsValidatorEx.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbPlotSettings.h"

#include <cmath>
#include <initializer_list>
#include <utility>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidatorEx, OdDbPlotSettingsValidator)

namespace {

// Plot settings the validator may change: a layout or page setup open for writing.
OdDbPlotSettings* WritablePlotSettings(OdDbObject* plotSettings)
{
    auto* layout = dynamic_cast<OdDbPlotSettings*>(plotSettings);
    // Testing for write access here turns an object not open for writing into a null result, so
    // the callers refuse it before a setter reaches assertWriteEnabled.
    return layout != nullptr && layout->isWriteEnabled() ? layout : nullptr;
}

bool PlotValuesFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Sets a setting that is one of the numbered choices 0 to `highest`.
OdResult ApplyNumberedChoice(OdDbObject* plotSettings, std::int32_t choice, std::int32_t highest,
                             void (OdDbPlotSettings::*set)(int))
{
    OdDbPlotSettings* layout = WritablePlotSettings(plotSettings);
    // Both ends of the range are allowed: with `highest` 3, a choice of 3 is set while 4 and -1
    // are refused.
    if (layout == nullptr || choice < 0 || choice > highest)
        return eInvalidInput;
    (layout->*set)(choice);
    return eOk;
}

} // namespace

OdResult OdDbPlotSettingsValidatorEx::applyPlotRotation(OdDbObject* plotSettings, std::int32_t rotation)
{
    return ApplyNumberedChoice(plotSettings, rotation, 3, &OdDbPlotSettings::setPlotRotation);
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotOrigin(OdDbObject* plotSettings, double x, double y)
{
    OdDbPlotSettings* layout = WritablePlotSettings(plotSettings);
    if (layout == nullptr || !PlotValuesFinite({x, y}))
        return eInvalidInput;
    layout->setPlotOrigin(OdGePoint2d(x, y));
    return eOk;
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotWindowArea(OdDbObject* plotSettings, double xMin, double yMin,
                                                          double xMax, double yMax)
{
    OdDbPlotSettings* layout = WritablePlotSettings(plotSettings);
    // NaN has to be refused here, because the comparisons below are all false for it and would let
    // it through.
    if (layout == nullptr || !PlotValuesFinite({xMin, yMin, xMax, yMax}))
        return eInvalidInput;
    // Any two opposite corners name the window; it is kept lower left first.
    if (xMin > xMax)
        std::swap(xMin, xMax);
    if (yMin > yMax)
        std::swap(yMin, yMax);
    // By now corners (10, 0) and (2, 5) have become (2, 0) and (10, 5); a window without width or
    // height is refused.
    if (xMin == xMax || yMin == yMax)
        return eInvalidInput;
    layout->setPlotWindowArea(xMin, yMin, xMax, yMax);
    return eOk;
}

OdResult OdDbPlotSettingsValidatorEx::applyPlotType(OdDbObject* plotSettings, std::int32_t type)
{
    return ApplyNumberedChoice(plotSettings, type, 5, &OdDbPlotSettings::setPlotType);
}
