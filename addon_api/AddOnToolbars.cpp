// The tool bars, the Tool Matrix and the pick-first set for add-ons: the
// interface's side (texts, lists, results) over the customisation root's.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "shared/CZrAddOnToolbars.h"

namespace {

// Item types of the lists handed to add-ons: the texts of one tool bar stand between a begin and
// an end item.
constexpr int16_t kListBegin = 5016;
constexpr int16_t kListEnd = 5017;
constexpr int16_t kText = 5005;
constexpr int16_t kSelectionSet = 5007;

// Looked up afresh on each call. The result is null when there are no services, no interface
// object, or one that does not implement CZrAddOnToolbars, so each caller has to test it.
CZrAddOnToolbars* AddOnToolbarHost()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? dynamic_cast<CZrAddOnToolbars*>(services->GetUI()) : nullptr;
}

CZrString ToolbarNameOf(const char16_t* text)
{
    return CZrString(HrtWideToString(text));
}

// One (5016) UID name group (5017) run per tool bar; null for none.
hrt_resbufW* ToolbarList(const std::vector<CZrAddOnToolbars::Entry>& entries)
{
    // Stays null while nothing is appended, which Deliver takes as nothing to hand over. Two tool
    // bars give ten items: 5016, three of 5005 and 5017, twice.
    hrt_resbufW* head = nullptr;
    for (const CZrAddOnToolbars::Entry& entry : entries) {
        HrtAppendItemW(head, kListBegin, nullptr, 0, 0.0);
        for (const CZrString* text : {&entry.uid, &entry.name, &entry.group}) {
            // Held in a local because HrtAppendItemW reads the characters through c_str().
            const std::u16string chars = text->toQString().toStdU16String();
            HrtAppendItemW(head, kText, chars.c_str(), 0, 0.0);
        }
        HrtAppendItemW(head, kListEnd, nullptr, 0, 0.0);
    }
    return head;
}

// The list after the caller's item when the out argument already holds one:
// whatever followed that item stays behind the new ones.
void Deliver(hrt_resbufW** out, hrt_resbufW* list)
{
    // With no new items the caller's argument stays exactly as it came.
    if (list == nullptr)
        return;
    if (*out == nullptr) {
        *out = list;
        return;
    }
    // With A -> B held by the caller and X -> Y new, the result is A -> X -> Y -> B. The end of
    // the new list must be linked first, since the last step overwrites the only link to B.
    hrt_resbufW* last = list;
    while (last->rbnext != nullptr)
        last = last->rbnext;
    last->rbnext = (*out)->rbnext;
    (*out)->rbnext = list;
}

// Serves both narrow list calls, with matrixOnly choosing the wide form. The wide pointer starts
// as null, so Deliver stores the new list whole, and it belongs to this function until it is freed
// below.
int32_t ListA(CZrAPI& api, hrt_resbufA** out, bool matrixOnly)
{
    hrt_resbufW* wide = nullptr;
    const int32_t result = matrixOnly ? api.GetMatrixToolbarListW(&wide) : api.GetToolbarListW(&wide);
    if (out != nullptr)
        *out = HrtConvertListToA(wide);
    // Freed also when the caller gave no place for the result.
    HrtFreeListW(wide);
    return result;
}

} // namespace

// Runs the wide form on a temporary buffer of the same size and converts what that holds. With a
// size of zero or less nothing is allocated or written, and only the result code comes back.
int32_t CZrAPIImpl::ReservedBufferA(char* buffer, int32_t size)
{
    char16_t* wide = size > 0 ? HrtAllocStringW(size) : nullptr;
    const int32_t result = ReservedBufferW(wide, size);
    if (buffer != nullptr && size > 0) {
        // The wide buffer stays empty: so does the caller's.
        const QByteArray narrow = HrtWideToString(wide).toUtf8().left(size - 1);
        // The text was cut to size - 1 bytes, which leaves room for the zero: a buffer of 8 takes
        // at most 7 bytes.
        memcpy(buffer, narrow.constData(), size_t(narrow.size()));
        buffer[narrow.size()] = '\0';
    }
    HrtFreeMemory(wide);
    return result;
}

