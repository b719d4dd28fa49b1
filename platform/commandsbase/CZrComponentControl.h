#pragma once

#include "platform/commandsbase/CZrDefinitionAction.h"

// The buttons of in-place reference editing. Starting an edit is possible
// while none is under way; the others only during an edit.
class CZrComponentControl : public CZrDefinitionAction
{
public:
    enum Action : int
    {
        EditComponent = 0,
        AddElements = 1,
        RemoveElements = 2,
        EditBasePoint = 3,
        SaveComponent = 4,
        CloseComponent = 5,
    };

    CZrComponentControl(QWidget* parent, CZrUIItemDefinition* definition, Action action);

    Action GetAction() const { return m_action; }

protected:
    bool IsAvailable() const override;

private:
    Action m_action = EditComponent;
};
