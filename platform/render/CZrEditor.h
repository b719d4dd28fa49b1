#pragma once

#include "platform/drawing/OdEditorImpl.h"

class QWidget;

// The program's editor: the platform's, plus the notifications only the
// program's reactors hear (the main frame made and about to go).
class CZrEditor : public OdEditorImpl
{
    ODRX_DECLARE_MEMBERS(CZrEditor);

public:
    // Tells every reactor of the program's kind; `mainWindow` is the frame as a widget.
    void fire_mainFrameCreated(QWidget* mainWindow);
    void fire_mainFrameDestroyed(QWidget* mainWindow);
};
using CZrEditorPtr = OdSmartPtr<CZrEditor>;

// Makes a CZrEditor the registered editor. Start-up does it at its editor
// step, before any reactor is attached.
void RegisterProgramEditor();
// The registered editor as the program's; raises the platform's
// not-that-kind-of-class error when another editor is registered.
CZrEditorPtr ProgramEditor();
