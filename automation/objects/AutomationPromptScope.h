#pragma once

#include "documents/CZrCommandParser.h"
#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"

#include <memory>

class AutomationCaller;

// A prompt that a client starts runs outside any command, so no parser of the
// command line waits with it; what the user types there while it waits would
// run as a command instead of answering. For the prompt's length an empty
// parser waits in the document's input engine, and typed text queues behind it
// as it does behind a command's. A prompt asked inside a command keeps the
// command's parser. The prompt's line ends with its answer and the idle prompt
// is said again, as after a command: what is typed next starts a line of its own.
//
// The prompt belongs to the client whose call asks it: when that client hangs
// up while the prompt waits, the prompt is cancelled, as Esc would, so that
// what is typed or sent next is not taken as its answer.
class AutomationPromptScope
{
public:
    explicit AutomationPromptScope(CZrDocumentImpl& document);
    ~AutomationPromptScope();
    AutomationPromptScope(const AutomationPromptScope&) = delete;
    AutomationPromptScope& operator=(const AutomationPromptScope&) = delete;

    // Cancels the innermost client prompt when its client has hung up. Only the
    // innermost wait takes a cancel: an outer prompt whose client left is
    // cancelled once the prompts inside it have ended.
    static void CancelPromptWithoutCaller();

private:
    CZrDocumentImpl& m_document;
    CZrUserIOImpl& m_input;
    std::unique_ptr<CZrCommandParser> m_parser;
    std::shared_ptr<AutomationCaller> m_caller;
    // The commands running in the document when the prompt began: one started
    // on top of it (a transparent command typed at it) holds the wait meanwhile.
    int m_commandDepth = 0;
    bool m_cancelled = false;
};
