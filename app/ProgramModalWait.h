#pragma once

#include "shared/CZrModalWait.h"

class CZrEventFilter;
class ModalWaitDocuments;
class ProgramWindows;
class UnattendedScriptEnd;

// The nested wait each document's input engine waits in: a modal event loop
// over the program's event filter, answered by typing or by a pick in the
// document's view. Without a main window nobody can answer, nor while the
// script of a run without a display runs: the prompt is cancelled then.
class ProgramModalWait final : public CZrModalWait
{
public:
    ProgramModalWait(CZrEventFilter& events, ModalWaitDocuments& documents, const ProgramWindows& windows,
                     UnattendedScriptEnd& unattendedScript)
        : m_events(events), m_documents(documents), m_windows(windows), m_unattendedScript(unattendedScript)
    {}

    OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) override;

private:
    CZrEventFilter& m_events;
    ModalWaitDocuments& m_documents;
    const ProgramWindows& m_windows;
    UnattendedScriptEnd& m_unattendedScript;
};
