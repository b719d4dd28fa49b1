/*
 * Keeps the stack of in-place edits and passes database notifications on to the newest entry. The
 * nested reactor receives each event and asks EditedEntry for a target, which is null unless a
 * name is set and the top entry holds reference-edit settings. The database is held as a plain
 * pointer and must outlive this object.
 */
#include "database/CZrRefEditHistory.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

CZrRefEditHistory::CZrRefEditHistory(OdDbDatabase* database) : m_database(database)
{
    if (m_database)
        m_database->addReactor(&m_reactor);
}

CZrRefEditHistory::~CZrRefEditHistory()
{
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

CZrHistoryItem& CZrRefEditHistory::Top()
{
    if (m_stack.empty())
        throw OdError(eInvalidIndex);
    return *m_stack.back();
}

void CZrRefEditHistory::Pop()
{
    if (!m_stack.empty())
        m_stack.pop_back();
}

void CZrRefEditHistory::Push(const CZrHistoryItem& item)
{
    // Stores a clone, so later changes to the caller's item do not reach the stack.
    m_stack.push_back(item.Clone());
}

RefEditHistoryEntry* CZrRefEditHistory::TopSettings()
{
    return m_stack.empty() ? nullptr : dynamic_cast<RefEditHistoryEntry*>(m_stack.back().get());
}

OdString CZrRefEditHistory::GetRefEditName() const
{
    return OdString(m_name.c_str());
}

void CZrRefEditHistory::SetRefEditName(const CZrString& name)
{
    m_name = name;
    // Uses TopSettings because EditedEntry gives null once the name is empty, and the entry would
    // then never be unlocked.
    if (RefEditHistoryEntry* top = TopSettings())
        top->LockXRef(!m_name.isEmpty());
}

RefEditHistoryEntry* CZrRefEditHistory::EditedEntry()
{
    return m_name.isEmpty() ? nullptr : TopSettings();
}

void CZrRefEditHistory::Reactor::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
    if (RefEditHistoryEntry* entry = m_owner.EditedEntry())
        entry->AppendObject(object, true);
}

void CZrRefEditHistory::Reactor::objectUnAppended(const OdDbDatabase*, const OdDbObject* object)
{
    if (RefEditHistoryEntry* entry = m_owner.EditedEntry())
        entry->ObjectUnAppended(object);
}

void CZrRefEditHistory::Reactor::objectReAppended(const OdDbDatabase*, const OdDbObject* object)
{
    // An object that comes back through a redo joins the working set just as a new one does.
    if (RefEditHistoryEntry* entry = m_owner.EditedEntry())
        entry->AppendObject(object, true);
}

void CZrRefEditHistory::Reactor::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
    if (RefEditHistoryEntry* entry = m_owner.EditedEntry())
        entry->ObjectModified(object);
}

void CZrRefEditHistory::Reactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
    // The flag is passed on, so the entry hears of restored objects as well as erased ones.
    if (RefEditHistoryEntry* entry = m_owner.EditedEntry())
        entry->ObjectErased(object, erased);
}
