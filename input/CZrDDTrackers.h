#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/kernel/CZrEdInputTracker.h"

// A platform command's tracker as the kernel requests see it. The face builds
// one for every value request, also when the command passed no tracker, so
// the requests never test for one; the wrapped tracker is the command's and
// is neither owned nor counted.
class CZrDDUserTracker : public CZrEdInputTracker
{
public:
    explicit CZrDDUserTracker(OdEdInputTracker* tracker) : m_tracker(tracker) {}

    // The command's tracker shows its geometry in the view during the request.
    void AddDrawables(OdEdPreviewView& view) override
    {
        if (m_tracker)
            m_tracker->addDrawables(&view);
    }
    OdEdInputTracker* Wrapped() const { return m_tracker; }

private:
    OdEdInputTracker* m_tracker;
};

// The point form: the command's point tracker learns the final point.
class CZrDDPointTracker : public CZrDDUserTracker
{
public:
    explicit CZrDDPointTracker(OdEdPointTracker* tracker) : CZrDDUserTracker(tracker), m_pointTracker(tracker) {}

    void SetPointValue(const OdGePoint3d& point) override
    {
        if (m_pointTracker)
            m_pointTracker->setValue(point);
    }

private:
    OdEdPointTracker* m_pointTracker;
};

// The distance form: while the cursor moves, the command's tracker learns the
// distance from the base point to it (a radius drawn as it is dragged).
class CZrDDDistanceTracker : public CZrDDUserTracker
{
public:
    CZrDDDistanceTracker(OdEdRealTracker* tracker, const OdGePoint3d& base)
        : CZrDDUserTracker(tracker), m_realTracker(tracker), m_base(base)
    {}

    void SetPointValue(const OdGePoint3d& point) override
    {
        if (m_realTracker)
            m_realTracker->setValue(m_base.distanceTo(point));
    }

private:
    OdEdRealTracker* m_realTracker;
    OdGePoint3d m_base;
};
