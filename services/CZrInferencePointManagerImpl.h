#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrInferencePointManager.h"

#include <map>

class CZrSystemServices;

// The process's inference-point manager, owned by the system services: the
// object ids of each registered drawing's points, in the order they were
// added. Drawings are registered while they exist; an unregistered drawing
// makes every operation a no-op, and ids whose objects are gone are skipped.
class CZrInferencePointManagerImpl : public CZrInferencePointManager
{
public:
    // `services` finds a drawing's document for ShowPoints; may be null.
    explicit CZrInferencePointManagerImpl(CZrSystemServices* services = nullptr) : m_services(services) {}
    ~CZrInferencePointManagerImpl() override = default;

    void AddPoint(OdDbDatabase* database, const OdGePoint3d& point) override;
    // Offers the visible points to the object tracking of the hit-test
    // information's input-point manager, through the render library's gate.
    void CollectSnapPoints(OdDbDatabase* database, const CZrView* view, CZrHitTestInfoImpl* hitTest) override;
    void RemoveAllPoints(OdDbDatabase* database) override;
    // Makes every point visible and offers it to the tracking of the
    // drawing's own document.
    void ShowPoints(OdDbDatabase* database, const CZrView* view) override;
    void HidePoints(OdDbDatabase* database) override;

    void RegisterDatabase(OdDbDatabase* database);
    void UnregisterDatabase(OdDbDatabase* database);
    bool FindDatabasePoints(OdDbDatabase* database, OdArray<OdDbObjectId>*& points);
    void RemoveInferenceDictionary(OdDbDatabase* database);

private:
    // Visits each of the drawing's inference points that still opens, until
    // `visit` answers false.
    template <class Visit>
    void VisitPoints(OdDbDatabase* database, OdDb::OpenMode mode, Visit visit);

    CZrSystemServices* m_services;
    std::map<OdDbDatabase*, OdArray<OdDbObjectId>> m_points;
};
