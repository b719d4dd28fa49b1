#pragma once

#include "shared/CZrModalWait.h"

class CZrEventFilter;
class ModalWaitDocuments;
class ProgramWindows;

// The nested wait each document's input engine waits in: a modal event loop
// over the program's event filter, answered by typing or by a pick in the
// document's view. Without a main window nobody can answer, so the prompt is
// cancelled.
class ProgramModalWait final : public CZrModalWait
{
public:
    ProgramModalWait(CZrEventFilter& events, ModalWaitDocuments& documents, const ProgramWindows& windows)
        : m_events(events), m_documents(documents), m_windows(windows)
    {}

    OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) override;

private:
    CZrEventFilter& m_events;
    ModalWaitDocuments& m_documents;
    const ProgramWindows& m_windows;
};
