// The hooks add-ons register with a document (database and selection hooks,
// the selection callback), the process-wide mouse hook, and what a database
// hook may do with the entity it is told about.
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/HrtResBuf.h"

#include <QCoreApplication>

namespace {

// Selection and database hooks live in two lists on the interface object, m_selectHooks and
// m_databaseHooks, while the mouse hook is held outside it and is set or removed without a
// drawing. The narrow Add entry points convert their text and pass it to the wide ones, which
// store the hook. The Fire methods run the stored selection hooks and turn a refusal into an errno
// value. During a database notification the same list also supplies the kind and object id, from
// which an add-on can name, read or modify the entity through the document that holds it.
constexpr int kHookErrorStyle = 0x2010; // task-modal, error icon

// The text is copied into the QString, so the stored name outlives the caller's buffer; a null
// pointer gives a null string.
QString HookApplicationName(const char16_t* application)
{
    return application ? QString::fromUtf16(application) : QString();
}

// The interface object of the document whose drawing holds `id`, or null.
CZrAPI* InterfaceHoldingObject(const OdDbObjectId& id)
{
    // A null id is turned away before its database is asked for. After that, missing services, a
    // missing manager or a database that no document claims all end in null, since dynamic_cast
    // passes null through.
    if (id.isNull())
        return nullptr;
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    auto* document = manager ? dynamic_cast<CZrDocumentImpl*>(manager->GetDocumentByDatabase(id.database())) : nullptr;
    return document ? document->GetAPI() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- selection hooks

int32_t CZrAPIImpl::AddSelectionHookA(hrt_entity_hook hook, const char* application)
{
    // The local string keeps the converted text alive during the wide call. Null is passed on as
    // null, so that a missing name stays distinct from an empty one.
    const std::u16string wide = HrtNarrowToString(application).toStdU16String();
    return AddSelectionHookW(hook, application ? wide.c_str() : nullptr);
}

int32_t CZrAPIImpl::AddSelectionHookW(hrt_entity_hook hook, const char16_t* application)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    m_selectHooks.Add(hook, HookApplicationName(application));
    return HRT_NORM;
}

int32_t CZrAPIImpl::SetSelectionCallback(hrt_select_callback callback, hrt_select_callback* previous)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // The old callback must be read before the new one replaces it, or the caller would get its
    // own callback back. Without a drawing, *previous is left unwritten.
    if (previous != nullptr)
        *previous = m_selectHooks.Callback();
    m_selectHooks.SetCallback(callback);
    return HRT_NORM;
}

int32_t CZrAPIImpl::RemoveSelectionHook(hrt_entity_hook hook)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // HRT_NONE tells the caller that there was a drawing but the hook was not removed from its
    // list; HRT_ERROR is kept for having no drawing.
    return m_selectHooks.Remove(hook) ? HRT_NORM : HRT_NONE;
}

int32_t CZrAPIImpl::ClearSelectionCallback()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    m_selectHooks.SetCallback(nullptr);
    // Sent after the callback is gone, so a listener that looks for it finds none. It goes out
    // even when no callback had been set.
    NotifyAddOnsShort(AddOnNotice::kSelectionCallbackRemoved, 0);
    return HRT_NORM;
}

int32_t CZrAPIImpl::ClearSelectionHooks()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    m_selectHooks.Clear();
    return HRT_NORM;
}

// Errno is not reset on entry; it is written only when a hook's answer differs from HRT_NORM, and
// that answer itself is reduced to HRT_ERROR.
int32_t CZrAPIImpl::FireSelectionHooks(const OdDbObjectId& id)
{
    const int32_t result = m_selectHooks.FireHooks(id);
    if (result == HRT_NORM)
        return HRT_NORM;
    SetErrno(AddOnErrno::kSelectionHookFailed);
    return HRT_ERROR;
}

int32_t CZrAPIImpl::FireSelectionCallback(const void* set, int32_t length)
{
    // Tested before anything else, so a call made while the hooks are busy is refused even if
    // there is no callback or the set is empty.
    if (m_selectHooks.IsBusy()) {
        SetErrno(AddOnErrno::kSelectionCallbackBusy);
        return HRT_ERROR;
    }
    // Nothing to call or nothing selected counts as success: a length of 0 returns HRT_NORM
    // without touching the set.
    if (m_selectHooks.Callback() == nullptr || set == nullptr || length < 1)
        return HRT_NORM;
    hrt_name name = {0, 0};
    if (CZrAPI::GetSSName(name, set) != HRT_NORM)
        return HRT_ERROR;
    // Failure is reported apart from the callback's result: the flag only decides whether the
    // message box appears, and the result is returned either way.
    bool failed = false;
    const int32_t result = m_selectHooks.FireCallback(set, name, failed);
    if (failed) {
        if (CZrSystemServices* services = GetZrSystemServices())
            services->MessageBox(CZrString(QCoreApplication::translate("CHRTSelectReactor", "Error in HOOK-function.")),
                                 CZrString(u"HRT_Error"), kHookErrorStyle);
    }
    return result;
}

