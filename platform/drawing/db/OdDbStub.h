#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"

class OdDbDatabase;

// The slot an object id points at. It outlives erasure and undo, so an id
// stays valid for the life of its database; `object` is null only for a
// handle that was referenced before its object arrived (reading a file) or
// after an append was undone.
class OdDbStub
{
public:
  OdDbStub(OdDbDatabase* db, OdDbHandle handle) : m_db(db), m_handle(handle) {}

  OdDbDatabase* m_db;
  OdDbHandle m_handle;
  OdDbObjectPtr m_object;
  bool m_erased = false;
};
