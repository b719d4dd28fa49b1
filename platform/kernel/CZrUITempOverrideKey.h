/*
 * Pure interfaces for a key that carries its own two macro texts, with no link to a command
 * definition, and for the collection that looks such keys up by index or by key sequence.
 */
#pragma once

#include "platform/kernel/CZrString.h"

#include <QKeySequence>

// A key held down for a moment: one macro when it goes down, one when it comes up.
class CZrUITempOverrideKey
{
public:
    virtual ~CZrUITempOverrideKey() = default;
    // Spelled GetUID here but GetUid on the menu, tool bar and binding records, so a template
    // written for those does not compile with this type.
    virtual CZrString GetUID() const = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual CZrString GetDescription() const = 0;
    virtual void SetDescription(const CZrString& description) = 0;
    virtual QKeySequence GetKeySequence() const = 0;
    virtual void SetKeySequence(const QKeySequence& sequence) = 0;
    virtual CZrString GetMacroDown() const = 0;
    // The two macros are set by separate calls, so between them the key holds one new and one old
    // text.
    virtual void SetMacroDown(const CZrString& macro) = 0;
    virtual CZrString GetMacroUp() const = 0;
    virtual void SetMacroUp(const CZrString& macro) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsTransient() const = 0;
    virtual bool IsExternallyOwned() const = 0;
};

class CZrUITempOverrideKeysCollection
{
public:
    virtual ~CZrUITempOverrideKeysCollection() = default;
    virtual bool Add(CZrUITempOverrideKey* key) = 0;
    virtual bool Remove(CZrUITempOverrideKey* key) = 0;
    virtual unsigned GetCount() const = 0;
    // The index must be below the count.
    virtual CZrUITempOverrideKey* GetAt(unsigned index) const = 0;
    virtual CZrUITempOverrideKey* FindByKeySequence(const QKeySequence& sequence) const = 0;
};
