#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/kernel/CZrHistoryItem.h"

class OdDbObject;

// What the database's history stacks need of their entries. The entry
// classes of the commands-base library (a saved coordinate system, the
// settings of a reference edit) implement these.

// One saved user coordinate system of the "CCS" history.
class UcsHistoryEntry : public CZrHistoryItem
{
public:
    // The named coordinate system the entry refers to; null for an unnamed one.
    virtual OdDbObjectId GetNamedCCS() const = 0;
    // Called when that named coordinate system was erased; afterwards the
    // entry must no longer refer to an erased one.
    virtual void Validate() = 0;
    virtual bool IsSameAs(const UcsHistoryEntry& other) const = 0;
};

// The settings of one reference edit in progress ("REFEDIT", "REFEDITUNDO").
class RefEditHistoryEntry : public CZrHistoryItem
{
public:
    virtual bool IsXref() const = 0;
    virtual OdDbObjectId GetBlockId() const = 0;
    virtual OdDbObjectId GetXrefBlockId() const = 0;
    virtual void SetBlockId(const OdDbObjectId& id) = 0;
    virtual void AppendObject(const OdDbObject* object, bool notify) = 0;
    virtual void RemoveObject(const OdDbObjectId& id) = 0;
    virtual void ObjectUnAppended(const OdDbObject* object) = 0;
    virtual void ObjectErased(const OdDbObject* object, bool erased) = 0;
    virtual void ObjectModified(const OdDbObject* object) = 0;
    virtual void LockXRef(bool lock) = 0;
    virtual OdGeVector3d GetBaseTranslation() const = 0;
    virtual void SetBaseTranslation(const OdGeVector3d& translation) = 0;
};
