#pragma once

#include "platform/kernel/CZrDocumentManagerReactor.h"

// The program's own ear on the document manager, headless part: a new document
// starts a new round of performance figures, and modules hear when a drawing
// joins or leaves a document. The main window keeps its windows, cursor and
// status bar in step through a reactor of its own.
class CZrDocumentManagerReactorImpl : public CZrDocumentManagerReactor
{
public:
  void DocumentCreateStarted(CZrDocument* document) override;
  void DatabaseAttached(CZrDocument* document) override;
  void DatabaseDetached(CZrDocument* document) override;
};
