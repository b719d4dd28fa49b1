#include "input/CZrHRTTrackers.h"

#include "input/CZrUserIOHost.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/OdResBuf.h"

#include <QEvent>

#include <limits>

namespace {

constexpr int kKeepTypedTextOut = 0x20;
constexpr int kCursorTypeGiven = 4;

bool IsMouseEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A point no cursor reaches: the next move always counts as a change.
OdGePoint3d FarPoint()
{
    const double far = std::numeric_limits<double>::max();
    return OdGePoint3d(far, far, far);
}

} // namespace

CZrHRTInputTracker::CZrHRTInputTracker(CZrUserIOImpl& engine, int options)
    : CZrTracker(u"CZrHRTInputTracker"), m_engine(engine), m_options(options)
{}

bool CZrHRTInputTracker::DoAction(QEvent*)
{
    const CZrHitTestInfoImpl& hit = m_engine.GetHitTestInfo();
    // Typed text may be the user's Esc; the hit-test information answers that
    // question for whoever asks next. The request itself reads the answer.
    if (!(m_options & kKeepTypedTextOut) && !hit.GetKeyboardText().isEmpty())
        (void)hit.IsEsc();
    return false;
}

CZrHRTGrReadTracker::CZrHRTGrReadTracker(CZrUserIOImpl& engine, int options, bool track, const int* type)
    : CZrTracker(u"CZrHRTGrReadTracker"), m_engine(engine), m_track(track)
{
    if ((options & kCursorTypeGiven) && type)
        m_cursorType = *type;
}

void CZrHRTGrReadTracker::Report(const OdGePoint3d& point, bool moved)
{
    m_moved = moved;
    m_armed = false;
    if (CZrUserIOHost* host = m_engine.GetHost())
        host->RunAnswer(m_engine.GetDocument(), OdResBuf::newRb(OdResBuf::kRtPoint3d, point));
}

bool CZrHRTGrReadTracker::DoAction(QEvent* event)
{
    if (!m_armed || event == nullptr)
        return false;
    const CZrHitTestInfoImpl& hit = m_engine.GetHitTestInfo();
    if (event->type() == QEvent::KeyPress && !hit.GetKeyboardText().isEmpty()) {
        m_lastPoint = FarPoint();
        m_text = hit.GetKeyboardText();
        m_key = true;
        m_armed = false;
        if (CZrUserIOHost* host = m_engine.GetHost())
            host->RunAnswer(m_engine.GetDocument(), OdResBuf::newRb(OdResBuf::kRtString, OdString(m_text.str())));
        return true;
    }
    if (!IsMouseEvent(event))
        return false;
    const OdGePoint3d point = m_engine.GetPrimaryPoint();
    if (hit.IsButtonPressed()) {
        // The wait itself answers a pick with its final point; the tracker only
        // stops reporting, so no second answer is left queued behind it.
        m_lastPoint = FarPoint();
        m_moved = false;
        m_armed = false;
        return false;
    }
    if (hit.IsHeld(Qt::LeftButton) || hit.IsHeld(Qt::MiddleButton) || hit.IsHeld(Qt::RightButton)) {
        // A move with a button held down counts as a pick where it is.
        m_lastPoint = FarPoint();
        Report(point, false);
        return false;
    }
    if (!m_track || point.isEqualTo(m_lastPoint, OdGeContext::gTol))
        return false;
    m_lastPoint = point;
    Report(point, true);
    return false;
}
