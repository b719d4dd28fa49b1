#pragma once

#include "documents/CZrCommandParser.h"
#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"

#include <memory>

// A prompt that a client starts runs outside any command, so no parser of the
// command line waits with it; what the user types there while it waits would
// run as a command instead of answering. For the prompt's length an empty
// parser waits in the document's input engine, and typed text queues behind it
// as it does behind a command's. A prompt asked inside a command keeps the
// command's parser. The prompt's line ends with its answer and the idle prompt
// is said again, as after a command: what is typed next starts a line of its own.
class AutomationPromptScope
{
public:
    explicit AutomationPromptScope(CZrDocumentImpl& document) : m_document(document), m_input(document.GetInputEngine())
    {
        if (m_input.GetParameterParser())
            return;
        m_parser = std::make_unique<CZrCommandParser>(&document, OdResBufPtr());
        m_input.SetParameterParser(m_parser.get());
    }
    ~AutomationPromptScope()
    {
        if (m_parser && m_input.GetParameterParser() == m_parser.get()) {
            m_input.SetParameterParser(nullptr);
            m_document.BeginQuiescentState();
        }
    }
    AutomationPromptScope(const AutomationPromptScope&) = delete;
    AutomationPromptScope& operator=(const AutomationPromptScope&) = delete;

private:
    CZrDocumentImpl& m_document;
    CZrUserIOImpl& m_input;
    std::unique_ptr<CZrCommandParser> m_parser;
};
