#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrString.h"

#include <vector>

class CZrUIMenuItem;

// Another module's part in a context menu: asked for a menu for the text (an
// object class name or a command name) and the selected objects, then told the
// menu is done with, whether it gave one or not.
class CZrUIMenuProvider
{
public:
    virtual ~CZrUIMenuProvider() = default;
    // A menu item whose sub-items join the context menu; null adds nothing.
    virtual CZrUIMenuItem* GetContextMenu(const CZrString& text, const std::vector<OdDbObjectId>& ids) = 0;
    virtual void ContextMenuDone() = 0;
};
