/*
 * Fills a QAction from a command definition once, at construction, and hands later triggers to the
 * definition's context.
 */
#include "platform/commandsbase/CZrDefinitionAction.h"

#include "platform/kernel/CZrUIContext.h"
#include "platform/kernel/CZrUIItemDefinition.h"

#include <QWidget>

CZrDefinitionAction::CZrDefinitionAction(QWidget* parent, CZrUIItemDefinition* definition)
    : QAction(parent), CZrUIControl(nullptr, true), m_definition(definition)
{
    if (m_definition) {
        const QIcon small = m_definition->GetSmallIcon();
        setIcon(small.isNull() ? m_definition->GetLargeIcon() : small);
        setText(m_definition->GetName().toQString());
        setToolTip(m_definition->GetName().toQString());
        setStatusTip(m_definition->GetDescription().toQString());
    }
    // The context is looked up on each trigger, so it may be set after construction, and without
    // one a click does nothing; the definition must outlive the action.
    connect(this, &QAction::triggered, this, [this] {
        if (m_definition && m_definition->GetContext())
            m_definition->GetContext()->RunDefinition(m_definition);
    });
}
