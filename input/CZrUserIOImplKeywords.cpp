/*
 * Turns keyword strings into lists and typed answers into result buffers. ParseInputModifier first
 * tries the text as a point modifier, if those are on, and runs the one that matches; the rest
 * goes to the command's keywords in m_resolver, and ClarifyKeyword asks the user when several fit.
 * The chosen keyword travels through m_lastInput, which the lookups write and both functions read
 * back. ParseKeywordList stands apart and builds the pairs of global and local names.
 */
#include "input/CZrUserIOImpl.h"

#include "input/CZrGetPointModifier.h"
#include "input/CZrUserIOHost.h"
#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/kernel/CZrExpressionParser.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

// One row of the modifier table. minimumLength holds a modifier back until enough characters are
// typed, underscores not counted: "EN" does not offer the endpoint snap, "END" and "_END" do.
struct ModifierEntry
{
    const char16_t* global;
    const char* local;
    int minimumLength;
};

// The point-input modifiers, in the order they are offered for matching.
constexpr std::array<ModifierEntry, 27> kModifiers{{
    {u"_.X,.X", ".X,.X", 2},
    {u"_.Y,.Y", ".Y,.Y", 2},
    {u"_.Z,.Z", ".Z,.Z", 2},
    {u"_TT", "TT", 2},
    {u"_TK", "TK", 2},
    {u"_.XY,.XY", ".XY,.XY", 3},
    {u"_.XZ,.XZ", ".XZ,.XZ", 3},
    {u"_.YZ,.YZ", ".YZ,.YZ", 3},
    {u"_FROm", "FROm", 3},
    {u"_MTP", "MTP", 3},
    {u"_M2P,M2P", "M2P,M2P", 3},
    {u"_TRAcking", "TRAcking", 3},
    {u"_ENDpoint", "ENDpoint", 3},
    {u"_MIDpoint", "MIDpoint", 3},
    {u"_INTersection", "INTersection", 3},
    {u"_EXTension", "EXTension", 3},
    {u"_APPint", "APPint", 3},
    {u"_CENter", "CENter", 3},
    {u"_NODe", "NODe", 3},
    {u"_QUAdrant", "QUAdrant", 3},
    {u"_INSert", "INSert", 3},
    {u"_PERpend", "PERpend", 3},
    {u"_TANgent", "TANgent", 3},
    {u"_NEArest", "NEArest", 3},
    {u"_PARallel", "PARallel", 3},
    {u"_NONe", "NONe", 3},
    {u"_.XYZ,.XYZ", ".XYZ,.XYZ", 4},
}};
static_assert(kModifiers.size() == 27);

// Row numbers in kModifiers, counted from 0. Adding, removing or moving rows up to "_NONe" shifts
// them, and a stale bound would keep a snap name from ApplyOsnapOverride.
constexpr int kFirstOsnapEntry = 12; // "_ENDpoint" .. "_NONe"
constexpr int kLastOsnapEntry = 25;

} // namespace

// Splits at the first underscore, local names before it and global names after, paired by
// position: "Oui Non _Yes No" gives _Yes/Oui and _No/Non. Without an underscore each word serves
// as both. Empty text returns before the list is cleared, so old entries stay; unequal counts
// return kError with the list empty.
int CZrUserIOImpl::ParseKeywordList(const OdString& keywords, CZrKeywordArray& list)
{
    const CZrString text(keywords.text());
    if (text.isEmpty())
        return OdRoadResult::kNormal;
    list.clear();
    const int underscore = text.find(u'_');
    const CZrString blank(u" ");
    const auto words = [&](const CZrString& part) {
        std::vector<CZrString> kept;
        for (const CZrString& word : part.SplitW(blank))
            if (!word.isEmpty())
                kept.push_back(word);
        return kept;
    };
    if (underscore < 0) {
        for (const CZrString& word : words(text))
            list.push_back(CZrString(u"_") + word, word);
        return OdRoadResult::kNormal;
    }
    const std::vector<CZrString> local = words(text.left(underscore));
    const std::vector<CZrString> global = words(text.mid(underscore + 1));
    if (local.size() != global.size())
        return OdRoadResult::kError;
    for (size_t i = 0; i < local.size(); ++i)
        list.push_back(CZrString(u"_") + global[i], local[i]);
    return OdRoadResult::kNormal;
}

