/*
 * Announces the starting values of some interface variables to the editor's reactors, and closes
 * all documents at the end.
 */
#include "documents/UserInterfaceSteps.h"

#include "documents/CZrDocumentManagerImpl.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"

void InitializeUserInterfaceSteps()
{
    OdEditorPtr holder = odedEditor();
    // Without an editor there is nobody to tell, so this is no error; an editor of another class
    // is one, and throws.
    if (holder.isNull())
        return;
    auto* editor = dynamic_cast<OdEditorImpl*>(holder.get());
    if (editor == nullptr)
        throw OdError_NotThatKindOfClass(holder->isA(), OdEditorImpl::desc());
    for (const char16_t* name : {u"DYNASNAP", u"OSMODE", u"DYNMODE"}) {
        editor->fire_sysVarWillChange(nullptr, OdString(name));
        editor->fire_sysVarChanged(nullptr, OdString(name));
    }
    editor->fire_sysVarChanged(nullptr, OdString(u"LOCKUI"));
}

int UninitializeUserInterfaceSteps(CZrDocumentManagerImpl& documents)
{
    documents.CloseAllDocuments();
    return 0;
}
