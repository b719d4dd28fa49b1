// The layer commands that work from entities picked in the drawing, and the
// two that undo their effect on every layer at once.
#include "modules/layers/EntitySelection.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/SymbolRecords.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "shared/FrozenLayerRefusal.h"

#include <algorithm>

namespace {

using SymbolRecords::NameOf;
using SymbolRecords::OpenLayer;

// Applies `change` to each layer record that opens for writing and skips the others. The parameter
// is a plain function pointer, so a lambda passed here cannot capture anything.
void ForEveryLayer(OdDbDatabase& db, void (*change)(OdDbLayerTableRecord&))
{
    for (OdDbObjectId id : SymbolRecords::RecordIds(db.getLayerTableId()))
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
            change(*layer);
}

} // namespace

// Makes the layer of a picked object current. When objects on several layers are picked, the layer
// of the first one counts, as LayersOf keeps the order in which it meets them.
void LayerCommandBodies::MakeLayerCurrent(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    const std::vector<OdDbObjectId> layers =
        LayersOf(SelectEntities(session, QStringLiteral("Select object whose layer will become current:")));
    if (layers.empty())
        return;
    OdDbLayerTableRecordPtr layer = OpenLayer(layers.front());
    if (layer.isNull())
        return;
    // A frozen layer is refused and not thawed, in the same words as the Set option of -LAYER.
    if (layer->isFrozen()) {
        session.message(FrozenLayerCurrentRefusal(NameOf(layers.front())));
        return;
    }
    session.database().setCLAYER(layers.front());
    session.message(QStringLiteral("%1 is now the current layer.").arg(NameOf(layers.front())));
}

// Turns off the layers of the picked objects, the current one included if an object on it was
// picked. Nothing picked means nothing to loop over, so Enter changes nothing.
void LayerCommandBodies::LayersOff(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    for (OdDbObjectId id :
         LayersOf(SelectEntities(session, QStringLiteral("Select objects on the layer(s) to be turned off:")))) {
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull()) {
            layer->setIsOff(true);
            session.message(QStringLiteral("Layer %1 has been turned off.").arg(NameOf(id)));
        }
    }
}

// Leaves the layers of the picked objects on and turns all the others off. With layers 0, A and B
// and an object on A picked, A is on and 0 and B are off.
void LayerCommandBodies::IsolateLayers(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbDatabase& db = session.database();
    const std::vector<OdDbObjectId> kept =
        LayersOf(SelectEntities(session, QStringLiteral("Select objects on the layer(s) to be isolated:")));
    // Without this return an empty selection would turn off every layer, since none would be found
    // among the kept ones.
    if (kept.empty())
        return;
    // The current layer must stay visible: the first kept layer becomes it.
    if (std::find(kept.begin(), kept.end(), db.getCLAYER()) == kept.end()) {
        // Thawed before it becomes current, because the current layer must not be frozen. With 0
        // current and A and B kept, A becomes current; with B current, nothing changes here.
        if (OdDbLayerTableRecordPtr first = OpenLayer(kept.front(), OdDb::kForWrite); !first.isNull())
            first->setIsFrozen(false);
        db.setCLAYER(kept.front());
    }
    // Each layer's off flag is set outright from whether it is among the kept ones, so a kept
    // layer that was off comes on. Frozen and locked states are left alone.
    for (OdDbObjectId id : SymbolRecords::RecordIds(db.getLayerTableId()))
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
            layer->setIsOff(std::find(kept.begin(), kept.end(), id) == kept.end());
    session.message(kept.size() == 1 ? QStringLiteral("Layer %1 has been isolated.").arg(NameOf(kept.front()))
                                     : QStringLiteral("%1 layers have been isolated.").arg(kept.size()));
}

// Clears the off flag on all layers and leaves frozen ones frozen; LAYTHW is the command for
// those. The earlier states are not remembered, so layers that were off before LAYISO come on as
// well.
void LayerCommandBodies::AllLayersOn(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    ForEveryLayer(session.database(), [](OdDbLayerTableRecord& layer) { layer.setIsOff(false); });
    session.message(QStringLiteral("All layers have been turned on."));
}

void LayerCommandBodies::FreezeLayers(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    for (OdDbObjectId id :
         LayersOf(SelectEntities(session, QStringLiteral("Select objects on the layer(s) to be frozen:")))) {
        // The current layer is passed over with a message and the other picked layers are still
        // frozen, as in the Freeze option of -LAYER.
        if (id == session.database().getCLAYER()) {
            session.message(QStringLiteral("Cannot freeze layer %1: it is the current layer.").arg(NameOf(id)));
            continue;
        }
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull()) {
            layer->setIsFrozen(true);
            session.message(QStringLiteral("Layer %1 has been frozen.").arg(NameOf(id)));
        }
    }
}

// The counterpart of AllLayersOn for the frozen flag: a layer that is off stays off after it is
// thawed.
void LayerCommandBodies::ThawAllLayers(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    ForEveryLayer(session.database(), [](OdDbLayerTableRecord& layer) { layer.setIsFrozen(false); });
    session.message(QStringLiteral("All layers have been thawed."));
}
