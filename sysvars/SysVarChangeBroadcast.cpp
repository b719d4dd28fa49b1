/*
 * Looks the editor up once, at construction, and keeps it with the name, so both broadcasts of one
 * change go to the same editor.
 */
#include "sysvars/SysVarChangeBroadcast.h"

#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrString.h"

SysVarChangeBroadcast::SysVarChangeBroadcast(const CZrString& name)
{
    const OdEditorPtr editor = odedEditor();
    // m_editor stays null here, and that is what both broadcasts test.
    if (editor.isNull())
        return;
    m_editor = OdEditorImpl::cast(editor.get());
    if (m_editor.isNull())
        throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
    m_name = OdString(name.str());
}

void SysVarChangeBroadcast::willChange()
{
    if (!m_editor.isNull())
        m_editor->fire_sysVarWillChange(nullptr, m_name);
}

void SysVarChangeBroadcast::changed()
{
    if (!m_editor.isNull())
        m_editor->fire_sysVarChanged(nullptr, m_name);
}
