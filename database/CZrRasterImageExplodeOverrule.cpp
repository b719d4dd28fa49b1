/*
 * Makes a raster image explode into separate line objects along its boundary. The overrule applies
 * to raster images only, and its results are appended to the caller's array, after whatever that
 * already holds.
 */
#include "database/CZrRasterImageExplodeOverrule.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbRasterImage.h"

#include <vector>

bool CZrRasterImageExplodeOverrule::isApplicable(const OdRxObject* object) const
{
    return !OdDbRasterImage::cast(object).isNull();
}

OdResult CZrRasterImageExplodeOverrule::explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet)
{
    const OdDbRasterImagePtr image = OdDbRasterImage::cast(entity);
    if (image.isNull())
        return eNotApplicable;
    std::vector<OdGePoint3d> vertices;
    image->getVertices(vertices);
    if (vertices.size() < 2)
        return eNotApplicable;
    // Each vertex is joined to the one before it, so five vertices give four lines. Nothing joins
    // the last to the first: the outline closes only if the vertices repeat their starting point.
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        OdRxClass* lineClass = OdDbLine::desc();
        OdDbLinePtr line = lineClass ? OdDbLine::cast(lineClass->create().get()) : OdDbLinePtr();
        if (line.isNull())
            throw OdError(eNotInitializedYet);
        line->setStartPoint(vertices[i - 1]);
        line->setEndPoint(vertices[i]);
        entitySet.push_back(OdRxObjectPtr(line.get()));
    }
    return eOk;
}

void AddRasterImageExplodeOverrule(CZrRasterImageExplodeOverrule* overrule)
{
    OdRxOverrule::setIsOverruling(true);
    OdRxOverrule::addOverrule(OdDbRasterImage::desc(), overrule, false);
}

void RemoveRasterImageExplodeOverrule(CZrRasterImageExplodeOverrule* overrule)
{
    // Overruling itself stays on, since that switch is global and other overrules may depend on
    // it.
    OdRxOverrule::removeOverrule(OdDbRasterImage::desc(), overrule);
}
