/*
 * Implements commands that build a selection or act on one. Delete and PSelect let the user select
 * into a temporary set, then erase its objects or pass it to the pick-first set. MainSelect and
 * SmartSelect work directly on the engine's pick-first set, the state these commands share. The
 * small helpers throw when the context lacks the engine, document or set a command needs, so the
 * command bodies can use plain references.
 */
#include "platform/commands/SelectionCommands.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QString>

#include <memory>
#include <set>
#include <utility>

namespace {

// Every selection keyword of the prompt but the sub-object ones.
constexpr int kAllSelectionKeywords = 0x7F1FF;

// A null context and a prompt interface of another class both end in the same exception, as the
// cast then yields null.
CZrUserIO& SelectionEngine(OdEdCommandContext* context)
{
    auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
    if (!engine)
        throw OdError(eNotInitializedYet);
    return *engine;
}

CZrDocument& SelectionDocument(OdEdCommandContext* context)
{
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* document = commandContext ? commandContext->GetDocument() : nullptr;
    if (!document)
        throw OdError(eNotInitializedYet);
    return *document;
}

// Returns a reference to the engine's set rather than a copy, so what a command does to it changes
// the current pick-first selection.
CZrSelectionSetImplPrivate& PickFirst(CZrUserIO& engine)
{
    CZrSelectionSetImplPrivate* set = ss_impl(engine.GetPickFirstSelection());
    if (!set)
        throw OdError(eNotInitializedYet);
    return *set;
}

// The raw pointer is wrapped at once, so the caller owns the set and it is freed on every way out.
std::unique_ptr<CZrSelectionSetImplPrivate> NewSet(OdEdCommandContext* context)
{
    return std::unique_ptr<CZrSelectionSetImplPrivate>(CreateSelectionSetImpl(&SelectionDocument(context), 0));
}

// What the user selects, in a new set; null when the selection ends without
// one. A cancelled selection cancels the command.
std::unique_ptr<CZrSelectionSetImplPrivate> SelectedSet(OdEdCommandContext* context, CZrUserIO& engine)
{
    std::unique_ptr<CZrSelectionSetImplPrivate> set = NewSet(context);
    const int code = engine.RequestSelection(1, set.get(), {.keywordBits = kAllSelectionKeywords});
    // A cancel throws, while any other ending without a selection returns null, which the callers
    // treat as a quiet end.
    if (code == OdRoadResult::kCancel)
        throw OdEdCancel();
    if (code != OdRoadResult::kNormal)
        return nullptr;
    return set;
}

} // namespace

namespace SelectionCommands {

void Delete(OdEdCommandContext* context)
{
    CZrUserIO& engine = SelectionEngine(context);
    const std::unique_ptr<CZrSelectionSetImplPrivate> set = SelectedSet(context, engine);
    if (!set)
        return;
    int erased = 0;
    // Objects that cannot be opened or refuse to be erased are passed over and not counted: five
    // selected with one refusal reports "4 erased".
    for (const OdDbObjectId& id : set->objectIdArray()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
        if (!object.isNull() && object->erase(true) == eOk)
            ++erased;
    }
    set->Clear();
    engine.putString(OdString(QString::fromLatin1("%1 erased").arg(erased).toStdU16String()));
}

void MainSelect(OdEdCommandContext* context)
{
    CZrUserIO& engine = SelectionEngine(context);
    // Fetched before the prompt, so a missing set fails before the user is asked for a point.
    CZrSelectionSetImplPrivate& pickFirst = PickFirst(engine);
    const OdGePoint3d point = engine.getPoint(OdString(u"Select point: "));
    if (engine.SelectFromPoint(point, &pickFirst) == OdRoadResult::kCancel)
        throw OdEdCancel();
}

void PSelect(OdEdCommandContext* context)
{
    CZrUserIO& engine = SelectionEngine(context);
    // The user selects into a separate set first, so a cancelled or empty selection leaves the
    // pick-first set as it was.
    if (const std::unique_ptr<CZrSelectionSetImplPrivate> set = SelectedSet(context, engine))
        PickFirst(engine).SetIdArray(set.get(), true, false);
}

void SmartSelect(OdEdCommandContext* context)
{
    CZrUserIO& engine = SelectionEngine(context);
    CZrSelectionSetImplPrivate& pickFirst = PickFirst(engine);
    OdDbDatabase* database = pickFirst.GetDatabase();
    if (!database)
        return;
    // A kind is an exact class together with a layer. Ten lines on one layer make a single kind,
    // and a line on another layer does not match it.
    std::set<std::pair<const OdRxClass*, OdDbObjectId>> kinds;
    for (const OdDbObjectId& id : pickFirst.objectIdArray()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (!entity.isNull())
            kinds.emplace(entity->isA(), entity->layerId());
    }
    // With no entity to compare against, the pick-first set is left unchanged.
    if (kinds.empty())
        return;
    OdArray<OdDbObjectId> alike;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject().get());
    if (space.isNull())
        return;
    // Walks model space only. Picked entities that lie there match their own kind, so they are
    // gathered along with the others.
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        if (!entity.isNull() && kinds.count({entity->isA(), entity->layerId()}))
            alike.push_back(it->objectId());
    }
    pickFirst.SetIdArray_obsolete(alike, true, false);
}

} // namespace SelectionCommands
