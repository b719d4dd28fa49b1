#pragma once

class CZrDatabase;
class OdRxObject;

// A document's drawing as the program's database object, when it is one. The
// class is looked up by its registered name, so the document layer reaches the
// object's file description without linking the database layer's code.
CZrDatabase* ProgramDatabaseOf(OdRxObject* drawing);
