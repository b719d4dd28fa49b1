#include "automation/objects/AutomationPromptScope.h"

#include "automation/objects/AutomationCaller.h"
#include "documents/CommandRunner.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrEditorReactor.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

// A client that hangs up while a command typed at its prompt (a transparent
// one) holds the wait is not forgotten: once that command is over and its
// prompt waits again, the prompt is cancelled. The check runs from the event
// loop after the command's end, when the command has left the document.
class CommandEndWatch : public CZrEditorReactor
{
public:
    void commandEnded(OdEdCommand*, OdEdCommandContext*) override { CheckLater(); }
    void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { CheckLater(); }
    void commandFailed(OdEdCommand*, OdEdCommandContext*) override { CheckLater(); }

private:
    static void CheckLater()
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [] { AutomationPromptScope::CancelPromptWithoutCaller(); }, Qt::QueuedConnection);
    }
};

// Watches only while a client prompt waits. Never destroyed: the command
// stack may still hold it when the program's statics are torn down.
CommandEndWatch& EndWatch()
{
    static CommandEndWatch* const watch = new CommandEndWatch;
    return *watch;
}

// The client prompts waiting now, outermost first: each wait runs inside the
// event loop of the one before it.
std::vector<AutomationPromptScope*>& WaitingClientPrompts()
{
    static std::vector<AutomationPromptScope*> prompts;
    return prompts;
}

} // namespace

AutomationPromptScope::AutomationPromptScope(CZrDocumentImpl& document)
    : m_document(document), m_input(document.GetInputEngine()), m_caller(AutomationCaller::Current()),
      m_commandDepth(document.GetContext().GetCount())
{
    if (!m_input.GetParameterParser()) {
        m_parser = std::make_unique<CZrCommandParser>(&document, OdResBufPtr());
        m_input.SetParameterParser(m_parser.get());
    }
    if (WaitingClientPrompts().empty()) {
        if (OdEdCommandStack* stack = odedRegCmds())
            stack->addReactor(&EndWatch());
    }
    WaitingClientPrompts().push_back(this);
}

AutomationPromptScope::~AutomationPromptScope()
{
    std::vector<AutomationPromptScope*>& prompts = WaitingClientPrompts();
    prompts.erase(std::remove(prompts.begin(), prompts.end(), this), prompts.end());
    if (prompts.empty()) {
        if (OdEdCommandStack* stack = odedRegCmds())
            stack->removeReactor(&EndWatch());
    }
    if (m_parser && m_input.GetParameterParser() == m_parser.get()) {
        m_input.SetParameterParser(nullptr);
        m_document.BeginQuiescentState();
        // Items that reached the prompt behind what ended it (the window
        // close's _EXIT behind its cancel) were meant for the command line.
        RunLeftOverInputLater(&m_document, m_parser->TakeNextParser());
    }
    CancelPromptWithoutCaller();
}

void AutomationPromptScope::CancelPromptWithoutCaller()
{
    const std::vector<AutomationPromptScope*>& prompts = WaitingClientPrompts();
    if (prompts.empty())
        return;
    AutomationPromptScope* innermost = prompts.back();
    if (innermost->m_cancelled || !innermost->m_caller || !innermost->m_caller->HasHungUp())
        return;
    if (!innermost->m_input.IsPending() || innermost->m_document.GetContext().GetCount() != innermost->m_commandDepth)
        return;
    innermost->m_cancelled = true;
    // The same cancel Esc gives: the command road hands it to the waiting parser.
    // This runs from a hang-up's signal or a prompt's end: nothing may leave it.
    try {
        RunExpression(true, &innermost->m_document, nullptr, OdResBuf::newRb(OdRoadResult::kCancel));
    } catch (...) {
    }
}
