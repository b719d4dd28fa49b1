#include "documents/CZrCommandParser.h"

#include "shared/TypedText.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CommandHistoryLog.h"
#include "documents/CommandRunner.h"
#include "documents/DocumentEnvironment.h"
#include "input/UserIOText.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/kernel/CZrExpressionParserTokens.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/NameNoCase.h"
#include "platform/kernel/ScopedValue.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

namespace {

constexpr std::int32_t kTransparentFlag = 0x00000001;
constexpr std::int32_t kSmartViewFlag = 0x08000000;
constexpr std::int32_t kQuietFlag = 0x10000000;
constexpr std::int32_t kRefusedWhileRefEditFlag = 0x20000000;
constexpr std::int32_t kNoDocumentFlag = 0x40000000;
constexpr std::uint32_t kStartupScriptsFlag = 0x80000000u;

CZrString Tr(const char* text)
{
    return CZrString(QCoreApplication::translate("CZrCommandParser", text));
}

CZrString FromOd(const OdString& text)
{
    return CZrString(text.text());
}

OdResBufPtr NewResult(int code)
{
    return OdResBuf::newRb(code);
}

OdResBufPtr NewString(CZrString text)
{
    return OdResBuf::newRb(OdResBuf::kRtString, std::move(text).toOdString());
}

CZrString Escaped(const CZrString& text)
{
    CZrString copy(text);
    return copy.EncodeHTML();
}

// Whether a command's group is a LISP group: "LISP" anywhere in its name, in
// any case. Every command passes here, so an ASCII name (nearly all are) is
// searched in place; any other takes the full case mapping.
bool NamesLispGroup(std::u16string_view name)
{
    if (std::any_of(name.begin(), name.end(), [](char16_t ch) { return ch >= 0x80; })) {
        CZrString upper(name);
        return upper.makeUpper().find(CZrString(u"LISP")) >= 0;
    }
    constexpr std::u16string_view lisp = u"LISP";
    auto upperAscii = [](char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch; };
    for (std::size_t start = 0; start + lisp.size() <= name.size(); ++start)
        if (std::equal(lisp.begin(), lisp.end(), name.begin() + std::ptrdiff_t(start),
                       [&](char16_t want, char16_t ch) { return upperAscii(ch) == want; }))
            return true;
    return false;
}

bool IsRepeatCommand(const OdEdCommand* command)
{
    if (command == nullptr)
        return false;
    const OdString global = command->globalName();
    std::u16string_view name(global.text());
    if (!name.empty() && name.front() == u'_')
        name.remove_prefix(1);
    return NameEqualsNoCase(name, u"REPEAT");
}

// Keeps a token on the command context while it runs, whatever way it ends.
class ActiveTokenScope
{
public:
    ActiveTokenScope(CZrCommandContextImpl& context, const CZrCommandToken& token) : m_context(context)
    {
        m_context.PushToken(token);
    }
    ~ActiveTokenScope()
    {
        if (!m_popped)
            m_context.PopToken();
    }
    void Pop()
    {
        m_context.PopToken();
        m_popped = true;
    }
    ActiveTokenScope(const ActiveTokenScope&) = delete;
    ActiveTokenScope& operator=(const ActiveTokenScope&) = delete;

private:
    CZrCommandContextImpl& m_context;
    bool m_popped = false;
};

} // namespace

CZrCommandParser::CZrCommandParser(CZrDocument* document, const OdResBufPtr& chain)
    : CZrExpressionParser(document, chain), m_impl(dynamic_cast<CZrDocumentImpl*>(document))
{}

CZrString CZrCommandParser::HelpKeyText()
{
    // The standard help-contents key of the desktops this runs on.
    return CZrString(u"F1");
}

bool CZrCommandParser::ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr&)
{
    CZrString word = ExtractToken(text, {.ignoreWhiteSpace = IsWhiteSpaceIgnored(),
                                         .ignoreMacroSymbols = true,
                                         .ignoreQuotes = AreDoubleQuotesIgnored()});
    token = NewString(std::move(word));
    return true;
}

void CZrCommandParser::Echo(const CZrString& text, bool newLine)
{
    if (m_impl == nullptr)
        return;
    if (newLine)
        m_impl->WriteLineToCommandWindow(Escaped(text));
    else
        m_impl->WriteToCommandWindow(Escaped(text));
}