int32_t CZrAPIImpl::ReservedBufferW(char16_t*, int32_t)
{
    ResetErrno();
    // Nothing is ever given here, and an empty text is a failure: the buffer is
    // never written.
    return HRT_ERROR;
}

int32_t CZrAPIImpl::GetToolbarListA(hrt_resbufA** list)
{
    return ListA(*this, list, false);
}

// A null argument or a missing host still answers HRT_NORM with nothing delivered. The caller has
// to look at the list, not at the code, to learn whether there are tool bars.
int32_t CZrAPIImpl::GetToolbarListW(hrt_resbufW** list)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    if (list != nullptr && toolbars != nullptr)
        Deliver(list, ToolbarList(toolbars->ListToolbars(false)));
    return HRT_NORM;
}

int32_t CZrAPIImpl::GetMatrixToolbarListA(hrt_resbufA** list)
{
    return ListA(*this, list, true);
}

// Takes the same path as GetToolbarListW; the `true` given to ListToolbars asks for the matrix
// entries only.
int32_t CZrAPIImpl::GetMatrixToolbarListW(hrt_resbufW** list)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    if (list != nullptr && toolbars != nullptr)
        Deliver(list, ToolbarList(toolbars->ListToolbars(true)));
    return HRT_NORM;
}

int32_t CZrAPIImpl::LoadCustomizationGroupA(const char* file)
{
    const std::u16string wide = HrtNarrowToString(file).toStdU16String();
    return LoadCustomizationGroupW(wide.c_str());
}

// A null file is refused here, before it could reach the host as an empty name.
int32_t CZrAPIImpl::LoadCustomizationGroupW(const char16_t* file)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars && file ? toolbars->LoadCustomizationGroup(ToolbarNameOf(file)) : HRT_ERROR;
}

int32_t CZrAPIImpl::RemoveToolbarA(const char* name)
{
    // The local string keeps the wide characters alive during the call. Its c_str() is never null,
    // so the wide form receives a text in any case, if need be an empty one.
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return RemoveToolbarW(wide.c_str());
}

// The host's own result is passed through; HRT_ERROR arises here only when there is no host.
int32_t CZrAPIImpl::RemoveToolbarW(const char16_t* name)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->RemoveToolbar(ToolbarNameOf(name)) : HRT_ERROR;
}

int32_t CZrAPIImpl::ShowToolbarA(const char* name)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return ShowToolbarW(wide.c_str());
}

// Errno is reset here because SetToolbarVisibleByName, shared with HideToolbarW, does not do it.
int32_t CZrAPIImpl::ShowToolbarW(const char16_t* name)
{
    ResetErrno();
    return SetToolbarVisibleByName(name, 1);
}

int32_t CZrAPIImpl::HideToolbarA(const char* name)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return HideToolbarW(wide.c_str());
}

int32_t CZrAPIImpl::HideToolbarW(const char16_t* name)
{
    ResetErrno();
    return SetToolbarVisibleByName(name, 0);
}

int32_t CZrAPIImpl::AddToolbarToMatrixA(const char* name, int32_t index)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return AddToolbarToMatrixW(wide.c_str(), index);
}

// The index goes on as it came; no range is checked at this level.
int32_t CZrAPIImpl::AddToolbarToMatrixW(const char16_t* name, int32_t index)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->AddToolbarToMatrix(ToolbarNameOf(name), index) : HRT_ERROR;
}

int32_t CZrAPIImpl::RemoveToolbarFromMatrixA(const char* name)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return RemoveToolbarFromMatrixW(wide.c_str());
}

int32_t CZrAPIImpl::RemoveToolbarFromMatrixW(const char16_t* name)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->RemoveToolbarFromMatrix(ToolbarNameOf(name)) : HRT_ERROR;
}

int32_t CZrAPIImpl::IsMatrixToolbarExpandedA(const char* name, int32_t* expanded)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return IsMatrixToolbarExpandedW(wide.c_str(), expanded);
}

