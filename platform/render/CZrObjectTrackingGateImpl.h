/*
 * Declares the overrides through which callers of the kernel interface reach view axes, tracking
 * suppression, base points and hit-test data.
 */
#pragma once

#include "platform/kernel/CZrObjectTrackingGate.h"

// The render library's object-tracking gate, registered while the program runs.
class CZrObjectTrackingGateImpl : public CZrObjectTrackingGate
{
public:
    // Returns false, leaving `coords` unchanged, without usable axes.
    bool GetViewCoords(const CZrView* view, CZrViewCoords& coords) const override;
    bool IsOtrackSuppressed(const CZrHitTestInfoImpl& hitTest) const override;
    void AddOtrackBasePoint(CZrHitTestInfoImpl& hitTest, const CZrOsnapPoint& point, bool show) const override;
    CZrHitTestInfoImpl* GetHitTestInfo(CZrDocument* document) const override;
};