void CZrCommandParser::WriteLine(const CZrString& text)
{
    if (m_impl == nullptr)
        return;
    CZrExpressionParser* parameterParser = m_impl->GetInputEngine().GetParameterParser();
    if (parameterParser != nullptr && parameterParser->IsCommandOutputSuppressed())
        return;
    m_impl->WriteLineToCommandWindow(text);
}

void CZrCommandParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
    if (PassOnUnlessText(token, result))
        return;
    const std::u16string_view typed = token->getString().text();
    const std::u16string_view text = TrimmedTypedView(typed);
    // Most tokens of a run answer a prompt: the token itself is the answer when
    // trimming left it as it was.
    if (AnswersWaitingRequest(text)) {
        result = text.size() == typed.size() ? token : NewString(CZrString(text));
        return;
    }
    ProcessTextToken(CZrString(text), result);
}

bool CZrCommandParser::AnswersWaitingRequest(std::u16string_view text) const
{
    if (m_impl == nullptr || !m_impl->GetInputEngine().IsPending())
        return false;
    return !NameEqualsNoCase(text, u"^C") && text != u"\\" && !CZrCommandToken::IsQuoted(text) &&
           !CZrCommandToken::IsLISP(text);
}

void CZrCommandParser::ProcessTextToken(CZrString text, OdResBufPtr& result)
{
    if (NameEqualsNoCase(text.view(), u"^C")) {
        result = NewResult(OdRoadResult::kCancel);
        return;
    }
    if (text == CZrString(u"\\")) {
        result = NewResult(OdRoadResult::kDone);
        return;
    }

    CZrDocumentImpl* document = m_impl;
    // A command may close this document; it stays alive until the token is done.
    const OdSmartPtr<CZrDocument> keepAlive(static_cast<CZrDocument*>(document));
    if (text.isEmpty() && document != nullptr && !document->GetInputEngine().IsPending()) {
        // A blank line of a script repeats the script's own last command; one
        // before any command of the script does nothing.
        if (document->GetContext().IsScriptRunning() && !document->GetContext().HasLISP()) {
            text = document->GetHistory().LastScriptCommand();
            if (text.isEmpty()) {
                result = NewResult(OdRoadResult::kDone);
                return;
            }
        } else {
            document->GetHistory().GetLastCommand(text);
            if (text.isEmpty())
                text = CZrString(u"_HELP");
        }
    }

    if (document == nullptr && GetStaticExpressionParser() == this) {
        result = NewString(text);
        return;
    }
    const auto staticParser = StaticParserForScope(this);

    if (document != nullptr && document->GetZrDatabase().isNull() && !(text == CZrString(u"_.DOCINIT"))) {
        result = NewString(text);
        return;
    }

    CZrCommandToken commandToken(text, this);
    commandToken.SetMark(true);

    // This parser is the document's parameter parser while its token runs.
    std::optional<ScopedValue<CZrExpressionParser*, std::function<void(CZrExpressionParser*)>>> parameterParser;
    if (document != nullptr) {
        CZrUserIOImpl& input = document->GetInputEngine();
        CZrCommandContextImpl& context = document->GetContext();
        if (input.IsPending()) {
            // A plain answer never comes here: ProcessToken hands it on as it is.
            OdEdCommand* command = ResolveCommand(commandToken);
            const CZrCommandToken* top = context.GetTop();
            OdEdCommand* waitingCommand = top ? top->GetCommand() : nullptr;
            if (!IsSmartViewModification() && command && (command->flags() & kSmartViewFlag) && waitingCommand &&
                (waitingCommand->flags() & kSmartViewFlag)) {
                if (waitingCommand == command) {
                    result = NewResult(OdRoadResult::kDone);
                    return;
                }
                // A view change typed while another waits replaces it: cancel the waiting
                // one and run this token with the rest of the input after it.
                result = NewResult(OdRoadResult::kCancel);
                OdResBufPtr chain = NewString(text);
                OdResBufPtr rest = GetBuffer();
                ClearBuffer();
                chain->setNext(rest.get());
                RunExpression(false, document, nullptr, chain);
                return;
            }
            if (IsLISPIgnored()) {
                result = NewString(text);
                return;
            }
        }
        if (context.GetCount() >= kMaxActiveTokens) {
            WriteLine(Tr("Exceeded maximum command stack depth '%1' was not executed.")
                          .toQString()
                          .arg(Escaped(text).toQString()));
            result = NewResult(OdRoadResult::kError);
            return;
        }
        // The parser this command's run answers to, for as long as it runs.
        parameterParser.emplace(input.GetParameterParser(), [this, &input](CZrExpressionParser* parser) {
            input.SetParameterParser(parser);
            SetOuterParser(nullptr);
        });
        if (input.GetParameterParser() != this)
            SetOuterParser(input.GetParameterParser());
        input.SetParameterParser(this);
        if (context.IsEmpty())
            input.FireEndQuiescentState();
    }

    bool wasRepeat = false;
    if (commandToken.IsLISP()) {
        // What the user typed is on the command line already, as a typed
        // command is: its line is only ended, so what the evaluation prints
        // starts below it.
        if (!AreCommandNamesSuppressed() && !IsSystemOutputSuppressed()) {
            Echo(IsUserInput() ? CZrString() : text, true);
            // An expression a script or macro runs is echoed on a line of
            // its own, ended as a typed one is.
            if (!IsUserInput())
                Echo(CZrString(), true);
        }
        if (document == nullptr) {
            ProcessLISPToken(text, result);
            return;
        }
        document->GetHistory().RecordToken(commandToken);
        // An expression typed at the prompt is the user's own action, undone
        // by itself: what it changes does not join the command before it.
        if (document->GetContext().IsEmpty())
            if (auto* database = OdDbDatabase::cast(document->GetZrDatabase().get()).get())
                database->startLooseUndoRecord();
        {
            ActiveTokenScope active(document->GetContext(), commandToken);
            ProcessLISPToken(text, result);
        }
    } else {
        ProcessCommandToken(commandToken, result, wasRepeat);
    }

    if (document != nullptr)
        AfterToken();
    parameterParser.reset();

    if (wasRepeat)
        WriteLine(PromptLine(Tr("Specify command name")));
}

