/*
 * Passes drawing, editor and LISP events to one list of reactors, and makes the editor findable
 * through the system registry. The fire_ methods are generated by macros; they hand broadcast a
 * small lambda, and broadcast runs it on the listed objects that answer the reactor interface the
 * event needs. A recursive mutex guards the list, so a reactor may add, remove or fire again from
 * inside a notification on the same thread. odedRegisterEditor enters an editor under the two keys
 * that odedEditor and odrxEvent look up.
 */
#include "platform/drawing/OdEditorImpl.h"

#include "platform/drawing/OdEdLispEngineReactor.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <algorithm>

// OdRxEvent has pure virtual methods and OdEditor inherits them, so both take the form without a
// constructor; OdEditorImpl is the one that can be created.
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEditor, OdRxEvent)
ODRX_CONS_DEFINE_MEMBERS(OdEditorImpl, OdEditor)

namespace {
// Both keys lead to the same object once odedRegisterEditor has run: one for callers that want the
// editor, one for those that need just the event source.
const OdChar* const kEditorKey = u"OdEditor";
const OdChar* const kEventKey = u"OdRxEvent";
} // namespace

OdEditorImpl::OdEditorImpl() = default;

OdEditorImpl::~OdEditorImpl() = default;

void OdEditorImpl::addReactor(OdRxEventReactor* reactor)
{
    // The cast selects the OdRxObject overload, which does the work. Without it the call would
    // resolve to this same method and recurse without end.
    addReactor(static_cast<OdRxObject*>(reactor));
}

void OdEditorImpl::removeReactor(OdRxEventReactor* reactor)
{
    removeReactor(static_cast<OdRxObject*>(reactor));
}

void OdEditorImpl::addReactor(OdRxObject* reactor)
{
    // Null is dropped here, so the list holds no null entries and broadcast can use its candidates
    // without a check.
    if (!reactor)
        return;
    // The lookup and the insertion share one lock; otherwise two threads adding the same reactor
    // could both find it missing and enter it twice.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A reactor is registered once; adding it again changes nothing.
    if (!isRegistered(reactor))
        m_reactors.emplace_back(reactor);
}

void OdEditorImpl::removeReactor(OdRxObject* reactor)
{
    // Declared before the locked block so that it outlives the lock: if this is the last
    // reference, the reactor is destroyed after the lock taken here is released. During a
    // broadcast the snapshot holds a reference as well, so a reactor that removes itself is not
    // destroyed in the middle of its own call.
    OdRxObjectPtr removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                                     [reactor](const OdRxObjectPtr& r) { return r.get() == reactor; });
        // Removing a reactor that was not added, or null, changes nothing.
        if (it == m_reactors.end())
            return;
        removed = *it;
        m_reactors.erase(it);
    }
    // `removed` releases the list's reference outside the lock.
}

std::size_t OdEditorImpl::numReactors() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_reactors.size();
}

// Takes no lock of its own: addReactor and broadcast call it with the mutex already held, and a
// new caller must do the same. The search is linear and compares addresses, and broadcast repeats
// it for each reactor in its snapshot.
bool OdEditorImpl::isRegistered(const OdRxObject* reactor) const
{
    return std::any_of(m_reactors.begin(), m_reactors.end(),
                       [reactor](const OdRxObjectPtr& r) { return r.get() == reactor; });
}

// Params and Args come in parentheses so that their commas do not split the macro's arguments. For
// beginSave this gives fire_beginSave(db, intendedName), which calls r->beginSave(db,
// intendedName), so Name must match the reactor's method exactly. Capturing by reference is enough
// because broadcast finishes before the method returns.
#define OD_FIRE_EVENT(Name, Params, Args)                                                                              \
    void OdEditorImpl::fire_##Name Params                                                                              \
    {                                                                                                                  \
        broadcast<OdRxEventReactor>([&](OdRxEventReactor* r) { r->Name Args; });                                       \
    }
// Reaches only objects that answer OdEditorReactor; a reactor that answers just the database
// events is passed over.
#define OD_FIRE_EDITOR(Name, Params, Args)                                                                             \
    void OdEditorImpl::fire_##Name Params                                                                              \
    {                                                                                                                  \
        broadcast<OdEditorReactor>([&](OdEditorReactor* r) { r->Name Args; });                                         \
    }
// OdEdLispEngineReactor does not derive from OdRxEventReactor, so such a reactor enters the list
// through the OdRxObject overload of addReactor.
#define OD_FIRE_LISP(Name, Params, Args)                                                                               \
    void OdEditorImpl::fire_##Name Params                                                                              \
    {                                                                                                                  \
        broadcast<OdEdLispEngineReactor>([&](OdEdLispEngineReactor* r) { r->Name Args; });                             \
    }

