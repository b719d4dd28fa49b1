/*
 * Keeps one document's typed commands and answers and walks through them on recall. RecordToken
 * decides for each token whether history is being recorded, and the answers that follow are kept
 * only while that flag is up, so a token has to be recorded before its prompts run. BeginInput
 * picks the list of the waiting prompt, recall steps through that list or through the command
 * prompt's when none is picked, and EndRequest sets the list cursors back to the end. Commands
 * started while no other was active also go into a list of their own, which serves GetLastCommand.
 */
#include "documents/CZrCommandsHistoryImpl.h"
#include "shared/TypedText.h"

#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/kernel/CZrExpressionParser.h"

namespace {

// Compares contents rather than pointers, so two separately built buffers with the same answer
// count as equal. Nulls are settled before the dereference: two are equal, one alone is not.
bool SameResBuf(const OdResBufPtr& a, const OdResBufPtr& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return *a == *b;
}

} // namespace

CZrCommandsHistoryImpl::CZrCommandsHistoryImpl(CZrDocumentImpl& document)
    : m_document(document), m_enteredCommands([](const CZrString& a, const CZrString& b) { return a.compare(b) == 0; })
{
    for (InputList& list : m_inputLists)
        list = InputList(SameResBuf);
}

void CZrCommandsHistoryImpl::RecordToken(const CZrCommandToken& token)
{
    CZrExpressionParser* parameterParser = m_document.GetInputEngine().GetParameterParser();
    if (parameterParser != nullptr && parameterParser->IsHistoryDisabled())
        return;

    CZrCommandContextImpl& context = m_document.GetContext();
    OdEdCommand* command = token.GetCommand();
    // A script's commands are noted here because the recording flag below stays down while a
    // script runs. A command with the global name LINE is kept as _LINE, while system variables
    // and LISP-registered commands keep the word as typed.
    if (command != nullptr && context.IsScriptRunning() && !context.HasLISP() && context.IsEmpty() &&
        !(command->flags() & OdEdCommand::kNoHistory))
        m_lastScriptCommand = token.IsSetVarCommand() || token.IsLISPRegisteredCommand()
                                  ? TrimTypedText(token.GetToken())
                                  : CZrString(u"_") + CZrString(command->globalName().text());
    if (command != nullptr) {
        m_recording = !(command->flags() & OdEdCommand::kNoHistory) && !context.HasLISP() && !context.IsScriptRunning();
    } else if (token.IsLISP()) {
        m_recording = !context.HasLISP() && !context.IsScriptRunning();
    } else {
        // A token that is neither a command nor LISP stops the recording of answers, yet at an
        // empty command prompt its text still goes into the recall list, so it can be brought
        // back.
        m_recording = false;
        if (context.IsEmpty())
            m_inputLists[kCommandPrompt].Add(OdResBuf::newRb(OdResBuf::kRtString, OdString(token.GetToken().str())));
    }
    if (!m_recording)
        return;

    CZrString text = TrimTypedText(token.GetToken());
    if (command != nullptr && !token.IsSetVarCommand() && !token.IsLISPRegisteredCommand()) {
        text = CZrString(command->localName().text());
        // A leading plus sign belongs to the registered name and is left out of the recalled text.
        if (!text.isEmpty() && text[0] == u'+')
            text = text.mid(1);
    }
    // A command started inside another one is left out here, so repeating the last command brings
    // back the outer one.
    if (command != nullptr && context.IsEmpty())
        m_enteredCommands.Add(text);
    const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString, std::move(text).toOdString());
    m_inputLists[kCommandPrompt].Add(value);
    // At a waiting prompt the text goes into that prompt's list too, because recall there looks at
    // no other list.
    if (m_current != nullptr && m_current != &m_inputLists[kCommandPrompt])
        m_current->Add(value);
}

void CZrCommandsHistoryImpl::BeginInput(InputKind kind)
{
    // Null stands for the command prompt, and Step falls back to that list when it finds it.
    m_current = kind == kCommandPrompt || kind == kUnused ? nullptr : &m_inputLists[kind];
}

void CZrCommandsHistoryImpl::BeginQuiescentState()
{
    m_document.BeginQuiescentState();
}

