#pragma once

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdString.h"

class CZrString;

// The will-change and changed broadcasts around one variable change, through
// the editor's own implementation. Without a registered editor there is no
// one to tell, and both broadcasts are skipped (the change still goes on).
// An editor of another class than OdEditorImpl is refused with
// OdError_NotThatKindOfClass before anything is told or changed.
class SysVarChangeBroadcast
{
public:
    explicit SysVarChangeBroadcast(const CZrString& name);
    SysVarChangeBroadcast(const SysVarChangeBroadcast&) = delete;
    SysVarChangeBroadcast& operator=(const SysVarChangeBroadcast&) = delete;

    // Both carry a null database: application variables belong to none.
    void willChange();
    void changed();

private:
    OdEditorImplPtr m_editor;
    OdString m_name;
};
