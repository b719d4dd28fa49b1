/*
 * Turns document-manager events into calls on the performance data, the module events and the
 * drawing. Attaching and detaching a database go out through FireModuleEvent. Creation, activation
 * and deactivation find the drawing with TimedDrawingOf and switch its AccountEditingTime, so the
 * count depends on each activation being followed by a deactivation when the document leaves the
 * front.
 */
#include "documents/CZrDocumentManagerReactorImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/ProgramDatabase.h"
#include "database/CZrDatabaseImpl.h"

#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrModuleEvents.h"

namespace {

void FireModuleEvent(CZrModule::ModuleEvent event, CZrDocument* document)
{
    // A null document still fires the event, with a null database in its data.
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

namespace {

CZrDatabaseImpl* TimedDrawingOf(CZrDocument* document)
{
    // Null without a document or when its database is no CZrDatabaseImpl; the callers then leave
    // the timers alone.
    return document ? dynamic_cast<CZrDatabaseImpl*>(ProgramDatabaseOf(document->GetZrDatabase().get())) : nullptr;
}

} // namespace

void CZrDocumentManagerReactorImpl::DocumentCreated(CZrDocument* document)
{
    if (CZrDatabaseImpl* drawing = TimedDrawingOf(document))
        drawing->AccountEditingTime(false); // counting starts when it is activated
}

void CZrDocumentManagerReactorImpl::DocumentActivated(CZrDocument* document)
{
    CZrDatabaseImpl* drawing = TimedDrawingOf(document);
    if (drawing == nullptr)
        return;
    // A new drawing, never shown before, times its user from its first showing.
    if (!drawing->IsTitled() && OdTimeStamp(drawing->getTDINDWG()).isZero())
        drawing->ChangeWithoutModifying([drawing] { drawing->RestartUserTimer(); });
    drawing->AccountEditingTime(true);
}

void CZrDocumentManagerReactorImpl::DocumentToBeDeactivated(CZrDocument* document)
{
    // In the background the document's display memory is given back; its
    // picture is drawn again when it is shown.
    if (auto* impl = dynamic_cast<CZrDocumentImpl*>(document))
        if (CZrDisplayDeviceImpl* device = impl->GetZrDisplayDevice())
            device->ShrinkMemory();
    // Stands apart from the device test above, so a document without a display device still has
    // its count stopped.
    if (CZrDatabaseImpl* drawing = TimedDrawingOf(document))
        drawing->AccountEditingTime(false);
}
