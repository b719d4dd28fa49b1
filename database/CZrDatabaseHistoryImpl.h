#pragma once

#include "database/CZrDatabaseHistory.h"

#include <map>

class OdDbDatabase;

// The history stacks of one drawing, found by name. The constructor makes the
// five standard stacks; the destructor deletes every stack the map holds.
class CZrDatabaseHistoryImpl final : public CZrDatabaseHistory
{
public:
    explicit CZrDatabaseHistoryImpl(OdDbDatabase* database);
    ~CZrDatabaseHistoryImpl();
    CZrDatabaseHistoryImpl(const CZrDatabaseHistoryImpl&) = delete;
    CZrDatabaseHistoryImpl& operator=(const CZrDatabaseHistoryImpl&) = delete;

    CZrHistoryStack* GetHistory(const CZrString& name) override;
    CZrHistoryStack*& SetHistory(const CZrString& name, CZrHistoryStack* stack) override;

    int GetHistoryCount() const { return static_cast<int>(m_stacks.size()); }

private:
    std::map<CZrString, CZrHistoryStack*> m_stacks; // ordered by CZrString::compare
    OdDbDatabase* m_database;
};