OdEdCommand* CZrCommandParser::ResolveCommand(CZrCommandToken& token) const
{
    OdEdCommand* command = token.Resolve();
    if (command || token.IsLISP() || m_impl == nullptr)
        return command;
    const auto& resolveAlias = m_impl->GetEnvironment().resolveAlias;
    if (!resolveAlias)
        return nullptr;
    // A command of that name comes first; an alias never hides one.
    const CZrString name = token.GetCommandName();
    const CZrString target = resolveAlias(name);
    if (target.isEmpty() || target.equalNoCase(name))
        return nullptr;
    return token.ResolveAs(target);
}

void CZrCommandParser::ProcessCommandToken(CZrCommandToken& token, OdResBufPtr& result, bool& wasRepeat)
{
    CZrDocumentImpl* document = m_impl;
    OdEdCommand* command = ResolveCommand(token);
    const bool noOtherCommand = document == nullptr || document->GetContext().IsEmpty();

    if (command && noOtherCommand && (command->flags() & kRefusedWhileRefEditFlag) && document &&
        document->GetEnvironment().isReferenceEditing && document->GetEnvironment().isReferenceEditing()) {
        WriteLine(Tr("%1 command not allowed during reference editing.\n")
                      .toQString()
                      .arg(FromOd(command->localName()).toQString()));
        ClearBuffer();
        return;
    }

    if (document != nullptr)
        document->GetHistory().RecordToken(token);

    const CZrString text = token.GetToken();
    if (command == nullptr) {
        if (!IsSystemOutputSuppressed() && !IsUserInput())
            Echo(text, true);
    } else {
        if (command->flags() & kQuietFlag) {
            SuppressCommandNames(true);
            SuppressSystemOutput(true);
        }
        if (command->flags() & OdEdCommand::kNoHistory)
            SuppressCommandNames(true);
        if (!AreCommandNamesSuppressed() && !IsUserInput())
            Echo(text, true);
        if (!token.IsSetVarCommand()) {
            // The name without its prefixes ("'", "_", "."): "_LINE" names
            // the command as it is and echoes once; only an alias shows the
            // command it stands for.
            const CZrString typed(SplitCommandName(TrimTypedText(text).str()).name);
            const CZrString local = FromOd(command->localName());
            if (!typed.equalNoCase(local) && !typed.equalNoCase(FromOd(command->globalName())) &&
                !AreCommandNamesSuppressed())
                Echo(local, true);
        }
    }

    if (document == nullptr) {
        if (command && (command->flags() & kNoDocumentFlag))
            ExecuteCommandToken(token, result);
        return;
    }

    CZrCommandContextImpl& context = document->GetContext();
    CZrUserIOImpl& input = document->GetInputEngine();
    // A transparent command asks its own questions inside the waiting request:
    // that request's prompt, option bits and keywords come back afterwards.
    struct WaitingPrompt
    {
        CZrString prompt;
        int options = 0;
        std::vector<CZrString> global;
        std::vector<CZrString> local;
    };
    using ResumeWaiting = std::function<void(const WaitingPrompt&)>;
    std::optional<ScopedValue<WaitingPrompt, ResumeWaiting>> waitingPrompt;
    if (token.IsQuoted()) {
        waitingPrompt.emplace(
            WaitingPrompt{input.GetCurrentPrompt(), input.GetCurrentInputOptions(),
                          input.GetKeywordsResolver().GetKeywords(), input.GetKeywordsResolver().GetKeywordsLocal()},
            [this, &context, &input](const WaitingPrompt& saved) {
                if (context.IsEmpty())
                    return;
                WriteLine(Tr("Resuming %1 command.").toQString().arg(context.GetCommandName().toQString()));
                input.SetCurrentPrompt(saved.prompt);
                input.InitGet(saved.options, saved.global, saved.local);
                input.SetCurrentPrompt(saved.prompt);
                // The waiting request shows its prompt again itself, before it
                // takes the next answer.
            });
    }

    if (token.IsVariableName()) {
        // SETVAR asks for the variable first: the typed name answers.
        OdResBufPtr name = NewString(token.GetCommandName());
        OdResBufPtr rest = GetBuffer();
        name->setNext(rest.get());
        SetBuffer(name);
    }

    const int answersBefore = input.GetAnswerCount();
    {
        ActiveTokenScope active(context, token);
        ExecuteCommandToken(token, result);
        if (context.IsRepeating() && command == nullptr)
            context.SetRepeating(false);
    }

    // A repeated command is issued again at the same depth, as the next token of
    // this run, each time it ends, until it is cancelled or fails, or until it
    // asked for nothing (it would otherwise repeat for ever).
    if (command != nullptr && !IsRepeatCommand(command) && context.IsRepeating()) {
        const bool ended = !result.isNull() && result->restype() == OdRoadResult::kDone;
        if (ended && input.GetAnswerCount() != answersBefore) {
            OdResBufPtr again = NewString(CZrString(u"_") + FromOd(command->globalName()));
            OdResBufPtr rest = GetBuffer();
            again->setNext(rest.get());
            SetBuffer(again);
        } else {
            context.SetRepeating(false);
        }
    }

    waitingPrompt.reset();

    if (IsRepeatCommand(command)) {
        context.SetRepeating(true);
        wasRepeat = true;
    }
    if (command && (static_cast<std::uint32_t>(command->flags()) & kStartupScriptsFlag)) {
        // A document set-up that failed (memory that ran out after the read, say)
        // leaves a half-made document that its caller closes: nothing of the
        // start-up, and nothing of the input that followed the set-up into this
        // document, runs in it.
        const bool madeWhole =
            !result.isNull() && result->restype() == OdRoadResult::kDone && !document->GetZrDatabase().isNull();
        if (!madeWhole)
            ClearBuffer();
        else if (document->GetEnvironment().loadStartupScripts)
            document->GetEnvironment().loadStartupScripts(document);
    }
}

