#pragma once

#include "platform/drawing/OdDbObjectId.h"

class OdResBuf;

// Maps a value between an entry's object id and its name in a dictionary:
// direction 0 turns a buffer holding an id (group 330) into the entry's
// name (type 5005), direction 1 turns a name into the id. Unknown names and
// ids leave the buffer as it was. The last argument is not used.
void map_type_DICT_ITEM_ID(OdDbObjectId dictionaryId, OdResBuf* value, int direction, void* unused = nullptr);
