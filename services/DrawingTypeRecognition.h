#pragma once

#include <QByteArray>
#include <QString>

// The drawing type a file's first 100 bytes suggest, for files whose extension
// says nothing: "dwg", "dxf", "dwf", "vkr", or empty when nothing matches.
// Only the letters and digits count, compared without regard to case.
QString RecogniseDrawingTypeFromBytes(const QByteArray& firstBytes);

// The same for a file; empty when it cannot be read or is empty.
QString RecogniseDrawingType(const QString& path);
