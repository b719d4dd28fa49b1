#include "documents/CommandRunner.h"

#include "documents/CZrCommandParser.h"
#include "documents/CancelText.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CZrMacroParser.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ScopedValue.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

void ApplyOptions(CZrExpressionParser& parser, const CZrExpressionParserData* options)
{
    if (options == nullptr)
        return;
    using O = CZrExpressionParserData;
    // The order in which the setters are applied is part of the contract.
    if (options->Get(O::SuppressSystemOutput))
        parser.SuppressSystemOutput(true);
    if (options->Get(O::SuppressCommandOutput))
        parser.SuppressCommandOutput(true);
    if (options->Get(O::SuppressCommandNames))
        parser.SuppressCommandNames(true);
    if (options->Get(O::IgnoreWhiteSpace))
        parser.SetIgnoreWhiteSpace(true);
    if (options->Get(O::IgnoreLISP))
        parser.SetIgnoreLISP(true);
    if (options->Get(O::IgnoreDoubleQuotes))
        parser.SetIgnoreDoubleQuotes(true);
    if (options->Get(O::UserInput))
        parser.SetUserInput(true);
    if (options->Get(O::ProhibitSelectionSetModifications))
        parser.ProhibitSelectionSetModifications(true);
    if (options->Get(O::DisableHistory))
        parser.DisableHistory(true);
    if (options->Get(O::UCS))
        parser.SetUCS(true);
    if (options->Get(O::LispResultWanted))
        parser.SetLispResultWanted(true);
    if (options->Get(O::SmartViewModification))
        parser.SetSmartViewModification(true);
}

std::unique_ptr<CZrExpressionParser> MakeParser(bool commandMode, CZrDocument* document, const OdResBufPtr& chain)
{
    if (!commandMode) {
        auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
        return std::make_unique<CZrMacroParser>(document, chain,
                                                impl ? impl->GetEnvironment().macroPanels : CZrMacroParser::Panels{});
    }
    return std::make_unique<CZrCommandParser>(document, chain);
}

// Whether a run starts with a cancel: Esc's cancel item, or cancel text.
bool StartsWithCancel(const OdResBufPtr& chain)
{
    if (chain->restype() == OdRoadResult::kCancel)
        return true;
    if (chain->restype() != OdResBuf::kRtString && chain->restype() != OdResBuf::kDxfText)
        return false;
    return StartsWithCancelText(chain->getString().text());
}

CZrDocument* ActiveDocument(CZrDocument* runDocument)
{
    auto* impl = dynamic_cast<CZrDocumentImpl*>(runDocument);
    if (impl && impl->GetManager())
        return impl->GetManager()->GetCurrentDocument();
    // A script that closed the last drawing runs on without one; the drawing
    // its NEW or OPEN then makes is where the rest of it belongs.
    if (runDocument == nullptr)
        if (CZrSystemServices* services = GetZrSystemServices())
            if (CZrDocumentManager* manager = services->GetDocumentManager())
                return manager->GetCurrentDocument();
    return runDocument;
}

OdResBufPtr RunChain(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options, OdResBufPtr chain,
                     bool restOfScript);
OdResBufPtr RunParser(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options,
                      std::unique_ptr<CZrExpressionParser> parser, bool restOfScript);

} // namespace

OdResBufPtr RunExpression(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options,
                          OdResBufPtr chain)
{
    return RunChain(commandMode, document, options, std::move(chain), false);
}

