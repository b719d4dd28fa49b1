#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdSmartPtr.h"

#include <vector>

class OdDbDatabase;
class OdDbSelectionSet;
using OdDbSelectionSetPtr = OdSmartPtr<OdDbSelectionSet>;

// A set of selected entities of one drawing, as the platform's select()
// returns it and as commands build one to hand on.
class OdDbSelectionSet : public OdRxObject
{
public:
    // An empty set of `database`'s entities, kept as a plain list of ids.
    static OdDbSelectionSetPtr createObject(OdDbDatabase* database);

    virtual int numEntities() const = 0;
    virtual std::vector<OdDbObjectId> objectIdArray() const = 0;
    // Adds an entity once; a second append of the same id changes nothing.
    virtual void append(const OdDbObjectId& id) = 0;
};
