#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdRxObject.h"

#include <vector>

// A set of selected entities of one drawing, as the platform's select()
// returns it.
class OdDbSelectionSet : public OdRxObject
{
public:
  virtual int numEntities() const = 0;
  virtual std::vector<OdDbObjectId> objectIdArray() const = 0;
};
