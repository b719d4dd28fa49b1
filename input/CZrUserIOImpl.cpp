#include "input/CZrUserIOImpl.h"

#include "platform/render/CZrSelectionSetImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/UserIOText.h"
#include "input/RequestFrame.h"
#include "platform/drawing/OdEdPickModifiers.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/ScopedValue.h"
#include "platform/kernel/CZrTracker.h"
#include "platform/kernel/CZrUtils.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <vector>

CZrDatabase* ProgramDatabaseOfDrawing(OdRxObject* drawing)
{
    if (drawing == nullptr)
        return nullptr;
    // Every request asks, several times: the class is looked up again only when
    // classes were registered or removed, and the object's run-time class says
    // what it is without a walk through the language's type information.
    thread_local OdRxDictionaryEntryCache entry(u"CZrDatabase");
    auto* programClass = static_cast<OdRxClass*>(entry.peek(*odrxClassDictionary()));
    if (programClass == nullptr || !drawing->isKindOf(programClass))
        return nullptr;
    return static_cast<CZrDatabase*>(static_cast<OdDbDatabase*>(drawing));
}

namespace {

// The pause of a macro or script: the user gives this answer.
bool IsPause(const OdResBufPtr& token)
{
    if (token.isNull() || (token->restype() != OdResBuf::kRtString && token->restype() != OdResBuf::kDxfText))
        return false;
    return TrimmedTypedView(token->getString().text()) == u"\\";
}

} // namespace

CZrUserIOImpl::CZrUserIOImpl(CZrDocument* document, CZrUserIOHost* host)
    : CZrInputPointManagerImpl(document), m_document(document), m_host(host)
{
    GetHitTestInfoImpl().SetDocument(document);
    m_echoSelectionResults = true;
    PushInputContext();
}

CZrUserIOImpl::~CZrUserIOImpl()
{
    OdEdSetPickModifiers(this, 0);
    PopInputContext();
}

CZrDatabase* CZrUserIOImpl::GetDatabase() const
{
    return m_document ? ProgramDatabaseOfDrawing(m_document->GetZrDatabase().get()) : nullptr;
}

CZrUnitsFormatter* CZrUserIOImpl::GetUnitsFormatter()
{
    CZrDatabase* database = GetDatabase();
    return database ? database->GetUnitsFormatter() : nullptr;
}

// ---------------------------------------------------------------- contexts

CZrUserIOContext* CZrUserIOImpl::GetCurrentContext()
{
    return m_contexts.empty() ? nullptr : m_contexts.back().get();
}

const CZrUserIOContext* CZrUserIOImpl::GetCurrentContext() const
{
    return m_contexts.empty() ? nullptr : m_contexts.back().get();
}

int CZrUserIOImpl::GetCurrentInputOptions() const
{
    const CZrUserIOContext* context = GetCurrentContext();
    return context ? context->m_options : 0;
}

bool CZrUserIOImpl::IsSelectingEntities() const
{
    const CZrUserIOContext* context = GetCurrentContext();
    return context && context->m_selectingEntities;
}

CZrSelectionSet* CZrUserIOImpl::GetRequestSelectionSet() const
{
    // The innermost context that selects: a point read inside a selection
    // pushes a context of its own.
    for (auto it = m_contexts.rbegin(); it != m_contexts.rend(); ++it)
        if ((*it)->m_selectingEntities && (*it)->m_selectionSet)
            return (*it)->m_selectionSet;
    return nullptr;
}

bool CZrUserIOImpl::IsPickingSingleEntity() const
{
    const CZrUserIOContext* context = GetCurrentContext();
    return context && context->m_singlePick;
}

bool CZrUserIOImpl::IsPickingNestedEntity() const
{
    const CZrUserIOContext* context = GetCurrentContext();
    return context && context->m_nestedPick;
}