// Asks until an answer settles the matter. Cancel and error codes are returned as they are, one
// match returns kNormal with the name in keyword, and text matching nothing returns kError. Empty,
// ambiguous or non-text answers ask again.
int CZrUserIOImpl::ClarifyKeyword(CZrUserIOImpl* engine, const CZrKeywordsResolver& resolver,
                                  const std::vector<std::int32_t>& candidates, CZrString& keyword)
{
    // Holds all the resolver's keywords, not just the candidates named in the question, so the
    // user may also answer with another one.
    CZrKeywordsResolver all;
    all.SetKeywords(resolver.GetKeywords(), resolver.GetKeywordsLocal());
    const CZrString ambiguous = TrUserIO("\nAmbiguous response, please clarify...");
    const CZrString invalid = TrUserIO("\nInvalid option keyword.");
    engine->Print(ambiguous, false);
    CZrString question(u"\n");
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0)
            question += TrUserIO(" or ");
        question += resolver.GetKeywordsLocal()[size_t(candidates[i])];
    }
    question += CZrString(u"? ");
    for (;;) {
        engine->m_lastInput = CZrString();
        CZrUserIOTracker tracker(nullptr);
        OdResBufPtr answer;
        {
            CZrUserIOReadStep pending(*engine);
            engine->TakeAnswer(question, {.tracker = &tracker}, answer);
        }
        engine->RecordAnswer(answer);
        const int type = answer->restype();
        if (type == OdRoadResult::kCancel || type == OdRoadResult::kError) {
            engine->EchoInput(answer);
            return type;
        }
        if (type != OdResBuf::kRtString)
            continue;
        engine->EchoInput(answer);
        const CZrString text = TrimTypedText(AnswerText(answer));
        engine->m_lastInput = text;
        if (text.isEmpty()) {
            if (!engine->IsOutputSuppressed())
                engine->Print(invalid, false);
            continue;
        }
        std::vector<std::int32_t> found;
        // The match goes to m_lastInput, from where GetInput fetches it.
        all.FindKeyword(text, engine->m_lastInput, found);
        if (found.size() == 1) {
            engine->GetInput(keyword);
            return OdRoadResult::kNormal;
        }
        if (found.empty())
            return OdRoadResult::kError;
        engine->Print(ambiguous, false);
    }
}

