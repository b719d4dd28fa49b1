#pragma once

#include "platform/commandsbase/CZrUIControl.h"

#include <QAction>

class CZrUIItemDefinition;
class QWidget;

// A tool-bar action that is also a drawing-following control: it shows its
// command definition's icon, name and description, and triggering it runs the
// definition through the definition's context, as every menu entry does.
class CZrDefinitionAction : public QAction, public CZrUIControl
{
public:
    CZrDefinitionAction(QWidget* parent, CZrUIItemDefinition* definition);

    QObject* GetQObject() override { return this; }
    CZrUIItemDefinition* GetDefinition() const { return m_definition; }

protected:
    void SetEnabled(bool enabled) override { setEnabled(enabled); }

private:
    CZrUIItemDefinition* m_definition = nullptr;
};
