#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrEditorReactor.h"

class CZrDocumentManager;

// Keeps the grips and the pick-first selection in step with the commands:
// when a command ends, a grip command's grips are built again, the pick-first
// set is dropped unless the command selected into it, and the set leaves
// remove mode. Every other notification is left alone. The services'
// composition holds one and attaches it while the platform runs.
class CZrGripUpdateReactorImpl : public OdStaticRxObject<CZrEditorReactor>
{
public:
    // Without a manager the services' document manager is asked.
    explicit CZrGripUpdateReactorImpl(CZrDocumentManager* manager = nullptr) : m_manager(manager) {}

    void Attach();
    void Detach();

    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

private:
    CZrDocumentManager* m_manager;
};