void CZrCommandParser::ExecuteCommandToken(CZrCommandToken& token, OdResBufPtr& result)
{
    CZrDocumentImpl* document = m_impl;
    OdEdCommand* command = token.GetCommand();
    if (command != nullptr) {
        const OdString group = command->groupName();
        if (NamesLispGroup(group.text()) && !FromOd(group).equalNoCase(CZrCommand::GetLISPGroupName(document)))
            command = nullptr; // another document's LISP-defined command
    }

    if (token.IsQuoted() && document && document->GetContext().GetCount() > 1 &&
        !(command && (command->flags() & kTransparentFlag))) {
        document->GetInputEngine().putString(
            CZrUtils::quoteString(Tr("Command cannot be activated while another command is active"), true)
                .toOdString());
        result = NewResult(OdRoadResult::kDone);
        return;
    }

    const DocumentEnvironment* environment = document ? &document->GetEnvironment() : nullptr;
    if (environment && command && environment->notifyAddOns)
        environment->notifyAddOns(AddOnNotice::kCommandStarts, FromOd(command->globalName()));

    OdEdCommandStack* stack = odedRegCmds();
    OdEdCommandContext* context = document ? &document->GetContext() : nullptr;
    const bool scriptRunning =
        document && (document->GetContext().IsScriptRunning() || document->GetContext().RunsRestOfScript());
    // A command that a LISP expression of the script runs hands its failure to
    // that expression, which goes on (with nil) and the script with it: the
    // script has not stopped there.
    const bool stopsScript = scriptRunning && !document->GetContext().HasLISP();
    // A command that stops on an error is reported once, with its name and the
    // error's text, in the command window and so in the history. A command
    // says why it fails by the error it throws, never by a message before it.
    const auto failureText = [&](const QString& reason) {
        const QString name = command ? FromOd(command->globalName()).toQString() : QString();
        return CZrString(reason.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, reason));
    };
    const auto reportFailure = [&](const QString& reason) {
        // A drawing still being made fails for the command that asked for
        // it, which reports the failure itself.
        if (command == nullptr || document == nullptr || document->GetZrDatabase().isNull())
            return;
        // The reason first, then the verdict: "Command failed." above the
        // reason would read as a failure of its own.
        if (!reason.isEmpty())
            WriteLine(Escaped(failureText(reason)));
        WriteLine(CZrUtils::getBaseString(3));
    };
    try {
        OdEdCommandPtr supplied;
        if (command == nullptr && stack != nullptr) {
            supplied = odedFireUnknownCommand(stack, OdString(token.GetCommandName().str()), context);
            if (scriptRunning)
                ClearBuffer();
            command = supplied.get();
        }
        if (command == nullptr) {
            BeginHistoryText(token.GetCommandName());
            BeginHistoryCommand(nullptr);
            WriteLine(Tr("Unrecognized command") + CZrString(u" ") + Escaped(token.GetCommandName()) +
                      CZrString(u". ") +
                      CZrString(Tr("Press %1 for help.").toQString().arg(HelpKeyText().toQString())));
            result = NewResult(OdRoadResult::kDone);
            // A LISP `command` ends at a command that does not exist: the
            // answers after it were meant for that command, not to run as
            // commands of their own.
            if (document && document->GetContext().HasLISP()) {
                ClearBuffer();
                result = NewResult(OdRoadResult::kError);
            }
            if (stopsScript)
                ScriptStopped(document,
                              Tr("Unrecognized command") + CZrString(u" ") + token.GetCommandName() + CZrString(u"."));
        } else {
            BeginHistoryCommand(command);
            if (stack == nullptr)
                throw OdError(eNotInitializedYet);
            stack->executeCommand(command, context);
            BeginHistoryCommand(nullptr);
            result = NewResult(OdRoadResult::kDone);
        }
    } catch (const OdEdCancel&) {
        BeginHistoryCommand(nullptr);
        result = NewResult(OdRoadResult::kCancel);
        if (scriptRunning || (document && document->GetContext().HasLISP()))
            ClearBuffer();
        if (stopsScript && command)
            ScriptStopped(document, CZrString(QStringLiteral("%1: %2").arg(FromOd(command->globalName()).toQString(),
                                                                           Tr("cancelled").toQString())));
    } catch (const OdError& error) {
        BeginHistoryCommand(nullptr);
        reportFailure(error.description().toQString());
        result = NewResult(OdRoadResult::kError);
        if (scriptRunning || (document && document->GetContext().HasLISP()))
            ClearBuffer();
        if (stopsScript)
            ScriptStopped(document, failureText(error.description().toQString()));
    } catch (const std::exception& error) {
        // Nothing a command throws may leave the road towards the event loop.
        BeginHistoryCommand(nullptr);
        reportFailure(QString::fromLocal8Bit(error.what()));
        result = NewResult(OdRoadResult::kError);
        if (scriptRunning || (document && document->GetContext().HasLISP()))
            ClearBuffer();
        if (stopsScript)
            ScriptStopped(document, failureText(QString::fromLocal8Bit(error.what())));
    }

    if (environment && environment->notifyAddOnsShort) {
        const int code = result->restype();
        environment->notifyAddOnsShort(
            AddOnNotice::kCommandEnded,
            code == OdRoadResult::kDone || code == OdRoadResult::kCancel ? code : OdRoadResult::kError);
    }
    if (document)
        document->GetContext().SetNumber(0);
}

