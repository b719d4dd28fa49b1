#pragma once

#include "platform/kernel/CZrDocumentManagerReactor.h"

// The program's own ear on the document manager, headless part: a new document
// starts a new round of performance figures, modules hear when a drawing
// joins or leaves a document, the drawings' timers run, and a document sent
// to the background gives back its display memory. The main window keeps its
// windows, cursor and status bar in step through a reactor of its own.
class CZrDocumentManagerReactorImpl : public CZrDocumentManagerReactor
{
public:
    void DocumentCreateStarted(CZrDocument* document) override;
    void DatabaseAttached(CZrDocument* document) override;
    void DatabaseDetached(CZrDocument* document) override;
    // The drawing's editing time (TDINDWG) counts while its document is the
    // active one; a new drawing's user timer starts when it is first active.
    void DocumentCreated(CZrDocument* document) override;
    void DocumentActivated(CZrDocument* document) override;
    void DocumentToBeDeactivated(CZrDocument* document) override;
};
