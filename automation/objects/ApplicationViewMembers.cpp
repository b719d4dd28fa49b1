/*
 * Carries out the Application's zoom, regenerate and shade-mode calls on the view of the active
 * drawing. BindApplicationViewMembers ties each member name to a lambda that reads its arguments,
 * finds the view through ActiveViewOfApplication and changes it, often through ChangeActiveView,
 * which sets the change between BeginViewChange and EndViewChange. Without an active drawing these
 * calls return S_FALSE and change nothing; an argument that cannot be read is reported before the
 * view is looked up. Update differs: it regenerates the views of the open documents and needs no
 * active one.
 */
#include "automation/objects/ApplicationViewMembers.h"

#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadApplication.h"
#include "automation/objects/CZrAcadDocuments.h"
#include "automation/objects/CallArguments.h"
#include "automation/objects/PointConversions.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/commandsbase/CZrRectTracker.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrView.h"

#include <QCoreApplication>

#include <cmath>

#include <vector>

namespace {

// Every zoom leaves this much room around what it fits.
constexpr double kZoomMargin = 1.02;

// The type library's AcZoomScaleType.
enum AcZoomScaleType : int32_t
{
    // Clients pass these as plain numbers, so the values have to stay equal to the type library's.
    acZoomScaledAbsolute = 0,
    acZoomScaledRelative = 1,
    acZoomScaledRelativePSpace = 2
};

// The active view of the current drawing: S_FALSE without an active drawing.
HRESULT ActiveViewOfApplication(CZrAcadApplication& self, CZrView** view)
{
    *view = nullptr;
    CZrDocument* document = nullptr;
    // S_FALSE is a success code, so the test is against S_OK; FAILED would let the call go on
    // without an active document.
    const HRESULT hr = self.ActiveKernelDocument(&document);
    if (hr != S_OK)
        return hr;
    *view = ActiveViewOfDocument(document);
    return *view ? S_OK : S_FALSE;
}

// Runs one change of the active view between its begin and end.
template <class Change>
HRESULT ChangeActiveView(CZrAcadApplication& self, Change&& change)
{
    CZrView* view = nullptr;
    if (const HRESULT hr = ActiveViewOfApplication(self, &view); hr != S_OK)
        return hr;
    return RunMember([&] {
        view->BeginViewChange();
        change(*view);
        view->EndViewChange();
        return S_OK;
    });
}

// Fits the rectangle the two world points span.
void ZoomToCorners(CZrView& view, const OdGePoint3d& first, const OdGePoint3d& second)
{
    // Both points are turned into eye coordinates because the box is aligned to the view's axes,
    // not the world's. Adding them to an extents box sorts minimum from maximum, so the corners
    // may come in any order: with an identity matrix, (10, 0) and (0, 5) span 0 to 10 by 0 to 5.
    const OdGeMatrix3d toEye = view.GetViewingMatrix();
    OdGeExtents3d box;
    box.addPoint(toEye * first);
    box.addPoint(toEye * second);
    view.ZoomEyeBox(box, kZoomMargin);
}

HRESULT ZoomToWindow(CZrAcadApplication& self, const VARIANT& lowerLeft, const VARIANT& upperRight)
{
    OdGePoint3d first;
    OdGePoint3d second;
    if (const HRESULT hr = PointFromVariant(lowerLeft, &first); FAILED(hr))
        return hr;
    if (const HRESULT hr = PointFromVariant(upperRight, &second); FAILED(hr))
        return hr;
    return ChangeActiveView(self, [&](CZrView& view) { ZoomToCorners(view, first, second); });
}

HRESULT ZoomAroundCentre(CZrAcadApplication& self, const VARIANT& center, double magnify)
{
    OdGePoint3d centre;
    if (const HRESULT hr = PointFromVariant(center, &centre); FAILED(hr))
        return hr;
    // Magnify high around the centre (its sign is no matter).
    return ChangeActiveView(self, [&](CZrView& view) { view.ZoomCenter(centre, std::abs(magnify)); });
}

HRESULT ZoomToPickedWindow(CZrAcadApplication& self)
{
    CZrView* view = nullptr;
    if (const HRESULT hr = ActiveViewOfApplication(self, &view); hr != S_OK)
        return hr;
    // Prompting needs the input engine, reached through CZrDocumentImpl; a document of another
    // kind is answered like a missing active drawing.
    auto* document = dynamic_cast<CZrDocumentImpl*>(view->GetDocument());
    if (!document)
        return S_FALSE;
    CZrUserIO& input = document->GetInputEngine();
    OdGePoint3d first;
    int code = input.RequestPoint(CZrString(QCoreApplication::translate("QCoreApplication", "Specify first corner: ")),
                                  &first, {});
    // Giving up at either prompt is no error for the caller: the call returns S_OK and no zoom is
    // made.
    if (code == OdRoadResult::kCancel)
        return S_OK;
    if (code != OdRoadResult::kNormal)
        return S_OK; // nothing picked: the view stays
    // The tracker starts at the first corner and is passed by pointer, so it and the vector must
    // outlive the second RequestPoint.
    CZrRectTracker frame(first);
    std::vector<CZrTracker*> trackers{&frame};
    OdGePoint3d second;
    code = input.RequestPoint(CZrString(QCoreApplication::translate("QCoreApplication", "Specify opposite corner: ")),
                              &second, {.additional = &trackers});
    if (code != OdRoadResult::kNormal)
        return S_OK;
    // The drawing may have closed while the user answered.
    if (const HRESULT hr = ActiveViewOfApplication(self, &view); hr != S_OK)
        return hr;
    return RunMember([&] {
        view->BeginViewChange();
        // The corners are kept as world points, so the matrix of the view found just now applies,
        // even if the view moved during the prompts.
        ZoomToCorners(*view, first, second);
        view->EndViewChange();
        return S_OK;
    });
}

HRESULT RegenerateEveryDocument()
{
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return S_OK;
    const uint16_t count = uint16_t(manager->GetDocumentCount());
    // A document without a view is skipped and does not end the loop.
    for (uint16_t i = 0; i < count; ++i)
        if (CZrView* view = ActiveViewOfDocument(manager->GetDocumentAt(i)))
            view->Regen();
    return S_OK;
}

} // namespace

