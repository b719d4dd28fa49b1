#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>
#include <vector>

class OdDbDatabase;
class OdDbObject;

// The drawing's graphics model as far as entities are drawn marked: each
// entity carries a set of drawing marks that the views draw it with. Kept
// with the drawing.
class CZrGsModel
{
public:
    // What the marks ask of the views.
    enum Mark : int
    {
        kHidden = 1,      // not drawn at all
        kHighlighted = 2, // drawn highlighted
        kWorkingSet = 4,  // a member of the working set
    };

    // Gives the entity the marks in `add`, takes away those in `remove`, and
    // has it drawn again (in every viewport for -1).
    static void RedrawEntity(const OdDbObject* object, int add, int remove, int viewport);
    // The marks an entity is drawn with now.
    static int GetMarks(const OdDbObjectId& id);
    // The drawing's entities that carry `mark`, in no particular order.
    static std::vector<OdDbObjectId> MarkedWith(OdDbDatabase* database, int mark);
    // Counts the changes of the drawing's marks: a view whose kept picture was
    // drawn at another count draws it anew.
    static std::uint64_t Changes(OdDbDatabase* database);
};
