/*
 * Pure interfaces that tie input to commands: a collection hands out bindings by index, and a
 * binding leads to its command through GetDefinition. The three families repeat much the same
 * methods but share no base class, so code written for one cannot take another. Add and Remove
 * report their outcome only through the returned bool. CZrUIItemDefinition is just
 * forward-declared, so code that uses the definition must include its header as well.
 */
#pragma once

#include "platform/kernel/CZrString.h"

#include <QKeySequence>

class CZrUIItemDefinition;

// The customisation entries that bind input to a command definition: shortcut
// keys, mouse and tablet buttons and double-click actions, with their
// collections. In slot order.
class CZrUIAccelerator
{
public:
    // The virtual destructor allows deletion through this interface. Virtual functions normally
    // take table slots in declaration order, so after one is added or moved here, modules built
    // against the old order must be rebuilt.
    virtual ~CZrUIAccelerator() = default;
    virtual CZrString GetUid() const = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual void SetDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIItemDefinition* GetDefinition() const = 0;
    // A QKeySequence can hold up to four key combinations pressed one after another, so do not
    // assume a single key press.
    virtual QKeySequence GetKeySequence() const = 0;
    virtual void SetKeySequence(const QKeySequence& key) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUIAcceleratorsCollection
{
public:
    virtual ~CZrUIAcceleratorsCollection() = default;
    virtual bool Add(CZrUIAccelerator* item) = 0;
    virtual bool Remove(CZrUIAccelerator* item) = 0;
    // The count is unsigned: for an empty collection GetCount() - 1 wraps to the largest unsigned
    // value, so a backwards loop must test for zero first.
    virtual unsigned GetCount() const = 0;
    virtual CZrUIAccelerator* GetItem(unsigned index) const = 0;
};

class CZrUIButton
{
public:
    virtual ~CZrUIButton() = default;
    virtual CZrString GetUid() const = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual void SetDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIItemDefinition* GetDefinition() const = 0;
    // There is no setter for the number, so this interface cannot move a binding to another
    // button.
    virtual int GetButtonNumber() const = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUIButtonsCollection
{
public:
    virtual ~CZrUIButtonsCollection() = default;
    virtual bool Add(CZrUIButton* item) = 0;
    virtual bool Remove(CZrUIButton* item) = 0;
    virtual unsigned GetCount() const = 0;
    virtual CZrUIButton* GetItem(unsigned index) const = 0;
};

class CZrUIDoubleClickAction
{
public:
    virtual ~CZrUIDoubleClickAction() = default;
    virtual CZrString GetUid() const = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual CZrString GetClass() const = 0;
    virtual void SetDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIItemDefinition* GetDefinition() const = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUIDoubleClickActionsCollection
{
public:
    virtual ~CZrUIDoubleClickActionsCollection() = default;
    virtual bool Add(CZrUIDoubleClickAction* item) = 0;
    virtual bool Remove(CZrUIDoubleClickAction* item) = 0;
    virtual unsigned GetCount() const = 0;
    virtual CZrUIDoubleClickAction* FindByClass(const CZrString& className) const = 0;
    virtual CZrUIDoubleClickAction* GetItem(unsigned index) const = 0;
};
