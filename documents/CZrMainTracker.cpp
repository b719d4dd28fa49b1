#include "documents/CZrMainTracker.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "documents/DocumentEnvironment.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CHRTHookReactors.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrStatusBar.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/commandsbase/ViewChangeQueries.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/ViewVariable.h"
#include "platform/render/ViewportHitTest.h"
#include "platform/render/WheelZoom.h"

#include <QCoreApplication>
#include <QEvent>

#include <optional>
#include <utility>

namespace {

// The pick-first set's grip within the aperture of the cursor, nearest first.
std::optional<CZrGripPoint> GripUnderCursor(CZrUserIOImpl& engine)
{
    CZrView* view = engine.GetActiveView();
    const QPointF cursor = engine.GetHitTestInfo().GetScreenPoint();
    const double reach = engine.GetAperture();
    std::optional<CZrGripPoint> nearest;
    double best = reach * reach;
    for (const auto& [id, points] : engine.GetGripPointsImpl().Entries())
        for (const OdGePoint3d& point : points) {
            const QPointF at = view->WorldToScreen(point);
            const double dx = at.x() - cursor.x();
            const double dy = at.y() - cursor.y();
            if (dx * dx + dy * dy <= best) {
                best = dx * dx + dy * dy;
                nearest = CZrGripPoint{id, point};
            }
        }
    return nearest;
}

// The add-on mouse hook's kinds of pointer event.
constexpr int kMouseHookLeft = 1;
constexpr int kMouseHookRight = 2;
constexpr int kMouseHookMiddle = 4;

bool MouseHookWants(int kind)
{
    return GetHRTMouseHook() != nullptr && (GetHRTMouseHookFilter() & kind) != 0;
}

// Runs the hook's command with the event's kind, the cursor's point and the
// same point as the view's eye sees it.
void RunMouseHook(CZrDocumentImpl& document, int kind)
{
    CZrUserIOImpl& engine = document.GetInputEngine();
    const OdGePoint3d point = engine.GetPrimaryPoint();
    OdGePoint3d eyePoint = point;
    if (CZrView* view = engine.GetActiveView())
        eyePoint.transformBy(view->GetViewingMatrix());
    // The hook's command must not change what is selected.
    CZrExpressionParserData options;
    options.Set(CZrExpressionParserData::ProhibitSelectionSetModifications);
    const int32_t kindValue = kind;
    RunExpressionArgs(true, &document, &options, OdResBuf::kRtString, u"._MOUSEHOOK ", OdResBuf::kRtInt32, kindValue,
                      OdResBuf::kRtPoint3d, &point, OdResBuf::kRtPoint3d, &eyePoint, OdResBuf::kRtNone);
}

} // namespace

const DocumentEnvironment& CZrMainTracker::Environment() const
{
    static const DocumentEnvironment none;
    const DocumentEnvironment* environment = m_document.FindEnvironment();
    return environment ? *environment : none;
}

CZrMainTracker::CZrMainTracker(CZrDocumentImpl& document) : CZrTracker(u"CZrMainTracker"), m_document(document) {}

int CZrMainTracker::Variable(const char16_t* name, int fallback) const
{
    // Through the variable dictionary: the host's variables need no drawing,
    // the drawing's are read from this document's.
    return ViewVariable(dynamic_cast<const OdDbDatabase*>(m_document.GetZrDatabase().get()), name, fallback);
}

void CZrMainTracker::SetVariable(const char16_t* name, int value)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
    OdDbDatabase* database = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
    if (entry.isNull() || !entry->setter || !database)
        return;
    try {
        const OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(value));
        entry->setter(database, rb.get());
    } catch (const OdError&) {
        // a refused value leaves the variable as it was
    }
}

