/*
 * Carries out the commands that manage a drawing's sheets, switch between model and paper space
 * and insert a DXF drawing as a block. A command body takes the drawing from its context, reads
 * any answers it needs through the context's user IO, checks them, and then changes the drawing
 * through its layout manager or its block records. Bad answers end a command by exception, mostly
 * as a translated refusal, so the checks have to stand before the first change. Contents from
 * another drawing or another sheet pass through one copying routine that files each entity out and
 * in again. One table ties names to bodies and serves both registering and unregistering.
 */
#include "platform/commands/SheetCommands.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/SheetModelViewport.h"
#include "platform/drawing/db/SheetNameCharacters.h"
#include "platform/kernel/CZrCommand.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Translates a prompt. The context name has to stay the same as in the direct translate calls
// here, since Qt looks texts up by context and source text together.
OdString SheetTr(const char* text)
{
    return OdString(QCoreApplication::translate("SheetCommands", text));
}

// The reference is never null: a missing context and a context without user IO both end in
// eNotInitializedYet, so the bodies need no test of their own.
OdEdUserIO& SheetUserIO(OdEdCommandContext* context)
{
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (io == nullptr)
        throw OdError(eNotInitializedYet);
    return *io;
}

OdDbDatabase& SheetDrawing(OdEdCommandContext* context)
{
    // The cast gives null both for a null context and for one that carries no drawing, so one test
    // below covers both cases.
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (database == nullptr)
        throw OdError(eNotInitializedYet);
    return *database;
}

// The layout manager comes from the drawing's own host services, not from a global, and a drawing
// without services or without a manager stops the command.
OdDbLayoutManager& SheetLayouts(OdDbDatabase& database)
{
    OdDbHostAppServices* services = database.appServices();
    OdDbLayoutManager* manager = services ? services->layoutManager() : nullptr;
    if (manager == nullptr)
        throw OdError(eNotInitializedYet);
    return *manager;
}

// Translates first and puts the name in afterwards, so the source text with its %1 stays the
// lookup key. With one arg call, a name that itself contains "%1" is not expanded again.
QString SheetText(const char* source, const OdString& name)
{
    return QCoreApplication::translate("SheetCommands", source).arg(name.toQString());
}

// Turns a typed name into a layout id that is never null. The Model layout can be found this way
// too, so callers that must spare it compare its block with model space themselves.
OdDbObjectId ExistingSheet(OdDbDatabase& database, const OdString& name)
{
    const OdDbObjectId id = database.findLayoutNamed(name);
    if (id.isNull())
        ThrowRefusal(SheetText("Sheet \"%1\" not found.", name), eKeyNotFound);
    return id;
}

// A sheet name other programs would refuse is refused here, whichever way it
// came (the rename dialog checks it before it sends the command, the tab
// edited in place leaves it to the command), in the dialog's words.
void RequireValidCharacters(const OdString& name)
{
    if (SheetNameCharacters::HasInvalidCharacter(name.toQString()))
        ThrowRefusal(SheetNameCharacters::PlainRefusal(
                         QCoreApplication::translate("SheetCommands", SheetNameCharacters::kRefusal)),
                     eInvalidInput);
}

// The check for a name about to be created, used by NEW, TEMPLATE and COPY. RENAME has its own,
// because there the name may already belong to the sheet being renamed.
void RequireFreeName(OdDbDatabase& database, const OdString& name)
{
    // Tested first so that an empty answer is reported as an invalid name and never reaches the
    // lookup.
    if (name.isEmpty())
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid name."), eInvalidInput);
    RequireValidCharacters(name);
    if (!database.findLayoutNamed(name).isNull())
        ThrowRefusal(SheetText("Sheet \"%1\" already exists.", name), eDuplicateKey);
}

// Asks for a tab position and accepts whole numbers from 0 up: " 2 " gives 2, while "-1", "1.5"
// and an empty answer are refused. There is no upper bound here; the number goes to setTabOrder as
// typed.
int Position(OdEdUserIO& io)
{
    bool ok = false;
    const int position = io.getString(SheetTr("Enter position: ")).toQString().trimmed().toInt(&ok);
    if (!ok || position < 0)
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid position."), eInvalidInput);
    return position;
}

// An entity of one drawing made anew in another, through its filed form, so
// that names (layers, styles) are looked up in the drawing it joins.
OdDbEntityPtr EntityCopyFor(const OdDbEntity* entity, OdDbDatabase* into)
{
    OdDbEntityPtr copy = OdDbEntity::cast(entity->createOfSameKind());
    // A null result tells the caller that no copy could be made, and the caller passes over that
    // entity.
    if (copy.isNull())
        return copy;
    // The writing filer works for the entity's own drawing and the reading one for the target. The
    // copy belongs to no block until the caller appends it.
    DxfItemFiler out(entity->database());
    entity->dxfOut(&out);
    DxfItemFiler in(into, out.takeItems());
    copy->dxfIn(&in);
    return copy;
}

