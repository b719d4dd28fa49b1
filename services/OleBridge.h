#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/com/ComTypes.h"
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

// Makes a new object of the class `clsid` for the OLE frame as a container
// inserting one does: the object starts in a new storage (`InitNew`), the
// frame holds what it saves there from the start, and the object is then
// opened for editing as above, its show verb starting the new drawing.
HRESULT CreateOleObjectForEditing(const CLSID& clsid, const OdDbObjectId& frameId, const QString& applicationName,
                                  const QString& objectName, quintptr parentWindow);
