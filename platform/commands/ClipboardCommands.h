#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QByteArray>

#include <vector>

class OdDbDatabase;
class OdEdCommandStack;

// CLIPCOPY puts the selected entities on the system clipboard as a drawing
// (DXF bytes under the newest drawing-data name) and, when the OLE server is
// there, as an embedded drawing with its pictures; CLIPPASTE adds the newest
// drawing on the clipboard to the current space, moved by a point the user
// gives, with the layers and blocks it names. OLEOPEN opens the first OLE
// object of the selection in its server for editing.
void RegisterClipboardCommands(OdEdCommandStack* stack);
void UnregisterClipboardCommands(OdEdCommandStack* stack);

// The drawing a copy of `ids` puts on the clipboard: a drawing of its own
// holding them and what they name, as DXF bytes, with the source's origin.
QByteArray ClipboardDrawingData(OdDbDatabase& database, const std::vector<OdDbObjectId>& ids);
