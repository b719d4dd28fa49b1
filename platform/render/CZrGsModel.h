#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>

class OdDbDatabase;
class OdDbObject;

// The drawing's graphics model as far as entities are drawn marked: each
// entity carries a set of drawing marks (4: a member of the working set) that
// the views draw it with. Kept with the drawing.
class CZrGsModel
{
public:
  // Gives the entity the marks in `add`, takes away those in `remove`, and
  // has it drawn again (in every viewport for -1).
  static void RedrawEntity(const OdDbObject* object, int add, int remove, int viewport);
  // The marks an entity is drawn with now.
  static int GetMarks(const OdDbObjectId& id);
};
