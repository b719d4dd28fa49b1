#pragma once

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A drawing a test made with the platform, as the DXF file the program reads.
inline QByteArray DxfBytesOf(OdDbDatabase& db)
{
    OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
    db.writeFile(bytes.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
    return QByteArray(reinterpret_cast<const char*>(bytes->bytes().data()), qsizetype(bytes->bytes().size()));
}

// Writes it to `path`; the path.
inline QString WriteDxfFile(OdDbDatabase& db, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(DxfBytesOf(db));
    return file.fileName();
}
