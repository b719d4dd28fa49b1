/*
 * Writes a drawing as DXF in three stages: a temporary file reserves a unique name, the drawing is
 * written to memory, and a QSaveFile then puts the bytes in the reserved file's place.
 */
#include "documents/DragDrawingFile.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

QString WriteDragDrawingFile(OdDbDatabase& drawing, const QString& folder, QString& error)
{
    QTemporaryFile named(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(QStringLiteral("XXXXXX.dxf")));
    // Otherwise the destructor of `named` would delete the finished drawing on return.
    named.setAutoRemove(false);
    if (!named.open()) {
        error = QCoreApplication::translate("CZrMainTracker", "Unable to create temporary file.");
        return QString();
    }
    const QString path = named.fileName();
    named.close();
    // From here on an empty file holds the name, so each failure has to remove it.
    const auto fail = [&] {
        QFile::remove(path);
        error = QCoreApplication::translate("CZrMainTracker", "Can't create temporary file");
        return QString();
    };
    QByteArray bytes;
    try {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        drawing.writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT, false, 16);
        bytes = QByteArray(reinterpret_cast<const char*>(stream->bytes().data()), qsizetype(stream->bytes().size()));
    } catch (const OdError&) {
        return fail();
    }
    QSaveFile file(path);
    // A short write counts as a failure, and commit() is what replaces the empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail();
    return path;
}
