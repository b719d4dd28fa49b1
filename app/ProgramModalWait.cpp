#include "app/ProgramModalWait.h"

#include "app/CZrModalEventLoop.h"
#include "app/ModalWaitDocuments.h"
#include "app/ProgramWindows.h"
#include "app/UnattendedScriptEnd.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"

OdResBufPtr ProgramModalWait::WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks)
{
    if (!m_windows.Main() || !m_documents.IsDocumentOpen(document))
        return OdResBufPtr();
    // A batch run's script that has run out of answers mid-command would
    // otherwise wait for a user it has not got.
    if (m_unattendedScript.StopsAtUnansweredPrompt())
        return OdResBufPtr();
    CZrModalEventLoop loop(m_events);
    loop.SetWaitingDocument(document);
    loop.SetPickOnPress(pressPicks);
    loop.SetPickOnRelease(releasePicks);
    // What was typed while the answer before this one was on its way is this
    // request's now; it may answer it before the loop has to run.
    if (CZrCommandWindow* commands = m_windows.Main()->GetCommandWindow())
        commands->OfferTypeAhead(document);
    const OdResBufPtr result = loop.Run();
    if (!loop.IsDone())
        return OdResBufPtr(); // the program is ending
    return result;
}
