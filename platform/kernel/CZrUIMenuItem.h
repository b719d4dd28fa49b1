/*
 * Models menus as a tree built from one record type: an item gives its children as a collection,
 * and that collection holds further items. A full walk therefore recurses from item to collection
 * to item. An item is linked to its command through GetDefinition.
 */
#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

class CZrUIItemDefinition;
class CZrUIMenuItemCollection;

// One record of a menu: a menu of the menu bar, a submenu, an entry, a
// separator or a whole context menu (told apart by its kind).
class CZrUIMenuItem
{
public:
    virtual ~CZrUIMenuItem() = default;
    virtual CZrString GetUid() const = 0;
    virtual void SetUid(const CZrString& uid) = 0;
    virtual CZrString GetLabel() const = 0;
    virtual void SetLabel(const CZrString& label) = 0;
    virtual const std::vector<CZrString>& GetAliases() const = 0;
    virtual void AddAlias(const CZrString& alias) = 0;
    virtual void SetDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIItemDefinition* GetDefinition() const = 0;
    virtual int GetReserved() const = 0;
    // Not const, so code that holds a const item can ask HasNoSubItems but cannot reach the
    // children.
    virtual CZrUIMenuItemCollection* GetSubItems() = 0;
    virtual bool HasNoSubItems() const = 0;
    virtual bool IsSeparator() const = 0;
    virtual void MakeSeparator() = 0;
    virtual int GetKind() const = 0;
    virtual void SetKind(int kind) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUIMenuItemCollection
{
public:
    virtual ~CZrUIMenuItemCollection() = default;
    virtual bool InsertAfter(CZrUIMenuItem* after, CZrUIMenuItem* item) = 0;
    virtual bool Add(CZrUIMenuItem* item) = 0;
    virtual bool Remove(CZrUIMenuItem* item) = 0;
    virtual unsigned GetCount() const = 0;
    virtual CZrUIMenuItem* GetAt(unsigned index) const = 0;
    // The flag has no default value, so the caller has to state the choice.
    virtual void Clear(bool release) = 0;
    virtual bool Contains(const CZrUIMenuItem* item) const = 0;
};
