/*
 * Runs the block insertion dialogue and places the reference. The answer to the first prompt is
 * resolved by ChosenBlock to a block already in the drawing or to one made from a file; the
 * command then gathers point, scale and rotation into a BlockPlacement and passes it to
 * InsertBlockReference. Scale, rotation and base point may be given early as keywords at the
 * insertion point prompt, and a scale or rotation so given is not asked for again.
 */
#include "modules/annotate/InsertCommand.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/BlockContents.h"
#include "modules/annotate/BlockFromFile.h"
#include "modules/annotate/BlockReferenceMaker.h"
#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

// Layouts and anonymous blocks live in the same table but are left out of both the list and the
// count.
void ListBlocks(const DraftingSession& session)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(session.database().getBlockTableId().openObject());
    QStringList names;
    for (OdDbObjectIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->entity());
        if (!block.isNull() && !block->isAnonymous() && !block->isLayout())
            names << block->getName().toQString();
    }
    names.sort(Qt::CaseInsensitive);
    session.message(AnnotateTr("Defined blocks:"));
    for (const QString& name : names)
        session.message(OdString(QStringLiteral("  ") + name));
    session.message(OdString(CountedText("AnnotationCommands", "%n block.", "%n blocks.", int(names.size()))));
}

// A scale factor other than zero.
double AskScale(OdDbUserIO& io, const OdString& prompt, double fallback)
{
    // Asks until the value is usable. Infinite and NaN values are refused along with zero, while
    // negative factors pass and mirror the block.
    for (;;) {
        const double value = io.getReal(prompt, 0, fallback);
        if (std::isfinite(value) && value != 0.0)
            return value;
        io.putString(AnnotateTr("Value must be nonzero."));
    }
}

// The block the answer names: a block of the drawing, or a drawing file
// made a block ("name=file", or a file's name alone). Null after telling
// why when there is none.
OdDbObjectId ChosenBlock(const DraftingSession& session, const OdString& answer)
{
    OdDbDatabase& database = session.database();
    QString text = answer.toQString().trimmed();
    QString blockName = text;
    QString fileName;
    // Only the first equals sign splits the answer: "Door=parts/d1.dxf" gives the name Door and
    // the file parts/d1.dxf.
    if (const qsizetype equals = text.indexOf(QLatin1Char('=')); equals >= 0) {
        blockName = text.left(equals).trimmed();
        fileName = text.mid(equals + 1).trimmed();
    }
    // Without a file name, which includes an answer like "Door=", a block of the drawing wins over
    // a file of the same name.
    if (fileName.isEmpty()) {
        const OdDbObjectId blockId = FindBlock(database, OdString(blockName));
        if (!blockId.isNull()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
            if (block->isLayout()) {
                session.message(AnnotateTr("A layout cannot be inserted."));
                return OdDbObjectId();
            }
            return blockId;
        }
        fileName = blockName;
        // The block is named after the file, without folder or extension for a DXF:
        // "parts/door.dxf" becomes door. With another suffix the whole file name stays, so
        // "door.v2" remains door.v2.
        blockName = QFileInfo(blockName).completeBaseName();
        if (QFileInfo(fileName).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0 &&
            !QFileInfo(fileName).suffix().isEmpty())
            blockName = QFileInfo(fileName).fileName();
    }
    // Names starting with an asterisk belong to layouts and anonymous blocks, so no file may be
    // brought in under one.
    if (!CZrUtils::IsValidBlockName(blockName) || blockName.startsWith(QLatin1Char('*'))) {
        session.message(AnnotateTr("Invalid block name."));
        return OdDbObjectId();
    }
    const OdString path = FindDrawingFile(database, OdString(fileName));
    if (path.isEmpty()) {
        session.message(
            OdString(QCoreApplication::translate("AnnotationCommands", "Block \"%1\" not found.").arg(text)));
        return OdDbObjectId();
    }
    // Reached with "name=file", or with a lone file whose derived name is already taken. Unless
    // the answer is Yes, the existing block is inserted and the file is not read.
    if (const OdDbObjectId existing = FindBlock(database, OdString(blockName)); !existing.isNull()) {
        const int answerIndex = session.io().getKeyword(
            OdString(QCoreApplication::translate("AnnotationCommands",
                                                 "Block \"%1\" already exists. Redefine it? [Yes/No] <N>: ")
                         .arg(blockName)),
            OdString(u"Yes No"), 1);
        if (answerIndex != 0)
            return existing;
    }
    OdString failure;
    const OdDbObjectId blockId = BlockFromDrawingFile(database, OdString(blockName), path, failure);
    if (blockId.isNull())
        session.message(failure);
    return blockId;
}

} // namespace

