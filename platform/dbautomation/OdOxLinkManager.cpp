/*
 * Keeps one entry per drawing database with its automation object, documents, change count, life
 * token and id numbers. Entry creates it on first need and attaches the watcher, whose callbacks
 * lead to NoteChange while the drawing is edited and to Forget at its goodbye. Plain lookups and
 * NoteChange never create an entry. The maps hold raw pointers, so Forget must run before a
 * database's address can be used again.
 */
#include "platform/dbautomation/OdOxLinkManager.h"

#include "platform/drawing/db/OdDbDatabase.h"

#include <algorithm>

IUnknown* OdOxOleLinkManager::GetIUnknown(OdDbDatabase* database) const
{
    const auto it = m_links.find(database);
    return it == m_links.end() ? nullptr : it->second.object;
}

void OdOxOleLinkManager::SetIUnknown(OdDbDatabase* database, IUnknown* object)
{
    if (!database)
        return;
    Links& links = Entry(database);
    // The new link is in place before the old object is released, since its last Release may call
    // back in here. Setting the same object again balances out: one reference taken over, one
    // given up.
    IUnknown* before = links.object;
    links.object = object;
    if (before)
        before->Release();
}

IDispatch* OdOxOleLinkManager::GetDocument(OdDbDatabase* database) const
{
    const auto it = m_links.find(database);
    return it == m_links.end() || it->second.documents.empty() ? nullptr : it->second.documents.front();
}

void OdOxOleLinkManager::SetDocument(OdDbDatabase* database, IDispatch* document)
{
    if (!database || !document)
        return;
    std::vector<IDispatch*>& documents = Entry(database).documents;
    if (std::find(documents.begin(), documents.end(), document) == documents.end())
        documents.push_back(document);
}

void OdOxOleLinkManager::ForgetDocument(IDispatch* document)
{
    if (!document)
        return;
    // The pointer is compared and never called, so a document may do this while it is being
    // destroyed.
    for (auto& [database, links] : m_links)
        std::erase(links.documents, document);
}

uint64_t OdOxOleLinkManager::ChangeSerial(OdDbDatabase* database)
{
    // Asking creates the entry and so starts the counting; a live database begins at 1, which
    // keeps 0 for null.
    return database ? Entry(database).changes : 0;
}

void OdOxOleLinkManager::NoteChange(const OdDbDatabase* database)
{
    const auto it = m_links.find(database);
    if (it != m_links.end())
        ++it->second.changes;
}

std::shared_ptr<const bool> OdOxOleLinkManager::AliveToken(OdDbDatabase* database)
{
    if (!database)
        return std::make_shared<const bool>(false);
    // Shares the flag that Forget sets to false, so a holder can still read it after the entry is
    // gone.
    return Entry(database).alive;
}

int32_t OdOxOleLinkManager::NumberOf(const OdDbObjectId& id)
{
    if (id.isNull())
        return 0;
    const auto known = m_numberOfStub.find(id.stub());
    if (known != m_numberOfStub.end())
        return known->second;
    OdDbDatabase* database = id.database();
    if (!database)
        return 0;
    // Numbers aren't handed out again after Forget: if a closed drawing had 1 and 2, the next id
    // gets 3, and an old number finds nothing.
    const int32_t number = m_nextNumber++;
    m_numberOfStub.emplace(id.stub(), number);
    m_stubOfNumber.emplace(number, id.stub());
    Entry(database).numbers.push_back(number);
    return number;
}

OdDbObjectId OdOxOleLinkManager::IdOfNumber(int32_t number) const
{
    const auto it = m_stubOfNumber.find(number);
    return it == m_stubOfNumber.end() ? OdDbObjectId() : OdDbObjectId(it->second);
}

OdOxOleLinkManager::Links& OdOxOleLinkManager::Entry(OdDbDatabase* database)
{
    auto it = m_links.find(database);
    if (it == m_links.end()) {
        it = m_links.emplace(database, Links{}).first;
        it->second.alive = std::make_shared<bool>(true);
        // Done once per entry, so each event is counted once.
        database->addReactor(&m_watcher);
    }
    return it->second;
}

void OdOxOleLinkManager::Forget(const OdDbDatabase* database)
{
    const auto it = m_links.find(database);
    if (it == m_links.end())
        return;
    // Moved out first, so the flag, numbers and object stay usable after the erase.
    Links links = std::move(it->second);
    m_links.erase(it);
    *links.alive = false;
    for (const int32_t number : links.numbers) {
        const auto stub = m_stubOfNumber.find(number);
        if (stub != m_stubOfNumber.end()) {
            m_numberOfStub.erase(stub->second);
            m_stubOfNumber.erase(stub);
        }
    }
    // The database object may hold the last client reference of nothing else;
    // it is released after the entry is gone, so its going finds no link.
    if (links.object)
        links.object->Release();
}

OdOxOleLinkManager* OdOxGetOleLinkManager()
{
    // Never destroyed: databases that outlive static destruction still call
    // their goodbye into it.
    static OdOxOleLinkManager* manager = new OdOxOleLinkManager;
    return manager;
}
