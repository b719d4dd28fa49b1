// Viewports, views and whole-document operations for add-ons: the camera of a
// document's view, the current viewport, zooming to the extents, the native
// window handles, erasing the current space, clearing the undo history, image
// trackers and the module-handle stack.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/ProgramDatabase.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrView.h"
#include "shared/CZrMainFrame.h"

namespace {

// The view of a document; every document here has one window and one view.
CZrView* ViewOfDocument(CZrDocument* document)
{
    // The cast gives null for a null document as well as for one of another class, so callers can
    // pass the result of LiveDocumentByNumber straight in and test only the view.
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
    return impl ? impl->GetInputPointManager().GetActiveView() : nullptr;
}

} // namespace

// Yields null when no document has the number or when its database is gone, so callers need a
// single null test. Activation is skipped for the document that is already current.
CZrDocument* CHRTWrapper::LiveDocumentByNumber(int32_t number, bool activate)
{
    CZrDocument* document = DocumentByNumber(number);
    if (document == nullptr || document->GetZrDatabase().isNull())
        return nullptr;
    CZrDocumentManagerImpl* manager = Documents();
    if (activate && manager != nullptr && manager->GetCurrentDocument() != document)
        manager->ActivateDocument(document);
    return document;
}

// Builds the view from three vectors: the first point given to SetView is the negated sum of the
// third vector and the unit direction, the second is the origin, and the up vector is second cross
// unit. With direction (0,0,2), second (1,0,0) and third (0,0,0), the unit is (0,0,1), the point
// (0,0,-1) and the up vector (0,-1,0).
int32_t CHRTWrapper::SetViewCamera(int32_t number, int32_t windowId, const hrt_point direction, const hrt_point second,
                                   const hrt_point third, double height)
{
    (void)windowId;
    ResetErrno();
    if (direction == nullptr || second == nullptr || third == nullptr)
        return HRT_ERROR;
    double value[3] = {0.0, 0.0, 0.0};
    // The one array serves all three reads, so each vector must be copied out before the next read
    // overwrites it.
    GetPoint3D(value, direction);
    OdGeVector3d unit(value[0], value[1], value[2]);
    const OdGeTol tol(1e-10, 1e-10);
    // A zero direction has no unit vector and is used as it stands.
    if (!unit.isZeroLength(tol))
        unit = unit.normal(tol);
    GetPoint3D(value, second);
    const OdGeVector3d secondVector(value[0], value[1], value[2]);
    GetPoint3D(value, third);
    const OdGeVector3d thirdVector(value[0], value[1], value[2]);
    try {
        CZrView* view = ViewOfDocument(LiveDocumentByNumber(number, false));
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // heights before the division below.
        if (view == nullptr || !(view->GetFieldHeight() > 0))
            return HRT_ERROR;
        // The width follows from the requested height, which keeps the view's proportions: a field
        // of 200 by 100 and a height of 50 give a width of 100.
        const double aspect = view->GetFieldWidth() / view->GetFieldHeight();
        const OdGeVector3d shift = thirdVector + unit;
        view->SetView(OdGePoint3d(-shift.x, -shift.y, -shift.z), OdGePoint3d(0, 0, 0), secondVector.crossProduct(unit),
                      height * aspect, height, view->IsPerspective());
    } catch (...) {
    }
    // The interface has always answered this one with a failure, view set or not.
    return HRT_ERROR;
}

int32_t CHRTWrapper::ModifyViewportA(hrt_resbufA* list, int32_t number)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    const int32_t result = ModifyViewportW(wide, number);
    // The wide list is this method's own copy and is freed whether or not the change succeeded.
    HrtFreeListW(wide);
    return result;
}

// Every check comes before TableModifyW, so a refused list or number leaves the viewport table as
// it was.
int32_t CHRTWrapper::ModifyViewportW(hrt_resbufW* list, int32_t number)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    // Only the first entry of type 70 counts; a list without one is refused.
    const hrt_resbufW* flags = list;
    while (flags != nullptr && flags->restype != 70)
        flags = flags->rbnext;
    if (flags == nullptr)
        return HRT_ERROR;
    // Value 1 only in paper space, any other value only in model space.
    const int tileMode = database->getTILEMODE() != 0 ? 1 : 0;
    // With TILEMODE 1 a value of 1 is refused and 0 passes; with TILEMODE 0 it is the other way
    // round.
    if ((flags->resval.rint == 1) == (tileMode == 1))
        return HRT_ERROR;
    // Paper space accepts only 0. Model space accepts 0 to 3, or -1 to leave the current viewport
    // alone.
    if ((tileMode == 0 && number != 0) || number < -1 || number > 3)
        return HRT_ERROR;
    // Only the document number is used later; the viewport is read because GetCurrentViewport
    // refuses a null output.
    int16_t documentNumber = -1, current = -1;
    const int32_t read = GetCurrentViewport(&documentNumber, &current);
    if (read != HRT_NORM)
        return read;
    if (TableModifyW(list) != HRT_NORM)
        return HRT_ERROR;
    if (number >= 0)
        SetCurrentViewport(documentNumber, number);
    return HRT_NORM;
}

