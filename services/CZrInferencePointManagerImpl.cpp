#include "services/CZrInferencePointManagerImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <vector>

void CZrInferencePointManagerImpl::RegisterDatabase(OdDbDatabase* database)
{
  if (database)
    m_points.try_emplace(database);
}

void CZrInferencePointManagerImpl::UnregisterDatabase(OdDbDatabase* database)
{
  m_points.erase(database);
}

bool CZrInferencePointManagerImpl::FindDatabasePoints(OdDbDatabase* database, OdArray<OdDbObjectId>*& points)
{
  const auto found = m_points.find(database);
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
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.safeOpenObject(OdDb::kForWrite).get());
    if (layer.isNull())
      throw OdError(eNotApplicable);
    layer->setIsFrozen(false);
    layer->setIsLocked(true);
    layer->setIsOff(false);
  }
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
  OdResBufPtr mark = OdResBuf::newRb(1001, ZR_POINTS_XDATA_APP);
  entity->setXData(mark.get());
  OdDbBlockTableRecordPtr block = database->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
  points->push_back(block->appendOdDbEntity(entity));
}

void CZrInferencePointManagerImpl::CollectSnapPoints(OdDbDatabase* database, const CZrView*, CZrHitTestInfoImpl*)
{
  OdArray<OdDbObjectId>* points = nullptr;
  if (!FindDatabasePoints(database, points))
    return;
}

void CZrInferencePointManagerImpl::SetVisibility(OdDbDatabase* database, bool visible)
{
  OdArray<OdDbObjectId>* points = nullptr;
  if (!FindDatabasePoints(database, points))
    return;
  for (const OdDbObjectId& id : *points) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull())
      continue;
    OdDbPointPtr point = OdDbPoint::cast(object.get());
    if (point.isNull())
      throw OdError(eNotApplicable);
    point->setVisibility(visible, true);
  }
}

void CZrInferencePointManagerImpl::ShowPoints(OdDbDatabase* database, const CZrView*)
{
  SetVisibility(database, true);
}

void CZrInferencePointManagerImpl::HidePoints(OdDbDatabase* database)
{
  SetVisibility(database, false);
}

void CZrInferencePointManagerImpl::RemoveAllPoints(OdDbDatabase* database)
{
  OdArray<OdDbObjectId>* points = nullptr;
  if (!FindDatabasePoints(database, points))
    return;
  for (const OdDbObjectId& id : *points) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull())
      object->erase(true);
  }
  points->clear();
  RemoveInferenceDictionary(database);
}

void CZrInferencePointManagerImpl::RemoveInferenceDictionary(OdDbDatabase* database)
{
  OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject().get());
  if (named.isNull() || !named->has(ZR_INFERENCE_POINTS))
    return;
  OdDbObjectPtr entry = named->getAt(ZR_INFERENCE_POINTS, OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(entry.get());
  if (dictionary.isNull())
    throw OdError(eNotApplicable);
  std::vector<OdString> keys;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(true); !it->done(); it->next())
    keys.push_back(it->name());
  for (const OdString& key : keys) {
    OdDbObjectPtr object = dictionary->getAt(key, OdDb::kForWrite);
    if (!object.isNull())
      object->erase(true);
    dictionary->remove(key);
  }
  dictionary->erase(true);
}
