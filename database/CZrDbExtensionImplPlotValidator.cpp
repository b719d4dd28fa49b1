// The database hook's forwarding of the extended plot-settings validator's
// operations: the platform hands its validator over, the hook checks what it
// is and calls the operation.
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdSmartPtr.h"
#include "platform/drawing/db/OdDbPlotSettingsValidatorEx.h"

namespace {

// The validator as the extended kind, or null when the argument is no
// validator at all; a plain validator is the platform's error.
template <typename Call>
OdResult CallExtendedValidator(const OdRxObjectPtr& argument, Call call)
{
    OdRxObjectPtr validator;
    if (!argument.isNull())
        validator.attach(argument->queryX(OdDbPlotSettingsValidator::desc()));
    if (validator.isNull())
        return eNotImplementedYet;
    auto* extended = dynamic_cast<OdDbPlotSettingsValidatorEx*>(validator.get());
    if (extended == nullptr)
        throw OdError_NotThatKindOfClass(validator->isA(), OdDbPlotSettingsValidatorEx::desc());
    OdSmartPtr<OdDbPlotSettingsValidatorEx> held(extended);
    validator.release();
    const OdResult result = call(*held);
    held.release();
    return result;
}

} // namespace

OdResult CZrDbExtensionImpl::ForwardToPlotValidator1(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                                     std::int32_t value)
{
    return CallExtendedValidator(validator, [&](OdDbPlotSettingsValidatorEx& extended) {
        return extended.applyPlotRotation(plotSettings, value);
    });
}

OdResult CZrDbExtensionImpl::ForwardToPlotValidator2(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double x,
                                                     double y)
{
    return CallExtendedValidator(
        validator, [&](OdDbPlotSettingsValidatorEx& extended) { return extended.applyPlotOrigin(plotSettings, x, y); });
}

OdResult CZrDbExtensionImpl::ForwardToPlotValidator3(const OdRxObjectPtr& validator, OdDbObject* plotSettings, double a,
                                                     double b, double c, double d)
{
    return CallExtendedValidator(validator, [&](OdDbPlotSettingsValidatorEx& extended) {
        return extended.applyPlotWindowArea(plotSettings, a, b, c, d);
    });
}

OdResult CZrDbExtensionImpl::ForwardToPlotValidator4(const OdRxObjectPtr& validator, OdDbObject* plotSettings,
                                                     std::int32_t value)
{
    return CallExtendedValidator(
        validator, [&](OdDbPlotSettingsValidatorEx& extended) { return extended.applyPlotType(plotSettings, value); });
}
