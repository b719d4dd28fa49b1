#pragma once

// What still uses a document's drawing below a call that lets others in while
// it runs: closed or given another drawing under it, it would wait for ever or
// go on with objects that are gone.
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrInputPointManagerImpl.h"

// A prompt waits in the document (typed at, or asked by a client's call).
inline bool PromptWaitsIn(CZrDocument* document)
{
    const CZrInputPointManagerImpl* input = document ? document->GetZrInputPointManager() : nullptr;
    return input != nullptr && input->IsPending();
}

// A command or a LISP evaluation (a loop typed at the prompt, a LISP-defined
// command) runs in the document.
inline bool EvaluationRunsIn(CZrDocument* document)
{
    const CZrCommandContext* context = document ? document->GetCommandContext() : nullptr;
    return context != nullptr && !context->IsEmpty();
}