bool CZrMainTracker::DoAction(QEvent* event)
{
    if (!event)
        return false;
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    const CZrHitTestInfoImpl& hit = engine.GetHitTestInfo();
    m_wheelZooming = hit.IsWheel();
    if (hit.IsWheel()) {
        CZrView* view = GetZrViewForZoomPan(&m_document);
        return view && WheelZoom(*view);
    }
    // The release may come where no move has been reported yet.
    if (m_panView && ((hit.IsCursorMoved() && hit.IsHeld(Qt::MiddleButton)) || hit.IsMiddleRelease()))
        FollowPan();
    if (m_panView && !hit.IsHeld(Qt::MiddleButton))
        EndPan();
    if (hit.IsContinuous())
        Continuous();
    else if (hit.IsEsc())
        Escape();
    else if (hit.IsLeftPress() && !hit.IsCtrl())
        LeftPress();
    else if (hit.IsLeftRelease())
        m_preview.reset();
    else if (hit.IsMiddlePress() && MouseHookWants(kMouseHookMiddle))
        RunMouseHook(m_document, kMouseHookMiddle);
    else if (hit.IsMiddlePress())
        MiddlePress();
    else if (hit.IsMiddleDoubleClick())
        MiddleDoubleClick();
    else if (hit.IsLeftDoubleClick())
        LeftDoubleClick();
    else if (hit.IsRightPress())
        RightPress();
    else if (hit.IsRightRelease() && MouseHookWants(kMouseHookRight))
        RunMouseHook(m_document, kMouseHookRight);
    else if (hit.IsRightRelease())
        return RightRelease();
    // Whatever the event did, a drag that was shown over the view is over.
    if (hit.HasDragData()) {
        engine.GetHitTestInfoImpl().ResetDragData();
        m_readFile.clear();
        m_readDrawing = nullptr;
    }
    return true;
}

bool CZrMainTracker::WheelZoom(CZrView& view)
{
    const CZrHitTestInfoImpl& hit = m_document.GetInputEngine().GetHitTestInfo();
    // A zoom at the prompt is an undo step of its own (consecutive ones share
    // it); during a command it belongs to the command's step.
    if (!m_document.HasCommand())
        if (CZrDatabase* database = m_document.GetInputEngine().GetDatabase())
            database->StartCommandUndoRecord(CZrString(u"INTELLIZOOM"));
    ::WheelZoom(view, hit.GetScreenPoint(), hit.GetWheelDelta(), Variable(u"ZOOMFACTOR", 60),
                Variable(u"ZOOMWHEEL", 0) == 1);
    return true;
}

void CZrMainTracker::LeftPress()
{
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    CZrSelectionSetImplPrivate* selection = m_document.GetMainSelectionSet();
    if (!selection)
        return;
    const CZrHitTestInfoImpl& hit = engine.GetHitTestInfo();
    selection->SetToggleMode(selection->IsRemoveMode() ? false : hit.IsShift());
    // On a sheet, a press where the other space shows (a viewport seen from
    // the paper, the paper seen from a viewport) selects nothing there: a
    // click in another viewport makes that one current, and a double click
    // goes to the space under it (a selection window started here would take
    // the double click's second press).
    if (SwitchViewportAt(hit.GetScreenPoint()))
        return;
    if (CZrView* view = engine.GetActiveView(); view && ActiveViewportNumber(*view) != 0) {
        const std::int16_t active = ActiveViewportNumber(*view);
        const std::int16_t under =
            ViewportNumberAt(*view, hit.GetScreenPoint(), active == 1 ? engine.GetAperture() : 0.0);
        if ((active == 1) != (under == 1))
            return;
    }
    // An add-on's mouse hook takes the click only while clicks do not select
    // into the pick-first set.
    if (MouseHookWants(kMouseHookLeft) && Variable(u"PICKFIRST", 1) == 0) {
        RunMouseHook(m_document, kMouseHookLeft);
        return;
    }
    CZrExpressionParserData options;
    const std::optional<CZrGripPoint> under = GripUnderCursor(engine);
    engine.SetGripPoint(under ? &*under : nullptr);
    if (const CZrGripPoint* grip = engine.GetGripPoint()) {
        const OdGePoint3d at = grip->point;
        engine.FireEndQuiescentState();
        if (!hit.IsShift()) {
            selection->Remove(0x71, &engine, false);
            if (selection->GetLength() > 0) {
                if (engine.GetGripPoint())
                    RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, u"._SNAPGRIP ",
                                      OdResBuf::kRtPoint3d, &at, OdResBuf::kRtNone);
                else
                    RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, u"._GRIP_MOVE ",
                                      OdResBuf::kRtNone);
            }
        }
        engine.FireBeginQuiescentState();
        return;
    }
    m_selectionChanged = false;
    const int before = selection->GetLength();
    const OdGePoint3d at = engine.GetRubberBandEndPoint();
    RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, u"._MAINSELECT ", OdResBuf::kRtPoint3d, &at,
                      OdResBuf::kRtNone);
    if (CZrSelectionSetImplPrivate* after = m_document.GetMainSelectionSet())
        m_selectionChanged = after->GetLength() != before;
}

