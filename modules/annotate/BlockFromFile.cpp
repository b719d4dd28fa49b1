/*
 * Finds a drawing file by the name a user typed and turns its model space into a block of another
 * drawing. The path from the search feeds the import, which parses the file into a separate source
 * database first and touches the target only once that has succeeded. Failures come back as a null
 * id with a message rather than as an exception from the parser.
 */
#include "modules/annotate/BlockFromFile.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/BlockContents.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"

#include <QFile>
#include <QFileInfo>

OdString FindDrawingFile(OdDbDatabase& database, const OdString& name)
{
    QString text = name.toQString().trimmed();
    // Quotes are stripped as a pair only; the size test keeps a lone quote from counting as both
    // the opening and the closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    if (text.isEmpty())
        return OdString();
    QStringList candidates{text};
    // "plan" is tried as "plan.dxf" and then as "plan". A name such as "plan.v2" already has a
    // suffix, so nothing is added to it.
    if (QFileInfo(text).suffix().isEmpty())
        candidates.prepend(text + QStringLiteral(".dxf"));
    for (const QString& candidate : candidates) {
        // Each candidate is tried as a path first and then through the host's search before the
        // next candidate gets its turn. A folder of that name does not count as found.
        if (QFileInfo(candidate).isFile())
            return OdString(QFileInfo(candidate).absoluteFilePath());
        if (OdDbHostAppServices* services = database.appServices()) {
            const OdString found = services->findFile(OdString(candidate), &database);
            if (!found.isEmpty() && QFileInfo(found.toQString()).isFile())
                return found;
        }
    }
    return OdString();
}

OdDbObjectId BlockFromDrawingFile(OdDbDatabase& database, const OdString& blockName, const OdString& path,
                                  OdString& failure)
{
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly)) {
        failure = AnnotateTr("The drawing file cannot be read.");
        return OdDbObjectId();
    }
    const QByteArray bytes = file.readAll();
    // Read in full before anything changes, by the platform's own reader:
    // a broken file changes nothing and stops no script with a box.
    OdStaticRxObject<OdDbHostAppServices> reader;
    // Declared after `reader`, so this pointer is released before the services object that read
    // the database goes away.
    OdDbDatabasePtr source;
    try {
        OdDbHostAppServices* services = &reader;
        OdMemoryStreamPtr stream = OdMemoryStream::createNew(std::uint32_t(bytes.size()));
        stream->putBytes(bytes.constData(), std::uint32_t(bytes.size()));
        // Writing leaves the stream at its end, so it must be rewound or the reader would start
        // behind the data.
        stream->seek(0, OdDb::kSeekFromStart);
        source = services->readFile(stream.get());
    } catch (const OdError&) {
        // A parse error is reduced to a null source, so that it and a reader that returns null
        // share the failure branch below.
        source = OdDbDatabasePtr();
    }
    if (source.isNull()) {
        failure = AnnotateTr("The drawing file is no drawing this program reads.");
        return OdDbObjectId();
    }
    // The first change to the target drawing. The identity matrix brings the entities in at their
    // own coordinates, with no scaling, and INSBASE alone sets the block's base point.
    const OdDbObjectId blockId = BlockForDefinition(database, blockName, source->getINSBASE());
    oddbInsertModelSpace(source.get(), &database, blockId, OdGeMatrix3d());
    return blockId;
}
