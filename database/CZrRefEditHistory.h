#pragma once

#include "database/HistoryEntries.h"
#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrHistoryStack.h"
#include "platform/kernel/CZrString.h"

#include <deque>
#include <memory>

class OdDbDatabase;

// The reference or block being edited in place ("REFEDIT"): a stack of
// reference-edit settings, nested edits on top, and the name that REFEDITNAME
// shows. While an edit is under way (a name is set and an entry is on the
// stack) the database's object notifications go to the newest entry, so its
// working set follows what the user draws and erases.
class CZrRefEditHistory : public CZrHistoryStack
{
public:
    // With a database the history listens to it until destroyed.
    explicit CZrRefEditHistory(OdDbDatabase* database);
    ~CZrRefEditHistory() override;

    bool IsEmpty() const override { return m_stack.empty(); }
    // The newest entry; an empty stack throws OdError(eInvalidIndex).
    CZrHistoryItem& Top() override;
    void Pop() override;
    void Push(const CZrHistoryItem& item) override;
    int GetStackDepth() const override { return static_cast<int>(m_stack.size()); }

    // The newest entry as reference-edit settings, or null (empty, or an
    // entry of another kind).
    RefEditHistoryEntry* TopSettings();

    OdString GetRefEditName() const;
    // Stores the name; a non-empty name locks the newest entry's external
    // reference for editing, an empty one unlocks it.
    void SetRefEditName(const CZrString& name);

private:
    class Reactor : public OdDbDatabaseReactor
    {
    public:
        explicit Reactor(CZrRefEditHistory& owner) : m_owner(owner) {}
        void objectAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override;

    private:
        CZrRefEditHistory& m_owner;
    };

    // The entry that object notifications go to, or null outside an edit.
    RefEditHistoryEntry* EditedEntry();

    std::deque<std::unique_ptr<CZrHistoryItem>> m_stack; // oldest first
    CZrString m_name;
    OdDbDatabase* m_database;
    OdStaticRxObject<Reactor> m_reactor{*this};
};

// The twin that keeps the reference edits an undo closed, so that a redo can
// open them again ("REFEDITUNDO"). It listens to no database.
class CZrRefEditHistoryForUndo : public CZrRefEditHistory
{
public:
    explicit CZrRefEditHistoryForUndo(OdDbDatabase* database = nullptr) : CZrRefEditHistory(database) {}
};
