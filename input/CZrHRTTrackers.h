#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrTracker.h"

class CZrUserIOImpl;

// The tracker of an add-on's free-form input request: the request itself
// reads the answer; the tracker only lets typed text reach the hit-test
// information's Esc test unless the caller's options keep it out.
class CZrHRTInputTracker : public CZrTracker
{
public:
    CZrHRTInputTracker(CZrUserIOImpl& engine, int options);
    bool DoAction(QEvent* event) override;

private:
    CZrUserIOImpl& m_engine;
    int m_options;
};

// The tracker of an add-on's raw input read. It reports the first event of
// its wait that the add-on asked for (a key, a button or, with tracking on, a
// cursor move that changes the point) by running it into the waiting request
// as an answer, and then falls silent: one tracker reports at most once.
class CZrHRTGrReadTracker : public CZrTracker
{
public:
    // Option bit 4 takes the cursor type from `*type`; nothing reads it here.
    CZrHRTGrReadTracker(CZrUserIOImpl& engine, int options, bool track, const int* type);
    bool DoAction(QEvent* event) override;

    bool IsMoved() const { return m_moved; }
    bool IsKey() const { return m_key; }
    const CZrString& GetText() const { return m_text; }
    int GetCursorType() const { return m_cursorType; }

private:
    void Report(const OdGePoint3d& point, bool moved);

    CZrUserIOImpl& m_engine;
    bool m_track;
    int m_cursorType = 0;
    bool m_moved = false;
    bool m_key = false;
    OdGePoint3d m_lastPoint;
    CZrString m_text;
    bool m_armed = true;
};
