#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/kernel/CZrEditorReactor.h"

#include <vector>

class OdDbDatabase;

// Remembers which objects the last completed delete-like command erased, so
// that "_UNDELETE" can bring them back. One per drawing database: it listens
// to its database for erasures and to the editor for commands.
class CZrRecentlyErasedImpl : public CZrEditorReactor
{
public:
    CZrRecentlyErasedImpl();
    ~CZrRecentlyErasedImpl() override;
    CZrRecentlyErasedImpl(const CZrRecentlyErasedImpl&) = delete;
    CZrRecentlyErasedImpl& operator=(const CZrRecentlyErasedImpl&) = delete;

    // Starts listening to `database`, the editor and the command stack.
    void Attach(OdDbDatabase* database);

    // The ids the last tracked command erased when it ended normally.
    const std::vector<OdDbObjectId>& GetErasedIds() const { return m_lastErased; }
    // While on, erasures are collected as during a tracked command.
    void SetRecording(bool recording) { m_recording = recording; }
    bool IsRecording() const { return m_recording; }

    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

    // The rules, also reached by the notifications above and below.
    void OnCommand(const OdString& globalName, bool starting, bool completed);
    void OnObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased);

private:
    class DatabaseFace : public OdDbDatabaseReactor
    {
    public:
        explicit DatabaseFace(CZrRecentlyErasedImpl& owner) : m_owner(owner) {}
        void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override
        {
            m_owner.OnObjectErased(database, object, erased);
        }

    private:
        CZrRecentlyErasedImpl& m_owner;
    };

    void Detach();

    std::vector<OdDbObjectId> m_lastErased;
    std::vector<OdDbObjectId> m_collecting;
    bool m_recording = false;
    OdDbDatabase* m_database = nullptr;
    // Held so that detaching reaches the very editor and command stack
    // attached to, even after the registered ones were replaced.
    OdSmartPtr<OdEditorImpl> m_editor;
    OdSmartPtr<OdEdCommandStack> m_commandStack;
    OdStaticRxObject<DatabaseFace> m_databaseFace{*this};
};
