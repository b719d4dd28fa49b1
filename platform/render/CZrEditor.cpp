/*
 * Passes program events to the editor's reactors of type CZrEditorReactor and manages which editor
 * is registered. RegisterProgramEditor has to run before ProgramEditor, which throws otherwise.
 */
#include "platform/render/CZrEditor.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "shared/CZrMainFrame.h"

#include <QWidget>

ODRX_CONS_DEFINE_MEMBERS(CZrEditor, OdEditorImpl)

namespace {

CZrMainFrame* FrameOf(QWidget* mainWindow)
{
    // Gives null for a null widget or one that is no CZrMainFrame, and reactors then receive that
    // null. The destroyed notice must therefore be sent before the frame's own destructor has
    // finished, when the cast would fail.
    return dynamic_cast<CZrMainFrame*>(mainWindow);
}

} // namespace

void CZrEditor::fire_mainFrameCreated(QWidget* mainWindow)
{
    CZrMainFrame* frame = FrameOf(mainWindow);
    broadcast<CZrEditorReactor>([frame](CZrEditorReactor* reactor) { reactor->mainFrameCreated(frame); });
}

void CZrEditor::fire_mainFrameDestroyed(QWidget* mainWindow)
{
    CZrMainFrame* frame = FrameOf(mainWindow);
    broadcast<CZrEditorReactor>([frame](CZrEditorReactor* reactor) { reactor->mainFrameDestroyed(frame); });
}

void CZrEditor::fire_beginSaveEx(OdDbDatabase* database, const OdString& fileName, int fileType, int version)
{
    broadcast<CZrEditorReactor>(
        [&](CZrEditorReactor* reactor) { reactor->beginSaveEx(database, fileName, fileType, version); });
}

void RegisterProgramEditor()
{
    // A second call keeps the editor already registered, and with it the reactors attached to it.
    if (!CZrEditor::cast(odedEditor().get()).isNull())
        return;
    CZrEditorPtr editor = OdRxObjectImpl<CZrEditor>::createObject();
    odedRegisterEditor(editor.get());
}

CZrEditorPtr ProgramEditor()
{
    OdEditorPtr registered = odedEditor();
    CZrEditorPtr editor = CZrEditor::cast(registered.get());
    if (editor.isNull())
        throw OdError_NotThatKindOfClass(registered.isNull() ? nullptr : registered->isA(), CZrEditor::desc());
    return editor;
}
