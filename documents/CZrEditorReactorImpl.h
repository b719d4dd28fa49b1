#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrEditorReactor.h"

class CZrDatabase;
class CZrDocument;
class CZrDocumentManager;

// The program's one editor reactor. It turns events of the drawing platform
// into reactions of the shell; the one it has today is the command-start
// undo record, so that every command the user, a script or an add-on starts
// is one step for UNDO and REDO. The services' composition owns it and
// attaches it to the command stack while the platform runs.
class CZrEditorReactorImpl : public OdStaticRxObject<CZrEditorReactor>
{
public:
    // Without a manager the services' document manager is asked.
    explicit CZrEditorReactorImpl(CZrDocumentManager* manager = nullptr) : m_manager(manager) {}

    // Joins, resp. leaves, the platform's editor and command stack.
    void Attach();
    void Detach();

    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;

    // The drawing being attached into while an attach runs, else null.
    CZrDatabase* GetAttachTarget() const { return m_attachTarget; }

private:
    CZrDocument* DocumentOf(OdEdCommandContext* context) const;

    CZrDocumentManager* m_manager;
    CZrDatabase* m_attachTarget = nullptr;
};
