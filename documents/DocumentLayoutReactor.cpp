#include "documents/DocumentLayoutReactor.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/kernel/CZrLayoutControl.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

DocumentLayoutReactor::~DocumentLayoutReactor()
{
    StopListening();
}

void DocumentLayoutReactor::Listen()
{
    StopListening();
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
    m_manager = host ? host->layoutManager() : nullptr;
    if (m_manager)
        m_manager->addReactor(this);
}

void DocumentLayoutReactor::StopListening()
{
    if (m_manager)
        m_manager->removeReactor(this);
    m_manager = nullptr;
}

bool DocumentLayoutReactor::IsOwnLayout(const OdDbObjectId& layoutId) const
{
    const OdRxObjectPtr drawing = m_document.GetZrDatabase();
    return !drawing.isNull() && layoutId.database() == dynamic_cast<OdDbDatabase*>(drawing.get());
}

void DocumentLayoutReactor::layoutToBeActivated(const OdString&, const OdDbObjectId& layoutId)
{
    if (!IsOwnLayout(layoutId))
        return;
    // What was picked belongs to the layout being left, and so does its picture.
    if (CZrSelectionSetImplPrivate* pickFirst = m_document.GetMainSelectionSet())
        pickFirst->Clear();
    if (CZrDisplayDeviceImpl* device = m_document.GetZrDisplayDevice())
        device->DestroyLayout();
}

void DocumentLayoutReactor::layoutSwitched(const OdString&, const OdDbObjectId& layoutId)
{
    if (!IsOwnLayout(layoutId))
        return;
    OdDbObjectPtr object = layoutId.openObject();
    if (!object.isNull() && OdDbLayout::cast(object).isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbLayout::desc());
    auto* drawing = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
    // A sheet another program filed without any viewport gets its overall
    // one, the paper its layout gives, as it would had the drawing opened on
    // it: else the sheet shows no paper. A switch that undo or redo brings
    // back makes none: the step's own records bring back the viewports.
    if (const OdDbLayout* layout = OdDbLayout::cast(object).get(); layout && drawing && !drawing->isUndoReplaying())
        CZrLayoutControl::FixEmptyLayout(layout->getLayoutName(), drawing, true, nullptr);
    if (CZrDisplayDeviceImpl* device = m_document.GetZrDisplayDevice()) {
        device->InitializeLayout(!object.isNull() ? layoutId : drawing->currentLayoutId());
        device->Regen();
    }
}
