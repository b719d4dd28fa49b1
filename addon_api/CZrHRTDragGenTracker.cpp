#include "addon_api/CZrHRTDragGenTracker.h"

#include "platform/kernel/CZrSelectionSet.h"

CZrHRTDragGenTracker::CZrHRTDragGenTracker(const CZrSelectionSet& set, hrt_drag_callback callback)
  : CZrTracker(CZrString(u"CZrHRTDragGenTracker")), m_ids(set.GetIdArray()), m_callback(callback)
{
}

void CZrHRTDragGenTracker::Update(const OdGePoint3d& point)
{
  if (m_callback == nullptr)
    return;
  double where[3] = {point.x, point.y, point.z};
  const OdGeMatrix3d identity;
  double matrix[16];
  CZrAPI::GetMatrixHRT(matrix, identity[0]);
  m_lastResult = m_callback(where, matrix);
  m_point = OdGePoint3d(where[0], where[1], where[2]);
  double kept[16];
  CZrAPI::GetMatrix3D(kept, matrix);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      m_transform(row, column) = kept[row * 4 + column];
}

void CZrHRTDragGenTracker::DrawDDTracker(QPainter*)
{
  // The drawing view does not draw trackers yet; the transformation is kept
  // for when it does.
}
