#pragma once

#include "platform/drawing/OdResBuf.h"

class CZrDocument;

// The nested wait in which a document's input engine waits for one answer. The
// application runs it as a modal event loop: a typed token (event 1264), a
// pick in the document's view, or an error ends it. Null answers mean nobody
// can answer (no window, or the program is ending).
class CZrModalWait
{
public:
    virtual ~CZrModalWait() = default;
    // An error raised while the wait handled an event is raised again here,
    // after the wait has ended.
    virtual OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) = 0;
};
