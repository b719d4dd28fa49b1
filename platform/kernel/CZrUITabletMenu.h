#pragma once

#include "platform/kernel/CZrString.h"

class CZrUIItemDefinition;

// One menu area of a digitiser tablet overlay: a grid of cells, each naming
// the command definition a pick in it runs.
class CZrUITabletMenu
{
public:
    virtual ~CZrUITabletMenu() = default;
    virtual int GetRowCount() const = 0;
    virtual bool SetRowCount(int rows) = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool SetColumnCount(int columns) = 0;
    virtual CZrUIItemDefinition* GetCell(int row, int column) const = 0;
    virtual bool SetCell(int row, int column, CZrUIItemDefinition* definition) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsTransient() const = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUITabletMenusCollection
{
public:
    virtual ~CZrUITabletMenusCollection() = default;
    virtual bool Add(CZrUITabletMenu* menu) = 0;
    virtual bool Remove(CZrUITabletMenu* menu) = 0;
    virtual unsigned GetCount() const = 0;
    // The index must be below the count.
    virtual CZrUITabletMenu* GetAt(unsigned index) const = 0;
};
