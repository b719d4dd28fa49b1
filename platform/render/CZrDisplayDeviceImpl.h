#pragma once

class CZrInputPointManagerImpl;
class CZrView;

// A document's display device: the views of its drawing, one in this build
// (the input point manager's active view). A redraw shows the drawing again
// without what was drawn over it for a while (temporary vectors); a
// regeneration also draws every entity anew instead of reusing the kept
// picture.
class CZrDisplayDeviceImpl
{
public:
  explicit CZrDisplayDeviceImpl(CZrInputPointManagerImpl& manager) : m_manager(manager) {}

  void Redraw();
  // Regenerates `view`, or every view for null.
  void Regen(CZrView* view = nullptr);
  CZrView* GetActiveZrView();

private:
  CZrInputPointManagerImpl& m_manager;
};