void CZrCommandParser::ScriptStopped(CZrDocumentImpl* document, const CZrString& reason)
{
    if (document && document->GetEnvironment().scriptStopped)
        document->GetEnvironment().scriptStopped(reason);
}

void CZrCommandParser::ProcessLISPToken(const CZrString& expression, OdResBufPtr& result)
{
    CZrDocumentImpl* document = m_impl;
    const bool wanted = IsLispResultWanted() && document && document->GetContext().GetCount() > 1;
    if (!wanted)
        result = NewResult(OdRoadResult::kDone);
    if (document == nullptr)
        return;
    CViVOROKernelImpl& kernel = document->GetLISPKernel();
    if (!kernel.HasEngine()) {
        // Without a LISP engine the expression is refused, not silently dropped.
        WriteLine(Tr("LISP is not available."));
        result = NewResult(OdRoadResult::kError);
        return;
    }
    BeginHistoryText(expression);
    OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor().get());
    OdEdCommandContext* context = &document->GetContext();
    if (editor)
        editor->fire_lispWillStart(context, OdString(expression.str()));
    OdResBufPtr value;
    try {
        value = kernel.Evaluate(expression, wanted);
    } catch (const OdError&) {
        value = NewResult(OdRoadResult::kError);
    }
    const int code = value.isNull() ? OdRoadResult::kError : value->restype();
    if (editor) {
        // A cancellation is announced first; every evaluation then ends, whatever its outcome.
        if (code == OdRoadResult::kCancel)
            editor->fire_lispCancelled(context);
        editor->fire_lispEnded(context);
    }
    if (wanted || code == OdRoadResult::kCancel || code == OdRoadResult::kError)
        result = value.isNull() ? NewResult(OdRoadResult::kError) : value;
    BeginHistoryCommand(nullptr);
    if (result && result->restype() == OdRoadResult::kCancel)
        result = NewResult(OdRoadResult::kDone);
}