// The value starts at -1 and is written out whatever the result, so without a host the caller
// reads -1 along with HRT_ERROR. A null `expanded` is allowed and still yields the code.
int32_t CZrAPIImpl::IsMatrixToolbarExpandedW(const char16_t* name, int32_t* expanded)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    int value = -1;
    const int32_t result = toolbars ? toolbars->IsMatrixToolbarExpanded(ToolbarNameOf(name), value) : HRT_ERROR;
    if (expanded != nullptr)
        *expanded = value;
    return result;
}

int32_t CZrAPIImpl::ExpandMatrixToolbarA(const char* name, int32_t expand)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return ExpandMatrixToolbarW(wide.c_str(), expand);
}

// Only values above 0 ask for expansion. The -1 that IsMatrixToolbarExpandedW can report therefore
// counts as "not expanded" when it is handed back here.
int32_t CZrAPIImpl::ExpandMatrixToolbarW(const char16_t* name, int32_t expand)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->ExpandMatrixToolbar(ToolbarNameOf(name), expand > 0) : HRT_ERROR;
}

int32_t CZrAPIImpl::GetToolbarPlacementA(const char* name, int32_t* code)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return GetToolbarPlacementW(wide.c_str(), code);
}

// Follows the same rule as IsMatrixToolbarExpandedW: `code` receives -1 unless the host supplies a
// value, also on failure.
int32_t CZrAPIImpl::GetToolbarPlacementW(const char16_t* name, int32_t* code)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    int value = -1;
    const int32_t result = toolbars ? toolbars->GetToolbarPlacement(ToolbarNameOf(name), value) : HRT_ERROR;
    if (code != nullptr)
        *code = value;
    return result;
}

// Short form with the position 0, 0. The closing 1 and -1 only fill the two arguments that
// PlaceToolbarExW does not use.
int32_t CZrAPIImpl::PlaceToolbarA(const char* name, int32_t code)
{
    return PlaceToolbarExA(name, code, 0, 0, 1, -1);
}

// Needs no ResetErrno of its own, since PlaceToolbarExW begins with one.
int32_t CZrAPIImpl::PlaceToolbarW(const char16_t* name, int32_t code)
{
    return PlaceToolbarExW(name, code, 0, 0, 1, -1);
}

int32_t CZrAPIImpl::PlaceToolbarExA(const char* name, int32_t code, int32_t x, int32_t y, int32_t first, int32_t second)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return PlaceToolbarExW(wide.c_str(), code, x, y, first, second);
}

// The last two arguments are unnamed and have no effect; the code and the position are all that
// reaches the host.
int32_t CZrAPIImpl::PlaceToolbarExW(const char16_t* name, int32_t code, int32_t x, int32_t y, int32_t, int32_t)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->PlaceToolbar(ToolbarNameOf(name), code, x, y) : HRT_ERROR;
}

// No text is involved, so the narrow form can forward its pointer unchanged.
int32_t CZrAPIImpl::GetMatrixPlacementA(int32_t* code)
{
    return GetMatrixPlacementW(code);
}

int32_t CZrAPIImpl::GetMatrixPlacementW(int32_t* code)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    int value = -1;
    const int32_t result = toolbars ? toolbars->GetMatrixPlacement(value) : HRT_ERROR;
    if (code != nullptr)
        *code = value;
    return result;
}

int32_t CZrAPIImpl::PlaceMatrixA(int32_t code)
{
    return PlaceMatrixW(code);
}

int32_t CZrAPIImpl::PlaceMatrixW(int32_t code)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->PlaceMatrix(code) : HRT_ERROR;
}

int32_t CZrAPIImpl::ShowAllToolbarsA(bool show)
{
    return ShowAllToolbarsW(show);
}

// Answers HRT_NORM even when there is no host to carry out the request.
int32_t CZrAPIImpl::ShowAllToolbarsW(bool show)
{
    ResetErrno();
    if (CZrAddOnToolbars* toolbars = AddOnToolbarHost())
        toolbars->ShowAllToolbars(show);
    return HRT_NORM;
}

