#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

#include <cstddef>
#include <string_view>

class QEvent;
class QPainter;

// Something that follows the input events of a document's views while it is
// registered with the document's input-point manager: a rubber band, a frame,
// the idle tracker. Trackers are compared by name where the engine needs to
// recognise one ("CZrPickDragEnablerTracker", "CZrFilterTracker").
// A tracker's name: a fixed text of its class, held rather than copied, since
// requests make trackers at every prompt. Only a literal makes one.
class CZrTrackerName
{
public:
    constexpr CZrTrackerName() = default;
    template <std::size_t N>
    consteval CZrTrackerName(const char16_t (&text)[N]) : m_text(text, N - 1)
    {}
    constexpr std::u16string_view view() const { return m_text; }

private:
    std::u16string_view m_text;
};

class CZrTracker
{
public:
    explicit CZrTracker(CZrTrackerName name = {}) : m_name(name.view()) {}
    virtual ~CZrTracker() = default;
    CZrTracker(const CZrTracker&) = delete;
    CZrTracker& operator=(const CZrTracker&) = delete;

    std::u16string_view GetName() const { return m_name; }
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
    std::u16string_view m_name;
};
