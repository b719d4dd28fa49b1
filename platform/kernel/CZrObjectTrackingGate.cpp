/*
 * Holds the one registered tracking gate, without owning it, and routes view coordinate queries
 * through it. With no gate registered the query answers false and leaves the coordinates
 * untouched.
 */
#include "platform/kernel/CZrObjectTrackingGate.h"

#include "platform/kernel/CZrUtils.h"

namespace {
CZrObjectTrackingGate*& registeredTrackingGate()
{
    static CZrObjectTrackingGate* gate = nullptr;
    return gate;
}
} // namespace

CZrObjectTrackingGate* GetZrObjectTrackingGate()
{
    return registeredTrackingGate();
}

void SetZrObjectTrackingGate(CZrObjectTrackingGate* gate)
{
    registeredTrackingGate() = gate;
}

bool CZrUtils::GetViewCoords(const CZrView* view, CZrViewCoords& coords)
{
    const CZrObjectTrackingGate* gate = GetZrObjectTrackingGate();
    return gate && gate->GetViewCoords(view, coords);
}