void CZrCommandsHistoryImpl::EndQuiescentState()
{
    m_document.EndQuiescentState();
}

bool CZrCommandsHistoryImpl::Keeps(InputKind kind, int resultCode) const
{
    if (!m_recording || resultCode != OdRoadResult::kNormal || kind == kCommandPrompt || kind == kUnused)
        return false;
    // A run that keeps no history (the drawing password travels in one) leaves
    // its answers out of the recall lists too.
    CZrExpressionParser* parser = m_document.GetInputEngine().GetParameterParser();
    return parser == nullptr || !parser->IsHistoryDisabled();
}

void CZrCommandsHistoryImpl::EndRequest()
{
    for (InputList& list : m_inputLists)
        list.MoveToEnd();
    // The recalled point belongs to the request that has just ended and must not reach the next
    // one.
    m_lastRecalledPoint = nullptr;
    m_current = nullptr;
}

bool CZrCommandsHistoryImpl::Step(OdResBufPtr& out, bool back, bool moveTracker)
{
    out = nullptr;
    if (m_document.GetZrDatabase().isNull())
        return false;
    auto step = [back](InputList& list, OdResBufPtr& value) {
        return back ? list.StepBack(value) : list.StepForward(value);
    };
    if (m_current == nullptr)
        return step(m_inputLists[kCommandPrompt], out);

    if (m_current == &m_inputLists[kPoint]) {
        const bool delivered = step(*m_current, out);
        m_lastRecalledPoint =
            (delivered && moveTracker && out->restype() == OdResBuf::kRtPoint3d) ? out : OdResBufPtr();
        return delivered;
    }
    if (m_current != &m_inputLists[kKeyword])
        return step(*m_current, out);

    // Keywords the waiting prompt does not offer are skipped; the one delivered is
    // in the prompt's own spelling.
    InputList& keywords = *m_current;
    for (;;) {
        OdResBufPtr stored;
        if (step(keywords, stored)) {
            CZrString local;
            if (FindLocalKeyword(CZrString(stored->getString().text()), local)) {
                out = OdResBuf::newRb(OdResBuf::kRtString, OdString(local.str()));
                return true;
            }
        }
        // Reaching the oldest entry without a match turns the search round, so an offered keyword
        // further on is delivered instead of nothing. The turned call runs with back false and so
        // cannot turn again.
        if (back && keywords.GetCursor() == 0)
            return Step(out, false, true);
        if (!back && keywords.GetCursor() >= keywords.GetCount())
            return false;
        if (keywords.GetCount() == 0)
            return false;
    }
}

bool CZrCommandsHistoryImpl::FindLocalKeyword(const CZrString& stored, CZrString& local) const
{
    // The waiting prompt's keywords, global forms compared with the recorded one.
    const CZrKeywordsResolver& resolver = m_document.GetInputEngine().GetKeywordsResolver();
    const std::vector<CZrString>& global = resolver.GetKeywords();
    // One index serves both lists, so the global and local forms of a keyword must stand at the
    // same position.
    for (size_t i = 0; i < global.size(); ++i) {
        if (global[i].equalNoCase(stored) || resolver.GetKeywordsLocal()[i].equalNoCase(stored)) {
            local = resolver.GetKeywordsLocal()[i];
            return true;
        }
    }
    return false;
}

bool CZrCommandsHistoryImpl::GetPreviousInput(OdResBufPtr& out, bool moveTracker)
{
    return Step(out, true, moveTracker);
}

bool CZrCommandsHistoryImpl::GetNextInput(OdResBufPtr& out, bool moveTracker)
{
    return Step(out, false, moveTracker);
}

void CZrCommandsHistoryImpl::GetLastCommand(CZrString& out)
{
    m_enteredCommands.StepBack(out);
    // Putting the cursor back makes a second call give the same last command rather than the one
    // before it.
    m_enteredCommands.MoveToEnd();
}

void CZrCommandsHistoryImpl::Clear()
{
    m_enteredCommands.Clear();
    for (InputList& list : m_inputLists)
        list.Clear();
    m_current = nullptr;
}
