// Dragging a selection set through an add-on's own transformation.
#include "addon_api/CHRTWrapper.h"

#include "addon_api/CZrHRTDragGenTracker.h"
#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/kernel/CZrSelectionSet.h"
#include "platform/kernel/HrtResBuf.h"

#include <vector>

namespace {
// Text that answers no keyword: the add-on reads it with the input text.
constexpr int32_t kOtherText = 5005;
} // namespace

int32_t CHRTWrapper::DragGenA(const hrt_name name, const char* prompt, int32_t cursor, hrt_drag_callback callback,
                              hrt_point point)
{
    const QString wide = HrtNarrowToString(prompt);
    return DragGenW(name, reinterpret_cast<const char16_t*>(wide.utf16()), cursor, callback, point);
}

int32_t CHRTWrapper::DragGenW(const hrt_name name, const char16_t* prompt, int32_t cursor, hrt_drag_callback callback,
                              hrt_point point)
{
    CZrUserIOImpl* engine = EngineForDrawing(name != nullptr);
    if (engine == nullptr)
        return HRT_ERROR;
    const CZrSelectionSet* set = m_selectionSets.Find(name);
    if (set == nullptr)
        return HRT_ERROR;
    CZrHRTDragGenTracker tracker(*set, callback, engine);
    // Cursor type 1 marks the tracker; type 2 adds the pick-box cursor.
    tracker.SetCursorFlag(cursor == 1);
    CZrPickboxCursor pickbox;
    std::vector<CZrTracker*> trackers{&tracker};
    if (cursor == 2)
        trackers.push_back(&pickbox);
    OdGePoint3d picked;
    const int code = engine->RequestPoint(CZrString(prompt ? prompt : u""), &picked, {.additional = &trackers});
    if (point != nullptr) {
        const double values[3] = {picked.x, picked.y, picked.z};
        CZrAPI::GetPointHRT(point, values);
    }
    if (tracker.GetLastResult() == HRT_ERROR)
        return HRT_CANCEL;
    switch (code) {
    case HRT_NORM:
    case HRT_ERROR:
    case HRT_CANCEL:
        return code;
    case HRT_INPUT: {
        // Text that is one of the current keywords stays a keyword; any other
        // text is the add-on's to read back.
        CZrString matched;
        std::vector<std::int32_t> candidates;
        engine->GetKeywordsResolver().FindKeyword(engine->GetLastInputRef(), matched, candidates);
        return candidates.empty() ? kOtherText : HRT_INPUT;
    }
    default:
        return HRT_ERROR;
    }
}
