#pragma once

#include "platform/drawing/OdEditorImpl.h"
#include "platform/kernel/CZrSaveEvents.h"

class QWidget;

// The program's editor: the platform's, plus the notifications only the
// program's reactors hear (the main frame made and about to go, the format
// and version of a save) and the save's veto.
class CZrEditor : public OdEditorImpl, public CZrSaveEvents
{
    ODRX_DECLARE_MEMBERS(CZrEditor);

public:
    // Tells every reactor of the program's kind; `mainWindow` is the frame as a widget.
    void fire_mainFrameCreated(QWidget* mainWindow);
    void fire_mainFrameDestroyed(QWidget* mainWindow);
    void fire_beginSaveEx(OdDbDatabase* database, const OdString& fileName, int fileType, int version) override;
};
using CZrEditorPtr = OdSmartPtr<CZrEditor>;

// Makes a CZrEditor the registered editor. Start-up does it at its editor
// step, before any reactor is attached.
void RegisterProgramEditor();
// The registered editor as the program's; raises the platform's
// not-that-kind-of-class error when another editor is registered.
CZrEditorPtr ProgramEditor();
