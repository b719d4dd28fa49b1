#pragma once

#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"

#include <cstdint>

// One record as the controller's iterator reports it.
class OdDbUndoControllerRecord : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbUndoControllerRecord);

public:
    virtual int option() const = 0;
};
using OdDbUndoControllerRecordPtr = OdSmartPtr<OdDbUndoControllerRecord>;

// Keeps the database's undo steps. The host services supply the program's
// controller; the database pushes and pops whole steps through it.
class OdDbUndoController : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbUndoController);

public:
    // Stores `length` bytes of `stream` from its current position as one
    // record with its option byte.
    virtual void push(OdStreamBuf* stream, std::uint32_t length, int option) = 0;
    virtual bool hasData() const = 0;
    // Writes the newest record into `stream`, removes it and answers its
    // option; with no record it throws OdError(eEndOfFile).
    virtual int pop(OdStreamBuf* stream) = 0;
    // Records oldest first; each object is an OdDbUndoControllerRecord.
    virtual OdRxIteratorPtr newIterator() = 0;
    virtual void clear() = 0;
};
using OdDbUndoControllerPtr = OdSmartPtr<OdDbUndoController>;

// A controller that keeps every record in memory, for hosts that supply
// none of their own.
OdDbUndoControllerPtr odCreateMemoryUndoController();
