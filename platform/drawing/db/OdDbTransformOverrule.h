#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdRxOverrule.h"
#include "platform/drawing/OdResult.h"

class OdDbEntity;

// Overrules how entities of a class explode. Registered on a class with
// OdRxOverrule::addOverrule; OdDbEntity::explode asks the applicable ones
// first and falls back to the entity's own explode.
class OdDbTransformOverrule : public OdRxOverrule
{
    ODRX_DECLARE_MEMBERS(OdDbTransformOverrule);

public:
    // Appends the entity's pieces to `entitySet`; the default is the entity's
    // own explode.
    virtual OdResult explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet);
};
using OdDbTransformOverrulePtr = OdSmartPtr<OdDbTransformOverrule>;
