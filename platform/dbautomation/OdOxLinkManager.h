#pragma once

#include "platform/com/ComObjects.h"
#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdStaticRxObject.h"

class OdDbDatabase;

// Links each drawing database to its automation objects: the database object
// (a link that owns one reference) and the automation documents (not owned: a
// document object clears its link before it goes). Every client's Application
// makes its own Document object for a drawing; all of them are linked, and the
// drawing's objects answer the oldest that is left, so a client letting go of
// its objects never takes the document away from another's. It also numbers object ids
// as the 32-bit ObjectID clients see. Everything of a database is dropped when
// the database says goodbye, so nothing here outlives the drawing it names.
class OdOxOleLinkManager
{
public:
    OdOxOleLinkManager() = default;
    OdOxOleLinkManager(const OdOxOleLinkManager&) = delete;
    OdOxOleLinkManager& operator=(const OdOxOleLinkManager&) = delete;

    // The database's automation object, without a reference; null for none.
    IUnknown* GetIUnknown(OdDbDatabase* database) const;
    // Links an object to the database, taking over the caller's reference; the
    // object linked before is released. Null unlinks.
    void SetIUnknown(OdDbDatabase* database, IUnknown* object);
    // The automation document of the database (the oldest linked), without a
    // reference; null while none is linked.
    IDispatch* GetDocument(OdDbDatabase* database) const;
    // Links one more document to the database; linking it again changes nothing.
    void SetDocument(OdDbDatabase* database, IDispatch* document);
    // Unlinks a document from every database that names it (the document is
    // going, or has taken another drawing); the others stay linked.
    void ForgetDocument(IDispatch* document);

    // A count that moves whenever an object of the database is added, erased
    // or brought back, so what was read of its collections can be kept until then.
    uint64_t ChangeSerial(OdDbDatabase* database);

    // A token that reads true while the database lives; objects that outlive a
    // call keep it and ask it before they touch the database again.
    std::shared_ptr<const bool> AliveToken(OdDbDatabase* database);

    // The 32-bit number of an id, the same for the id's lifetime (0 for null).
    int32_t NumberOf(const OdDbObjectId& id);
    // The id of a number, or null when the number names nothing alive.
    OdDbObjectId IdOfNumber(int32_t number) const;

    // Drops everything of a database (its goodbye).
    void Forget(const OdDbDatabase* database);

private:
    struct Links
    {
        IUnknown* object = nullptr;        // one reference
        std::vector<IDispatch*> documents; // oldest first, no reference
        uint64_t changes = 1;
        std::shared_ptr<bool> alive;
        std::vector<int32_t> numbers;
    };
    Links& Entry(OdDbDatabase* database);

    void NoteChange(const OdDbDatabase* database);

    class GoodbyeWatcher : public OdDbDatabaseReactor
    {
    public:
        explicit GoodbyeWatcher(OdOxOleLinkManager& owner) : m_owner(owner) {}
        void goodbye(const OdDbDatabase* database) override { m_owner.Forget(database); }
        void objectAppended(const OdDbDatabase* database, const OdDbObject*) override { m_owner.NoteChange(database); }
        void objectUnAppended(const OdDbDatabase* database, const OdDbObject*) override
        {
            m_owner.NoteChange(database);
        }
        void objectReAppended(const OdDbDatabase* database, const OdDbObject*) override
        {
            m_owner.NoteChange(database);
        }
        void objectErased(const OdDbDatabase* database, const OdDbObject*, bool) override
        {
            m_owner.NoteChange(database);
        }

    private:
        OdOxOleLinkManager& m_owner;
    };
    OdStaticRxObject<GoodbyeWatcher> m_watcher{*this};

    std::map<const OdDbDatabase*, Links> m_links;
    std::unordered_map<OdDbStub*, int32_t> m_numberOfStub;
    std::unordered_map<int32_t, OdDbStub*> m_stubOfNumber;
    int32_t m_nextNumber = 1;
};

// The process's one link manager.
OdOxOleLinkManager* OdOxGetOleLinkManager();
