#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CHRTHookReactors.h"

#include <QString>

#include <utility>
#include <vector>

// One registration: the callback and the application whose extended data an
// entity must carry for the callback to hear of it (empty: every entity).
template <class Callback>
struct HOOKT
{
    Callback callback = nullptr;
    QString application;
    bool operator==(const HOOKT& other) const { return callback == other.callback && application == other.application; }
};

// The hooks of one kind that add-ons registered with a document, in
// registration order, and their firing for one object.
template <class Callback>
class CHRTHookReactorT
{
public:
    virtual ~CHRTHookReactorT() = default;

    // A registration without an application replaces an earlier one of the
    // same callback; with an application both stay.
    void Add(Callback callback, const QString& application)
    {
        Remove(callback);
        m_hooks.push_back({callback, application});
    }
    // Removes the registration of the callback without an application; false
    // when there is none.
    bool Remove(Callback callback)
    {
        for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it)
            if (*it == HOOKT<Callback>{callback, QString()}) {
                m_hooks.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { m_hooks.clear(); }
    bool IsEmpty() const { return m_hooks.empty(); }

protected:
    // Calls each registration with the object's entity name. kNormal when every
    // called hook answered kNormal, else kError; a null callback stops the walk.
    int32_t Fire(const OdDbObjectId& id);

private:
    std::vector<HOOKT<Callback>> m_hooks;
    // The (callback, object) calls in progress: a hook that changes its own
    // object hears of it again, but only so many times deep.
    std::vector<std::pair<Callback, OdDbObjectId>> m_calling;
};

// The database hooks of a document and the notification in progress.
class CHRTDatabaseReactorImpl final : public CHRTHookReactorT<hrt_entity_hook>, public CHRTDatabaseReactor
{
public:
    int32_t Notify(int32_t kind, const OdDbObjectId& id) override;
    // 0 none, 1 appended, 2 erased, 4 modified.
    int32_t Kind() const { return m_kind; }
    OdDbObjectId ObjectId() const { return m_id; }

private:
    int32_t m_kind = 0;
    OdDbObjectId m_id;
};

// The selection hooks of a document, told when an add-on adds an entity to a
// selection set, and the selection callback, told of each set an add-on's
// selection request fills.
class CHRTSelectReactor final : public CHRTHookReactorT<hrt_entity_hook>
{
public:
    // A hook that adds to a set while the hooks run does not run them again
    // (kNormal, nothing called).
    int32_t FireHooks(const OdDbObjectId& id);
    hrt_select_callback Callback() const { return m_callback; }
    void SetCallback(hrt_select_callback callback)
    {
        m_callback = callback;
        m_selectionSet = nullptr;
    }
    // While the hooks or the callback run, a selection they start tells nobody.
    bool IsBusy() const { return m_busy; }
    // Calls the callback with the set's name (`set` is the set itself, kept as
    // the one the callback was last told of). The callback's answer, or kError
    // with `failed` set when it threw. The caller checks that there is a
    // callback and that nothing runs already.
    int32_t FireCallback(const void* set, const hrt_name name, bool& failed);

private:
    hrt_select_callback m_callback = nullptr;
    const void* m_selectionSet = nullptr;
    bool m_busy = false;
};
