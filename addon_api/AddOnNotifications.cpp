// Events of a document told to the add-on libraries loaded in it, through
// the export each library may have: the narrow one when it has both.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/lisp/ViVOROInterface.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

// The add-on header spells the results out for add-ons built on their own;
// they are the program's results, and stay so.
static_assert(HRT_NORM == OdRoadResult::kNormal && HRT_ERROR == OdRoadResult::kError &&
              HRT_CANCEL == OdRoadResult::kCancel);

int32_t CZrAPIImpl::NotifyAddOns(int32_t code, const char16_t* text)
{
    ResetErrno();
    if (text == nullptr) {
        NotifyAddOnDlls(code, nullptr);
        return HRT_NORM;
    }
    // A list that cannot be made is a notification not sent.
    hrt_resbufW* list = BuildListW(HRTRT_STR, text, 0);
    if (list != nullptr) {
        NotifyAddOnDlls(code, list);
        FreeListW(list);
    }
    return HRT_NORM;
}

int32_t CZrAPIImpl::NotifyAddOnsShort(int32_t code, int16_t value)
{
    ResetErrno();
    hrt_resbufW* list = BuildListW(HRTRT_SHORT, static_cast<int32_t>(value), 0);
    NotifyAddOnDlls(code, list);
    FreeListW(list);
    return HRT_NORM;
}

int32_t CZrAPIImpl::NotifyAddOnDlls(int32_t, hrt_resbufW*)
{
    // Attached to no document, there is nobody to tell.
    return HRT_NORM;
}

void CHRTWrapper::RefreshNotificationReceivers(const std::vector<std::u16string>& paths)
{
    m_receiverPaths = paths;
    m_receivers.clear();
    for (const std::u16string& listed : paths) {
        const QString path = QDir::toNativeSeparators(QString::fromStdU16String(listed));
        if (!QFile::exists(path))
            continue;
        // Only a library already in the process is told; none is loaded for it.
        // The engine keeps the library loaded while it lists it, so the entry
        // points stay valid after this look-up lets go of its own reference.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            continue;
        NotificationReceiver receiver;
        receiver.narrow = reinterpret_cast<hrt_notify_app_function>(dlsym(handle, "hrt_notify_app"));
        receiver.wide = reinterpret_cast<hrt_notify_appW_function>(dlsym(handle, "hrt_notify_appW"));
        dlclose(handle);
        if (receiver.narrow != nullptr || receiver.wide != nullptr)
            m_receivers.push_back(receiver);
    }
}

int32_t CHRTWrapper::NotifyAddOnDlls(int32_t code, hrt_resbufW* list)
{
    // The libraries are those of this object's own document. A closing
    // document lets go of its drawing, and so of this object, before it tells
    // of its end (7); its engine still lists what it has loaded, and those
    // libraries hear of it.
    const auto engineNow = [this] { return m_owner.GetLISPKernel().GetEngine(); };
    ViVOROEngine* engine = engineNow();
    if (engine == nullptr)
        return HRT_NORM;
    if (engine->loadedAddOns() != m_receiverPaths)
        RefreshNotificationReceivers(engine->loadedAddOns());
    const std::vector<NotificationReceiver> receivers = m_receivers;
    for (const NotificationReceiver& receiver : receivers) {
        // A receiver may unload libraries: the later ones are then looked up again.
        if (engine != engineNow() || engine->loadedAddOns() != m_receiverPaths)
            break;
        try {
            if (receiver.narrow != nullptr) {
                hrt_resbufA* narrow = HrtConvertListToA(list);
                receiver.narrow(code, narrow);
                HrtFreeListA(narrow);
            } else {
                receiver.wide(code, list);
            }
        } catch (...) {
            // What a receiver does with the event is its own affair.
        }
    }
    return HRT_NORM;
}