bool CZrUserIOImpl::IsEnteringPolygon() const
{
    const CZrUserIOContext* context = GetCurrentContext();
    return context && context->m_polygonEntry;
}

void CZrUserIOImpl::SetObjectIdArray(const OdArray<OdDbObjectId>& ids)
{
    if (ids.empty())
        return;
    m_objectIds = ids;
    // What a request selected is the drawing's previous selection.
    CZrSelectionSetImpl::RememberPrevious(GetDatabase(), std::vector<OdDbObjectId>(ids.begin(), ids.end()));
}

void CZrUserIOImpl::PushInputContext()
{
    // Points acquired for tracking serve the request that took them: the
    // next request that no other encloses starts without them.
    if (m_contexts.size() <= 1)
        ForgetOtrackBasePoints();
    CZrUserIOContext* previous = GetCurrentContext();
    m_contexts.push_back(std::make_unique<CZrUserIOContext>(m_document));
    CZrUserIOContext* context = m_contexts.back().get();
    context->GetOsnapPointNodes().clear();
    if (previous)
        context->m_options = previous->m_options;
    if (CZrDatabase* database = GetDatabase()) {
        if (m_host) {
            m_runningSnaps = m_host->GetOSMODE();
            SetCurrentOSMODE(m_runningSnaps);
            SetAperture(m_host->GetAPERTURE());
        }
        SetPrimaryPoint(previous ? previous->GetPrimaryPoint() : database->GetLASTPOINT(), false);
    }
}

void CZrUserIOImpl::RunningSnapsChanged(int osmode)
{
    if (!m_contexts.empty() && GetCurrentOSMODE() == m_runningSnaps)
        SetCurrentOSMODE(osmode);
    m_runningSnaps = osmode;
}

void CZrUserIOImpl::PopInputContext()
{
    const OdGePoint3d primary = GetPrimaryPoint();
    m_resolver.SetKeywords(CZrKeywordArray());
    if (m_contexts.empty())
        return;
    std::unique_ptr<CZrUserIOContext> removed = std::move(m_contexts.back());
    m_contexts.pop_back();
    removed->FinalRelease();
    if (m_contexts.size() == 1)
        m_contexts.front()->m_options = 0;
    SetPrimaryPoint(primary, false);
}

void CZrUserIOImpl::InitGet(int options, const CZrKeywordArray& keywords)
{
    if (CZrUserIOContext* context = GetCurrentContext())
        context->m_options = options;
    m_resolver.SetKeywords(keywords);
    m_currentPrompt.empty(); // cleared, its memory kept for the next prompt
    m_keywordPromptText = CZrString();
}

void CZrUserIOImpl::InitGet(int options, const std::vector<CZrString>& global, const std::vector<CZrString>& local)
{
    if (CZrUserIOContext* context = GetCurrentContext())
        context->m_options = options;
    m_resolver.SetKeywords(global, local);
    m_currentPrompt.empty(); // cleared, its memory kept for the next prompt
    m_keywordPromptText = CZrString();
}

void CZrUserIOImpl::InitGet(int options)
{
    if (CZrUserIOContext* context = GetCurrentContext())
        context->m_options = options;
    m_resolver.SetKeywords(CZrKeywordArray());
    m_keywordPromptText = CZrString();
}

int CZrUserIOImpl::GetInput(CZrString& text)
{
    text = m_lastInput;
    return OdRoadResult::kNormal;
}

void CZrUserIOImpl::ShutDown()
{
    CZrInputPointManagerImpl::FinalRelease();
    for (auto& context : m_contexts)
        context->FinalRelease();
    GetHitTestInfoImpl().Uninit();
}

// ---------------------------------------------------------------- trackers

void CZrUserIOImpl::ShowTrackers(const TrackerFrame& frame)
{
    RemoveTracker(m_shownTrackers.tracker);
    if (m_shownTrackers.additional)
        for (CZrTracker* extra : *m_shownTrackers.additional)
            RemoveTracker(extra);
    m_shownTrackers = frame;
    if (frame.additional)
        for (CZrTracker* extra : *frame.additional)
            AddTracker(extra, false);
    AddTracker(frame.tracker, false);
}

