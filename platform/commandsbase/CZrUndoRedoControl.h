#pragma once

#include "platform/commandsbase/CZrDefinitionAction.h"

// The undo or the redo button of a tool bar: enabled while the drawing has a
// step to undo (or to redo) and no command is waiting in its queue.
class CZrUndoRedoControl : public CZrDefinitionAction
{
public:
    CZrUndoRedoControl(QWidget* parent, CZrUIItemDefinition* definition, bool redo);

    bool IsRedo() const { return m_redo; }

protected:
    bool IsAvailable() const override;

private:
    bool m_redo = false;
};
