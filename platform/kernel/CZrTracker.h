#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

#include <utility>

class QEvent;
class QPainter;

// Something that follows the input events of a document's views while it is
// registered with the document's input-point manager: a rubber band, a frame,
// the idle tracker. Trackers are compared by name where the engine needs to
// recognise one ("CZrPickDragEnablerTracker", "CZrFilterTracker").
class CZrTracker
{
public:
  explicit CZrTracker(CZrString name = CZrString()) : m_name(std::move(name)) {}
  virtual ~CZrTracker() = default;
  CZrTracker(const CZrTracker&) = delete;
  CZrTracker& operator=(const CZrTracker&) = delete;

  const CZrString& GetName() const { return m_name; }
  // The cursor moved to `point` (world coordinates).
  virtual void Update(const OdGePoint3d& /*point*/) {}
  virtual void DrawTracker(QPainter* /*painter*/) {}
  virtual void DrawDDTracker(QPainter* /*painter*/) {}
  virtual bool CheckRegenAbort() { return false; }
  // An eager tracker hears events before the others.
  virtual bool IsEager() const { return false; }
  // True when the tracker handled the event.
  virtual bool DoAction(QEvent* /*event*/) { return false; }
  virtual void OnMainSelectionSetChanged() {}

private:
  CZrString m_name;
};
