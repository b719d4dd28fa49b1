#pragma once

#include "platform/drawing/OdEditorReactor.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <mutex>
#include <vector>

class OdDbDatabase;
class OdDbIdMapping;
class OdEdCommandContext;

// The event source that database-level reactors attach to.
class OdRxEvent : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxEvent);

public:
    virtual void addReactor(OdRxEventReactor* reactor) = 0;
    virtual void removeReactor(OdRxEventReactor* reactor) = 0;
};
using OdRxEventPtr = OdSmartPtr<OdRxEvent>;

class OdEditor : public OdRxEvent
{
    ODRX_DECLARE_MEMBERS(OdEditor);
};
using OdEditorPtr = OdSmartPtr<OdEditor>;

// The platform's editor: one list of reactors, each asked through queryX for
// the reactor interface a notification needs (OdRxEventReactor,
// OdEditorReactor or OdEdLispEngineReactor).
//
// Broadcasts are re-entrant. Each takes the lock and a snapshot of the list,
// then calls every reactor of the snapshot that is still in the live list:
// a reactor removed during the pass is skipped, one added during it is not
// called, and a reactor may start another broadcast. When a reactor throws,
// the lock is released and the exception propagates.
//
// The list holds a reference to each reactor.
class OdEditorImpl : public OdEditor
{
    ODRX_DECLARE_MEMBERS(OdEditorImpl);

public:
    OdEditorImpl();
    ~OdEditorImpl() override;

    void addReactor(OdRxEventReactor* reactor) override;
    void removeReactor(OdRxEventReactor* reactor) override;
    // Any object answering one of the reactor interfaces through queryX.
    void addReactor(OdRxObject* reactor);
    void removeReactor(OdRxObject* reactor);
    std::size_t numReactors() const;

    // Database events (OdRxEventReactor).
    void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName);
    void fire_initialDwgFileOpenComplete(OdDbDatabase* db);
    void fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId);
    void fire_databaseConstructed(OdDbDatabase* db);
    void fire_databaseToBeDestroyed(OdDbDatabase* db);
    void fire_beginSave(OdDbDatabase* db, const OdString& intendedName);
    void fire_saveComplete(OdDbDatabase* db, const OdString& actualName);
    void fire_abortSave(OdDbDatabase* db);
    void fire_beginDxfIn(OdDbDatabase* db);
    void fire_abortDxfIn(OdDbDatabase* db);
    void fire_dxfInComplete(OdDbDatabase* db);
    void fire_beginDxfOut(OdDbDatabase* db);
    void fire_abortDxfOut(OdDbDatabase* db);
    void fire_dxfOutComplete(OdDbDatabase* db);
    void fire_beginInsert(OdDbDatabase* to, const OdString& blockName, OdDbDatabase* from);
    void fire_otherInsert(OdDbDatabase* to, OdDbIdMapping& idMap, OdDbDatabase* from);
    void fire_abortInsert(OdDbDatabase* to);
    void fire_endInsert(OdDbDatabase* to);
    void fire_beginAttach(OdDbDatabase* to, const OdString& fileName, OdDbDatabase* from);
    void fire_otherAttach(OdDbDatabase* to, OdDbDatabase* from);
    void fire_abortAttach(OdDbDatabase* from);
    void fire_endAttach(OdDbDatabase* to);
    void fire_beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap);
    void fire_endDeepClone(OdDbIdMapping& idMap);
    void fire_abortDeepClone(OdDbIdMapping& idMap);

    // Editor events (OdEditorReactor).
    void fire_beginDwgOpen(const OdString& fileName);
    void fire_endDwgOpen(const OdString& fileName, OdDbDatabase* db);
    void fire_beginClose(OdDbDatabase* db);
    void fire_sysVarWillChange(const OdDbDatabase* db, const OdString& name);
    void fire_sysVarChanged(const OdDbDatabase* db, const OdString& name);
    void fire_modelessOperationWillStart(const OdString& context);
    void fire_modelessOperationEnded(const OdString& context);
    void fire_beginQuit();
    void fire_quitAborted();
    void fire_quitWillStart();

    // LISP events (OdEdLispEngineReactor).
    void fire_lispWillStart(OdEdCommandContext* ctx, const OdString& firstLine);
    void fire_lispEnded(OdEdCommandContext* ctx);
    void fire_lispCancelled(OdEdCommandContext* ctx);

protected:
    // Calls `notify` on every reactor of the snapshot still registered that
    // answers Reactor; see the class comment.
    template <class Reactor, class Notify>
    void broadcast(Notify notify)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::vector<OdRxObjectPtr> snapshot = m_reactors;
        for (const OdRxObjectPtr& candidate : snapshot) {
            if (!isRegistered(candidate.get()))
                continue;
            OdSmartPtr<Reactor> reactor = Reactor::cast(candidate.get());
            if (reactor.isNull())
                continue;
            notify(reactor.get());
        }
    }

private:
    bool isRegistered(const OdRxObject* reactor) const;

    mutable std::recursive_mutex m_mutex;
    std::vector<OdRxObjectPtr> m_reactors;
};
using OdEditorImplPtr = OdSmartPtr<OdEditorImpl>;

// The registered editor (registry key "OdEditor"), or null.
OdEditorPtr odedEditor();
// The registered event source (registry key "OdRxEvent"), or null.
OdRxEventPtr odrxEvent();
// Enters `editor` under "OdEditor" and "OdRxEvent"; null removes both.
void odedRegisterEditor(OdEditor* editor);
// A new platform editor (not registered).
OdEditorImplPtr odedCreateEditor();
