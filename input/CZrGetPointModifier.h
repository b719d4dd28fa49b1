#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/ScopedValue.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class CZrTracker;
class CZrUserIOImpl;

// Runs a point modifier typed at a point prompt: an object-snap override, a
// point filter, FROm, the midpoint of two points, temporary tracking, a
// temporary tracking point. Each asks its own questions through the engine's
// point read loop and answers the enclosing prompt with a point (OdRoadResult::kNormal), with
// the code of a nested answer, or with no answer (a ModifierOutcome without a
// code: the modifier took its answer and the enclosing prompt asks again).
// A modifier changes the prompt state (keywords, option bits, OSMODE, snap
// and tracking switches, the prompt) for its questions and gives it back on
// every way out, an error included.
class CZrGetPointModifier
{
public:
    // A road code, or none when the modifier gives the enclosing prompt no
    // answer (a snap that found nothing, a temporary tracking point taken).
    using ModifierOutcome = std::optional<int>;

    // One running modifier on the process-wide stack: its kind (1 point
    // filter, 2 from, 3 mid between two points, 4 temporary tracking, 5
    // temporary point, 6 object snap), the coordinate bits of a filter (0x100
    // X, 0x200 Y, 0x400 Z) and the mode of a snap (-1 for the others).
    struct ModifierRecord
    {
        int kind = 0;
        int value = 0;
        int snapMode = -1;
        // A filter typed at this filter's prompt: the running filter starts over.
        bool restart = false;
    };

    CZrGetPointModifier(CZrUserIOImpl* engine, CZrTracker* tracker, const std::vector<CZrTracker*>& trackers)
        : m_engine(engine), m_tracker(tracker), m_trackers(trackers)
    {}
    virtual ~CZrGetPointModifier() = default;

    // A snap keyword (or a prefix of one) to its mode: OdRoadResult::kNormal, or OdRoadResult::kError when no
    // keyword or more than one starts with the text.
    static int OsnapModeFromKeyword(const CZrString& text, int& mode);
    static bool IsOsnapKeyword(const CZrString& text, int* mode = nullptr);
    // The mode's name in messages ("End point"; "ESnaps" for 11 and above 14).
    static CZrString OsnapDisplayName(int mode);

    ModifierOutcome ApplyOsnapOverride(const CZrString& keyword, OdGePoint3d& point);
    int PointFilter(int coordinateBits, OdGePoint3d& point);
    int FromBasePoint(OdGePoint3d& point);
    int MidBetweenTwoPoints(OdGePoint3d& point);
    int TemporaryTracking();
    ModifierOutcome TemporaryPoint(OdGePoint3d& point);

    // The innermost running modifier, or null.
    static ModifierRecord* GetActiveModifier();
    static int& GetActiveModifierValue();
    static std::size_t GetModifierDepth() { return Records().size(); }

private:
    // The prompt state a modifier changes, as it was before.
    struct InputState
    {
        int options = 0;
        std::vector<CZrString> local;
        std::vector<CZrString> global;
        int OSMODE = 0;
        CZrString prompt;
    };
    using InputStateScope = ScopedValue<InputState, std::function<void(const InputState&)>>;

    static std::deque<ModifierRecord>& Records();

    ModifierOutcome SnapToObject(int mode, OdGePoint3d& point);
    ModifierOutcome SnapToIntersection(int mode, OdGePoint3d& point);
    // One nested question through the point read loop.
    int Ask(const CZrString& prompt, OdGePoint3d& point, CZrTracker* tracker);
    // Pushes the modifier's record and keeps the prompt state; gives both back
    // on every way out.
    [[nodiscard]] InputStateScope KeepInputState(int kind, int value, int snapMode);
    void RestoreInputState(const InputState& state);
    void NotFound(int mode);

    CZrUserIOImpl* m_engine;
    CZrTracker* m_tracker;
    std::vector<CZrTracker*> m_trackers;
};
