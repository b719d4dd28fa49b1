#include "platform/commands/ClipboardCommands.h"

#include "platform/com/ClipboardFormatNames.h"
#include "platform/commands/CZrShellCommand.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

OdString ClipTr(const char* text)
{
    return OdString(QCoreApplication::translate("ClipboardCommands", text));
}

// Every selection keyword of the prompt but the sub-object ones.
constexpr int kClipSelectionKeywords = 0x7F1FF;

OdDbDatabase& ClipDrawing(OdEdCommandContext* context)
{
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (database == nullptr)
        throw OdError(eNotInitializedYet);
    return *database;
}

// The clipboard of this process; null in a program without a GUI.
QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The pick-first set when it holds entities, else what the user selects.
std::vector<OdDbObjectId> EntitiesToCopy(OdEdCommandContext* context)
{
    auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* document = commandContext ? commandContext->GetDocument() : nullptr;
    if (!engine || !document)
        throw OdError(eNotInitializedYet);
    if (CZrSelectionSetImplPrivate* pickFirst = ss_impl(engine->GetPickFirstSelection());
        pickFirst && pickFirst->GetLength() > 0)
        return pickFirst->objectIdArray();
    std::unique_ptr<CZrSelectionSetImplPrivate> set(CreateSelectionSetImpl(document, 0));
    const int code = engine->RequestSelection(1, set.get(), {.keywordBits = kClipSelectionKeywords});
    if (code == OdRoadResult::kCancel)
        throw OdEdCancel();
    if (code != OdRoadResult::kNormal)
        return {};
    return set->objectIdArray();
}

// The copy is a drawing of its own, with what the entities name; its origin
// is the drawing's, so a paste at a point moves them by that point.
OdDbDatabasePtr CopiedDrawing(OdDbDatabase& database, const std::vector<OdDbObjectId>& ids)
{
    return database.wblock(ids, OdGePoint3d(0, 0, 0));
}

QByteArray DxfBytes(OdDbDatabase& drawing)
{
    OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
    drawing.writeFile(bytes.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
    return QByteArray(reinterpret_cast<const char*>(bytes->bytes().data()), qsizetype(bytes->bytes().size()));
}

void ClipCopy(OdEdCommandContext* context)
{
    OdEdUserIO& io = *context->userIO();
    OdDbDatabase& database = ClipDrawing(context);
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard) {
        io.putString(ClipTr("The clipboard is not available."));
        return;
    }
    // Only the current space's entities are copied: a selection that reached
    // into another space (a sheet's viewport) would paste as a stray entity.
    std::vector<OdDbObjectId> ids;
    const OdDbObjectId space = database.getActiveLayoutBTRId();
    for (const OdDbObjectId& id : EntitiesToCopy(context)) {
        OdDbObjectPtr entity = id.openObject();
        if (!entity.isNull() && entity->ownerId() == space)
            ids.push_back(id);
    }
    if (ids.empty()) {
        io.putString(ClipTr("Nothing selected."));
        return;
    }
    OdDbDatabasePtr copy = CopiedDrawing(database, ids);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(ClipboardFormatNames::NewestDrawingData(), DxfBytes(*copy));
    // The embedded-drawing entries come on top when the OLE server is there;
    // the drawing data alone is a complete copy. Their pictures take the size
    // of the view the entities were copied from.
    QSize view;
    if (auto* commandContext = dynamic_cast<CZrCommandContext*>(context))
        if (CZrDocument* document = commandContext->GetDocument())
            if (QWidget* window = document->GetDocumentWindow())
                view = window->size();
    if (CZrSystemServices* services = GetZrSystemServices())
        services->CopyAsOleObject(mime.get(), OdSmartPtr<CZrDatabase>(CZrDatabase::cast(copy.get())), view.width(),
                                  view.height());
    clipboard->setMimeData(mime.release());
    io.putString(
        OdString(QCoreApplication::translate("ClipboardCommands", "%n entities copied.", nullptr, int(ids.size()))));
}

