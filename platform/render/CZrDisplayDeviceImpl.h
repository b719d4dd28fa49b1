#pragma once

#include <cstdint>

class CZrInputPointManagerImpl;
class OdDbDatabase;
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
  // The colour the views paint behind `database` (the device's drawing), as
  // 0x00BBGGRR.
  static std::uint32_t GetBackground(const OdDbDatabase* database);
  // Has the views paint again (after an entity's marks changed).
  void Update();

private:
  CZrInputPointManagerImpl& m_manager;
};
