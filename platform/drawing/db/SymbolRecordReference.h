#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"

class OdDbDatabase;
class OdDbDxfFiler;

// Objects hold the layers, linetypes, styles and blocks they use by id; DXF
// names them. These two turn one into the other the same way for every object.

// The name of the symbol table record `id` refers to, also when the record is
// erased (an undo image may still name it); `whenNone` when it refers to none.
OdString symbolRecordName(OdDbObjectId id, const OdString& whenNone = OdString());

// The record named by the group the filer just answered, looked up in the
// table `table` gives of the filer's database; null without a database or
// without a record of that name.
OdDbObjectId dxfReadSymbolRecordId(OdDbDxfFiler* filer, OdDbObjectId (OdDbDatabase::*table)() const);
