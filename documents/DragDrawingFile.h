#pragma once

#include <QString>

class OdDbDatabase;

// Writes `drawing` as DXF into a new file named "XXXXXX.dxf" (six random
// characters) in `folder`. The name is taken first and the drawing then
// replaces the empty file whole, so a reader never finds half a drawing; a
// failed write leaves no file. The file's path, or an empty string with
// `error` set to the message to show.
QString WriteDragDrawingFile(OdDbDatabase& drawing, const QString& folder, QString& error);
