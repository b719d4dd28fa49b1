#pragma once

#include "platform/win/WinConstants.h"

#include <cstdint>
#include <vector>

// Opens an OLE object's compound document for editing in its server. The
// storage is checked as a compound file; the object's server would be
// another program's, and no other program's server can be started here, so
// a well-formed document answers REGDB_E_CLASSNOTREG.
HRESULT LoadOleObjectForEditing(const std::vector<std::uint8_t>& compoundDocument);
