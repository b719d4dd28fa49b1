#pragma once

#include "platform/drawing/db/OdDbTransformOverrule.h"

// Exploding a raster image gives the lines of its boundary, one per pair of
// consecutive boundary vertices, as new objects outside any database.
class CZrRasterImageExplodeOverrule : public OdDbTransformOverrule
{
public:
    bool isApplicable(const OdRxObject* object) const override;
    // 4 with nothing appended when the boundary has fewer than two vertices.
    OdResult explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet) override;
};

// Switches overruling on and puts the overrule first on raster images; the
// removal takes it off again.
void AddRasterImageExplodeOverrule(CZrRasterImageExplodeOverrule* overrule);
void RemoveRasterImageExplodeOverrule(CZrRasterImageExplodeOverrule* overrule);