void CZrCommandParser::AfterToken()
{
    CZrDocumentImpl* document = m_impl;
    CZrCommandContextImpl& context = document->GetContext();
    if (OdResBufPtr pending = context.TakePendingChain()) {
        if (context.GetScriptNesting() == 0)
            document->GetHistory().ForgetScriptCommand();
        const auto script = SetForScope(context.IsScriptRunning(), true,
                                        [&context](bool running) { context.SetScriptRunning(running); });
        const auto nesting = SetForScope(context.GetScriptNesting(), context.GetScriptNesting() + 1,
                                         [&context](int depth) { context.SetScriptNesting(depth); });
        CZrExpressionParserData options;
        RunExpression(true, document, &options, pending);
    }
    // A document closed by the token runs nothing more; posted commands wait for
    // the next idle document instead of being lost in this one.
    if (!document->IsOpen())
        return;
    if (context.IsEmpty()) {
        document->GetInputEngine().FireBeginQuiescentState();
        const DocumentEnvironment& environment = document->GetEnvironment();
        if (environment.takePostedCommand) {
            if (OdResBufPtr posted = environment.takePostedCommand()) {
                CZrExpressionParserData options;
                RunExpression(true, document, &options, posted);
            }
        }
    } else {
        // A command still runs after this token (a transparent command, an
        // expression answering it): the set it selects into drops what the token
        // erased, so the command never works on a dead entity.
        CZrUserIOImpl& input = document->GetInputEngine();
        CZrSelectionSet* current = input.GetRequestSelectionSet();
        if (current == nullptr)
            current = input.GetPickFirstSelection();
        if (CZrSelectionSetImplPrivate* set = ss_impl(current))
            set->Remove(set->GetRemoveFlags(), &input, false);
    }
}
