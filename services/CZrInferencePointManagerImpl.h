#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrInferencePointManager.h"

#include <map>

// The process's inference-point manager, owned by the system services: the
// object ids of each registered drawing's points, in the order they were
// added. Drawings are registered while they exist; an unregistered drawing
// makes every operation a no-op, and ids whose objects are gone are skipped.
class CZrInferencePointManagerImpl : public CZrInferencePointManager
{
public:
  CZrInferencePointManagerImpl() = default;
  ~CZrInferencePointManagerImpl() override = default;

  void AddPoint(OdDbDatabase* database, const OdGePoint3d& point) override;
  // Offering points to object tracking needs the render library's tracking,
  // which this manager does not reach; visible points are counted only.
  void CollectSnapPoints(OdDbDatabase* database, const CZrView* view, CZrHitTestInfoImpl* hitTest) override;
  void RemoveAllPoints(OdDbDatabase* database) override;
  void ShowPoints(OdDbDatabase* database, const CZrView* view) override;
  void HidePoints(OdDbDatabase* database) override;

  void RegisterDatabase(OdDbDatabase* database);
  void UnregisterDatabase(OdDbDatabase* database);
  bool FindDatabasePoints(OdDbDatabase* database, OdArray<OdDbObjectId>*& points);
  void RemoveInferenceDictionary(OdDbDatabase* database);

private:
  void SetVisibility(OdDbDatabase* database, bool visible);

  std::map<OdDbDatabase*, OdArray<OdDbObjectId>> m_points;
};
