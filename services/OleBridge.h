#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/win/WinConstants.h"

#include <QString>

#include <cstdint>
#include <vector>

// Opens an OLE frame's object for editing in its server. The frame's bytes
// are a storage (the COM stand-in's byte form) whose class names the server
// through the class table; the object gets the container's names, a client
// site bound to the frame that writes the server's saves back into it, and
// the show verb. A compound file of another program answers
// REGDB_E_CLASSNOTREG (no other program's server runs here), as does a class
// no server registered; other failures answer their own codes.
HRESULT LoadOleObjectForEditing(const std::vector<std::uint8_t>& document, const OdDbObjectId& frameId,
                                const QString& applicationName, const QString& objectName, quintptr parentWindow);
