/*
 * Pure interfaces for a tree of tool bar records: an item gives its children through GetSubItems
 * as a collection of the same item type. The one item type serves for whole bars and for what sits
 * on them, so it carries placement and matrix values next to the definition link. Code that walks
 * the tree has to look at the type and the separator flag to know what it is holding.
 */
#pragma once

#include "platform/kernel/CZrString.h"

class CZrUIItemDefinition;
class CZrUIToolbarItemCollection;

// One record of a tool bar: the tool bar itself at the top level of a group,
// or a button (type 0), control (1), flyout (2) or separator on it.
class CZrUIToolbarItem
{
public:
    virtual ~CZrUIToolbarItem() = default;
    virtual CZrString GetUid() const = 0;
    virtual void SetUid(const CZrString& uid) = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual void SetDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIItemDefinition* GetDefinition() const = 0;
    virtual int GetReserved() const = 0;
    virtual CZrUIToolbarItemCollection* GetSubItems() = 0;
    // The type can only be read: unlike a menu item's kind, which has SetKind, it has no setter
    // here.
    virtual int GetType() const = 0;
    virtual bool HasNoSubItems() const = 0;
    virtual bool IsSeparator() const = 0;
    // This interface has no call that turns a separator back into an ordinary item.
    virtual void MakeSeparator() = 0;
    // Visible, visible in matrix and on by default are three values with separate setters; this
    // interface promises no link between them, so set the one that is meant.
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisibleInMatrix() const = 0;
    virtual void SetVisibleInMatrix(bool visible) = 0;
    virtual bool IsOnByDefault() const = 0;
    virtual void SetOnByDefault(bool on) = 0;
    virtual int GetOrientation() const = 0;
    virtual void SetOrientation(int orientation) = 0;
    virtual bool IsMovable() const = 0;
    virtual void SetMovable(bool movable) = 0;
    virtual int GetDefaultX() const = 0;
    virtual void SetDefaultX(int x) = 0;
    virtual int GetDefaultY() const = 0;
    virtual void SetDefaultY(int y) = 0;
    virtual bool IsInMatrix() const = 0;
    virtual void SetInMatrix(bool in) = 0;
    virtual int GetMatrixIndex() const = 0;
    virtual void SetMatrixIndex(int index) = 0;
    // Not const and answers with a bool, so treat it as an action with a result and not as a
    // query.
    virtual bool DropFromHiddenMatrix() = 0;
    virtual bool IsExpanded() const = 0;
    virtual void SetExpanded(bool expanded) = 0;
    virtual int GetRows() const = 0;
    virtual void SetRows(int rows) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual void SyncMatrixEntry() = 0;
    // This is text and not a pointer, so it does not by itself give access to another item.
    virtual CZrString GetFlyout() const = 0;
    virtual void SetFlyout(const CZrString& flyout) = 0;
    virtual int GetDockRow() const = 0;
    virtual void SetDockRow(int row) = 0;
    virtual int GetDockColumn() const = 0;
    virtual void SetDockColumn(int column) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUIToolbarItemCollection
{
public:
    virtual ~CZrUIToolbarItemCollection() = default;
    virtual bool InsertAfter(CZrUIToolbarItem* after, CZrUIToolbarItem* item) = 0;
    virtual bool Add(CZrUIToolbarItem* item) = 0;
    virtual bool Remove(CZrUIToolbarItem* item) = 0;
    virtual unsigned GetCount() const = 0;
    virtual CZrUIToolbarItem* GetAt(unsigned index) const = 0;
    virtual void Clear(bool release) = 0;
    virtual bool Contains(const CZrUIToolbarItem* item) const = 0;
};
