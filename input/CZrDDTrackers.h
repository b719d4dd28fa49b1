#pragma once

#include "platform/drawing/OdEdUserIO.h"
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
    int addDrawables(OdRxObject* view) { return m_tracker ? m_tracker->addDrawables(view) : 0; }
    void removeDrawables(OdRxObject* view)
    {
        if (m_tracker)
            m_tracker->removeDrawables(view);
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