// ---------------------------------------------------------------- output

bool CZrUserIOImpl::IsOutputSuppressed() const
{
    CZrExpressionParser* parser = GetParameterParser();
    return parser && parser->IsSystemOutputSuppressed();
}

void CZrUserIOImpl::Print(const CZrString& text, bool withDocument)
{
    if (m_host && !text.isEmpty())
        m_host->PutTextToCommandWindow(text, withDocument ? m_document : nullptr);
}

void CZrUserIOImpl::putString(const OdString& text)
{
    // A command's message is plain text on a line of its own, never glued to
    // the prompt or to what was typed.
    CZrString message(text.text());
    message.EncodeHTML();
    Print(message.getLength() > 0 && message[0] == u'\n' ? message : CZrString(u"\n") + message, false);
}

void CZrUserIOImpl::RecordAnswer(const OdResBufPtr& answer)
{
    // A run that keeps no history (the drawing password travels in one) leaves
    // its answers out of the command history.
    CZrExpressionParser* parser = GetParameterParser();
    if (m_host && !answer.isNull() && !(parser && parser->IsHistoryDisabled()))
        m_host->RecordAnswer(answer);
}

// ---------------------------------------------------------------- reading

bool CZrUserIOImpl::AnswerFromOuterParser(CZrExpressionParser& parser, OdResBufPtr& answer)
{
    for (CZrExpressionParser* outer = parser.GetOuterParser(); outer != nullptr; outer = outer->GetOuterParser()) {
        OdResBufPtr token;
        if (!outer->GetToken(token))
            continue;
        OdResBufPtr processed;
        outer->ProcessToken(token, processed);
        answer = AnswerOfToken(std::move(processed));
        return !answer.isNull();
    }
    return false;
}

void CZrUserIOImpl::TakeAnswer(const CZrString& asked, const ReadOptions& read, OdResBufPtr& answer)
{
    // A request without a prompt (the corner of a click's selection, a
    // command's bare question) still takes what is typed or echoed on a line
    // of its own, not after the command's name or the last message.
    const CZrString prompt = asked.isEmpty() ? CZrString(u"\n") : asked;
    answer = nullptr;
    OdEdSetPickModifiers(this, 0);
    m_answerPicked = false;
    while (answer.isNull()) {
        CZrExpressionParser* parser = GetParameterParser();
        OdResBufPtr token;
        if (parser && parser->GetToken(token)) {
            OdResBufPtr processed;
            parser->ProcessToken(token, processed);
            answer = AnswerOfToken(std::move(processed));
            if (!answer.isNull() && !parser->IsSystemOutputSuppressed())
                Print(prompt, true);
            // Answered, or a transparent command ran: the next queued token, if
            // any, comes before a wait. A pause ("\") leaves this answer to the user.
            if (!IsPause(token))
                continue;
            // ... or to the script that ran this command list: its next line
            // answers the pause, as it answers any other prompt.
            if (AnswerFromOuterParser(*parser, answer)) {
                if (!parser->IsSystemOutputSuppressed())
                    Print(prompt, true);
                continue;
            }
        }
        Print(prompt, true);
        WaitForInput(read, answer);
    }
    ++m_answerCount;
}

void CZrUserIOImpl::ReadStep(const CZrString& prompt, const ReadOptions& read, OdResBufPtr& answer)
{
    m_lastInput = CZrString();
    answer = nullptr;
    {
        CZrUserIOReadStep pending(*this);
        TakeAnswer(prompt, read, answer);
    }
    RecordAnswer(answer);
    if (!IsType(answer, OdResBuf::kRtString))
        return;
    // Typed text with nothing to trim, read where no keyword and no modifier
    // is offered, is its own answer: most answers of most commands.
    const std::u16string_view typed = answer->getString().text();
    if (!read.modifiersOn && m_resolver.GetCount() == 0 && TrimmedTypedView(typed).size() == typed.size())
        return;
    answer =
        ParseInputModifier(TrimTypedText(AnswerText(answer)), read.modifierTracker, read.additional, read.modifiersOn);
}

