#pragma once

#include "platform/kernel/CZrHistoryItem.h"
#include "platform/kernel/CZrHistoryStack.h"
#include "platform/kernel/CZrString.h"

#include <map>

// The table of support files found for one drawing: file name as asked to
// the full path found.
class CZrFindFileDatabaseData : public CZrHistoryItemOf<CZrFindFileDatabaseData>
{
public:
    std::map<CZrString, CZrString>& GetData() { return m_data; }
    const std::map<CZrString, CZrString>& GetData() const { return m_data; }

private:
    std::map<CZrString, CZrString> m_data;
};

// The drawing's find-file cache ("FINDFILEDATA"): a stack of exactly one
// entry that never changes; pushes and pops do nothing.
class CZrFindFileDatabaseCache : public CZrHistoryStack
{
public:
    bool IsEmpty() const override { return false; }
    CZrHistoryItem& Top() override { return m_data; }
    void Pop() override {}
    void Push(const CZrHistoryItem&) override {}
    int GetStackDepth() const override { return 1; }

    CZrFindFileDatabaseData& Data() { return m_data; }

private:
    CZrFindFileDatabaseData m_data;
};
