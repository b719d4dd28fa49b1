/*
 * Writes parts of a drawing out as a new DXF file and sets the drawing's base point. The write
 * command settles the path first, then gathers entity ids and a base point in one of three ways,
 * has the database build a separate drawing from them, and saves that. Failures in the last two
 * steps are reported to the user and end the command.
 */
#include "modules/annotate/DrawingFileCommands.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/BlockContents.h"
#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Writes the drawing as DXF to `path`: a file already there is replaced
// only once the new one is complete.
bool WriteDrawing(OdDbDatabase& drawing, const QString& path, QString& failure)
{
    OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
    try {
        // The whole drawing goes to memory first, so an error while writing it out comes before
        // the target file is touched.
        drawing.writeFile(bytes.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
    } catch (const OdError& error) {
        failure = error.description().toQString();
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit. Leaving early without a
    // commit discards it, and a file already at the path survives.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes->bytes().data()), qint64(bytes->bytes().size())) !=
            qint64(bytes->bytes().size()) ||
        !file.commit()) {
        failure = file.errorString();
        return false;
    }
    return true;
}

// Lists the entities of a block that are not erased. An id that opens as no block gives an empty
// list.
std::vector<OdDbObjectId> LiveEntities(OdDbObjectId blockId)
{
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (!block.isNull())
        for (OdDbObjectId id : block->entityIds())
            if (!id.isErased())
                ids.push_back(id);
    return ids;
}

} // namespace

void WriteBlockCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();

    QString path = io.getFilePath(AnnotateTr("Enter name of output file: "), OdEd::kGfpForSave,
                                  AnnotateTr("Create drawing file"), OdString(u"dxf"))
                       .toQString()
                       .trimmed();
    if (path.isEmpty())
        return;
    // A name without a suffix gets one: "plan" becomes "plan.dxf". This has to come before the
    // comparison below, which would otherwise miss that "plan" means the open drawing's
    // "plan.dxf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".dxf");
    // Both names are made absolute, so a relative name for the open drawing is recognised too.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(database.getFilename().toQString()).absoluteFilePath()) {
        session.message(AnnotateTr("A drawing cannot be written over itself."));
        return;
    }

    const OdString source = io.getString(
        AnnotateTr("Enter name of existing block or [= (block=output file)/* (whole drawing)] <define new drawing>: "));
    std::vector<OdDbObjectId> ids;
    OdGePoint3d base;
    if (source == OdString(u"*")) {
        ids = LiveEntities(database.getModelSpaceId());
        base = database.getINSBASE();
    } else if (!source.isEmpty()) {
        // With "=" the block is named like the file, less its last suffix: "door.left.dxf" looks
        // for the block "door.left".
        const OdString name = source == OdString(u"=") ? OdString(QFileInfo(path).completeBaseName()) : source;
        const OdDbObjectId blockId = FindBlock(database, name);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        // Layouts are block table records as well, but are refused here as if no such block
        // existed.
        if (block.isNull() || block->isLayout()) {
            session.message(OdString(
                QCoreApplication::translate("AnnotationCommands", "Block \"%1\" not found.").arg(name.toQString())));
            return;
        }
        ids = LiveEntities(blockId);
        base = block->origin();
    } else {
        base = io.getPoint(AnnotateTr("Specify insertion base point: "));
        const OdDbObjectId space = database.getActiveLayoutBTRId();
        // The selection may hold entities of another space; those are left out, since the base
        // point was picked for the active one.
        for (OdDbObjectId id : SelectEntities(io))
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
                !entity.isNull() && entity->ownerId() == space)
                ids.push_back(id);
        // Only this branch refuses an empty list. An empty block or model space goes on to be
        // written.
        if (ids.empty()) {
            session.message(AnnotateTr("Nothing selected; no file written."));
            return;
        }
    }

    OdDbDatabasePtr drawing;
    try {
        // Builds the new drawing in memory; nothing is on disk until WriteDrawing.
        drawing = database.wblock(ids, base);
    } catch (const OdError& error) {
        session.message(OdString(QCoreApplication::translate("AnnotationCommands", "The drawing cannot be made: %1")
                                     .arg(error.description().toQString())));
        return;
    }
    QString failure;
    if (!WriteDrawing(*drawing, path, failure)) {
        session.message(
            OdString(QCoreApplication::translate("AnnotationCommands", "%1 cannot be written: %2").arg(path, failure)));
        return;
    }
    // The number told is that of the ids handed over, and it picks the singular or plural wording.
    session.message(OdString(
        CountedText("AnnotationCommands", "%n entity written to %1.", "%n entities written to %1.", int(ids.size()))
            .arg(path)));
}

void BaseCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbDatabase& database = session.database();
    const OdGePoint3d now = database.getINSBASE();
    // The present base point is both shown in the prompt and passed as the default, so Enter keeps
    // it. The flag lets the point lie outside the drawing's limits.
    const OdGePoint3d chosen = session.io().getPoint(
        OdString(QCoreApplication::translate("AnnotationCommands", "Enter base point <%1,%2,%3>: ")
                     .arg(ShortNumber(now.x), ShortNumber(now.y), ShortNumber(now.z))),
        OdEd::kGptNoLimCheck, &now);
    database.setINSBASE(chosen);
}
