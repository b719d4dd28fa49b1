/*
 * Pure interfaces for a command record and for the collection that finds records by id or walks
 * them with an iterator. A record also leads to a CZrUIContext, whose RunDefinition takes such a
 * record.
 */
#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUIIterator.h"

#include <QIcon>

class CZrUIContext;

// A command of the customisation model: id, display name, macro, icons and
// description. Menu entries, tool buttons and keys point at one.
class CZrUIItemDefinition
{
public:
    virtual ~CZrUIItemDefinition() = default;
    virtual void SetId(const CZrString& id) = 0;
    virtual CZrString GetId() const = 0;
    virtual CZrUIContext* GetContext() const = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual CZrString GetCommand() const = 0;
    virtual void SetCommand(const CZrString& command) = 0;
    virtual QIcon GetSmallIcon() = 0;
    virtual QIcon GetLargeIcon() = 0;
    // The icon is named by two strings: the name is returned and the resource goes into the
    // caller's string, so the argument must be a variable and not a temporary.
    virtual CZrString GetSmallIconName(CZrString& resource) const = 0;
    virtual void SetSmallIconName(const CZrString& name, const CZrString& resource) = 0;
    virtual CZrString GetLargeIconName(CZrString& resource) const = 0;
    virtual void SetLargeIconName(const CZrString& name, const CZrString& resource) = 0;
    virtual CZrString GetDescription() const = 0;
    virtual void SetDescription(const CZrString& description) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
    virtual bool IsExternallyOwned() const = 0;
};

// A group's definitions, keyed by id.
class CZrUIItemDefinitionCollection
{
public:
    virtual ~CZrUIItemDefinitionCollection() = default;
    // The returned bool is the only report of whether the definition was taken, and this interface
    // has no matching Remove.
    virtual bool Add(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIIterator<CZrUIItemDefinition>* CreateIterator() const = 0;
    virtual CZrUIItemDefinition* Find(const CZrString& id) const = 0;
    virtual bool Contains(const CZrUIItemDefinition* definition) const = 0;
};