bool CZrMainTracker::SwitchViewportAt(const QPointF& screen)
{
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    CZrView* view = engine.GetActiveView();
    if (!view || ActiveViewportNumber(*view) <= 1)
        return false;
    const std::int16_t active = ActiveViewportNumber(*view);
    const std::int16_t under = ViewportNumberAt(*view, screen, 0.0);
    if (under <= 1 || under == active || IsViewChangingCommandActive(&m_document))
        return false;
    SetVariable(u"CVPORT", under);
    return true;
}

void CZrMainTracker::Escape()
{
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    if (!m_document.HasCommand()) {
        const CZrString quoted =
            CZrUtils::quoteString(CZrString(QCoreApplication::translate("CZrMainTracker", "Cancel")), true);
        const DocumentEnvironment& environment = Environment();
        if (environment.putTextToCommandWindow)
            environment.putTextToCommandWindow(CZrString(u"\n") + quoted, nullptr);
        else
            m_document.AppendCommandWindowText(quoted, true);
        engine.FireEndQuiescentState();
        engine.FireBeginQuiescentState();
    }
    // A selection under way keeps the set it is building.
    if (!engine.IsSelectingEntities())
        if (CZrSelectionSetImplPrivate* selection = m_document.GetMainSelectionSet())
            selection->Clear();
}

void CZrMainTracker::RunViewCommand(const char16_t* first, const char16_t* second)
{
    // The view commands run quietly, leave the history and the selection alone.
    CZrExpressionParserData options;
    options.Set(CZrExpressionParserData::SuppressSystemOutput);
    options.Set(CZrExpressionParserData::SuppressCommandOutput);
    options.Set(CZrExpressionParserData::SuppressCommandNames);
    options.Set(CZrExpressionParserData::DisableHistory);
    options.Set(CZrExpressionParserData::ProhibitSelectionSetModifications);
    options.Set(CZrExpressionParserData::SmartViewModification);
    if (second)
        RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, first, OdResBuf::kRtString, second,
                          OdResBuf::kRtNone);
    else
        RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, first, OdResBuf::kRtNone);
}

void CZrMainTracker::MiddlePress()
{
    const CZrHitTestInfoImpl& hit = m_document.GetInputEngine().GetHitTestInfo();
    const DocumentEnvironment& environment = Environment();
    const int modifiers = (hit.IsShift() ? 1 : 0) | (hit.IsCtrl() ? 2 : 0);
    if (modifiers != 0 || Variable(u"MBUTTONPAN", 1) == 0) {
        if (environment.runMouseButton)
            environment.runMouseButton(3, modifiers);
        return;
    }
    // The pan follows the held button as the user drags: each move is a view
    // change of its own kind, no command and no undo step, and the kept
    // picture moves over instead of being drawn again.
    CZrView* view = GetZrViewForZoomPan(&m_document);
    if (!view)
        return;
    EndPan();
    m_panView = view;
    m_panFrom = hit.GetScreenPoint();
    view->BeginViewChange();
}

void CZrMainTracker::FollowPan()
{
    const QPointF to = m_document.GetInputEngine().GetHitTestInfo().GetScreenPoint();
    if (to == m_panFrom)
        return;
    m_panView->PanScreen(m_panFrom, to);
    m_panFrom = to;
}

void CZrMainTracker::EndPan()
{
    if (!m_panView)
        return;
    CZrView* view = std::exchange(m_panView, nullptr);
    view->EndViewChange();
}

void CZrMainTracker::MiddleDoubleClick()
{
    // A customised middle double click replaces the zoom to the drawing's extents.
    const DocumentEnvironment& environment = Environment();
    if (environment.runMiddleButtonDoubleClick && environment.runMiddleButtonDoubleClick())
        return;
    RunViewCommand(u"'._ZOOM", u"_FIT");
}