namespace {

// The parser of a run's chain in `document`; null when the run has nothing
// to do, with its result in `result`: the chain is empty, or it starts with a
// cancel that comes while the document's LISP is busy (not waiting for an
// answer), which stops the evaluation (nothing else of the run is for now).
std::unique_ptr<CZrExpressionParser> StartParser(bool commandMode, CZrDocument* document,
                                                 const CZrExpressionParserData* options, const OdResBufPtr& chain,
                                                 OdResBufPtr& result)
{
    if (chain.isNull()) {
        result = OdResBuf::newRb(OdRoadResult::kDone);
        return nullptr;
    }
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
    if (impl && !impl->GetInputEngine().IsPending() && StartsWithCancel(chain) &&
        impl->GetLISPKernel().RequestInterrupt()) {
        result = OdResBuf::newRb(OdRoadResult::kCancel);
        return nullptr;
    }
    std::unique_ptr<CZrExpressionParser> parser = MakeParser(commandMode, document, chain);
    parser->SetIgnoreMacroSymbols(commandMode);
    ApplyOptions(*parser, options);
    return parser;
}

// `restOfScript`: the chain is what is left of a script that switched documents.
OdResBufPtr RunChain(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options, OdResBufPtr chain,
                     bool restOfScript)
{
    OdResBufPtr result;
    std::unique_ptr<CZrExpressionParser> parser = StartParser(commandMode, document, options, chain, result);
    if (!parser)
        return result;
    return RunParser(commandMode, document, options, std::move(parser), restOfScript);
}

// A request of the document waits for input: the parser's tokens answer it,
// after what it already has. True when the parser was handed over so.
bool HandToWaitingRequest(CZrDocument* document, std::unique_ptr<CZrExpressionParser>& parser)
{
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
    CZrExpressionParser* waiting = impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
    if (waiting == nullptr || !impl->GetInputEngine().IsPending())
        return false;
    waiting->SetNextParser(parser.release());
    if (QObject* receiver = impl->GetEnvironment().mainWindow) {
        CZrCustomEvent ready(document, CustomEventTypes::InputTokenReady, nullptr);
        QCoreApplication::sendEvent(receiver, &ready);
    }
    return true;
}

// Once the session is ending (the script's own exit, or a stop that ends an
// unattended run) nothing more of a script runs: a later line would otherwise
// still change and save drawings, and its exit would report the stopped run
// as a success.
bool SessionEnding(const CZrDocumentImpl* impl)
{
    if (impl == nullptr) {
        CZrSystemServices* services = GetZrSystemServices();
        return services != nullptr && services->IsQuitting();
    }
    const auto& quitting = impl->GetEnvironment().isQuitting;
    return quitting && quitting();
}

// The document the rest of a script moved to runs it as the script's; the
// mark is put back as it was when the rest leaves the document, which stays
// alive until then (the rest may close it).
class RestOfScriptMark
{
public:
    RestOfScriptMark() = default;
    ~RestOfScriptMark() { Leave(); }
    RestOfScriptMark(const RestOfScriptMark&) = delete;
    RestOfScriptMark& operator=(const RestOfScriptMark&) = delete;

    void Enter(CZrDocument* document)
    {
        Leave();
        m_document = document;
        m_impl = dynamic_cast<CZrDocumentImpl*>(document);
        if (m_impl) {
            m_was = m_impl->GetContext().RunsRestOfScript();
            m_impl->GetContext().SetRunsRestOfScript(true);
        }
    }
    void Leave()
    {
        if (m_impl)
            m_impl->GetContext().SetRunsRestOfScript(m_was);
        m_impl = nullptr;
        m_document = nullptr;
    }

private:
    OdSmartPtr<CZrDocument> m_document;
    CZrDocumentImpl* m_impl = nullptr;
    bool m_was = false;
};

OdResBufPtr RunParser(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options,
                      std::unique_ptr<CZrExpressionParser> parser, bool restOfScript)
{
    // A command may close the run's document; it stays alive while the run is in it.
    OdSmartPtr<CZrDocument> keepAlive(document);
    if (HandToWaitingRequest(document, parser))
        return OdResBuf::newRb(OdRoadResult::kDone);
    auto* impl = dynamic_cast<CZrDocumentImpl*>(document);

    // The rest of a script moved here follows the active document again, so that
    // a second switch (the close of this document among them) does not lose it.
    const bool scriptWasRunning =
        restOfScript || (impl && (impl->GetContext().IsScriptRunning() || impl->GetContext().RunsRestOfScript()));
    OdResBufPtr result = OdResBuf::newRb(OdRoadResult::kDone);
    OdResBufPtr token;
    RestOfScriptMark movedTo;
    for (;;) {
        // Where the script went; null when it closed the last drawing.
        CZrDocument* switchedTo = nullptr;
        bool switched = false;
        while (!switched && parser->GetToken(token)) {
            if (scriptWasRunning && SessionEnding(impl)) {
                result = OdResBuf::newRb(OdRoadResult::kCancel);
                break;
            }
            parser->ProcessToken(token, result);
            token = nullptr;
            if (result.isNull()) {
                result = OdResBuf::newRb(OdRoadResult::kError);
                break;
            }
            if (scriptWasRunning) {
                if (impl && impl->GetEnvironment().scriptTokenRun)
                    impl->GetEnvironment().scriptTokenRun();
                switchedTo = ActiveDocument(document);
                switched = switchedTo != document;
            }
        }
        if (!switched)
            break;
        // The script switched documents: its remaining lines run in the new one,
        // still as the script, so that a failure there stops it as it would here.
        OdResBufPtr rest = parser->GetBuffer();
        parser->ClearBuffer();
        if (!parser->IsEmpty()) {
            // Input queued behind the script in this document stays this
            // document's: the rest runs apart, and this parser then goes on.
            RestOfScriptMark rests;
            rests.Enter(switchedTo);
            result = RunChain(commandMode, switchedTo, options, rest, true);
            continue;
        }
        // Nothing is left here: the run moves on with the rest, in place, so
        // that a batch of any length leaves no frame (and no document it
        // closed) behind.
        movedTo.Enter(switchedTo);
        parser = StartParser(commandMode, switchedTo, options, rest, result);
        keepAlive = switchedTo;
        document = switchedTo;
        impl = dynamic_cast<CZrDocumentImpl*>(document);
        if (!parser)
            break;
        if (HandToWaitingRequest(document, parser)) {
            result = OdResBuf::newRb(OdRoadResult::kDone);
            break;
        }
    }
    return result;
}

} // namespace

