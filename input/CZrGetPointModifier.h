#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

#include <vector>

class CZrTracker;
class CZrUserIOImpl;

// Runs a point modifier typed at a point prompt: an object-snap override, a
// point filter, FROm, the midpoint of two points, tracking, a temporary point.
// Each asks its own questions through the engine and answers the enclosing
// prompt with a point (5100), or with a result code. Until the modifiers are
// built, each answers -5001, which the prompt passes on as its error.
class CZrGetPointModifier
{
public:
  CZrGetPointModifier(CZrUserIOImpl* engine, CZrTracker* tracker, const std::vector<CZrTracker*>& trackers)
    : m_engine(engine), m_tracker(tracker), m_trackers(trackers)
  {
  }

  int ApplyOsnapOverride(const CZrString& keyword, OdGePoint3d& point);
  int PointFilter(int coordinateBits, OdGePoint3d& point);
  int FromBasePoint(OdGePoint3d& point);
  int MidBetweenTwoPoints(OdGePoint3d& point);
  int TemporaryTracking(OdGePoint3d& point);
  int TemporaryPoint(OdGePoint3d& point);

private:
  CZrUserIOImpl* m_engine;
  CZrTracker* m_tracker;
  std::vector<CZrTracker*> m_trackers;
};