// ---------------------------------------------------------------- the mouse hook

int32_t CZrAPIImpl::SetMouseHook(hrt_mouse_hook hook, int16_t mask)
{
    ResetErrno();
    // The mask is clamped to 0-7, not cut down to its low bits: -3 becomes 0, 5 stays 5, and 8
    // becomes 7 where a bitwise cut would give 0.
    const int16_t limited = mask < 0 ? int16_t(0) : mask > 7 ? int16_t(7) : mask;
    // Before start-up has made the mouse reactor there is nothing to hold it.
    return SetHRTMouseHook(hook, limited) ? HRT_NORM : HRT_ERROR;
}

int32_t CZrAPIImpl::RemoveMouseHook()
{
    ResetErrno();
    // The result is ignored, so removal succeeds even when no hook was set.
    SetHRTMouseHook(nullptr, 0);
    return HRT_NORM;
}

int32_t CZrAPIImpl::GetMouseHookFilter()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    return GetHRTMouseHookFilter();
}

// ---------------------------------------------------------------- database hooks

int32_t CZrAPIImpl::AddDatabaseHookA(hrt_entity_hook hook, const char* application)
{
    const std::u16string wide = HrtNarrowToString(application).toStdU16String();
    return AddDatabaseHookW(hook, application ? wide.c_str() : nullptr);
}

int32_t CZrAPIImpl::AddDatabaseHookW(hrt_entity_hook hook, const char16_t* application)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    m_databaseHooks.Add(hook, HookApplicationName(application));
    return HRT_NORM;
}

int32_t CZrAPIImpl::RemoveDatabaseHook(hrt_entity_hook hook)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    return m_databaseHooks.Remove(hook) ? HRT_NORM : HRT_NONE;
}

int32_t CZrAPIImpl::ClearDatabaseHooks()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    m_databaseHooks.Clear();
    return HRT_NORM;
}

int32_t CZrAPIImpl::HasDatabaseHooks()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // HRT_ERROR has two meanings here, no drawing and an empty list; only HRT_NORM is unambiguous.
    return m_databaseHooks.IsEmpty() ? HRT_ERROR : HRT_NORM;
}

int32_t CZrAPIImpl::HasDatabaseHooks2()
{
    return HasDatabaseHooks();
}

int32_t CZrAPIImpl::GetNotificationKind()
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    return m_databaseHooks.Kind();
}

int32_t CZrAPIImpl::GetNotifiedEntity(const hrt_name name, hrt_name out)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || out == nullptr)
        return HRT_ERROR;
    // The caller names no entity: the question is about the notification.
    OdDbObjectId given;
    // The name must convert successfully and yield a null id; one that refers to a real entity is
    // refused.
    if (CZrAPI::GetObjectId(given, name) != HRT_NORM || !given.isNull())
        return HRT_ERROR;
    return CZrAPI::GetADSName(out, m_databaseHooks.ObjectId());
}

hrt_resbufA* CZrAPIImpl::GetEntityDataAnyDocumentA(const hrt_name name, int32_t includeErased)
{
    hrt_resbufW* wide = GetEntityDataAnyDocumentW(name, includeErased);
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    // The wide list is only a step on the way and is freed once converted; the narrow list passes
    // to the caller.
    HrtFreeListW(wide);
    return narrow;
}

hrt_resbufW* CZrAPIImpl::GetEntityDataAnyDocumentW(const hrt_name name, int32_t includeErased)
{
    ResetErrno();
    OdDbObjectId id;
    if (GetDatabaseIfAny() == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM)
        return nullptr;
    // This object's own drawing is needed only for the check above. The read runs on the interface
    // of the document that owns the entity, which may be another one.
    CZrAPI* owner = InterfaceHoldingObject(id);
    return owner ? owner->GetEntityDataW(name, includeErased) : nullptr;
}

int32_t CZrAPIImpl::ModifyNotifiedEntityA(hrt_resbufA* list)
{
    return addon_text::WithWideList(list, HRT_ERROR, [this](hrt_resbufW* wide) { return ModifyNotifiedEntityW(wide); });
}

int32_t CZrAPIImpl::ModifyNotifiedEntityW(hrt_resbufW* list)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // The notified id, not the list, picks the document to modify. If no document holds that id
    // the answer is 0, whereas a missing drawing gives HRT_ERROR.
    CZrAPI* owner = InterfaceHoldingObject(m_databaseHooks.ObjectId());
    return owner ? owner->ModifyEntityW(list) : 0;
}
