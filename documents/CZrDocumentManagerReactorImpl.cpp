#include "documents/CZrDocumentManagerReactorImpl.h"

#include "documents/ProgramDatabase.h"

#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrModuleEvents.h"

namespace {

void FireModuleEvent(CZrModule::ModuleEvent event, CZrDocument* document)
{
  CZrModule::CZrEventData data(document ? ProgramDatabaseOf(document->GetZrDatabase().get()) : nullptr, -1);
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
