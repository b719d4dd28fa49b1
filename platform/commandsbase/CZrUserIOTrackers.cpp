#include "platform/commandsbase/CZrUserIOTrackers.h"

#include "platform/kernel/CZrEdInputTracker.h"

CZrUserIOTracker::CZrUserIOTracker(CZrEdInputTracker* caller, const CZrString& name) : CZrTracker(name), m_caller(caller)
{
}

void CZrUserIOTracker::Update(const OdGePoint3d& point)
{
  m_cursor = point;
  if (m_caller)
    m_caller->SetPointValue(point);
}

CZrUserIOLineTracker::CZrUserIOLineTracker(CZrEdInputTracker* caller, const OdGePoint3d& base, bool dashed, bool flag)
  : CZrUserIOTracker(caller, CZrString(u"CZrUserIOLineTracker")), m_base(base), m_dashed(dashed), m_flag(flag)
{
}

void CZrUserIOLineTracker::DrawTracker(QPainter*)
{
  // The views draw the line from GetBase() to GetCursor() when they paint.
}

CZrFrameTracker::CZrFrameTracker(int frameMode, int colourMode, const std::vector<OdGePoint3d>& corners)
  : CZrTracker(CZrString(u"CZrFrameTracker")), m_frameMode(frameMode), m_colourMode(colourMode), m_corners(corners)
{
}
