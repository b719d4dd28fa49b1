#include "platform/kernel/CZrSaveEvents.h"

#include "platform/drawing/OdEditorImpl.h"

CZrSaveEvents* ProgramSaveEvents()
{
    OdEditorPtr editor = odedEditor();
    // The editor object outlives this answer: the platform keeps it registered.
    return dynamic_cast<CZrSaveEvents*>(editor.get());
}

bool VetoSave()
{
    CZrSaveEvents* events = ProgramSaveEvents();
    if (events == nullptr)
        return false;
    events->Veto();
    return true;
}
