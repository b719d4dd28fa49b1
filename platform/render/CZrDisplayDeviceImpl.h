#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/render/CZrOverallWindow.h"

#include <cstdint>
#include <map>

class CZrInputPointManagerImpl;
class OdDbDatabase;
class CZrView;

// A document's display device while a drawing is attached to it: the views
// of that drawing, one in this build (the input point manager's active
// view). A redraw shows the drawing again without what was drawn over it for
// a while (temporary vectors); a regeneration also draws every entity anew
// instead of reusing the kept picture.
class CZrDisplayDeviceImpl
{
public:
    explicit CZrDisplayDeviceImpl(CZrInputPointManagerImpl& manager) : m_manager(manager) {}

    // The views show `layout`. The first layout a device shows starts the view
    // over: a drawing just attached opens at its own saved view (or fitted),
    // not where the view stood in the drawing it had before. Each layout keeps
    // its own view: another layout shows where its view stood when it was
    // left, or, shown for the first time, starts over (a sheet fitted to its
    // paper), never at the view of the layout just left, whose units and
    // place mean something else. Either way the picture is drawn anew.
    void InitializeLayout(const OdDbObjectId& layout);
    // The layout shown is left (the drawing goes, or another layout is about
    // to be shown): its kept picture goes with it, and where its view stood
    // is kept for its next showing.
    void DestroyLayout();
    // The same when the drawing goes with the device: no view is kept, so the
    // way out never fits a view (laying out every entity of the layout, which
    // memory may no longer suffice for when a drawing closes after running out).
    void LeaveLayout();
    // The layout the views were last set up for (null before the first and
    // after DestroyLayout).
    OdDbObjectId GetLayout() const { return m_layout; }
    // Gives back display memory while the document is in the background: the
    // kept picture, drawn again when the view is next shown.
    void ShrinkMemory();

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
    OdDbObjectId m_layout;
    bool m_shownAny = false;
    std::map<OdDbObjectId, CZrOverallWindow::StandingView> m_layoutViews;
};