// Both outputs start at -1, so a caller can tell which value was not reached on failure. The
// viewport is the raw CVPORT: index 0 set through SetCurrentViewport in model space reads back as
// 2.
int32_t CHRTWrapper::GetCurrentViewport(int16_t* number, int16_t* current)
{
    ResetErrno();
    if (number != nullptr)
        *number = -1;
    if (current != nullptr)
        *current = -1;
    if (m_document == nullptr || number == nullptr || current == nullptr)
        return HRT_ERROR;
    *number = static_cast<int16_t>(m_document->GetZrNumber());
    CZrDatabase* database = ProgramDatabaseOf(m_document->GetZrDatabase().get());
    if (database == nullptr)
        return HRT_ERROR;
    try {
        *current = database->GetCVPORT();
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::SetCurrentViewport(int32_t number, int32_t viewport)
{
    ResetErrno();
    try {
        // The document is made current before its viewport changes.
        CZrDocument* document = LiveDocumentByNumber(number, true);
        CZrDatabase* database = document ? ProgramDatabaseOf(document->GetZrDatabase().get()) : nullptr;
        if (database == nullptr)
            return HRT_ERROR;
        // Model space numbers its tiled viewports from 2.
        const bool model = database->getActiveLayoutBTRId() == database->getModelSpaceId();
        // In model space indexes 0 to 3 become CVPORT 2 to 5; in a paper space layout the number
        // is stored unchanged.
        database->SetCVPORT(static_cast<short>(model ? viewport + 2 : viewport));
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

// Activates the document first if it is not current; the second argument is ignored.
int32_t CHRTWrapper::ZoomExtents(int32_t number, int32_t)
{
    ResetErrno();
    try {
        CZrView* view = ViewOfDocument(LiveDocumentByNumber(number, true));
        if (view == nullptr)
            return HRT_ERROR;
        view->ZoomExtents();
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::GetMainWindowHandles(intptr_t* main, intptr_t* area)
{
    ResetErrno();
    if (main == nullptr || area == nullptr)
        return HRT_ERROR;
    CZrSystemServices* services = GetZrSystemServices();
    CZrMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (frame == nullptr)
        return HRT_ERROR;
    // Handles are the windows' opaque native numbers, never addresses.
    *main = static_cast<intptr_t>(frame->GetWindowHandle());
    // Separate windows have no common area; the second output then stays.
    intptr_t workspace = 0;
    // The hook is optional, and its false result leaves the caller's area value untouched, so
    // callers should set it beforehand.
    if (m_environment.workspaceHandle && m_environment.workspaceHandle(frame, workspace))
        *area = workspace;
    return HRT_NORM;
}

int32_t CHRTWrapper::EraseCurrentSpace()
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    try {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject(OdDb::kForRead));
        if (space.isNull())
            return HRT_ERROR;
        // The ids are copied out first so that erasing does not disturb the walk over the block's
        // entities.
        const std::vector<OdDbObjectId> ids = space->entityIds().toVector();
        for (const OdDbObjectId& id : ids) {
            if (id.isErased())
                continue;
            OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
            // One that refuses stops the operation; what went stays gone.
            if (entity.isNull() || entity->erase() != eOk)
                return HRT_ERROR;
        }
        // Reached only when every entity went, after which the erasure cannot be undone; an early
        // failure keeps the undo history.
        database->clearUndo();
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::ClearUndo()
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    try {
        database->clearUndo();
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::PushModuleHandle(intptr_t handle)
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    return manager ? manager->PushResourceHandle(static_cast<int32_t>(handle)) : 0;
}

// Takes back what PushModuleHandle put on the document manager's stack; without a manager both
// return 0.
int32_t CHRTWrapper::PopModuleHandle()
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    return manager ? manager->PopResourceHandle() : 0;
}
