/*
 * Keeps, for each registered drawing, the ids of the point entities that serve as inference
 * points, and creates, shows, hides, erases and offers them to object tracking. RegisterDatabase
 * must come first, since the other operations look up the drawing's list and return when there is
 * none. AddPoint writes the entity into the drawing and records its id; the later operations reach
 * the entities through VisitPoints, which opens the ids in turn. RemoveAllPoints also takes away
 * the dictionary stored under ZR_INFERENCE_POINTS.
 */
#include "services/CZrInferencePointManagerImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrObjectTrackingGate.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrOsnapPointImpl.h"

#include <vector>

namespace {

// Throws instead of returning null, so the visitors can use the result unchecked. An id in the
// list that opens as something other than a point is treated as an error, not skipped.
OdDbPointPtr InferencePointOf(const OdDbObjectPtr& object)
{
    OdDbPointPtr point = OdDbPoint::cast(object.get());
    if (point.isNull())
        throw OdError(eNotApplicable);
    return point;
}

// Offers one point to the object tracking of the input-point manager the
// hit-test information belongs to, as an acquired node. False when the view
// gives no coordinate system: nothing more can be offered through it.
bool OfferInferencePoint(const OdGePoint3d& at, const CZrView* view, CZrHitTestInfoImpl* hitTest)
{
    // True means "go on to the next point", not "offered". Without hit-test information, or with
    // tracking suppressed, nothing is offered but the visit still runs through the list.
    if (!hitTest)
        return true;
    const CZrObjectTrackingGate* gate = GetZrObjectTrackingGate();
    if (gate && gate->IsOtrackSuppressed(*hitTest))
        return true;
    // The coordinates are not used further; the call only tests that the view can supply them.
    CZrViewCoords coords;
    if (!gate || !CZrUtils::GetViewCoords(view, coords))
        return false;
    gate->AddOtrackBasePoint(*hitTest, CZrOsnapPointImpl(CZrOsnapPoint::kNode, at), false);
    return true;
}

} // namespace

void CZrInferencePointManagerImpl::RegisterDatabase(OdDbDatabase* database)
{
    // Registering a drawing twice keeps the list it already has.
    if (database)
        m_points.try_emplace(database);
}

void CZrInferencePointManagerImpl::UnregisterDatabase(OdDbDatabase* database)
{
    // Only the list goes; the point entities stay in the drawing.
    m_points.erase(database);
}

bool CZrInferencePointManagerImpl::FindDatabasePoints(OdDbDatabase* database, OdArray<OdDbObjectId>*& points)
{
    const auto found = m_points.find(database);
    // Points into the map's own node, so it stays valid while other drawings come and go, but not
    // after this one is unregistered.
    points = found == m_points.end() ? nullptr : &found->second;
    return points != nullptr;
}

void CZrInferencePointManagerImpl::AddPoint(OdDbDatabase* database, const OdGePoint3d& point)
{
    OdArray<OdDbObjectId>* points = nullptr;
    if (!FindDatabasePoints(database, points))
        return;
    // The reserved layer, made when missing, always thawed, locked and on.
    OdDbLayerTablePtr layers = database->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId layerId = layers->getAt(ZR_POINTS_LAYER);
    if (layerId.isNull()) {
        OdDbLayerTableRecordPtr created = OdDbLayerTableRecord::createObject();
        created->setName(ZR_POINTS_LAYER);
        layerId = layers->add(created.get());
    }
    {
        // The inner block closes the layer record before the new entity is put on that layer. The
        // three states are set on each call, so a layer the user has changed is put back.
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.safeOpenObject(OdDb::kForWrite).get());
        if (layer.isNull())
            throw OdError(eNotApplicable);
        layer->setIsFrozen(false);
        layer->setIsLocked(true);
        layer->setIsOff(false);
    }
    // The application name must be in this table before extended data can carry it, so it is
    // registered ahead of setXData.
    OdDbRegAppTablePtr applications = database->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    if (!applications->has(ZR_POINTS_XDATA_APP)) {
        OdDbRegAppTableRecordPtr application = OdDbRegAppTableRecord::createObject();
        application->setName(ZR_POINTS_XDATA_APP);
        applications->add(application.get());
    }
    OdDbPointPtr entity = OdDbPoint::createObject();
    entity->setDatabaseDefaults(database);
    entity->setLayer(layerId, true, false);
    entity->setPosition(point);
    // 1001 is the DXF group code for the application name that opens a run of extended data. The
    // mark consists of that name alone.
    OdResBufPtr mark = OdResBuf::newRb(1001, ZR_POINTS_XDATA_APP);
    entity->setXData(mark.get());
    OdDbBlockTableRecordPtr block = database->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    // The entity gets its id when it is appended to the block, so the list can be extended only at
    // this point.
    points->push_back(block->appendOdDbEntity(entity));
}

