// The database's rules for the current layer and for switching between model
// space and a layout.
#include "database/CZrDatabaseImpl.h"

#include "database/DatabaseServices.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "shared/FrozenLayerRefusal.h"

namespace {

OdDbLayerTableRecordPtr OpenLayerForWrite(const OdDbObjectId& id)
{
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull())
        return OdDbLayerTableRecordPtr();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object.get());
    if (layer.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbLayerTableRecord::desc());
    return layer;
}

// The first layer that is not frozen; when every layer is, the first one,
// thawed. Null for an empty table.
OdDbLayerTableRecordPtr FirstUsableLayer(const OdDbDatabase& database)
{
    OdDbObjectPtr tableObject = database.getLayerTableId().openObject(OdDb::kForRead);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableObject.get());
    if (table.isNull())
        return OdDbLayerTableRecordPtr();
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbLayerTableRecordPtr layer = OpenLayerForWrite(it->objectId());
        if (!layer.isNull() && !layer->isFrozen())
            return layer;
    }
    OdDbObjectIteratorPtr it = table->newIterator();
    if (it->done())
        return OdDbLayerTableRecordPtr();
    OdDbLayerTableRecordPtr layer = OpenLayerForWrite(it->objectId());
    if (!layer.isNull())
        layer->setIsFrozen(false);
    return layer;
}

} // namespace

void CZrDatabaseImpl::setCLAYER(const OdDbObjectId& layerId)
{
    const OdDbObjectId current = getCLAYER();
    OdDbLayerTableRecordPtr target = OpenLayerForWrite(layerId);
    if (target.isNull()) {
        if (!current.isNull()) {
            // The platform decides about an id that does not open.
            OdDbDatabase::setCLAYER(layerId);
            return;
        }
        target = FirstUsableLayer(*this);
        if (target.isNull()) {
            OdDbDatabase::setCLAYER(OdDbObjectId());
            return;
        }
    }

    DatabaseServices& services = GetDatabaseServices();
    if (target->isFrozen() && services.ActiveDocumentDatabase() != nullptr) {
        // Only un-isolating layers may make a frozen layer current.
        if (!current.isNull() && services.ActiveCommandName() != CZrString(u"_UNISOLATELAYER")) {
            services.WriteLineToCommandWindow(CZrString(FrozenLayerCurrentRefusal(target->getName().toQString())));
            return;
        }
        target->setIsFrozen(false);
    }
    OdDbDatabase::setCLAYER(target->objectId());
}

void CZrDatabaseImpl::setTILEMODE(const std::int16_t& value)
{
    // While a layout is being made current, the activation itself stores
    // TILEMODE through this setter.
    if (m_activatingLayout) {
        OdDbDatabase::setTILEMODE(value);
        return;
    }
    const bool model = value != 0;
    if ((getTILEMODE() != 0) == model)
        return;
    OdDbObjectPtr blockObject = (model ? getModelSpaceId() : getPaperSpaceId()).openObject(OdDb::kForRead);
    if (blockObject.isNull())
        return;
    OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::cast(blockObject.get());
    if (block.isNull())
        throw OdError_NotThatKindOfClass(blockObject->isA(), OdDbBlockTableRecord::desc());
    const OdDbObjectId layoutId = block->getLayoutId();
    if (layoutId.openObject(OdDb::kForRead).isNull())
        return;
    // Making the space's layout current is what changes TILEMODE.
    struct ActivationScope
    {
        bool& flag;
        explicit ActivationScope(bool& f) : flag(f) { flag = true; }
        ~ActivationScope() { flag = false; }
    } scope(m_activatingLayout);
    // A switch of its own goes through the layout manager when there is one,
    // so that its reactors hear of it as of any other (the document's view
    // then shows the layout and a bare sheet gets its paper); the layout
    // being made current already only stores the value here.
    OdDbHostAppServices* services = appServices();
    OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr;
    if (layouts && currentLayoutId() != layoutId)
        layouts->setCurrentLayoutId(layoutId);
    else
        setCurrentLayout(layoutId);
}
