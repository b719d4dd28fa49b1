#pragma once

#include "platform/drawing/OdString.h"

#include <functional>

class OdDbDatabase;

// A layout names the block record that holds its entities. Some writers
// leave that link out, point it at nothing or leave the record out; other
// readers then cannot read the drawing, nor a copy written as read.
namespace DxfLayoutLinks {

// Whether a layout of the drawing's layout dictionary has no block record.
bool anyBroken(OdDbDatabase* db);

// Links each such layout to the block record that names it as its layout,
// else to a paper-space block record no layout links, else to a new one;
// a layout that cannot be linked is dropped. Each mend is reported with
// the layout's name and what was done.
void mend(OdDbDatabase* db, const std::function<void(const OdString& layout, const OdString& fix)>& report);

} // namespace DxfLayoutLinks