void CZrUserIOImpl::WaitForInput(const ReadOptions& read, OdResBufPtr& answer)
{
    if (!m_host || m_host->IsQuitting()) {
        answer = OdResBuf::newRb(OdRoadResult::kCancel);
        return;
    }
    // The chained parser reads white space as this wait asks, until it ends.
    CZrExpressionParser* parser = GetParameterParser();
    const auto whiteSpaceMode =
        SetForScope(parser ? parser->IsWhiteSpaceIgnored() : false, read.keepsBlanks, [parser](bool ignored) {
            if (parser)
                parser->SetIgnoreWhiteSpace(ignored);
        });
    // A wait inside another shows its own trackers only, and the outer ones again once it ends.
    const auto trackers = SetForScope(GetShownTrackers(), TrackerFrame{read.tracker, read.additional},
                                      [this](const TrackerFrame& frame) { ShowTrackers(frame); });
    CZrView* view = GetActiveView();
    if (view) {
        const OdGePoint3d cursor = GetHitTestInfo().GetCursorPoint();
        view->Update(cursor);
        SetPrimaryPoint(cursor, false);
    }
    {
        CZrCustomEvent begins(m_document, CustomEventTypes::WaitBegins, nullptr);
        InitializeHitTestInfo(&begins, view);
        UpdateTrackers(&begins);
    }
    // The view shows the wait's trackers now, and without them once it ends.
    if (view)
        view->Redraw();
    OdResBufPtr result;
    std::exception_ptr failure;
    try {
        result = m_host->WaitForAnswer(m_document, read.pressPicks, read.releasePicks);
    } catch (...) {
        failure = std::current_exception();
    }
    // The wait began with the hit-test details reset, and a typed answer
    // leaves them so: a button press or release in them is the pick that
    // answered, with the keys held then.
    if (const CZrHitTestInfoImpl& hit = GetHitTestInfoImpl();
        IsType(result, OdResBuf::kRtPoint3d) && (hit.IsLeftPress() || hit.IsLeftRelease())) {
        m_answerPicked = true;
        OdEdSetPickModifiers(this,
                             (hit.IsShift() ? OdEdPickKeys::kShift : 0) | (hit.IsCtrl() ? OdEdPickKeys::kCtrl : 0));
    }
    {
        CZrCustomEvent ends(m_document, CustomEventTypes::WaitEnds, nullptr);
        InitializeHitTestInfo(&ends, view);
        UpdateTrackers(&ends);
    }
    if (view)
        view->Redraw();
    if (failure)
        std::rethrow_exception(failure);
    // Nobody can answer (no window, or the program ends): the request is cancelled.
    answer = result.isNull() ? OdResBuf::newRb(OdRoadResult::kCancel) : AnswerOfToken(std::move(result));
    if (IsType(answer, OdRoadResult::kCancel))
        m_host->ClearRepeat();
}

// ---------------------------------------------------------------- checks

CZrString CZrUserIOImpl::BuildValueErrorMessage(int kind) const
{
    const int options = GetCurrentInputOptions();
    if (kind >= 0 && kind <= 2) {
        if ((options & kNoZero) && (options & kNoNegative))
            return TrUserIO("\nValue must be positive and nonzero.");
        if (options & kNoZero)
            return TrUserIO("\nValue must be nonzero.");
        if (options & kNoNegative)
            return TrUserIO("\nValue must be positive.");
    } else if (kind == 3 || kind == 4) {
        if (options & kNoZero)
            return TrUserIO("\nValue must be nonzero.");
    } else if (kind == 5 || kind == 6) {
        CZrDatabase* database = GetDatabase();
        if (database && database->getLIMCHECK() == 1)
            return TrUserIO("\nOutside drawing boundaries") + CZrString(u"\n");
    }
    return CZrString(u"\nERROR!");
}

