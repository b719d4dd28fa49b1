#include "platform/commands/ViewCommands.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace {

CZrString ViewTr(const char* text)
{
    return CZrString(u"\n") + CZrString(QCoreApplication::translate("ViewCommands", text));
}

CZrUserIO& ViewEngine(OdEdCommandContext* context)
{
    auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
    if (!engine)
        throw OdError(eNotInitializedYet);
    return *engine;
}

CZrView& ActiveView(CZrUserIO& engine)
{
    auto* manager = dynamic_cast<CZrInputPointManagerImpl*>(&engine);
    if (!manager)
        throw OdError(eNotInitializedYet);
    return *manager->GetActiveView();
}

// The outcome of a point request of the kernel face, failures as exceptions: the
// point, or false for an empty answer with no keyword; keywords and other
// text come back in `text`.
bool TakeAnswer(CZrUserIO& engine, int code, CZrString* text)
{
    switch (code) {
    case OdRoadResult::kNormal:
        return true;
    case OdRoadResult::kCancel:
        throw OdEdCancel();
    case OdRoadResult::kKeywordOrEmpty:
        if (text)
            engine.GetInput(*text);
        return false;
    default:
        throw OdError(eInvalidInput);
    }
}

bool AskPoint(CZrUserIO& engine, const CZrString& prompt, const OdGePoint3d* base, OdGePoint3d& point, CZrString* text)
{
    CZrEdInputTracker tracker;
    return TakeAnswer(
        engine,
        engine.RequestPoint(prompt, &point, {.basePoint = base, .tracker = &tracker, .rubberBand = base != nullptr}),
        text);
}

// The opposite corner of a window: the rectangle from the first corner
// follows the cursor while it is asked for.
bool AskCorner(CZrUserIO& engine, const OdGePoint3d& first, OdGePoint3d& point)
{
    CZrEdInputTracker tracker;
    return TakeAnswer(engine,
                      engine.RequestCorner(ViewTr("Specify opposite corner: "), first, &point, {.tracker = &tracker}),
                      nullptr);
}

// A prompt with its default in brackets, in the drawing's units; prompts are
// marked-up text, in which the brackets are written as entities.
CZrString WithDefault(const char* text, const CZrString& shown)
{
    CZrString bracketed = CZrString(u"<") + shown + CZrString(u">");
    return ViewTr(text) + CZrString(u" ") + bracketed.EncodeHTML() + CZrString(u": ");
}

// ZOOM Center: the view's centre goes to a point and its height to a typed
// number of drawing units, or to the present height divided by "nX" (the
// present view scaled about the new centre); Enter keeps the height.
void ZoomCenter(CZrUserIO& engine, CZrView& view)
{
    CZrUnitsFormatter* units = engine.GetUnitsFormatter();
    OdGePoint3d centre = view.GetTarget();
    {
        CZrString shown;
        if (units)
            units->PointToString(shown, centre);
        CZrEdInputTracker tracker;
        const int code =
            engine.RequestPoint(WithDefault(QT_TRANSLATE_NOOP("ViewCommands", "Specify center point"), shown), &centre,
                                {.defaultValue = &centre, .tracker = &tracker});
        if (!TakeAnswer(engine, code, nullptr))
            return;
    }
    const double present = view.GetFieldHeight();
    double height = present;
    engine.InitGet(CZrUserIO::kArbitraryText | CZrUserIO::kNoZero | CZrUserIO::kNoNegative);
    CZrString text;
    CZrString shown;
    if (units)
        units->RealToString(shown, present);
    const int code =
        engine.RequestDistance(WithDefault(QT_TRANSLATE_NOOP("ViewCommands", "Enter magnification or height"), shown),
                               &height, {.defaultValue = &present, .basePoint = &centre});
    if (!TakeAnswer(engine, code, &text)) {
        const QString word = text.toQString().trimmed();
        double factor = 0.0;
        // Only a relative scale here: a plain number is a height, which the
        // distance request has already taken.
        if (!word.contains(QLatin1Char('X'), Qt::CaseInsensitive) ||
            engine.ParseZoomScale(&factor, CZrString(word), &view) != OdRoadResult::kNormal || !(factor > 0.0)) {
            engine.putString(OdString(ViewTr("Requires a height or a magnification (nX).").str()));
            return;
        }
        height = present / factor;
    }
    if (!(height > 0.0) || !std::isfinite(height))
        return;
    view.ZoomCenter(centre, height);
}

} // namespace

namespace ViewCommands {

void Zoom(OdEdCommandContext* context)
{
    CZrUserIO& engine = ViewEngine(context);
    CZrView& view = ActiveView(engine);
    engine.InitGet(CZrUserIO::kArbitraryText, {u"_Center", u"_Fit", u"_Extents", u"_Window"},
                   {u"Center", u"Fit", u"Extents", u"Window"});
    OdGePoint3d first;
    CZrString text;
    if (AskPoint(engine,
                 ViewTr("Specify corner of window, enter a scale factor (nX or nXP), or [Center/Fit/Extents/Window]: "),
                 nullptr, first, &text)) {
        OdGePoint3d second;
        if (AskCorner(engine, first, second))
            view.ZoomWindow(first, second);
        return;
    }
    const QString word = text.toQString().trimmed();
    if (word.isEmpty())
        return;
    if (word.compare(QLatin1String("_Fit"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("_Extents"), Qt::CaseInsensitive) == 0) {
        view.ZoomExtents();
        return;
    }
    if (word.compare(QLatin1String("_Center"), Qt::CaseInsensitive) == 0) {
        ZoomCenter(engine, view);
        return;
    }
    if (word.compare(QLatin1String("_Window"), Qt::CaseInsensitive) == 0) {
        OdGePoint3d second;
        if (AskPoint(engine, ViewTr("Specify first corner: "), nullptr, first, nullptr) &&
            AskCorner(engine, first, second))
            view.ZoomWindow(first, second);
        return;
    }
    double factor = 0.0;
    if (engine.ParseZoomScale(&factor, CZrString(word), &view) != OdRoadResult::kNormal || !(factor > 0.0)) {
        engine.putString(OdString(ViewTr("Requires a point, a scale factor or an option keyword.").str()));
        return;
    }
    view.Zoom(factor);
}

void Pan(OdEdCommandContext* context)
{
    CZrUserIO& engine = ViewEngine(context);
    CZrView& view = ActiveView(engine);
    OdGePoint3d from;
    OdGePoint3d to;
    if (!AskPoint(engine, ViewTr("Specify base point: "), nullptr, from, nullptr) ||
        !AskPoint(engine, ViewTr("Specify second point: "), &from, to, nullptr))
        return;
    // The drawing moves with the cursor: the view goes the other way.
    OdGeVector3d shift = from - to;
    shift.transformBy(view.GetViewingMatrix());
    view.Dolly(shift);
}

} // namespace ViewCommands
