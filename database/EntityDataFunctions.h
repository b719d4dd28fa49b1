#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/HrtResBuf.h"

#include <utility>
#include <vector>

class CZrAPI;
class OdDbObject;

// The entity-data functions of the add-on interface: an object's data list
// (its DXF groups as a chain of result buffers, group codes as type codes)
// and changing an object from such a list. Every chain comes from the add-on
// allocator and belongs to the caller, who frees it with the interface's
// FreeListW. The interface object given to the changing functions converts
// the object's present extended data for merging.

// The object's groups as its DXF output writes them, without the
// preview-image groups 310-319; extended data, when there is some, follows a
// -3 item. Null when nothing was written.
hrt_resbufW* EntgetFromObject(const OdDbObject* object);
// As EntgetFromObject, with the object's default values included.
hrt_resbufW* EntgetWithDefaultsFromObject(const OdDbObject* object);
// Opens the object for reading (erased ones too when asked) and answers its
// data list; null when it cannot be opened.
hrt_resbufW* EntgetFromObjectId(const OdDbObjectId& id, bool openErased);

// Changes an object (open for write) from a data list. A list with subclass
// markers is read as the current version; an xrecord's list without them
// behind an "AcDbXrecord" marker as version 21; any other list without
// markers as the oldest version, with points as separate X, Y, Z groups.
// With `mergeXData` the object's extended data of every application that the
// list does not name is kept behind the list's own. The chain may gain
// records (split points, merged extended data) and `chain` may get a new
// head; it stays the caller's. Answers 0; what the object made of the list
// is not reported.
int EntmodFromResBufChain(OdDbObject* object, hrt_resbufW*& chain, bool mergeXData, CZrAPI* api);

// Appends to `chain` (after a -3 item, made when missing) the object's
// extended data of every application the chain's own extended data does not
// name (names compared ignoring case), behind the chain's own sections.
void MergeXDataIntoResBufChain(const OdDbObject* object, hrt_resbufW*& chain, CZrAPI* api);

// Cuts a chain of extended data into one section per application: each 1001
// record starts a section, the link into it is cut, and (name, first record)
// is recorded in chain order.
using XDataSections = std::vector<std::pair<std::u16string, hrt_resbufW*>>;
void SplitXDataByApplication(hrt_resbufW* chain, XDataSections& sections);