void ClipPaste(OdEdCommandContext* context)
{
    OdEdUserIO& io = *context->userIO();
    OdDbDatabase& database = ClipDrawing(context);
    QClipboard* clipboard = SystemClipboard();
    CZrShellCommandHost* host = GetShellCommandHost();
    const QByteArray data = clipboard && host ? host->NewestClipboardDrawing(clipboard->mimeData()) : QByteArray();
    if (data.isEmpty()) {
        io.putString(ClipTr("The clipboard holds no drawing."));
        return;
    }
    // Read in full before anything is asked or added: broken data adds nothing.
    // The platform's own reading host reports a failure to this command only;
    // the program's would stop a script with a box about a file.
    OdStaticRxObject<OdDbHostAppServices> reader;
    OdDbDatabasePtr source;
    try {
        OdDbHostAppServices* services = &reader;
        OdMemoryStreamPtr stream = OdMemoryStream::createNew(std::uint32_t(data.size()));
        stream->putBytes(data.constData(), std::uint32_t(data.size()));
        stream->seek(0, OdDb::kSeekFromStart);
        source = services->readFile(stream.get());
    } catch (const OdError&) {
        source = OdDbDatabasePtr();
    }
    if (source.isNull()) {
        io.putString(ClipTr("The drawing on the clipboard cannot be read; nothing was pasted."));
        return;
    }
    auto* pointIO = dynamic_cast<OdDbUserIO*>(&io);
    const OdGePoint3d origin(0, 0, 0);
    const OdGePoint3d at = pointIO ? pointIO->getPoint(ClipTr("Specify insertion point: "), 0, &origin) : origin;
    const std::vector<OdDbObjectId> added = oddbInsertModelSpace(
        source.get(), &database, database.getActiveLayoutBTRId(), OdGeMatrix3d::translation(at - origin));
    io.putString(
        OdString(QCoreApplication::translate("ClipboardCommands", "%n entities pasted.", nullptr, int(added.size()))));
}

// Opens the first OLE object of the selection in its server for editing;
// the server's saves come back into the object's frame.
void OleOpen(OdEdCommandContext* context)
{
    OdEdUserIO& io = *context->userIO();
    ClipDrawing(context);
    for (const OdDbObjectId& id : EntitiesToCopy(context)) {
        OdDbObjectPtr object = id.openObject();
        if (object.isNull() || !object->isKindOf(OdDbOle2Frame::desc()))
            continue;
        CZrSystemServices* services = GetZrSystemServices();
        if (!services || !services->LaunchOleServer(id))
            io.putString(ClipTr("The OLE object cannot be opened."));
        return;
    }
    io.putString(ClipTr("No OLE object selected."));
}

// Inserts a new embedded drawing of this program: a frame between two
// corners in the current space, whose drawing opens for editing at once; the
// user's saves there come back into the frame.
void OleNew(OdEdCommandContext* context)
{
    OdEdUserIO& io = *context->userIO();
    OdDbDatabase& database = ClipDrawing(context);
    auto* pointIO = dynamic_cast<OdDbUserIO*>(&io);
    if (pointIO == nullptr)
        throw OdError(eNotInitializedYet);
    const OdGePoint3d first = pointIO->getPoint(ClipTr("Specify first corner: "));
    OdEdPointTrackerPtr frameTracker = pointIO->createRectFrame(first);
    const OdGePoint3d second =
        pointIO->getPoint(ClipTr("Specify opposite corner: "), 0, nullptr, OdString(), frameTracker.get());
    if (first.x == second.x || first.y == second.y) {
        io.putString(ClipTr("The frame needs a width and a height; nothing was inserted."));
        return;
    }
    OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
    frame->setCorners(OdGePoint3d(std::min(first.x, second.x), std::max(first.y, second.y), first.z),
                      OdGePoint3d(std::max(first.x, second.x), std::min(first.y, second.y), first.z));
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject(OdDb::kForWrite));
    if (space.isNull())
        throw OdError(eNotInitializedYet);
    const OdDbObjectId id = space->appendOdDbEntity(frame.get());
    frame.release();
    space.release();
    CZrSystemServices* services = GetZrSystemServices();
    if (services == nullptr || !services->LaunchNewOleObject(id)) {
        // An empty frame would stand for nothing: it goes again.
        if (OdDbObjectPtr made = id.openObject(OdDb::kForWrite); !made.isNull())
            made->erase();
        io.putString(ClipTr("The embedded drawing cannot be made."));
    }
}

struct ClipboardCommandRow
{
    const char16_t* name;
    std::uint32_t flags;
    void (*body)(OdEdCommandContext*);
};

const ClipboardCommandRow kClipboardCommands[] = {
    // The copy reads the pick-first set and leaves it as it was.
    {u"CLIPCOPY", OdEdCommand::kUsePickset, ClipCopy},
    {u"CLIPPASTE", 0, ClipPaste},
    {u"OLEOPEN", OdEdCommand::kUsePickset, OleOpen},
    {u"OLENEW", 0, OleNew},
};

} // namespace

QByteArray ClipboardDrawingData(OdDbDatabase& database, const std::vector<OdDbObjectId>& ids)
{
    OdDbDatabasePtr copy = CopiedDrawing(database, ids);
    return DxfBytes(*copy);
}

void RegisterClipboardCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    for (const ClipboardCommandRow& row : kClipboardCommands)
        stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(row.name), row.flags,
                                                                                     CZrShellCommand::Body(row.body))
                              .get());
}

void UnregisterClipboardCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    const OdString group(CZrCommand::GetBuiltInGroupName().str());
    for (const ClipboardCommandRow& row : kClipboardCommands) {
        try {
            stack->removeCmd(group, OdString(row.name));
        } catch (const OdError&) {
            // Already removed: nothing to do.
        }
    }
}
