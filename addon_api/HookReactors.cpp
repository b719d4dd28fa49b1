#include "addon_api/HookReactors.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbObject.h"

#include <algorithm>

namespace {

// How often one hook may be inside its own call for one object.
constexpr int kMostNestedCalls = 4;

// Puts a value back on every way out.
template <class Value>
class HookValueRestorer
{
public:
    explicit HookValueRestorer(Value& value) : m_value(value), m_saved(value) {}
    ~HookValueRestorer() { m_value = m_saved; }
    HookValueRestorer(const HookValueRestorer&) = delete;
    HookValueRestorer& operator=(const HookValueRestorer&) = delete;

private:
    Value& m_value;
    Value m_saved;
};

} // namespace

template <class Callback>
int32_t CHRTHookReactorT<Callback>::Fire(const OdDbObjectId& id)
{
    if (id.isNull())
        return HRT_ERROR;
    hrt_name name = {0, 0};
    if (CZrAPI::GetADSName(name, id) != HRT_NORM)
        return HRT_ERROR;
    // A hook may add or remove hooks while it runs: the walk is over the list
    // as it stood when the firing began.
    const std::vector<HOOKT<Callback>> hooks = m_hooks;
    int32_t total = HRT_NORM;
    try {
        for (const HOOKT<Callback>& hook : hooks) {
            if (!hook.application.isEmpty()) {
                OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
                if (object.isNull() || object->xData(OdString(hook.application)).isNull())
                    continue;
            }
            if (hook.callback == nullptr)
                return HRT_ERROR;
            const std::pair<Callback, OdDbObjectId> call(hook.callback, id);
            if (std::count(m_calling.begin(), m_calling.end(), call) >= kMostNestedCalls) {
                total = HRT_ERROR;
                continue;
            }
            m_calling.push_back(call);
            int32_t answer = HRT_ERROR;
            try {
                answer = hook.callback(name);
            } catch (...) {
                answer = HRT_ERROR;
            }
            m_calling.pop_back();
            if (answer != HRT_NORM)
                total = HRT_ERROR;
        }
    } catch (...) {
        // Nothing the drawing or a hook throws goes back into the add-on that
        // caused the change.
        return HRT_ERROR;
    }
    return total;
}

template class CHRTHookReactorT<hrt_entity_hook>;

int32_t CHRTDatabaseReactorImpl::Notify(int32_t kind, const OdDbObjectId& id)
{
    // A notification caused by a hook comes and goes inside the outer one,
    // which then reports its own kind and object again.
    const HookValueRestorer<int32_t> kindBack(m_kind);
    const HookValueRestorer<OdDbObjectId> idBack(m_id);
    m_kind = kind;
    m_id = id;
    return Fire(id);
}

int32_t CHRTSelectReactor::FireHooks(const OdDbObjectId& id)
{
    if (m_busy)
        return HRT_NORM;
    const HookValueRestorer<bool> busyBack(m_busy);
    m_busy = true;
    return Fire(id);
}

int32_t CHRTSelectReactor::FireCallback(const void* set, const hrt_name name, bool& failed)
{
    failed = false;
    const HookValueRestorer<bool> busyBack(m_busy);
    m_busy = true;
    m_selectionSet = set;
    hrt_name given = {name[0], name[1]};
    try {
        return m_callback(given);
    } catch (...) {
        // Nothing an add-on throws goes further than its own call.
        failed = true;
        return HRT_ERROR;
    }
}