bool CZrUserIOImpl::IsInsideLimits(const OdGePoint3d& point) const
{
    CZrDatabase* database = GetDatabase();
    if (!database || database->getLIMCHECK() != 1)
        return true;
    if (GetCurrentInputOptions() & kNoLimitsCheck)
        return true;
    const OdGePoint2d low = database->getLIMMIN();
    const OdGePoint2d high = database->getLIMMAX();
    // NaN compares false everywhere, so a coordinate that is not a number is outside.
    return low.x <= point.x && point.x <= high.x && low.y <= point.y && point.y <= high.y;
}

// ---------------------------------------------------------------- notifications

template <class Notify>
void CZrUserIOImpl::Broadcast(Notify notify)
{
    // A snapshot: a reactor may add or remove reactors, itself too, meanwhile.
    // A document has a few reactors, and every request notifies them twice:
    // their snapshot lives on the stack.
    const std::list<CZrInputContextReactor*>& reactors = GetInputContextReactors();
    constexpr std::size_t kOnStack = 8;
    if (reactors.size() <= kOnStack) {
        std::array<CZrInputContextReactor*, kOnStack> snapshot{};
        const auto end = std::copy(reactors.begin(), reactors.end(), snapshot.begin());
        std::for_each(snapshot.begin(), end, notify);
        return;
    }
    const std::vector<CZrInputContextReactor*> snapshot(reactors.begin(), reactors.end());
    for (CZrInputContextReactor* reactor : snapshot)
        notify(reactor);
}

void CZrUserIOImpl::FireBeginQuiescentState()
{
    if (m_host)
        m_host->SetInputStateFlag(false);
    Broadcast([](CZrInputContextReactor* r) { r->BeginQuiescentState(); });
}

void CZrUserIOImpl::FireEndQuiescentState()
{
    Broadcast([](CZrInputContextReactor* r) { r->EndQuiescentState(); });
}

#define ZR_FIRE_PAIR(NAME, TYPE)                                                                                       \
    void CZrUserIOImpl::FireBegin##NAME()                                                                              \
    {                                                                                                                  \
        Broadcast([this](CZrInputContextReactor* r) { r->Begin##NAME(this); });                                        \
    }                                                                                                                  \
    void CZrUserIOImpl::FireEnd##NAME(int status, TYPE value)                                                          \
    {                                                                                                                  \
        Broadcast([&](CZrInputContextReactor* r) { r->End##NAME(status, this, value); });                              \
    }
ZR_FIRE_PAIR(GetPoint, const OdGePoint3d&)
ZR_FIRE_PAIR(GetAngle, double)
ZR_FIRE_PAIR(GetDistance, double)
ZR_FIRE_PAIR(GetOrientation, double)
ZR_FIRE_PAIR(GetCorner, const OdGePoint3d&)
ZR_FIRE_PAIR(GetScaleFactor, double)
ZR_FIRE_PAIR(GetString, const CZrString&)
ZR_FIRE_PAIR(GetKeyword, const CZrString&)
ZR_FIRE_PAIR(GetInteger, int)
ZR_FIRE_PAIR(GetFileName, const CZrString&)
ZR_FIRE_PAIR(GetColor, int)
ZR_FIRE_PAIR(GetReal, double)
ZR_FIRE_PAIR(Entsel, const OdArray<OdDbObjectId>&)
ZR_FIRE_PAIR(Nentsel, const OdDbObjectId&)
ZR_FIRE_PAIR(SSGet, const OdArray<OdDbObjectId>&)
#undef ZR_FIRE_PAIR
