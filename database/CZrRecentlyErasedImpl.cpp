/*
 * Collects the ids of objects erased while a tracked command runs and keeps them once it
 * completes. Command notifications all end up in OnCommand, which switches recording on and off,
 * while erasures arrive through the database reactor in OnObjectErased. Ids gather in one list and
 * move to the published one only on success. Attach must come first, since nothing arrives without
 * it.
 */
#include "database/CZrRecentlyErasedImpl.h"

#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObject.h"

#include <array>

namespace {

// Commands whose erasures "_UNDELETE" can bring back.
bool IsTrackedCommand(const OdString& name)
{
    static const std::array<OdString, 5> tracked = {OdString(u"_DELETE"), OdString(u"_MAKEBLOCK"),
                                                    OdString(u"_EXPORTDRAWING"), OdString(u"_-MAKEBLOCK"),
                                                    OdString(u"_-EXPORTDRAWING")};
    for (const OdString& t : tracked)
        if (name.compare(t) == 0)
            return true;
    return false;
}

// Commands after which the remembered erasures no longer apply.
bool IsForgettingCommand(const OdString& name)
{
    return name.compare(OdString(u"_UNDELETE")) == 0 || name.compare(OdString(u"_CLOSECOMPONENT")) == 0 ||
           name.compare(OdString(u"_SAVECOMPONENT")) == 0;
}

} // namespace

CZrRecentlyErasedImpl::CZrRecentlyErasedImpl() = default;

CZrRecentlyErasedImpl::~CZrRecentlyErasedImpl()
{
    // The database, the editor and the command stack were given pointers into this object, so they
    // must be told to drop them before it goes.
    Detach();
}

void CZrRecentlyErasedImpl::Attach(OdDbDatabase* database)
{
    // Attaching again first removes the old registrations, so an event is not delivered twice.
    Detach();
    m_database = database;
    if (m_database)
        m_database->addReactor(&m_databaseFace);
    OdEditorPtr editor = odedEditor();
    // With an editor of any other class m_editor stays null, and Detach then skips that step.
    if (auto* impl = dynamic_cast<OdEditorImpl*>(editor.get())) {
        m_editor = impl;
        m_editor->addReactor(asRxObject());
    }
    if (OdEdCommandStack* stack = odedRegCmds()) {
        m_commandStack = stack;
        m_commandStack->addReactor(this);
    }
}

void CZrRecentlyErasedImpl::Detach()
{
    if (m_database) {
        m_database->removeReactor(&m_databaseFace);
        m_database = nullptr;
    }
    if (!m_editor.isNull()) {
        // The reactor is removed while the reference is still held, because letting go first could
        // lose the object it is registered with.
        m_editor->removeReactor(asRxObject());
        m_editor.release();
    }
    if (!m_commandStack.isNull()) {
        m_commandStack->removeReactor(this);
        m_commandStack.release();
    }
}

// When _DELETE starts, recording goes on and the collecting list is emptied. If it ends normally,
// the ids replace the last set. If it is cancelled or fails they are dropped, and the set from the
// earlier command stays available.
void CZrRecentlyErasedImpl::OnCommand(const OdString& globalName, bool starting, bool completed)
{
    if (IsTrackedCommand(globalName)) {
        m_recording = starting;
        if (!starting && completed)
            m_lastErased = std::move(m_collecting);
        // Also needed after the move, which leaves the vector in an unspecified state.
        m_collecting.clear();
    } else if (!starting && IsForgettingCommand(globalName)) {
        m_lastErased.clear();
    }
}

void CZrRecentlyErasedImpl::OnObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased)
{
    // The notification also comes with erased false when an object is restored, and that must not
    // add an id.
    if (m_recording && erased && object && database == m_database)
        m_collecting.push_back(object->objectId());
}

void CZrRecentlyErasedImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext*)
{
    if (command)
        OnCommand(command->globalName(), true, true);
}

void CZrRecentlyErasedImpl::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
    if (command)
        OnCommand(command->globalName(), false, true);
}

void CZrRecentlyErasedImpl::commandCancelled(OdEdCommand* command, OdEdCommandContext*)
{
    if (command)
        OnCommand(command->globalName(), false, false);
}

void CZrRecentlyErasedImpl::commandFailed(OdEdCommand* command, OdEdCommandContext*)
{
    if (command)
        OnCommand(command->globalName(), false, false);
}