void CZrMainTracker::LeftDoubleClick()
{
    // On a sheet a double click on the paper goes back to it, one in a
    // viewport seen from the paper works in model space through it (variable
    // names are no commands here: SETVAR sets CVPORT).
    if (CZrView* view = m_document.GetInputEngine().GetActiveView()) {
        const std::int16_t active = ActiveViewportNumber(*view);
        const std::int16_t under =
            ViewportNumberAt(*view, m_document.GetInputEngine().GetHitTestInfo().GetScreenPoint());
        const bool viewChanging = IsViewChangingCommandActive(&m_document);
        CZrExpressionParserData options;
        if (under != 0 && under != active && under == 1) {
            if (!viewChanging)
                RunExpressionArgs(true, &m_document, &options, OdRoadResult::kCancel, OdRoadResult::kCancel,
                                  OdResBuf::kRtString, u"._SETVAR", OdResBuf::kRtString, u"CVPORT", OdResBuf::kRtInt16,
                                  1, OdResBuf::kRtNone);
            return;
        }
        if (under > 1 && under != active && active == 1 && !viewChanging)
            RunExpressionArgs(true, &m_document, &options, OdRoadResult::kCancel, OdRoadResult::kCancel,
                              OdResBuf::kRtString, u"._MODELMODE", OdResBuf::kRtString, u"._SETVAR",
                              OdResBuf::kRtString, u"CVPORT", OdResBuf::kRtInt16, int(under), OdResBuf::kRtNone);
    }
    const DocumentEnvironment& environment = Environment();
    if (Variable(u"DBLCLKEDIT", 1) != 0 && environment.runDoubleClickAction)
        environment.runDoubleClickAction();
}

void CZrMainTracker::RightPress()
{
    const CZrHitTestInfoImpl& hit = m_document.GetInputEngine().GetHitTestInfo();
    m_rightHandled = false;
    const int modifiers = (hit.IsShift() ? 1 : 0) | (hit.IsCtrl() ? 2 : 0);
    if (modifiers == 0)
        return;
    m_rightHandled = true;
    const DocumentEnvironment& environment = Environment();
    if (environment.runMouseButton)
        environment.runMouseButton(2, modifiers);
}

bool CZrMainTracker::RightRelease()
{
    if (m_rightHandled) {
        m_rightHandled = false;
        return true;
    }
    const int menu = Variable(u"SHORTCUTMENU", 11);
    if (menu & 32)
        return false;
    if (menu & 16) {
        // One space repeats the last command or ends the running one, as Enter does.
        CZrExpressionParserData options;
        RunExpressionArgs(true, &m_document, &options, OdResBuf::kRtString, u" ", OdResBuf::kRtNone);
        return true;
    }
    const DocumentEnvironment& environment = Environment();
    if (!(environment.showShortcutMenu && environment.showShortcutMenu()) && environment.runMouseButton)
        environment.runMouseButton(2, 0);
    m_rightHandled = false;
    return true;
}

bool CZrMainTracker::CheckRegenAbort()
{
    const DocumentEnvironment& environment = Environment();
    if (!environment.hasInputActivity || !m_document.IsOpen() || !m_document.GetInputEngine().GetActiveView())
        return false;
    if (m_wheelZooming)
        return environment.hasInputActivity(false, true, false, false);
    return environment.hasInputActivity(true, false, false, true);
}

void CZrMainTracker::BeginRegen()
{
    const DocumentEnvironment& environment = Environment();
    if (environment.resetInputActivity)
        environment.resetInputActivity();
}

void CZrMainTracker::Update(const OdGePoint3d& point)
{
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    const CZrHitTestInfoImpl& hit = engine.GetHitTestInfo();
    const DocumentEnvironment& environment = Environment();
    CZrStatusBar* bar = environment.statusBar ? environment.statusBar() : nullptr;
    if (!bar || !hit.IsCursorMoved() || !m_document.GetZrDatabase())
        return;
    OdGePoint3d shown = point;
    if (CZrDatabase* database = engine.GetDatabase())
        if (CZrUnitsFormatter* formatter = database->GetUnitsFormatter())
            formatter->PointToUCS(shown, point);
    switch (Variable(u"COORDS", 1)) {
    case 0:
        if (hit.IsHeld(Qt::LeftButton))
            bar->SetCoordinates(shown, false, nullptr);
        break;
    case 2: {
        OdGePoint3d base;
        if (engine.GetBasePoint(base)) {
            bar->SetCoordinates(shown, true, &base);
            break;
        }
        [[fallthrough]];
    }
    case 1:
        bar->SetCoordinates(shown, false, nullptr);
        break;
    default:
        break;
    }
}