// Appends a copy of each entity in one block to another, adding to what is already there. The
// blocks must differ, since the source is still being walked while the target grows. Both may lie
// in the same drawing, as they do for COPY.
void CopyBlockContents(OdDbObjectId fromBlock, OdDbObjectId toBlock, OdDbDatabase* into)
{
    OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(fromBlock.openObject());
    OdDbBlockTableRecordPtr to = OdDbBlockTableRecord::cast(toBlock.openObject(OdDb::kForWrite));
    if (from.isNull() || to.isNull())
        return;
    for (OdDbObjectIteratorPtr it = from->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity());
        if (entity.isNull())
            continue;
        if (OdDbEntityPtr copy = EntityCopyFor(entity.get(), into); !copy.isNull())
            to->appendOdDbEntity(copy.get());
    }
}

// A drawing read from a DXF file (the drawing formats of other kinds cannot
// be read here); `notDxf` is what the user reads for a file of another kind.
OdDbDatabasePtr ReadDxfDrawing(OdDbDatabase& database, const OdString& path, const QString& notDxf)
{
    const QFileInfo file(path.toQString());
    // Only the last extension counts, in any letter case: "PLAN.DXF" passes, "plan.dxf.bak" does
    // not.
    if (!file.isFile() || file.suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) != 0)
        ThrowRefusal(notDxf, eCantOpenFile);
    OdDbHostAppServices* services = database.appServices();
    OdDbDatabasePtr source;
    try {
        source = services ? services->readFile(path) : OdDbDatabasePtr();
    } catch (const OdError&) {
        // A reader that throws OdError and one that returns nothing are brought to the same null,
        // so the user gets one message for both. Exceptions of other types pass through.
        source = OdDbDatabasePtr();
    }
    if (source.isNull())
        ThrowRefusal(SheetText("Cannot read \"%1\".", path), eCantOpenFile);
    return source;
}

// One command for all sheet options: the first answer picks the branch, and each branch reads its
// further answers in a fixed order that scripts and the sending windows have to follow.
void SheetControl(OdEdCommandContext* context)
{
    OdEdUserIO& io = SheetUserIO(context);
    OdDbDatabase& database = SheetDrawing(context);
    OdDbLayoutManager& layouts = SheetLayouts(database);
    QString option = io.getString(SheetTr("Enter sheet option [New/Template/Delete/Activate/Rename/Taborder/Copy]: "))
                         .toQString()
                         .toUpper();
    // One leading underscore is dropped after the upper-casing, so "_New", "new" and "NEW" all
    // become "NEW". The word must then match in full; "N" is refused as an invalid option.
    if (option.startsWith(QLatin1Char('_')))
        option.remove(0, 1);

    if (option == QLatin1String("NEW") || option == QLatin1String("TEMPLATE")) {
        const OdString name = io.getString(SheetTr("Enter new sheet name: "));
        RequireFreeName(database, name);
        // A template's first sheet is read before anything changes, so a file
        // that cannot be read leaves the drawing as it was.
        OdDbDatabasePtr source;
        if (option == QLatin1String("TEMPLATE")) {
            const OdString path = io.getString(SheetTr("Enter template file name: "));
            source = ReadDxfDrawing(database, path,
                                    SheetText("Cannot use \"%1\" as a template: only DXF drawings can be read.", path));
        }
        OdDbObjectId layout;
        OdDbObjectId block;
        if (layouts.createLayout(name, layout, &block, &database) != eOk)
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid name."), eInvalidInput);
        // Only entities are copied here, out of the template's paper space block; for NEW the
        // source is null and the sheet stays as createLayout made it.
        if (!source.isNull())
            CopyBlockContents(source->getPaperSpaceId(), block, &database);
        // NEW and TEMPLATE switch to the sheet they made; COPY makes no such call.
        layouts.setCurrentLayoutId(layout);
    } else if (option == QLatin1String("DELETE")) {
        const OdString name = io.getString(SheetTr("Enter name of sheet to delete: "));
        const OdDbObjectId id = ExistingSheet(database, name);
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
        // The Model layout is recognised by the block it shows, not by its name.
        if (layout->getBlockTableRecordId() == database.getModelSpaceId())
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "The Model tab cannot be deleted."),
                         eInvalidInput);
        layouts.deleteLayout(name, &database);
    } else if (option == QLatin1String("ACTIVATE")) {
        const OdString name = io.getString(SheetTr("Enter sheet to make current: "));
        layouts.setCurrentLayoutId(ExistingSheet(database, name));
    } else if (option == QLatin1String("RENAME")) {
        const OdString oldName = io.getString(SheetTr("Enter sheet to rename: "));
        const OdString newName = io.getString(SheetTr("Enter new sheet name: "));
        const OdDbObjectId id = ExistingSheet(database, oldName);
        RequireValidCharacters(newName);
        // An empty new name is not looked up but left to renameLayout, whose failure is reported
        // as an invalid name.
        const OdDbObjectId taken = newName.isEmpty() ? OdDbObjectId() : database.findLayoutNamed(newName);
        // A match with the sheet itself is no conflict, so giving a sheet the name it already has
        // is not refused as a duplicate.
        if (!taken.isNull() && taken != id)
            ThrowRefusal(SheetText("Sheet \"%1\" already exists.", newName), eDuplicateKey);
        if (layouts.renameLayout(oldName, newName, &database) != eOk)
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid name."), eInvalidInput);
    } else if (option == QLatin1String("TABORDER")) {
        const OdString name = io.getString(SheetTr("Enter sheet to move: "));
        // Called only for its refusal: an unknown sheet stops the command before the position is
        // asked for.
        ExistingSheet(database, name);
        // The layouts refuse to move the Model tab, which stays the first.
        if (layouts.setTabOrder(name, Position(io), &database) != eOk)
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "The Model tab cannot be moved."), eInvalidInput);
    } else if (option == QLatin1String("COPY")) {
        const OdString name = io.getString(SheetTr("Enter sheet to copy: "));
        const OdString copyName = io.getString(SheetTr("Enter new sheet name: "));
        const OdDbObjectId source = ExistingSheet(database, name);
        // The position is read before the Model and name checks. Nothing in the drawing changes
        // until createLayout below, so a refusal up to there leaves it untouched.
        const int position = Position(io);
        OdDbLayoutPtr original = OdDbLayout::cast(source.openObject());
        if (original->getBlockTableRecordId() == database.getModelSpaceId())
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "The Model tab cannot be copied."),
                         eInvalidInput);
        RequireFreeName(database, copyName);
        OdDbObjectId layout;
        OdDbObjectId block;
        if (layouts.createLayout(copyName, layout, &block, &database) != eOk)
            ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid name."), eInvalidInput);
        CopyBlockContents(original->getBlockTableRecordId(), block, &database);
        // The move needs the sheet to exist under its new name, so it comes after createLayout.
        layouts.setTabOrder(copyName, position, &database);
    } else {
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "Invalid option."), eInvalidInput);
    }
}

