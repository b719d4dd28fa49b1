/*
 * Enables a reference-editing button by comparing its action with whether the host holds a
 * non-empty REFEDITNAME.
 */
#include "platform/commandsbase/CZrComponentControl.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

namespace {
// Missing services or a missing host count as no edit under way.
bool IsReferenceBeingEdited()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host && !host->getREFEDITNAME().isEmpty();
}
} // namespace

CZrComponentControl::CZrComponentControl(QWidget* parent, CZrUIItemDefinition* definition, Action action)
    : CZrDefinitionAction(parent, definition), m_action(action)
{
    Update();
}

bool CZrComponentControl::IsAvailable() const
{
    if (!GetDatabase())
        return false;
    // Works as an exclusive or: with no edit, EditComponent gives true != false and is available,
    // while AddElements gives false != false and is not.
    return (m_action == EditComponent) != IsReferenceBeingEdited();
}
