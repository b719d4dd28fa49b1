#pragma once

class OdDbAuditInfo;
class OdDbObject;

// Checks one object for values that break its drawing, reporting each
// through `info` and repairing nothing: a symbol-table record needs a name,
// a layer a live linetype of its own drawing, a text style a width factor
// above zero and a height not below zero.
void oddbAuditObject(OdDbObject* object, OdDbAuditInfo* info);
