/*
 * Carries the input engine's requests to the document's environment, whose callbacks may each be
 * unset, and to the document's own parts. The environment is looked up again on each request that
 * needs it, and an unset callback is answered with a fixed fallback instead of an error box or an
 * exception. Answers take two routes: RecordAnswer puts them into the history, while RunAnswer
 * hands them on to be run as expression arguments.
 */
#include "documents/DocumentInputHost.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CommandHistoryLog.h"
#include "documents/CommandRunner.h"
#include "documents/DocumentEnvironment.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrHistoryArg.h"
#include "shared/CZrModalWait.h"

void DocumentInputHost::PutTextToCommandWindow(const CZrString& text, CZrDocument* document)
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // A prompt or message of a request (an add-on's or a client's at the
    // idle prompt too) takes the line: the idle prompt is said again after it.
    m_document.LineWritten();
    // With no callback the text still isn't lost: it goes into the text the document keeps for its
    // command window.
    if (environment.putTextToCommandWindow)
        environment.putTextToCommandWindow(text, document);
    else
        m_document.AppendCommandWindowText(text, false);
}

// Without a modal wait nothing blocks and the answer is a null pointer, which RunAnswer passes
// over; other callers have to expect it too.
OdResBufPtr DocumentInputHost::WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks)
{
    CZrModalWait* wait = m_document.GetEnvironment().modalWait;
    return wait ? wait->WaitForAnswer(document, pressPicks, releasePicks) : OdResBufPtr();
}

bool DocumentInputHost::IsQuitting()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // The callback is tested before it is called, so an unset one means the program is not
    // quitting.
    return environment.isQuitting && environment.isQuitting();
}

void DocumentInputHost::RecordAnswer(const OdResBufPtr& answer)
{
    AddHistoryAnswer(answer);
}

void DocumentInputHost::ClearRepeat()
{
    m_document.GetContext().SetRepeating(false);
}

void DocumentInputHost::SetInputStateFlag(bool flag)
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    if (environment.setInputStateFlag)
        environment.setInputStateFlag(flag);
}

// Returns 0 without showing a box when no callback is set, so a caller must be able to take 0 as
// an answer.
int DocumentInputHost::MessageBox(const CZrString& text, const CZrString& caption, int style)
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    return environment.messageBoxWithStyle ? environment.messageBoxWithStyle(text, caption, style) : 0;
}

// The parent window handle is left unnamed because the environment's callback takes none.
int DocumentInputHost::GetFileName(int* answerKind, CZrString* path, quintptr, int type, const CZrString& title,
                                   const CZrString& defaultSuffix, const CZrString& filter,
                                   const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter, int flags)
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // This return comes before any output is written: answerKind, path, filterIndex and
    // chosenFilter keep whatever the caller put there, so the result has to be checked first.
    if (!environment.getFileName)
        return OdRoadResult::kError;
    return environment.getFileName(answerKind, path, type, title, defaultSuffix, filter, initialPath, filterIndex,
                                   chosenFilter, flags);
}

int DocumentInputHost::GetFileNames(int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                                    const CZrString& defaultSuffix, const CZrString& filter,
                                    const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter, int flags,
                                    int* codePage)
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // As with a single file, the outputs, here paths and codePage among them, stay untouched on
    // this error.
    if (!environment.getFileNames)
        return OdRoadResult::kError;
    return environment.getFileNames(answerKind, paths, type, title, defaultSuffix, filter, initialPath, filterIndex,
                                    chosenFilter, flags, codePage);
}

int DocumentInputHost::GetSystemCodePage()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    return environment.systemCodePage ? environment.systemCodePage() : 0;
}

bool DocumentInputHost::GetFILEDIA()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    return environment.fileDialogs && environment.fileDialogs();
}

int DocumentInputHost::GetAPERTURE()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // The 10 stands in only for an unset callback; a callback that answers 0 has its 0 passed on.
    return environment.aperture ? environment.aperture() : 10;
}

int DocumentInputHost::GetOSMODE()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    return environment.osnapMode ? environment.osnapMode() : 0;
}

// The value goes on as a list of type code and pointer pairs closed by kRtNone; without that end
// mark the callee could not tell where the arguments stop. Every type other than a point is read
// as a string.
void DocumentInputHost::RunAnswer(CZrDocument* document, const OdResBufPtr& answer)
{
    if (answer.isNull())
        return;
    if (answer->restype() == OdResBuf::kRtPoint3d) {
        // A named local, since the call receives its address and the point has to live until the
        // call returns.
        const OdGePoint3d point = answer->getPoint3d();
        RunExpressionArgs(true, document, nullptr, OdResBuf::kRtPoint3d, &point, OdResBuf::kRtNone);
    } else {
        // Kept in a local for the same reason: c_str() points into this string.
        const OdString text = answer->getString();
        RunExpressionArgs(true, document, nullptr, OdResBuf::kRtString, text.c_str(), OdResBuf::kRtNone);
    }
}
