#include "app/ProgramModalWait.h"

#include "app/CZrModalEventLoop.h"
#include "app/ModalWaitDocuments.h"
#include "app/ProgramWindows.h"

OdResBufPtr ProgramModalWait::WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks)
{
    if (!m_windows.Main() || !m_documents.IsDocumentOpen(document))
        return OdResBufPtr();
    CZrModalEventLoop loop(m_events);
    loop.SetWaitingDocument(document);
    loop.SetPickOnPress(pressPicks);
    loop.SetPickOnRelease(releasePicks);
    const OdResBufPtr result = loop.Run();
    if (!loop.IsDone())
        return OdResBufPtr(); // the program is ending
    return result;
}
