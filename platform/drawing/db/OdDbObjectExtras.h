#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/DxfItem.h"

#include <cmath>
#include <vector>

// The parts of an object that most objects of a drawing do not have, kept
// apart and made only for those that do: a drawing of a million lines pays
// one pointer an object for them instead of their empty containers.
struct OdDbObjectExtras
{
    // The object's own id and its owner's, moved here from the object while
    // it has extras (not part of what makes the extras empty).
    OdDbCompactId id;
    OdDbCompactId ownerId;
    OdDbObjectId extDictId;
    std::vector<OdDbObjectId> persistentReactors;
    DxfItemList xdata; // from the first 1001 on
    std::vector<KeptGroup> keptGroups;
    // Entity properties that nearly always keep their default.
    double linetypeScale = 1.0;
    OdString plotStyleName;
    // An entity's line weight when it lies outside the entity's byte for it
    // (none of the weights in use does); 0 while the byte holds it.
    std::int16_t lineWeight = 0;
    // An entity's true colour as a packed OdCmEntityColor (by colour, RGB);
    // 0 while the entity has an index colour only.
    std::uint32_t trueColor = 0;
    // A line's thickness and normal: nearly every line is flat in the plan.
    double thickness = 0.0;
    OdGeVector3d normal{0, 0, 1};
    // A line's ends' heights, for the same reason.
    double lineStartZ = 0.0;
    double lineEndZ = 0.0;

    bool isEmpty() const
    {
        return extDictId.isNull() && persistentReactors.empty() && xdata.empty() && keptGroups.empty() &&
               linetypeScale == 1.0 && plotStyleName.isEmpty() && lineWeight == 0 && trueColor == 0 &&
               thickness == 0.0 && normal == OdGeVector3d(0, 0, 1) && lineStartZ == 0.0 && !std::signbit(lineStartZ) &&
               lineEndZ == 0.0 && !std::signbit(lineEndZ);
    }
};
