#include "database/CZrDatabaseHistoryImpl.h"

#include "database/CZrFindFileDatabaseCache.h"
#include "database/CZrRefEditHistory.h"
#include "database/CZrUCSHistory.h"
#include "platform/kernel/CZrHistoryStack.h"

#include <memory>

CZrDatabaseHistoryImpl::CZrDatabaseHistoryImpl(OdDbDatabase* database) : m_database(database)
{
    // Every stack is in the map as soon as it exists, so a throwing
    // constructor further down leaves nothing behind that the destructor
    // would miss.
    try {
        SetHistory(CZrString(u"CCS"), new CZrUCSHistory(m_database));
        SetHistory(CZrString(u"REFEDIT"), new CZrRefEditHistory(m_database));
        SetHistory(CZrString(u"REFEDITUNDO"), new CZrRefEditHistoryForUndo(nullptr));
        SetHistory(CZrString(u"FINDFILEDATA"), new CZrFindFileDatabaseCache());
        // The dimension commands keep their last dimensions here; they push
        // their own entries.
        SetHistory(CZrString(u"LASTDIM"), new CZrHistoryStackImpl());
    } catch (...) {
        for (auto& [name, stack] : m_stacks)
            delete stack;
        throw;
    }
}

CZrDatabaseHistoryImpl::~CZrDatabaseHistoryImpl()
{
    for (auto& [name, stack] : m_stacks)
        delete stack;
}

CZrHistoryStack* CZrDatabaseHistoryImpl::GetHistory(const CZrString& name)
{
    const auto found = m_stacks.find(name);
    return found == m_stacks.end() ? nullptr : found->second;
}

CZrHistoryStack*& CZrDatabaseHistoryImpl::SetHistory(const CZrString& name, CZrHistoryStack* stack)
{
    CZrHistoryStack*& entry = m_stacks[name];
    entry = stack;
    return entry;
}