// TILEMODE 1 shows the model layout, 0 the last sheet (the one whose block is
// the paper space block).
void TileMode(OdEdCommandContext* context)
{
    OdEdUserIO& io = SheetUserIO(context);
    OdDbDatabase& database = SheetDrawing(context);
    const int value = io.getInt(SheetTr("Enter new value for TILEMODE: "));
    if (value != 0 && value != 1)
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "Requires 0 or 1."), eInvalidInput);
    // Both values lead to a block first and from there to the layout that owns it, so no layout
    // name is needed.
    const OdDbObjectId block = value == 1 ? database.getModelSpaceId() : database.getPaperSpaceId();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
    if (!record.isNull())
        SheetLayouts(database).setCurrentLayoutId(record->getLayoutId());
}

// MODELMODE works in model space through a floating viewport of the current
// sheet (the one worked in last, else the first); SHEETMODE goes back to the
// sheet's paper. Neither has a meaning in the model layout.
OdDbLayoutPtr CurrentSheet(OdDbDatabase& database)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(database.currentLayoutId().openObject());
    if (layout.isNull() || layout->getBlockTableRecordId() == database.getModelSpaceId())
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "Not available in the Model tab."), eInvalidInput);
    return layout;
}

void ModelMode(OdEdCommandContext* context)
{
    OdDbDatabase& database = SheetDrawing(context);
    OdDbLayoutPtr sheet = CurrentSheet(database);
    // A viewport already being worked in is kept, so repeating MODELMODE changes nothing.
    if (!SheetModelViewportId(&database).isNull())
        return;
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(sheet->getBlockTableRecordId().openObject());
    OdDbObjectId chosen;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        // Number 1 is by convention the sheet's own paper view, not a floating viewport. One
        // without a positive height, on paper or in its view, gives no usable scale between the
        // two.
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0)
            continue;
        // The first usable viewport is taken, and a later one replaces it only if its number
        // equals CVPORT. With viewports 2, 3 and 4 and CVPORT 3, 2 is chosen, then 3, and 4 leaves
        // it so; with CVPORT 1, 2 stays.
        if (chosen.isNull() || viewport->number() == database.getCVPORT())
            chosen = it->objectId();
    }
    if (chosen.isNull())
        ThrowRefusal(QCoreApplication::translate("SheetCommands", "This sheet has no viewport to work in."),
                     eInvalidInput);
    SetSheetModelViewport(&database, chosen);
}

