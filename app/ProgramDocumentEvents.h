#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

class ProgramHostMessages;
class ProgramWindows;

// What the program does as documents come and go: a document's view and
// history are let go with it, and a drawing joining a document is shown in
// its window with the host messages kept until then.
class ProgramDocumentEventsReactor : public CZrDocumentManagerReactor
{
public:
    ProgramDocumentEventsReactor(ProgramWindows& windows, ProgramHostMessages& hostMessages)
        : m_windows(windows), m_hostMessages(hostMessages)
    {}

    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;
    void DatabaseAttached(CZrDocument* document) override;

private:
    ProgramWindows& m_windows;
    ProgramHostMessages& m_hostMessages;
};

using ProgramDocumentEvents = OdStaticRxObject<ProgramDocumentEventsReactor>;