CZrView* ActiveViewOfDocument(CZrDocument* document)
{
    // The cast gives null for a null document and for one of another class, so callers can pass
    // what they have and test only the result.
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
    return impl ? impl->GetInputPointManager().GetActiveView() : nullptr;
}

void BindApplicationViewMembers(DispatchBindings<CZrAcadApplication>& bindings)
{
    using Self = CZrAcadApplication;
    constexpr uint16_t M = DISPATCH_METHOD;
    bindings.Add(QStringLiteral("Update"), M, [](Self&, DispatchCall&) { return RegenerateEveryDocument(); });
    bindings.Add(QStringLiteral("ZoomExtents"), M, [](Self& self, DispatchCall&) {
        CZrView* view = nullptr;
        if (const HRESULT hr = ActiveViewOfApplication(self, &view); hr != S_OK)
            return hr;
        return RunMember([&] {
            // An empty drawing has no extents to fit: the view stays.
            OdGeExtents3d box;
            // Begin and end are called only when there are extents, which is why ChangeActiveView
            // is not used here.
            if (view->ViewExtents(box)) {
                view->BeginViewChange();
                view->ZoomEyeBox(box, kZoomMargin);
                view->EndViewChange();
            }
            return S_OK;
        });
    });
    bindings.Add(QStringLiteral("ZoomAll"), M, [](Self& self, DispatchCall&) {
        return ChangeActiveView(self, [](CZrView& view) {
            OdGeExtents3d box;
            // The return value is not needed: a box that received no points stays invalid, and
            // then the view's present extents are fitted, so an empty drawing does not hand
            // ZoomEyeBox an invalid box.
            view.ViewExtents(box);
            view.ZoomEyeBox(box.isValidExtents() ? box : view.GetEyeExtents(), kZoomMargin);
        });
    });
    bindings.Add(QStringLiteral("ZoomCenter"), M, [](Self& self, DispatchCall& call) {
        double magnify = 0;
        if (const HRESULT hr = call.Double(1, &magnify); FAILED(hr))
            return hr;
        return ZoomAroundCentre(self, call.Arg(0), magnify);
    });
    bindings.Add(QStringLiteral("ZoomScaled"), M, [](Self& self, DispatchCall& call) {
        double scale = 0;
        int32_t type = 0;
        if (const HRESULT hr = ReadArguments(call, 0, &scale, &type); FAILED(hr))
            return hr;
        // The relative types are known but not supported, so they are told apart from unknown
        // values: 2 gives E_NOTIMPL, 3 gives E_INVALIDARG.
        if (type == acZoomScaledRelative || type == acZoomScaledRelativePSpace)
            return E_NOTIMPL;
        if (type != acZoomScaledAbsolute)
            return E_INVALIDARG;
        return ChangeActiveView(self, [&](CZrView& view) { view.Zoom(scale); });
    });
    bindings.Add(QStringLiteral("ZoomWindow"), M,
                 [](Self& self, DispatchCall& call) { return ZoomToWindow(self, call.Arg(0), call.Arg(1)); });
    bindings.Add(QStringLiteral("ZoomPickWindow"), M,
                 [](Self& self, DispatchCall&) { return ZoomToPickedWindow(self); });
    bindings.Add(QStringLiteral("ZoomPrevious"), M, [](Self& self, DispatchCall&) {
        CZrView* view = nullptr;
        if (const HRESULT hr = ActiveViewOfApplication(self, &view); hr != S_OK)
            return hr;
        return RunMember([&] {
            view->ZoomPrevious();
            return S_OK;
        });
    });
    bindings.Add(QStringLiteral("SetShadeMode"), M, [](Self& self, DispatchCall& call) {
        int32_t mode = 0;
        if (const HRESULT hr = call.Int32(0, &mode); FAILED(hr))
            return hr;
        return ChangeActiveView(self, [&](CZrView& view) { view.SetRenderMode(std::int16_t(mode)); });
    });
}
