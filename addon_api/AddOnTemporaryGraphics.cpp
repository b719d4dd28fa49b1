// Temporary vectors, the drag band, redraws and regenerations for add-ons.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrGsModel.h"

namespace {

// The marks an entity redraw gives and takes away, by the add-on's mode.
struct RedrawMarks
{
    // Passed on to CZrGsModel::RedrawEntity as the marks to set, with `remove` as the marks to
    // clear; 0 leaves that side alone.
    int add;
    int remove;
};

// The modes form two pairs: 2 gives mark 1 and 1 takes it away, 3 gives mark 2 and 4 takes it
// away. Any other value changes no mark, yet a named entity is still redrawn for it unless the
// mode is 0.
RedrawMarks MarksOfRedrawMode(int32_t mode)
{
    switch (mode) {
    case 1:
        return {0, 1};
    case 2:
        return {1, 0};
    case 3:
        return {2, 0};
    case 4:
        return {0, 2};
    default:
        return {0, 0};
    }
}

// Both point types pass, because PointOfItem reads three coordinates from the same rpoint member
// for either.
bool IsPointItem(const hrt_resbufW* item)
{
    return item->restype == HRTRT_POINT || item->restype == HRTRT_3DPOINT;
}

OdGePoint3d PointOfItem(const hrt_resbufW* item)
{
    return OdGePoint3d(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
}

// DEVOPTIONS bit 0x01 keeps the display as it is when an add-on asks for a redraw.
bool DisplayRedrawsSuppressed()
{
    // When the services or the host are absent nothing is suppressed. Only the lowest bit counts:
    // a DEVOPTIONS of 3 suppresses redraws, a DEVOPTIONS of 2 does not.
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host != nullptr && (host->getDEVOPTIONS() & 0x01) != 0;
}

} // namespace

// A name that resolves and a nonzero mode redraw that one entity. A null name, a name without an
// id, or mode 0 falls back to the whole display, so an unknown name is not an error.
int32_t CHRTWrapper::Redraw(const hrt_name name, int32_t mode)
{
    ResetErrno();
    if (m_document == nullptr || GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    OdDbObjectId id;
    const bool named = name != nullptr && CZrAPI::GetObjectId(id, name) == HRT_NORM && !id.isNull();
    if (!named || mode == 0) {
        CZrDisplayDeviceImpl* device = m_document->GetZrDisplayDevice();
        // Suppression covers this whole-display path only; a named entity is redrawn regardless.
        // The add-on gets HRT_NORM whether or not the display was redrawn.
        if (device && !DisplayRedrawsSuppressed())
            device->Redraw();
        return HRT_NORM;
    }
    OdDbObjectPtr object = id.openObject();
    // The id was found but its object does not open; nothing is left to redraw, and that counts as
    // success.
    if (object.isNull())
        return HRT_NORM;
    const RedrawMarks marks = MarksOfRedrawMode(mode);
    CZrGsModel::RedrawEntity(object.get(), marks.add, marks.remove, -1);
    if (CZrDisplayDeviceImpl* device = m_document->GetZrDisplayDevice())
        device->Update();
    return HRT_NORM;
}

// Does not consult DEVOPTIONS, so it regenerates even while whole-display redraws are suppressed.
int32_t CHRTWrapper::RegenAll()
{
    ResetErrno();
    if (m_document == nullptr || GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    if (CZrDisplayDeviceImpl* device = m_document->GetZrDisplayDevice())
        device->Regen(nullptr);
    return HRT_NORM;
}

int32_t CHRTWrapper::GrDraw(const hrt_point from, const hrt_point to, int32_t colour, int32_t highlight)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr || from == nullptr || to == nullptr)
        return HRT_ERROR;
    // Both ends are converted before anything is drawn, so a point that fails leaves no trace on
    // the screen.
    OdGePoint3d world[2];
    if (!WorldPointOf(*formatter, from, world[0]) || !WorldPointOf(*formatter, to, world[1]))
        return HRT_ERROR;
    engine->AddGrVecsVector(engine->GetActiveView(), colour, world[0], world[1], highlight != 0);
    return HRT_NORM;
}

int32_t CHRTWrapper::GrVecsA(hrt_resbufA* list, const double* matrix)
{
    // GrVecsW only reads values out of the items, so the wide copy can be freed as soon as it
    // returns.
    hrt_resbufW* wide = HrtConvertListToW(list);
    const int32_t result = GrVecsW(wide, matrix);
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::GrVecsW(hrt_resbufW* list, const double* matrix)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr)
        return HRT_ERROR;
    OdGeMatrix3d transform;
    if (matrix != nullptr) {
        double rows[16];
        // The sixteen values are taken row by row: rows[7] becomes row 1, column 3.
        CZrAPI::GetMatrix3D(rows, matrix);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transform(row, column) = rows[row * 4 + column];
    }
    // Used until the first short item; each short item then sets the colour of the vectors after
    // it.
    int colour = 7;
    OdGePoint3d pair[2];
    int filled = 0;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        if (item->restype == HRTRT_SHORT) {
            colour = item->resval.rint;
            continue;
        }
        // Vectors drawn before a bad item stay.
        if (!IsPointItem(item))
            return HRT_ERROR;
        pair[filled++] = PointOfItem(item);
        if (filled < 2)
            continue;
        // Pairs do not share points: A, B, C, D draws A-B and C-D, with no line from B to C.
        filled = 0;
        OdGePoint3d world[2];
        for (int i = 0; i < 2; ++i)
            if (formatter->PointFromUCS(world[i], transform * pair[i]) != HRT_NORM)
                return HRT_ERROR;
        engine->AddGrVecsVector(engine->GetActiveView(), colour, world[0], world[1], false);
    }
    // A point left without its pair draws nothing.
    return HRT_NORM;
}

int32_t CHRTWrapper::SetDragModeA(int32_t mode, hrt_resbufA* list)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    const int32_t result = SetDragModeW(mode, wide);
    HrtFreeListW(wide);
    return result;
}

// All points are converted before the engine is touched, so a bad list leaves the current drag as
// it was.
int32_t CHRTWrapper::SetDragModeW(int32_t mode, hrt_resbufW* list)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr)
        return HRT_ERROR;
    // Room for two points: a longer list is refused, not cut short.
    OdGePoint3d points[2];
    int count = 0;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        if (count == 2 || !IsPointItem(item))
            return HRT_ERROR;
        if (formatter->PointFromUCS(points[count], PointOfItem(item)) != HRT_NORM)
            return HRT_ERROR;
        ++count;
    }
    if (engine->GetActiveView() == nullptr)
        return HRT_ERROR;
    // A point that was not given goes on as null, which keeps it distinct from a point at the
    // origin.
    return engine->SetDragMode(mode, count > 0 ? &points[0] : nullptr, count > 1 ? &points[1] : nullptr);
}

// Ends the drag through the same engine call, with mode -1 and no points. Unlike SetDragModeW it
// also asks for a database, through EngineForDrawing.
int32_t CHRTWrapper::EndDragMode()
{
    CZrUserIOImpl* engine = EngineForDrawing();
    if (engine == nullptr || engine->GetActiveView() == nullptr)
        return HRT_ERROR;
    return engine->SetDragMode(-1, nullptr, nullptr);
}
