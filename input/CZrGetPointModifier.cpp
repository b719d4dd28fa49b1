/*
 * Answers a point prompt through a modifier that asks questions of its own: snap override,
 * coordinate filter, offset from a base, midpoint, tracking. A run starts with KeepInputState,
 * which pushes a record on a static stack and returns a scope that later restores the engine's
 * prompt state and pops the record. Questions go through Ask to the engine's ReadInput, and a
 * modifier typed at such a question looks at the top record to see what it is nested in. A code
 * other than kNormal ends the run and is handed to the caller unchanged. Snap overrides are
 * resolved against the keyword table and then split into object snaps and intersection snaps.
 */
#include "input/CZrGetPointModifier.h"

#include "input/CZrUserIOExtendedIntersectionTracker.h"
#include "input/CZrUserIOImpl.h"
#include "input/RequestFrame.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrOsnapPoint.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrOsnapPointImpl.h"

#include <QCoreApplication>

#include <array>
#include <memory>
#include <optional>

namespace {

// The modifier took its answer and gives the enclosing prompt none.
constexpr std::nullopt_t kAskAgain = std::nullopt;

// The context string must equal the one in the QT_TRANSLATE_NOOP entries of the snap table, or the
// lookup misses and Qt returns the source text.
CZrString Tr(const char* source)
{
    return CZrString(QCoreApplication::translate("CZrGetPointModifier", source));
}

// One row per snap mode. The name and word are untranslated source strings, because the table is
// built at compile time; they pass through Tr where they are shown.
struct SnapRow
{
    const char16_t* keyword;
    int mode;
    const char* name;
    const char* word; // the prompt word; none for mode 0
};

// In the order OsnapModeFromKeyword tests them.
constexpr std::array<SnapRow, 14> kSnapModes = {{
    {u"_ENDpoint", 1, QT_TRANSLATE_NOOP("CZrGetPointModifier", "End point"),
     QT_TRANSLATE_NOOP("CZrGetPointModifier", "of ")},
    {u"_MIDpoint", 2, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Midpoint"), "of "},
    {u"_INTersection", 6, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Intersection"), "of "},
    {u"_EXTension", 13, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Extension"), "of "},
    {u"_APPint", 12, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Virtual intersection"), "of "},
    {u"_CENter", 3, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Center point"), "of "},
    {u"_NODe", 4, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Node"), "of "},
    {u"_QUAdrant", 5, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Quadrant point"), "of "},
    {u"_INSert", 7, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Insert"), "of "},
    {u"_PERpend", 8, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Perpendicular"),
     QT_TRANSLATE_NOOP("CZrGetPointModifier", "to ")},
    {u"_TANgent", 9, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Tangent"), "to "},
    {u"_NEArest", 10, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Nearest"), "to "},
    {u"_PARallel", 14, QT_TRANSLATE_NOOP("CZrGetPointModifier", "Parallel"), "to "},
    {u"_NONe", 0, QT_TRANSLATE_NOOP("CZrGetPointModifier", "None"), nullptr},
}};

// Returns null for a mode without a row, such as 11, so callers test the result. Mode 0 does have
// a row, but its word is null.
const SnapRow* RowOf(int mode)
{
    for (const SnapRow& row : kSnapModes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

} // namespace

std::deque<CZrGetPointModifier::ModifierRecord>& CZrGetPointModifier::Records()
{
    // Pushing and popping at the back of a deque leaves references to the other elements valid, so
    // a pointer from GetActiveModifier holds until its own record is popped.
    static std::deque<ModifierRecord> records;
    return records;
}

CZrGetPointModifier::ModifierRecord* CZrGetPointModifier::GetActiveModifier()
{
    return Records().empty() ? nullptr : &Records().back();
}

int& CZrGetPointModifier::GetActiveModifierValue()
{
    // With no modifier running, callers get a reference to this shared int, so writing through it
    // changes no record.
    static int none = 0;
    return Records().empty() ? none : Records().back().value;
}

// Matches without regard to case, and the typed text must include the leading underscore. "_END"
// hits one row and gives mode 1; "_NO" hits both _NODe and _NONe and gives kError, while "_NOD"
// gives mode 4. Empty text hits nothing. After an ambiguous text, mode holds the last row hit, so
// read it only on kNormal.
int CZrGetPointModifier::OsnapModeFromKeyword(const CZrString& text, int& mode)
{
    const QString typed = text.toQString().toUpper();
    int hits = 0;
    for (const SnapRow& row : kSnapModes)
        if (!typed.isEmpty() && QString::fromUtf16(row.keyword).toUpper().startsWith(typed)) {
            ++hits;
            mode = row.mode;
        }
    return hits == 1 ? OdRoadResult::kNormal : OdRoadResult::kError;
}

// Leaves the caller's mode untouched unless exactly one keyword matches, because the search writes
// to a local first.
bool CZrGetPointModifier::IsOsnapKeyword(const CZrString& text, int* mode)
{
    int found = 0;
    if (OsnapModeFromKeyword(text, found) != OdRoadResult::kNormal)
        return false;
    if (mode)
        *mode = found;
    return true;
}

CZrString CZrGetPointModifier::OsnapDisplayName(int mode)
{
    const SnapRow* row = RowOf(mode);
    return row ? Tr(row->name) : Tr("ESnaps");
}

// The returned scope must be kept in a named local for the whole run: its end triggers
// RestoreInputState, which pops one record, so nested scopes have to end in reverse order. The
// callback holds this object, which must outlive the scope.
CZrGetPointModifier::InputStateScope CZrGetPointModifier::KeepInputState(int kind, int value, int snapMode)
{
    Records().push_back(ModifierRecord{kind, value, snapMode, false});
    // The fields follow InputState's order, local keywords before global ones, whereas InitGet
    // takes global before local.
    InputState state{m_engine->GetCurrentInputOptions(), m_engine->GetKeywordsResolver().GetKeywordsLocal(),
                     m_engine->GetKeywordsResolver().GetKeywords(), m_engine->GetCurrentOSMODE(),
                     m_engine->GetCurrentPrompt()};
    return InputStateScope(std::move(state), [this](const InputState& saved) { RestoreInputState(saved); });
}

void CZrGetPointModifier::RestoreInputState(const InputState& state)
{
    if (!Records().empty())
        Records().pop_back();
    // The snap the modifier's pick found stays the manager's snap point.
    std::optional<CZrOsnapPointImpl> held;
    // Copied by value before the engine's state is reset below, so the snap no longer depends on
    // what the engine's pointer refers to.
    if (const CZrOsnapPoint* snap = m_engine->GetOsnapPoint(false))
        held.emplace(snap->GetMode(), snap->GetPoint(), snap->GetFirstPath(), snap->GetSecondPath());
    m_engine->InitGet(state.options, state.global, state.local);
    m_engine->SetCurrentOSMODE(state.OSMODE);
    m_engine->SetCurrentPrompt(state.prompt);
    // Comes last, after the options, keywords and snap mode are back. Without a held snap, null is
    // passed.
    m_engine->SetOsnapPoint(held ? &*held : nullptr);
}

// The given tracker serves this one question, while m_trackers accompanies every question of the
// modifier.
int CZrGetPointModifier::Ask(const CZrString& prompt, OdGePoint3d& point, CZrTracker* tracker)
{
    return m_engine->ReadInput(prompt, &point, {.tracker = tracker, .additional = &m_trackers});
}

void CZrGetPointModifier::NotFound(int mode)
{
    // For mode 1 the untranslated message reads "No End point found for specified point."
    const QString text =
        Tr("No %1 found for specified point.").toQString().arg(OsnapDisplayName(mode).toQString(), 0, QLatin1Char(' '));
    m_engine->Print(CZrString(u"\n") + CZrString(text), false);
}

// Yields a point, the code of a nested answer, kError for text that is not a unique snap keyword,
// or no code when the enclosing prompt should ask again.
CZrGetPointModifier::ModifierOutcome CZrGetPointModifier::ApplyOsnapOverride(const CZrString& keyword,
                                                                             OdGePoint3d& point)
{
    // Tested before the keyword is parsed and before a record is pushed, so the running snap keeps
    // its own mode and state.
    if (const ModifierRecord* running = GetActiveModifier(); running && running->kind == 6)
        return kAskAgain; // a snap typed at a snap's prompt: that prompt asks again
    int mode = 0;
    if (OsnapModeFromKeyword(keyword, mode) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    const InputStateScope state = KeepInputState(6, 0, mode);
    // The enclosing request's keywords still answer at the snap's prompt.
    m_engine->InitGet(CZrUserIO::kArbitraryText, state.Previous().global, state.Previous().local);
    // The snap's own pick snaps, whatever the enclosing request switched off.
    SnapSwitchesScope snaps(*m_engine, false);
    // The switches' scope is declared after the state scope and therefore ends first, before
    // RestoreInputState runs.
    snaps.Set(true, false);
    point = OdGePoint3d(0, 0, 0);
    // These two modes may need a second pick to name the other entity, so they have their own
    // routine.
    if (mode == CZrOsnapPoint::kIntersection || mode == CZrOsnapPoint::kApparentIntersection)
        return SnapToIntersection(mode, point);
    return SnapToObject(mode, point);
}

CZrGetPointModifier::ModifierOutcome CZrGetPointModifier::SnapToObject(int mode, OdGePoint3d& point)
{
    m_engine->SetCurrentOSMODE(CZrUtils::ConvertToOSMODE(mode));
    const SnapRow* row = RowOf(mode);
    // The prompt word is missing for mode 0, which leaves just the line break.
    const CZrString prompt = CZrString(u"\n") + (row && row->word ? Tr(row->word) : CZrString());
    // Only a snap found at this pick counts.
    m_engine->SetOsnapPoint(nullptr);
    OdGePoint3d picked;
    const int code = Ask(prompt, picked, m_tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    // With snapping set to none, the picked point is the answer and no snap is looked for.
    if (mode == CZrOsnapPoint::kNone) {
        point = picked;
        return OdRoadResult::kNormal;
    }
    if (mode == CZrOsnapPoint::kExtension || mode == CZrOsnapPoint::kParallel) {
        m_engine->SetPrimaryPoint(picked, false);
        std::unique_ptr<CZrOsnapPointImpl> tracked;
        std::unique_ptr<CZrOtrackCurve> first, second;
        // These modes come from tracking curves, not from a snap point. Exactly one curve of the
        // requested mode must be present; a second curve would make the point a crossing of two.
        if (m_engine->GetOtrackPointAndCurves(tracked, first, second) && first && !second && first->GetMode() == mode) {
            point = tracked->GetPoint();
            return OdRoadResult::kNormal;
        }
    } else {
        // A click takes the snap the cursor found there, inside the aperture
        // box as the view showed it. A typed point is a pick at that point in
        // drawing units: any snap point of the entities under the box there,
        // whatever the cursor found meanwhile and however the view is laid out.
        const CZrOsnapPoint* snap = nullptr;
        if (m_engine->IsAnswerPicked()) {
            snap = m_engine->GetOsnapPoint(false);
        } else {
            m_engine->SetPrimaryPoint(picked, false);
            snap = m_engine->GetOsnapPoint(true);
        }
        if (snap) {
            point = snap->GetPoint();
            return OdRoadResult::kNormal;
        }
    }
    // Reached when the pick succeeded but gave no matching snap. The caller's point is still the
    // zero point set in ApplyOsnapOverride, and the missing code tells it not to use it.
    NotFound(mode);
    return kAskAgain;
}

// Works in up to two picks. If the first pick yields the intersection, it is the answer; if it
// yields just one entity, a second pick is asked for.
CZrGetPointModifier::ModifierOutcome CZrGetPointModifier::SnapToIntersection(int mode, OdGePoint3d& point)
{
    CZrUserIOExtendedIntersectionTracker tracker(m_engine, m_tracker, mode);
    m_engine->SetCurrentOSMODE(CZrUtils::ConvertToOSMODE(mode));
    m_engine->SetOsnapPoint(nullptr);
    // A typed point is a pick at that point.
    const auto calculate = [&](const OdGePoint3d& picked) {
        m_engine->SetPrimaryPoint(picked, false);
        // The search with true runs only when neither the tracker nor the engine already has a
        // result for this pick.
        if (!tracker.IsFound() && !m_engine->GetOsnapPoint(false))
            m_engine->GetOsnapPoint(true);
        tracker.CalculateIntersection(m_engine, m_engine->GetActiveView());
    };
    OdGePoint3d picked;
    int code = Ask(CZrString(u"\n") + Tr("of "), picked, &tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    calculate(picked);
    // A non-empty first path means the first pick hit an entity without settling the intersection.
    // With no path there is nothing to intersect, and the run ends in NotFound.
    if (!tracker.IsFound() && !tracker.GetFirstPath().isEmpty()) {
        m_engine->SetCurrentOSMODE(CZrUtils::ConvertToOSMODE(mode));
        tracker.SetSecondPick(true);
        code = Ask(Tr("and "), picked, &tracker);
        if (code != OdRoadResult::kNormal)
            return code;
        calculate(picked);
    }
    if (tracker.IsFound()) {
        point = tracker.GetIntersectionPoint();
        return OdRoadResult::kNormal;
    }
    NotFound(mode);
    return kAskAgain;
}

// Collects X, Y and Z over several answers. With bits 0x300, an answer (3,4,9) supplies X and Y
// and leaves 0x400 open; the prompt becomes "(need Z) ", and typing 5 completes (3,4,5).
int CZrGetPointModifier::PointFilter(int coordinateBits, OdGePoint3d& point)
{
    if (ModifierRecord* running = GetActiveModifier(); running && running->kind == 1) {
        // A filter typed at a filter's prompt: the running filter starts over with
        // these coordinates, also when they are the ones it already asks for; the
        // zero point answered here is never taken.
        running->value = coordinateBits;
        running->restart = true;
        return OdRoadResult::kNormal;
    }
    const InputStateScope state = KeepInputState(1, coordinateBits, -1);
    // One bit for each axis still missing, X in 0x100, Y in 0x200 and Z in 0x400; the loop
    // succeeds when it reaches zero.
    int remaining = 0x700;
    bool first = true;
    OdGePoint3d collected(0, 0, 0);
    for (;;) {
        ModifierRecord& record = *GetActiveModifier();
        const int wanted = record.value;
        CZrString prompt;
        if (first || remaining == 0x700) {
            prompt = CZrString(u"\n") + Tr("of ");
        } else {
            QString letters;
            // A remainder of 0x600 produces "YZ".
            for (int axis = 0; axis < 3; ++axis)
                if (remaining & (0x100 << axis))
                    letters += QLatin1Char(char('X' + axis));
            prompt = CZrString(Tr("(need %1) ").toQString().arg(letters));
        }
        m_engine->InitGet(0, state.Previous().global, state.Previous().local);
        OdGePoint3d answer;
        const int code = Ask(prompt, answer, m_tracker);
        if (code != OdRoadResult::kNormal)
            return code;
        // Looked up again because a filter typed during the question writes its bits into this
        // same record. The answer that came with it is discarded, and the next one is read for the
        // new bits.
        ModifierRecord& after = *GetActiveModifier();
        if (after.restart || after.value != wanted) {
            after.restart = false;
            first = true;
            continue;
        }
        int take = wanted;
        if (!first) {
            // A bare number can stand for a coordinate only when a single axis is open. It is
            // copied to all three axes so that the loop below picks the right one; otherwise the
            // answer is used as a point.
            const bool oneMissing = remaining == 0x100 || remaining == 0x200 || remaining == 0x400;
            double number = 0;
            CZrUnitsFormatter* formatter = m_engine->GetUnitsFormatter();
            if (oneMissing && formatter &&
                formatter->StringToReal(number, m_engine->GetLastInputRef(), false, true) == OdRoadResult::kNormal)
                answer = OdGePoint3d(number, number, number);
            // The first answer supplies the filter's own axes; later answers supply whatever is
            // still open.
            take = remaining;
        }
        for (int axis = 0; axis < 3; ++axis)
            if (take & (0x100 << axis)) {
                collected[axis] = answer[axis];
                remaining &= ~(0x100 << axis);
            }
        if (remaining == 0) {
            point = collected;
            return OdRoadResult::kNormal;
        }
        first = false;
    }
}

int CZrGetPointModifier::FromBasePoint(OdGePoint3d& point)
{
    const InputStateScope state = KeepInputState(2, 0, -1);
    m_engine->InitGet(0, CZrKeywordArray());
    point = OdGePoint3d(0, 0, 0);
    OdGePoint3d base;
    int code = Ask(CZrString(u"\n") + Tr("Base point"), base, m_tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    // The offset is typed relative to the base point.
    if (CZrDatabase* database = m_engine->GetDatabase())
        database->SetLASTPOINT(base);
    // Gives the previous base point back on either return below, or clears it if there was none.
    // It is declared after the state scope, so this happens before the prompt state is restored.
    struct BaseBack
    {
        CZrUserIOImpl* engine;
        std::optional<OdGePoint3d> saved;
        ~BaseBack() { engine->SetBasePoint(saved ? &*saved : nullptr); }
    } baseBack{m_engine, std::nullopt};
    OdGePoint3d kept;
    if (m_engine->GetBasePoint(kept))
        baseBack.saved = kept;
    m_engine->SetBasePoint(&base);
    // The answer is stored as the resulting point; nothing is added to it here.
    code = Ask(Tr("(Offset)"), point, m_tracker);
    return code;
}

int CZrGetPointModifier::MidBetweenTwoPoints(OdGePoint3d& point)
{
    const InputStateScope state = KeepInputState(3, 0, -1);
    m_engine->InitGet(CZrUserIO::kArbitraryText, CZrKeywordArray());
    point = OdGePoint3d(0, 0, 0);
    OdGePoint3d first, second;
    int code = Ask(CZrString(u"\n") + Tr("First point of mid"), first, m_tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    code = Ask(CZrString(u"\n") + Tr("Second point of mid"), second, m_tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    // The mean of each coordinate: (0,0,0) and (10,4,2) give (5,2,1). If either question fails,
    // point stays at zero.
    point = OdGePoint3d((first.x + second.x) * 0.5, (first.y + second.y) * 0.5, (first.z + second.z) * 0.5);
    return OdRoadResult::kNormal;
}

// Never returns kNormal: the loop runs as long as points are answered, and the code that ends it
// is the result. The points themselves are not passed to the caller.
int CZrGetPointModifier::TemporaryTracking()
{
    const InputStateScope state = KeepInputState(4, 0, -1);
    m_engine->InitGet(CZrUserIO::kArbitraryText, CZrKeywordArray());
    SnapSwitchesScope snaps(*m_engine, false);
    snaps.Set(std::nullopt, false);
    OdGePoint3d last;
    int code = Ask(CZrString(u"\n") + Tr("First temporary point"), last, nullptr);
    while (code == OdRoadResult::kNormal) {
        // Built anew each round, so it starts from the point answered last.
        CZrUserIOLineTracker line(nullptr, last, false, false);
        code = Ask(CZrString(u"\n") + Tr("Next point (Press ENTER to end inferencing) "), last, &line);
    }
    return code;
}

CZrGetPointModifier::ModifierOutcome CZrGetPointModifier::TemporaryPoint(OdGePoint3d& point)
{
    // A temporary point typed at its own prompt is refused with an error, unlike a nested snap,
    // which makes the prompt ask again.
    if (const ModifierRecord* running = GetActiveModifier(); running && running->kind == 5)
        return OdRoadResult::kError;
    const InputStateScope state = KeepInputState(5, 0, -1);
    m_engine->InitGet(CZrUserIO::kArbitraryText, state.Previous().global, state.Previous().local);
    point = OdGePoint3d(0, 0, 0);
    OdGePoint3d answer;
    const int code = Ask(CZrString(u"\n") + Tr("Specify temporary point") + CZrString(u": "), answer, m_tracker);
    if (code != OdRoadResult::kNormal)
        return code;
    // No inference-point manager is handed out in this system, so only the
    // object-tracking base point is added.
    m_engine->AddOtrackBasePoint(CZrOsnapPointImpl(CZrOsnapPoint::kNone, answer), true);
    // The point is filled in, but the outcome carries no code: the pick only adds a tracking base,
    // and the enclosing prompt still needs its own answer.
    point = answer;
    return kAskAgain;
}