// The block is settled before any placement prompt, so a redefinition from a file has already
// happened when the insertion point is asked for.
void InsertCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();

    OdString answer;
    // A question mark lists the blocks and asks again; an empty answer ends the command.
    for (;;) {
        answer = io.getString(AnnotateTr("Enter block name or [?]: "));
        if (answer != OdString(u"?"))
            break;
        ListBlocks(session);
    }
    if (answer.isEmpty())
        return;
    const OdDbObjectId blockId = ChosenBlock(session, answer);
    if (blockId.isNull())
        return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    // Read after ChosenBlock, so that it is the base of the definition now in force.
    const OdGePoint3d origin = block->origin();

    // An empty optional means "not given in advance", which a default of 1 or 0 could not tell
    // from a value the user typed.
    std::optional<double> presetScale;
    std::optional<double> presetRotation;
    std::optional<OdGePoint3d> basePoint;
    OdGePoint3d at;
    // A keyword arrives as an exception from getPoint. Its value is asked for in the handler and
    // the loop returns to the point prompt, so options can come in any order and a repeated one
    // replaces the earlier value.
    for (;;) {
        try {
            at = io.getPoint(AnnotateTr("Specify insertion point or [Basepoint/Scale/Rotate]: "), 0, nullptr,
                             OdString(u"Basepoint Scale Rotate"));
            break;
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0)
                basePoint = io.getPoint(AnnotateTr("Specify base point: "));
            else if (keyword.keywordIndex() == 1)
                presetScale = AskScale(io, AnnotateTr("Specify scale factor for XYZ axes <1>: "), 1.0);
            else
                presetRotation = io.getAngle(AnnotateTr("Specify rotation angle <0>: "), 0, 0.0);
        }
    }

    BlockPlacement placement;
    // A scale given in advance applies to all three axes. Otherwise Y defaults to X, and Z takes
    // the X factor: 2 and 3 give (2, 3, 2).
    if (presetScale) {
        placement.scale = OdGeVector3d(*presetScale, *presetScale, *presetScale);
    } else {
        const double x = AskScale(io, AnnotateTr("Enter X scale factor <1>: "), 1.0);
        const double y = AskScale(io, AnnotateTr("Enter Y scale factor <use X scale factor>: "), x);
        placement.scale = OdGeVector3d(x, y, x);
    }
    placement.rotation =
        presetRotation ? *presetRotation : io.getAngle(AnnotateTr("Specify rotation angle <0>: "), 0, 0.0);
    placement.position = at;
    if (basePoint) {
        // The chosen point of the block, not its own base, lands on the
        // insertion point.
        const OdGeVector3d offset = *basePoint - origin;
        // The offset is scaled first and then rotated, as the reference does to the block's
        // contents, and the result is taken off the picked point. With origin (0, 0), base point
        // (1, 0), scale 2, a quarter turn and a pick at (10, 10), the offset becomes (0, 2) and
        // the position (10, 8). The block's point (1, 0) then lands on (10, 10).
        const double c = std::cos(placement.rotation);
        const double s = std::sin(placement.rotation);
        const double sx = offset.x * placement.scale.x;
        const double sy = offset.y * placement.scale.y;
        placement.position = at - OdGeVector3d(c * sx - s * sy, s * sx + c * sy, offset.z * placement.scale.z);
    }
    InsertBlockReference(session, blockId, placement, /*askAttributes=*/true);
}