int32_t CZrAPIImpl::ToolbarExistsA(const char* name, bool* exists)
{
    const std::u16string wide = HrtNarrowToString(name).toStdU16String();
    return ToolbarExistsW(wide.c_str(), exists);
}

// The host's result code is dropped and HRT_NORM returned in every case, so only the flag carries
// the answer. Without a host the flag is false.
int32_t CZrAPIImpl::ToolbarExistsW(const char16_t* name, bool* exists)
{
    ResetErrno();
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    bool value = false;
    if (toolbars)
        toolbars->ToolbarExists(ToolbarNameOf(name), value);
    if (exists != nullptr)
        *exists = value;
    return HRT_NORM;
}

// Common end of the show and hide calls. Any nonzero `show` means visible, and resetting errno is
// left to the callers.
int32_t CZrAPIImpl::SetToolbarVisibleByName(const char16_t* name, int32_t show)
{
    CZrAddOnToolbars* toolbars = AddOnToolbarHost();
    return toolbars ? toolbars->SetToolbarVisibleByName(ToolbarNameOf(name), show != 0) : HRT_ERROR;
}

int32_t CHRTWrapper::ShowToolbarConfig()
{
    ResetErrno();
    // The tool-bar configuration of this build is its TOOLBARS command.
    hrt_resbufW* list = BuildListW(kText, u"_TOOLBARS", 0);
    // The list was built here and stays this function's own, so it is freed whatever the command
    // answers.
    const int32_t result = CommandListW(list);
    FreeListW(list);
    return result;
}

// Here `value` is a list pointer while the wide form has a number in that place. The number goes
// into a local that is dropped, and the caller's pointer is set to null.
int32_t CHRTWrapper::GetPickFirstA(hrt_resbufA** value, hrt_resbufA** list)
{
    int32_t unused = 0;
    hrt_resbufW* wide = nullptr;
    const int32_t result = GetPickFirstW(&unused, &wide);
    if (value != nullptr)
        *value = nullptr;
    if (list != nullptr)
        *list = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return result;
}

// Both out arguments are cleared before anything can fail, so every return leaves them defined. No
// selection, or a copy that cannot be made, is HRT_NORM with a null list; only the lack of a
// current document gives HRT_NODOC.
int32_t CHRTWrapper::GetPickFirstW(int32_t* value, hrt_resbufW** list)
{
    ResetErrno();
    if (value != nullptr)
        *value = 0;
    if (list != nullptr)
        *list = nullptr;
    // The manager's current document is used, not m_document.
    CZrDocumentManagerImpl* manager = m_owner.GetManager();
    auto* document = manager ? dynamic_cast<CZrDocumentImpl*>(manager->GetCurrentDocument()) : nullptr;
    if (document == nullptr)
        return HRT_NODOC;
    CZrSelectionSetImplPrivate* pickFirst = document->GetMainSelectionSet();
    if (pickFirst == nullptr || pickFirst->GetLength() == 0 || list == nullptr)
        return HRT_NORM;
    // The add-on gets a set of its own rather than the document's main set, so freeing it does not
    // take the pick-first set away.
    CZrSelectionSetImplPrivate* copy = document->CreateSelectionSet(0, 0);
    if (copy == nullptr)
        return HRT_NORM;
    copy->SetIdArray(pickFirst, false, true);
    // Kept by this interface's registry, so its name finds it until the add-on
    // frees it (or the interface goes).
    m_selectionSets.Add(copy);
    // The add-on receives the set as a two-part name inside one 5007 item, never as a pointer.
    hrt_name name = {0, 0};
    GetSSName(name, copy);
    hrt_resbufW* item = NewResBufW(kSelectionSet);
    if (item != nullptr) {
        item->resval.rlname[0] = name[0];
        item->resval.rlname[1] = name[1];
    }
    *list = item;
    return HRT_NORM;
}

// The second argument is not used.
int32_t CHRTWrapper::SetPickFirst(const hrt_name name, int32_t)
{
    return SetPickFirstSelection(name);
}
