#pragma once

#include "platform/drawing/db/OdDbPlotSettingsValidator.h"

#include <cstdint>

// The validator with the four settings the plain one cannot make: the
// paper's turn, the plot's origin, the plotted window and what is plotted.
// Each checks its value and the settings object and changes nothing it
// refuses (5, invalid input).
class OdDbPlotSettingsValidatorEx : public OdDbPlotSettingsValidator
{
    ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorEx);

public:
    virtual OdResult applyPlotRotation(OdDbObject* plotSettings, std::int32_t rotation);
    virtual OdResult applyPlotOrigin(OdDbObject* plotSettings, double x, double y);
    virtual OdResult applyPlotWindowArea(OdDbObject* plotSettings, double xMin, double yMin, double xMax, double yMax);
    virtual OdResult applyPlotType(OdDbObject* plotSettings, std::int32_t type);
};
