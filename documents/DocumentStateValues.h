#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>

class CZrDocumentManager;
class OdDbDatabase;
class OdRxObject;

// The values of the variables that describe the state of a document rather than
// a stored value. Each is worked out afresh from the document that owns the
// given database; a database that no open document owns gives 0 or an empty
// text. The forms without a manager use the services' document manager.

// Bit 1 a command runs, 2 a transparent one inside it, 4 a script runs, 32 a
// LISP expression runs; 8 is set by the caller that knows of a modal dialog.
std::int16_t GetCMDACTIVEValue(const CZrDocumentManager* manager, const OdRxObject* database);
OdString GetCMDNAMESValue(const CZrDocumentManager* manager, const OdRxObject* database);
OdString GetPREVCMDValue(const CZrDocumentManager* manager, const OdRxObject* database);
// The drawing's file name with its extension, without the folder.
OdString GetDWGNAMEValue(const CZrDocumentManager* manager, const OdRxObject* database);
bool GetDWGTITLEDValue(const CZrDocumentManager* manager, const OdRxObject* database);
// The active document's number, -1 with none.
std::int16_t GetACTDBValue(const CZrDocumentManager* manager);

std::int16_t GetCMDACTIVEValue(const OdRxObject* database);
OdString GetCMDNAMESValue(const OdRxObject* database);
OdString GetPREVCMDValue(const OdRxObject* database);
OdString GetDWGNAMEValue(const OdRxObject* database);
bool GetDWGTITLEDValue(const OdRxObject* database);
std::int16_t GetACTDBValue();

// UNDOCTL: the stored bits, with 8 set while an undo group is open and 1 set
// only while the drawing records undo.
std::int16_t GetUNDOCTLValue(std::int16_t stored, const OdDbDatabase* database);

// The activating part of an ACTDB write: makes the document with that number
// active. False when no open document has it.
bool ActivateDocumentByNumber(CZrDocumentManager* manager, int number);
// A DIASTAT write of 0 ends a "_REPEAT" series in the database's document.
void ClearCommandRepeat(const CZrDocumentManager* manager, const OdRxObject* database);
