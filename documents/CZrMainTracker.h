#pragma once

#include "platform/kernel/CZrTracker.h"

#include <QObject>

class CZrDocumentImpl;
class CZrView;
struct DocumentEnvironment;

// The tracker a document keeps for the time when no request is answered by
// the mouse: the wheel zooms about the cursor, a left click selects into the
// pick-first set or grabs a grip, the middle button pans and its double-click
// fits the drawing, the right button acts as Enter or runs its customised
// action, Esc clears the selection, and the status bar shows the cursor.
// The document installs it as its input engine's main tracker.
class CZrMainTracker : public QObject, public CZrTracker
{
public:
  explicit CZrMainTracker(CZrDocumentImpl& document);

  // True when the event was handled.
  bool DoAction(QEvent* event) override;
  // The cursor moved: the status bar's coordinates.
  void Update(const OdGePoint3d& point) override;
  // While the view draws a new picture: true when input arrived that should
  // stop it (after a wheel zoom only another turn of the wheel, else any
  // mouse message, a cursor move or a key).
  bool CheckRegenAbort() override;
  // A new picture starts: only input from now on counts.
  void BeginRegen();

private:
  bool WheelZoom(CZrView& view);
  void LeftPress();
  void Escape();
  void MiddlePress();
  bool RightRelease();
  void MiddleDoubleClick();
  void LeftDoubleClick();
  void RightPress();
  void RunViewCommand(const char16_t* first, const char16_t* second);
  int Variable(const char16_t* name, int fallback) const;
  void SetVariable(const char16_t* name, int value);
  const DocumentEnvironment& Environment() const;

  CZrDocumentImpl& m_document;
  // A right press already acted (with Shift or Ctrl): its release does nothing.
  bool m_rightHandled = false;
  // The last left click changed how many entities the pick-first set holds.
  bool m_selectionChanged = false;
  // The last event the tracker handled was a wheel zoom, whose picture is
  // now being drawn.
  bool m_wheelZooming = false;
};
