/*
 * Runs a drag-and-drop as a scripted command: it takes four answers in a fixed order, then chooses
 * between editing entities already in the target drawing and importing a file. The session token
 * decides which: it leads to the live drag data, and if that data names this same database the
 * entities are changed in place by their ids. Otherwise the path from the first answer is read
 * into a temporary drawing, whose entities are inserted into the active layout's block. Both
 * routes report their counts on the command line. The two functions at the end add the command to
 * a stack and remove it by name.
 */
#include "platform/commands/DropGeometryCommand.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/DragGeometryData.h"
#include "shared/DropSession.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

OdString DropTr(const char* text)
{
    return OdString(QCoreApplication::translate("DropGeometryCommand", text));
}

// Qt puts the count in place of %n and picks the plural form by it, so the text must contain %n.
OdString DropCount(const char* text, int count)
{
    return OdString(QCoreApplication::translate("DropGeometryCommand", text, nullptr, count));
}

OdDbDatabase& DropTarget(OdEdCommandContext* context)
{
    // The cast gives null for a context of another kind, which then ends in the same error as a
    // context without a database.
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (database == nullptr)
        throw OdError(eNotInitializedYet);
    return *database;
}

// Moves or copies entities of the target drawing itself.
void DropWithinDrawing(OdEdUserIO& io, const std::vector<OdDbObjectId>& ids, const OdGeMatrix3d& move, bool copy)
{
    int done = 0;
    int refused = 0;
    // Ids that do not open as entities count neither as done nor as refused, so the two totals can
    // be less than the number of ids.
    for (const OdDbObjectId& id : ids) {
        // A copy only reads its original; a move changes it and needs it open for writing.
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(copy ? OdDb::kForRead : OdDb::kForWrite).get());
        if (entity.isNull())
            continue;
        if (!copy) {
            if (entity->transformBy(move) == eOk)
                ++done;
            else
                ++refused;
            continue;
        }
        OdDbEntityPtr twin = OdDbEntity::cast(entity->clone().get());
        // The copy goes into the block that owns its original, which need not be the active
        // layout's.
        OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().openObject(OdDb::kForWrite).get());
        if (twin.isNull() || owner.isNull())
            continue;
        // A copy that cannot go where it was dropped is not added on top of
        // its original.
        if (twin->transformBy(move) != eOk) {
            ++refused;
            continue;
        }
        owner->appendOdDbEntity(twin.get());
        ++done;
    }
    io.putString(copy ? DropCount("%n entities copied.", done) : DropCount("%n entities moved.", done));
    // Refusals are only reported, not thrown: with five entities and one refusal, the user reads 4
    // moved and then 1 that could not be.
    if (refused > 0)
        io.putString(copy ? DropCount("%n entities could not be copied there.", refused)
                          : DropCount("%n entities could not be moved.", refused));
}

// Adds the entities of a dragged drawing file at the drop point.
void DropFromFile(OdEdUserIO& io, OdDbDatabase& database, const OdString& path, const OdGePoint3d& at)
{
    const QFileInfo file(path.toQString());
    if (!file.isFile() || file.suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0) {
        io.putString(
            OdString(QCoreApplication::translate("DropGeometryCommand", "Cannot read \"%1\"; nothing was dropped.")
                         .arg(path.toQString())));
        return;
    }
    // The platform's own reading host reports a bad file to this command only.
    OdStaticRxObject<OdDbHostAppServices> reader;
    OdDbDatabasePtr source;
    try {
        OdDbHostAppServices* services = &reader;
        source = services->readFile(path);
    } catch (const OdError&) {
        source = OdDbDatabasePtr();
    }
    if (source.isNull()) {
        io.putString(
            OdString(QCoreApplication::translate("DropGeometryCommand", "Cannot read \"%1\"; nothing was dropped.")
                         .arg(path.toQString())));
        return;
    }
    // The file's base point lands on the drop point: with a base of (10,5,0) and a drop at
    // (100,50,0), everything shifts by (90,45,0).
    const std::vector<OdDbObjectId> added = oddbInsertModelSpace(
        source.get(), &database, database.getActiveLayoutBTRId(), OdGeMatrix3d::translation(at - source->getINSBASE()));
    io.putString(DropCount("%n entities dropped.", int(added.size())));
}

void DropGeometry(OdEdCommandContext* context)
{
    OdEdUserIO& io = *context->userIO();
    OdDbDatabase& database = DropTarget(context);
    const OdString path = io.getString(DropTr("Enter the dragged drawing: "));
    auto* pointIO = dynamic_cast<OdDbUserIO*>(&io);
    const OdGePoint3d origin;
    // Without point input the drop falls on the default point, and nothing is asked.
    const OdGePoint3d at = pointIO ? pointIO->getPoint(DropTr("Specify the drop point: "), 0, &origin) : origin;
    QString action = io.getString(DropTr("Enter the drop action [MOVE/COPY/LINK]: ")).toQString().trimmed().toUpper();
    QString token;
    // The action may be left out; an answer that is none of the three words is then the token
    // itself, and no fourth question is asked.
    if (action == QLatin1String("MOVE") || action == QLatin1String("COPY") || action == QLatin1String("LINK")) {
        token = io.getString(DropTr("Enter the drop: ")).toQString();
    } else {
        token = action;
        action.clear();
    }
    // The drop's own data, while it runs: the entities themselves when they
    // come from this very drawing.
    const QMimeData* data = FindDropSession(token);
    const DragGeometry::Source source =
        data ? DragGeometry::Read(*data, IsDropSessionFromThisProcess(token)) : DragGeometry::Source();
    // The database test compares addresses, and the base is needed to work out the shift. If any
    // of the three conditions fails, the file is used instead.
    if (source.database == &database && source.hasBase && !source.ids.empty()) {
        // Only MOVE moves; COPY, LINK and a missing action all copy. A base of (2,3,0) dropped at
        // (12,3,0) shifts by 10 along x.
        DropWithinDrawing(io, source.ids, OdGeMatrix3d::translation(at - source.base), action != QLatin1String("MOVE"));
        return;
    }
    DropFromFile(io, database, path, at);
}

} // namespace

void RegisterDropGeometryCommand(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(u"DROPGEOMETRY"), 0,
                                                                                 CZrShellCommand::Body(DropGeometry))
                          .get());
}

void UnregisterDropGeometryCommand(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    try {
        // The name must match the one given at registration, and it is looked up in the built-in
        // group.
        stack->removeCmd(OdString(CZrCommand::GetBuiltInGroupName().str()), OdString(u"DROPGEOMETRY"));
    } catch (const OdError&) {
        // Already removed: nothing to do.
    }
}