template <class Visit>
void CZrInferencePointManagerImpl::VisitPoints(OdDbDatabase* database, OdDb::OpenMode mode, Visit visit)
{
    OdArray<OdDbObjectId>* points = nullptr;
    if (!FindDatabasePoints(database, points))
        return;
    for (const OdDbObjectId& id : *points) {
        OdDbObjectPtr object = id.openObject(mode);
        // An id that no longer opens is passed over without ending the visit; only a false answer
        // from `visit` ends it.
        if (!object.isNull() && !visit(object))
            return;
    }
}

void CZrInferencePointManagerImpl::CollectSnapPoints(OdDbDatabase* database, const CZrView* view,
                                                     CZrHitTestInfoImpl* hitTest)
{
    VisitPoints(database, OdDb::kForRead, [&](const OdDbObjectPtr& object) {
        OdDbPointPtr point = InferencePointOf(object);
        // A hidden point answers true and is skipped; a visible one lets the offer decide whether
        // to go on.
        return !point->visibility() || OfferInferencePoint(point->position(), view, hitTest);
    });
}

void CZrInferencePointManagerImpl::ShowPoints(OdDbDatabase* database, const CZrView* view)
{
    // The tracking of the drawing's own document, when it is open in one.
    CZrHitTestInfoImpl* hitTest = nullptr;
    CZrDocumentManager* documents = m_services ? m_services->GetDocumentManager() : nullptr;
    CZrDocument* document = documents ? documents->GetDocumentByDatabase(database) : nullptr;
    // Without a gate or an open document `hitTest` stays null, and the visit below then only
    // changes visibility.
    if (const CZrObjectTrackingGate* gate = GetZrObjectTrackingGate(); gate && document)
        hitTest = gate->GetHitTestInfo(document);
    VisitPoints(database, OdDb::kForWrite, [&](const OdDbObjectPtr& object) {
        OdDbPointPtr point = InferencePointOf(object);
        point->setVisibility(true, true);
        return OfferInferencePoint(point->position(), view, hitTest);
    });
}

void CZrInferencePointManagerImpl::HidePoints(OdDbDatabase* database)
{
    VisitPoints(database, OdDb::kForWrite, [](const OdDbObjectPtr& object) {
        InferencePointOf(object)->setVisibility(false, true);
        return true;
    });
}

void CZrInferencePointManagerImpl::RemoveAllPoints(OdDbDatabase* database)
{
    OdArray<OdDbObjectId>* points = nullptr;
    if (!FindDatabasePoints(database, points))
        return;
    VisitPoints(database, OdDb::kForWrite, [](const OdDbObjectPtr& object) {
        object->erase(true);
        return true;
    });
    // Cleared after the visit, which walks this same list while erasing.
    points->clear();
    RemoveInferenceDictionary(database);
}

void CZrInferencePointManagerImpl::RemoveInferenceDictionary(OdDbDatabase* database)
{
    OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject().get());
    if (named.isNull() || !named->has(ZR_INFERENCE_POINTS))
        return;
    // Opened for writing from the start, as this same object is emptied and erased below.
    OdDbObjectPtr entry = named->getAt(ZR_INFERENCE_POINTS, OdDb::kForWrite);
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(entry.get());
    if (dictionary.isNull())
        throw OdError(eNotApplicable);
    // The names are collected first because the second loop removes entries, which would change
    // the dictionary under a running iterator.
    std::vector<OdString> keys;
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(true); !it->done(); it->next())
        keys.push_back(it->name());
    for (const OdString& key : keys) {
        OdDbObjectPtr object = dictionary->getAt(key, OdDb::kForWrite);
        if (!object.isNull())
            object->erase(true);
        // The entry is removed even when its object no longer opens, so the dictionary is empty
        // before it is erased itself.
        dictionary->remove(key);
    }
    dictionary->erase(true);
}
