#include "documents/ProgramDatabase.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"

CZrDatabase* ProgramDatabaseOf(OdRxObject* drawing)
{
  auto* database = dynamic_cast<OdDbDatabase*>(drawing);
  if (database == nullptr)
    return nullptr;
  OdRxObjectPtr entry = odrxClassDictionary()->getAt(OdString(u"CZrDatabase"));
  auto* programClass = static_cast<OdRxClass*>(entry.get());
  if (programClass == nullptr || !database->isKindOf(programClass))
    return nullptr;
  return static_cast<CZrDatabase*>(database);
}
