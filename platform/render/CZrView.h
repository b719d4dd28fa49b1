#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <QPointF>

#include <QPointer>

#include <vector>

class CZrOverallWindow;
class CZrDocument;
class QPointF;

// The active view of a document. Shown in a CZrOverallWindow it maps widget
// positions to drawing points as the window draws them; with no widget it is a
// plan view of 800 x 600 pixels centred on the origin at one pixel per drawing
// unit, so headless runs still turn positions into points.
class CZrView
{
public:
  explicit CZrView(CZrDocument* document) : m_document(document) {}

  CZrDocument* GetDocument() const { return m_document; }
  void SetWindow(CZrOverallWindow* window);
  CZrOverallWindow* GetWindow() const;

  OdGePoint3d ScreenToWorld(const QPointF& position) const;
  // Whether a widget position lies inside the view.
  bool HitTest(double x, double y) const;
  double GetDeviceWidth() const;
  double GetDeviceHeight() const;
  // The drawing extent the view shows, in drawing units.
  double GetFieldWidth() const;
  double GetFieldHeight() const;
  // Where a drawing point shows, in widget pixels, and the drawing units one
  // pixel spans.
  QPointF WorldToScreen(const OdGePoint3d& point) const;
  double PixelSize() const;
  // Views here are plan views: they look down the Z axis, and eye
  // coordinates are world coordinates.
  OdGeVector3d GetViewDirection() const { return OdGeVector3d(0, 0, 1); }
  OdGeMatrix3d WorldToEyeMatrix() const { return OdGeMatrix3d(); }
  // This platform's views show model space.
  bool IsPaperSpaceView() const { return false; }
  // The cursor moved: the view remembers where, for the trackers.
  void Update(const OdGePoint3d& cursor) { m_cursor = cursor; }
  const OdGePoint3d& GetCursor() const { return m_cursor; }
  // The grips the view shows over the drawing (the pick-first set's).
  void SetGrips(const std::vector<OdGePoint3d>& grips);
  const std::vector<OdGePoint3d>& GetGrips() const { return m_grips; }

private:
  CZrDocument* m_document;
  QPointer<CZrOverallWindow> m_window;
  OdGePoint3d m_cursor;
  std::vector<OdGePoint3d> m_grips;
};
