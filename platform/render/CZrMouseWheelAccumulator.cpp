/*
 * Keeps one wheel remainder per interface for the whole process.
 */
#include "platform/render/CZrMouseWheelAccumulator.h"

CZrMouseWheelAccumulator* CZrMouseWheelAccumulator::instance()
{
    static CZrMouseWheelAccumulator accumulator;
    return &accumulator;
}

// Nothing is stored here; the caller writes the new rest back with setAccumulatedDelta.
int CZrMouseWheelAccumulator::getAccumulatedDelta(int delta, int interfaceId) const
{
    // An unknown id has no rest to add.
    if (interfaceId < 0 || interfaceId >= kInterfaces)
        return delta;
    return m_rest[interfaceId] + delta;
}

void CZrMouseWheelAccumulator::setAccumulatedDelta(int delta, int interfaceId)
{
    if (interfaceId >= 0 && interfaceId < kInterfaces)
        m_rest[interfaceId] = delta;
}