void RunLeftOverInputLater(CZrDocument* document, std::unique_ptr<CZrExpressionParser> rest)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!rest || !application)
        return;
    const bool commandMode = dynamic_cast<CZrMacroParser*>(rest.get()) == nullptr;
    auto held = std::make_shared<std::unique_ptr<CZrExpressionParser>>(std::move(rest));
    const OdSmartPtr<CZrDocument> keepAlive(document);
    QMetaObject::invokeMethod(
        application,
        [held, keepAlive, commandMode] {
            auto* impl = dynamic_cast<CZrDocumentImpl*>(keepAlive.get());
            if (impl && impl->GetManager() && impl->GetManager()->IsListed(impl))
                RunParser(commandMode, impl, nullptr, std::move(*held), false);
        },
        Qt::QueuedConnection);
}

OdResBufPtr BuildResBufChainFromArgs(int firstType, va_list args)
{
    OdResBufPtr head;
    OdResBufPtr tail;
    auto append = [&](const OdResBufPtr& rb) {
        if (head.isNull())
            head = rb;
        else
            tail->setNext(rb.get());
        tail = rb;
    };
    for (int type = firstType; type != 0 && type != OdResBuf::kRtNone; type = va_arg(args, int)) {
        switch (type) {
        case OdResBuf::kDxfText:
        case OdResBuf::kRtString: {
            const char16_t* text = va_arg(args, const char16_t*);
            append(OdResBuf::newRb(type, OdString(text ? text : u"")));
            break;
        }
        case OdResBuf::kRtInt16:
            append(OdResBuf::newRb(type, static_cast<std::int16_t>(va_arg(args, int))));
            break;
        case OdResBuf::kRtInt32:
            append(OdResBuf::newRb(type, static_cast<std::int32_t>(va_arg(args, int))));
            break;
        case OdResBuf::kRtEntName: {
            const OdDbObjectId* id = va_arg(args, const OdDbObjectId*);
            append(OdResBuf::newRb(type, id ? *id : OdDbObjectId()));
            break;
        }
        case OdResBuf::kRtPickSet: {
            OdRxObject* set = va_arg(args, OdRxObject*);
            OdResBufPtr rb = OdResBuf::newRb(type);
            rb->setPickSet(set);
            append(rb);
            break;
        }
        case OdResBuf::kRtPoint3d: {
            const OdGePoint3d* point = va_arg(args, const OdGePoint3d*);
            append(OdResBuf::newRb(type, point ? *point : OdGePoint3d()));
            break;
        }
        case OdRoadResult::kCancel:
            append(OdResBuf::newRb(type));
            break;
        default:
            break; // other codes carry no value and are skipped
        }
    }
    return head;
}

OdResBufPtr BuildResBufChain(int firstType, ...)
{
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain = BuildResBufChainFromArgs(firstType, args);
    va_end(args);
    return chain;
}

OdResBufPtr RunExpressionArgs(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options, int type,
                              ...)
{
    va_list args;
    va_start(args, type);
    OdResBufPtr chain = BuildResBufChainFromArgs(type, args);
    va_end(args);
    return RunExpression(commandMode, document, options, chain);
}