void SheetMode(OdEdCommandContext* context)
{
    OdDbDatabase& database = SheetDrawing(context);
    // Called for its refusal in the Model tab; the layout it returns is not needed.
    CurrentSheet(database);
    // A null id means no viewport is being worked in, which is the state ModelMode tests for at
    // its start.
    SetSheetModelViewport(&database, OdDbObjectId());
}

// The block of the inserted drawing: the one of its name when the drawing
// has one, else a new block the drawing's model space is copied into. The
// block table is let go before the insertion point is asked for: the user
// may change the view (another viewport) while the request waits.
OdDbObjectId InsertedBlock(OdDbDatabase& database, const OdString& path, OdDbDatabase& source, const OdString& name)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database.getBlockTableId().openObject(OdDb::kForWrite));
    OdDbObjectId blockId = blocks->getAt(name);
    // A block already present is used as it stands: nothing is copied from the file and no attach
    // events are sent.
    if (!blockId.isNull())
        return blockId;
    // Copying the drawing in attaches it to this one: the editor's reactors
    // hear of its start and of its end, or that it was abandoned.
    const OdEditorPtr holder = odedEditor();
    // Without an editor of this type the copying goes on and only the notifications are left out.
    auto* editor = dynamic_cast<OdEditorImpl*>(holder.get());
    if (editor)
        editor->fire_beginAttach(&database, path, &source);
    try {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        // The block joins the table before it is filled, because CopyBlockContents opens its
        // target by id.
        blockId = blocks->add(block);
        CopyBlockContents(source.getModelSpaceId(), blockId, &database);
    } catch (...) {
        if (editor)
            editor->fire_abortAttach(&database);
        // Rethrown so the command still fails; the reactors have by then been told of the abort in
        // place of the end.
        throw;
    }
    if (editor)
        editor->fire_endAttach(&database);
    return blockId;
}

// Inserts a DXF drawing as a block named after its file at a point of the
// current space.
void InsertBlock(OdEdCommandContext* context)
{
    OdEdUserIO& io = SheetUserIO(context);
    OdDbDatabase& database = SheetDrawing(context);
    const OdString path = io.getString(SheetTr("Enter name of drawing to insert: "));
    const OdDbDatabasePtr source =
        ReadDxfDrawing(database, path, SheetText("Cannot insert \"%1\": only DXF drawings can be inserted.", path));
    const QFileInfo file(path.toQString());
    // Only the last extension is cut off, so "plan.v2.dxf" becomes the block "plan.v2".
    const OdDbObjectId blockId = InsertedBlock(database, path, *source, OdString(file.completeBaseName()));
    // A user IO that cannot ask for points does not stop the command; the block then goes to the
    // origin.
    auto* pointIO = dynamic_cast<OdDbUserIO*>(&io);
    const OdGePoint3d origin;
    const OdGePoint3d at =
        pointIO ? pointIO->getPoint(SheetTr("Specify insertion point <0,0,0>: "), 0, &origin) : origin;
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setDatabaseDefaults(&database);
    reference->setBlockTableRecord(blockId);
    reference->setPosition(at);
    // The current space is looked up and opened for writing only after the point has been given,
    // since the user may have changed to another viewport while the prompt waited.
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject(OdDb::kForWrite));
    space->appendOdDbEntity(reference.get());
}

struct SheetCommandRow
{
    const char16_t* name;
    void (*body)(OdEdCommandContext*);
};

// Adding a row is enough for a command to be both registered and removed.
const SheetCommandRow kSheetCommands[] = {
    {u"SHEET_CONTROL", SheetControl}, {u"TILEMODE", TileMode},        {u"MODELMODE", ModelMode},
    {u"SHEETMODE", SheetMode},        {u"-INSERTBLOCK", InsertBlock},
};

} // namespace

void RegisterSheetCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    // The flags are 0 for every row, so none of these commands carries the no-undo flag that the
    // shell's own table gives to commands such as SAVE.
    for (const SheetCommandRow& row : kSheetCommands)
        stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(row.name), 0,
                                                                                     CZrShellCommand::Body(row.body))
                              .get());
}

void UnregisterSheetCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    // Removal goes by group and name together, and the group asked for is the built-in one.
    const OdString group(CZrCommand::GetBuiltInGroupName().str());
    for (const SheetCommandRow& row : kSheetCommands) {
        // The try stands inside the loop so that one command missing from the stack does not keep
        // the rest from being removed.
        try {
            stack->removeCmd(group, OdString(row.name));
        } catch (const OdError&) {
            // Already removed: nothing to do.
        }
    }
}
