// The probe's temporary graphics: each function passes its LISP arguments to
// one position and gives back the position's result (and what it wrote).
#include "AddOnProbeGraphics.h"
#include "ProbeItems.h"

#include <string.h>

namespace {

enum GraphicsFunction : int32_t
{
    kGrDraw = 2000,
    kGrVecs,
    kDragMode,
    kRedraw,
    kRegen,
    kDragMove,
};

const ProbeFunction kGraphicsFunctions[] = {
    {u"probe-grdraw", kGrDraw}, {u"probe-grvecs", kGrVecs}, {u"probe-dragmode", kDragMode},
    {u"probe-redraw", kRedraw}, {u"probe-regen", kRegen},   {u"probe-dragmove", kDragMove},
};

// The next number of the arguments; the cursor moves past it.
double TakeNumber(const hrt_resbufW*& item)
{
    const double value = RealOf(item);
    if (item != nullptr)
        item = item->rbnext;
    return value;
}

// A list the probe builds for the interface, freed with it.
class OwnedList
{
public:
    explicit OwnedList(CZrAPI* api) : m_api(api) {}
    ~OwnedList() { m_api->FreeListW(m_head); }
    hrt_resbufW* Add(int16_t type) { return AppendItem(m_api, m_head, m_last, type); }
    void Point(int16_t type, double x, double y)
    {
        hrt_resbufW* item = Add(type);
        item->resval.rpoint[0] = x;
        item->resval.rpoint[1] = y;
        item->resval.rpoint[2] = 0.0;
    }
    hrt_resbufW* Head() const { return m_head; }

private:
    CZrAPI* m_api;
    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_last = nullptr;
};

int32_t GiveResult(CZrAPI* api, int32_t result, const double* point = nullptr)
{
    OwnedList out(api);
    out.Add(HRTRT_LONG)->resval.rlong = result;
    if (point != nullptr)
        memcpy(out.Add(HRTRT_3DPOINT)->resval.rpoint, point, 3 * sizeof(double));
    return api->ReturnListW(out.Head());
}

// The drag of probe-dragmove: the set moves by the cursor's offset from the base.
double g_dragBase[2] = {0.0, 0.0};

int32_t MoveWithCursor(const double* point, double* matrix)
{
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    matrix[3] = point[0] - g_dragBase[0];
    matrix[7] = point[1] - g_dragBase[1];
    return HRT_NORM;
}

} // namespace

const ProbeFunction* GraphicsProbeFunctions(int* count)
{
    return FunctionTable(kGraphicsFunctions, count);
}

bool ServeGraphicsProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    const hrt_resbufW* cursor = arguments;
    switch (code) {
    case kGrDraw: {
        // (probe-grdraw x1 y1 x2 y2 colour highlight)
        double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
        from[0] = TakeNumber(cursor);
        from[1] = TakeNumber(cursor);
        to[0] = TakeNumber(cursor);
        to[1] = TakeNumber(cursor);
        const int32_t colour = static_cast<int32_t>(TakeNumber(cursor));
        const int32_t highlight = static_cast<int32_t>(TakeNumber(cursor));
        answer = GiveResult(api, api->GrDraw(from, to, colour, highlight));
        return true;
    }
    case kGrVecs: {
        // (probe-grvecs ["m" dx dy] {"c" colour | "p" x y | "x"} ...): the list of
        // colours ("c"), points ("p") and a text that is neither ("x"), drawn
        // through a translation by (dx, dy) when "m" leads.
        OwnedList list(api);
        double matrix[16];
        bool translated = false;
        while (cursor != nullptr) {
            const char16_t* word = cursor->restype == HRTRT_STR ? cursor->resval.rstring : u"";
            cursor = cursor->rbnext;
            if (word[0] == u'm') {
                for (int i = 0; i < 16; ++i)
                    matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
                matrix[3] = TakeNumber(cursor);
                matrix[7] = TakeNumber(cursor);
                translated = true;
            } else if (word[0] == u'c') {
                list.Add(HRTRT_SHORT)->resval.rint = static_cast<int16_t>(TakeNumber(cursor));
            } else if (word[0] == u'p') {
                const double x = TakeNumber(cursor);
                list.Point(HRTRT_3DPOINT, x, TakeNumber(cursor));
            } else {
                hrt_resbufW* text = list.Add(HRTRT_STR);
                text->resval.rstring = api->AllocStringW(1);
                text->resval.rstring[0] = u'x';
                text->resval.rstring[1] = 0;
            }
        }
        answer = GiveResult(api, api->GrVecsW(list.Head(), translated ? matrix : nullptr));
        return true;
    }
    case kDragMode: {
        // (probe-dragmode mode x1 y1 ...): the band set with those points;
        // (probe-dragmode): the band ended.
        if (cursor == nullptr) {
            answer = GiveResult(api, api->EndDragMode());
            return true;
        }
        const int32_t mode = static_cast<int32_t>(TakeNumber(cursor));
        OwnedList points(api);
        while (cursor != nullptr) {
            const double x = TakeNumber(cursor);
            points.Point(HRTRT_POINT, x, TakeNumber(cursor));
        }
        answer = GiveResult(api, api->SetDragModeW(mode, points.Head()));
        return true;
    }
    case kRedraw: {
        // (probe-redraw entity-key mode)
        const hrt_name entity = {0, static_cast<int32_t>(TakeNumber(cursor))};
        answer = GiveResult(api, api->Redraw(entity, static_cast<int32_t>(TakeNumber(cursor))));
        return true;
    }
    case kRegen:
        answer = GiveResult(api, api->RegenAll());
        return true;
    case kDragMove: {
        // (probe-dragmove set-key base-x base-y): the drag's result and point.
        const hrt_name set = {0, static_cast<int32_t>(TakeNumber(cursor))};
        g_dragBase[0] = TakeNumber(cursor);
        g_dragBase[1] = TakeNumber(cursor);
        double point[3] = {-1.0, -1.0, -1.0};
        const int32_t result = api->DragGenW(set, u"Where to", 0, &MoveWithCursor, point);
        answer = GiveResult(api, result, point);
        return true;
    }
    default:
        return false;
    }
}
