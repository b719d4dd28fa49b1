#include "documents/CZrDocumentManagerReactorImpl.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrModuleEvents.h"

namespace {

// The document's drawing as the program's database object, when it is one. The
// class is looked up by name, so this layer needs no link to the database's code.
CZrDatabase* ProgramDatabase(CZrDocument* document)
{
  if (document == nullptr)
    return nullptr;
  auto* drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
  OdRxObjectPtr entry = odrxClassDictionary()->getAt(OdString(u"CZrDatabase"));
  auto* programClass = static_cast<OdRxClass*>(entry.get());
  if (drawing == nullptr || programClass == nullptr || !drawing->isKindOf(programClass))
    return nullptr;
  return static_cast<CZrDatabase*>(drawing);
}

void FireModuleEvent(CZrModule::ModuleEvent event, CZrDocument* document)
{
  CZrModule::CZrEventData data(ProgramDatabase(document), -1);
  CZrModuleEvents::Fire_Event(event, nullptr, &data);
}

} // namespace

void CZrDocumentManagerReactorImpl::DocumentCreateStarted(CZrDocument*)
{
  GetPerformanceData().Clear();
}

void CZrDocumentManagerReactorImpl::DatabaseAttached(CZrDocument* document)
{
  FireModuleEvent(CZrModule::kModuleActivated, document);
}

void CZrDocumentManagerReactorImpl::DatabaseDetached(CZrDocument* document)
{
  FireModuleEvent(CZrModule::kModuleDeactivated, document);
}