OD_FIRE_EVENT(dwgFileOpened, (OdDbDatabase * db, const OdString& fileName), (db, fileName))
OD_FIRE_EVENT(initialDwgFileOpenComplete, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(redirected, (const OdDbObjectId& newId, const OdDbObjectId& oldId), (newId, oldId))
OD_FIRE_EVENT(databaseConstructed, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(databaseToBeDestroyed, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(beginSave, (OdDbDatabase * db, const OdString& intendedName), (db, intendedName))
OD_FIRE_EVENT(saveComplete, (OdDbDatabase * db, const OdString& actualName), (db, actualName))
OD_FIRE_EVENT(abortSave, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(beginDxfIn, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(abortDxfIn, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(dxfInComplete, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(beginDxfOut, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(abortDxfOut, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(dxfOutComplete, (OdDbDatabase * db), (db))
OD_FIRE_EVENT(beginInsert, (OdDbDatabase * to, const OdString& blockName, OdDbDatabase* from), (to, blockName, from))
OD_FIRE_EVENT(otherInsert, (OdDbDatabase * to, OdDbIdMapping& idMap, OdDbDatabase* from), (to, idMap, from))
OD_FIRE_EVENT(abortInsert, (OdDbDatabase * to), (to))
OD_FIRE_EVENT(endInsert, (OdDbDatabase * to), (to))
OD_FIRE_EVENT(beginAttach, (OdDbDatabase * to, const OdString& fileName, OdDbDatabase* from), (to, fileName, from))
OD_FIRE_EVENT(otherAttach, (OdDbDatabase * to, OdDbDatabase* from), (to, from))
OD_FIRE_EVENT(abortAttach, (OdDbDatabase * from), (from))
OD_FIRE_EVENT(endAttach, (OdDbDatabase * to), (to))
OD_FIRE_EVENT(beginDeepClone, (OdDbDatabase * to, OdDbIdMapping& idMap), (to, idMap))
OD_FIRE_EVENT(endDeepClone, (OdDbIdMapping & idMap), (idMap))
OD_FIRE_EVENT(abortDeepClone, (OdDbIdMapping & idMap), (idMap))

OD_FIRE_EDITOR(beginDwgOpen, (const OdString& fileName), (fileName))
OD_FIRE_EDITOR(endDwgOpen, (const OdString& fileName, OdDbDatabase* db), (fileName, db))
OD_FIRE_EDITOR(beginClose, (OdDbDatabase * db), (db))
OD_FIRE_EDITOR(sysVarWillChange, (const OdDbDatabase* db, const OdString& name), (db, name))
OD_FIRE_EDITOR(sysVarChanged, (const OdDbDatabase* db, const OdString& name), (db, name))
OD_FIRE_EDITOR(modelessOperationWillStart, (const OdString& context), (context))
OD_FIRE_EDITOR(modelessOperationEnded, (const OdString& context), (context))
OD_FIRE_EDITOR(beginQuit, (), ())
OD_FIRE_EDITOR(quitAborted, (), ())
OD_FIRE_EDITOR(quitWillStart, (), ())

OD_FIRE_LISP(lispWillStart, (OdEdCommandContext * ctx, const OdString& firstLine), (ctx, firstLine))
OD_FIRE_LISP(lispEnded, (OdEdCommandContext * ctx), (ctx))
OD_FIRE_LISP(lispCancelled, (OdEdCommandContext * ctx), (ctx))

OdEditorPtr odedEditor()
{
    // Asked for by every variable change and command event.
    thread_local OdRxDictionaryEntryCache entry(kEditorKey);
    // The cache is thread_local, so threads do not share it and its own state needs no lock.
    return OdEditor::cast(entry.peek(*odrxSysRegistry()));
}

OdRxEventPtr odrxEvent()
{
    return OdRxEvent::cast(odrxSysRegistry()->getAt(OdString(kEventKey)).get());
}

void odedRegisterEditor(OdEditor* editor)
{
    // The two keys are set and removed together, so that odedEditor and odrxEvent keep answering
    // the same object.
    if (editor) {
        odrxSysRegistry()->putAt(OdString(kEditorKey), editor);
        odrxSysRegistry()->putAt(OdString(kEventKey), editor);
    } else {
        odrxSysRegistry()->remove(OdString(kEditorKey));
        odrxSysRegistry()->remove(OdString(kEventKey));
    }
}

OdEditorImplPtr odedCreateEditor()
{
    // The caller holds the new editor through the returned pointer and must pass it to
    // odedRegisterEditor before odedEditor can find it.
    return OdRxObjectImpl<OdEditorImpl>::createObject();
}