// The type of the buffer tells the outcome: kRtPoint3d from a modifier, kKeywordOrEmpty with the
// keyword's name, kRtString for text that matches nothing, or a bare code. A null pointer means
// ask again. With modifiersOn, a single matching modifier wins over a command keyword the same
// text would fit.
OdResBufPtr CZrUserIOImpl::ParseInputModifier(const CZrString& received, CZrTracker* tracker,
                                              std::vector<CZrTracker*>* additional, bool modifiersOn)
{
    CZrString text = received;
    if (modifiersOn) {
        std::vector<CZrTracker*> kept;
        if (additional)
            for (CZrTracker* extra : *additional)
                if (extra && !CZrString(extra->GetName()).equalNoCase(CZrString(u"CZrFilterTracker")))
                    kept.push_back(extra);
        CZrString bare = text;
        bare.remove(u'_');
        // One character offers no row at all, as the lowest minimum is 2, so single-letter options
        // go straight to the command's keywords.
        const int length = bare.getLength();
        CZrKeywordArray entries;
        for (const ModifierEntry& entry : kModifiers)
            if (entry.minimumLength <= length)
                entries.push_back(
                    CZrString(entry.global),
                    TrUserIO(entry.local,
                             "[PROCESS MODIFIER] Command Option: Upper- and Lowercase letters are relevant."));
        CZrKeywordsResolver modifiers;
        modifiers.SetKeywords(entries);
        CZrString matched;
        std::vector<std::int32_t> candidates;
        modifiers.FindKeyword(text, matched, candidates);
        if (candidates.size() == 1) {
            CZrGetPointModifier modifier(this, tracker, kept);
            OdGePoint3d point;
            CZrGetPointModifier::ModifierOutcome code = OdRoadResult::kError;
            // Finds the table row of the match. Each global is cut at its comma first, so
            // "_M2P,M2P" is compared as "_M2P".
            const auto entryIndex = [&] {
                for (int i = 0; i < int(kModifiers.size()); ++i) {
                    CZrString global(kModifiers[size_t(i)].global);
                    const int comma = global.find(u',');
                    if (comma >= 0)
                        global = global.left(comma);
                    if (global == matched)
                        return i;
                }
                return -1;
            }();
            const auto is = [&](const char16_t* word) { return matched == CZrString(word); };
            // The point filters and the coordinates each takes from the
            // point given next (x 0x100, y 0x200, z 0x400).
            static const std::pair<const char16_t*, int> kPointFilters[] = {
                {u"_.X", 0x100},  {u"_.Y", 0x200},  {u"_.Z", 0x400},   {u"_.XY", 0x300},
                {u"_.XZ", 0x500}, {u"_.YZ", 0x600}, {u"_.XYZ", 0x700},
            };
            const auto filter = std::find_if(std::begin(kPointFilters), std::end(kPointFilters),
                                             [&](const auto& candidate) { return is(candidate.first); });
            // The .XYZ filter is row 26, just past the snap range, and so reaches the filter
            // branch.
            if (entryIndex >= kFirstOsnapEntry && entryIndex <= kLastOsnapEntry)
                code = modifier.ApplyOsnapOverride(matched, point);
            else if (filter != std::end(kPointFilters))
                code = modifier.PointFilter(filter->second, point);
            else if (is(u"_FROm"))
                code = modifier.FromBasePoint(point);
            else if (is(u"_MTP") || is(u"_M2P"))
                code = modifier.MidBetweenTwoPoints(point);
            else if (is(u"_TRAcking") || is(u"_TK"))
                code = modifier.TemporaryTracking();
            else if (is(u"_TT"))
                code = modifier.TemporaryPoint(point);
            if (!code)
                return OdResBufPtr(); // no answer yet: the prompt asks again
            if (*code == OdRoadResult::kNormal)
                return OdResBuf::newRb(OdResBuf::kRtPoint3d, point);
            if (*code != OdRoadResult::kKeywordOrEmpty)
                return OdResBuf::newRb(*code);
            // The modifier ended on a keyword or empty input of its own; that text, not the
            // modifier's name, is now looked up among the command's keywords.
            text = m_lastInput;
        }
    }
    std::vector<std::int32_t> candidates;
    m_resolver.FindKeyword(text, m_lastInput, candidates);
    if (candidates.size() == 1)
        return OdResBuf::newRb(OdRoadResult::kKeywordOrEmpty, OdString(m_lastInput.str()));
    if (candidates.empty())
        return OdResBuf::newRb(OdResBuf::kRtString, std::move(text).toOdString());
    CZrString keyword;
    // m_lastInput is both the engine's last input and the output here, so on kNormal it holds the
    // chosen name. Any other code becomes the type of the answer.
    const int code = ClarifyKeyword(this, m_resolver, candidates, m_lastInput);
    if (code == OdRoadResult::kNormal)
        return OdResBuf::newRb(OdRoadResult::kKeywordOrEmpty, OdString(m_lastInput.str()));
    (void)keyword;
    return OdResBuf::newRb(code);
}
