// The two free-form reads add-ons have: one answer of any kind as a list, and
// the next raw input event.
#include "input/CZrUserIOImpl.h"

#include "input/CZrHRTTrackers.h"
#include "input/CZrUserIOHost.h"
#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/HrtResBuf.h"

#include <utility>

namespace {

// Stored in the drawing's ERRNO in two cases: when GetUserInput ends up with no list to return,
// and when GrRead is called without a result buffer.
constexpr int kErrnoNoMemory = 52;

// What one free-form answer turned out to be.
enum class FreeAnswer
{
    Point,
    Number,
    // Text that ParseInputModifier turned into a keyword. It is kept apart from Text because its
    // list has a different layout.
    ModifierKeyword,
    Text,
    Cancel,
    Error
};

// The formatters an add-on read converts with: the drawing's own, and the
// engine's (the active view's units); a plain one stands in for either.
struct AddOnFormatters
{
    // plain is declared before the two pointers and so is constructed first, which matters because
    // either pointer may end up holding its address.
    AddOnFormatters(CZrUserIOImpl& input, CZrDatabase* drawing)
        : plain(drawing), database(drawing ? drawing->GetUnitsFormatter() : nullptr), engine(input.GetUnitsFormatter())
    {
        if (!database)
            database = &plain;
        if (!engine)
            engine = &plain;
    }
    // Copying is blocked because a copied pointer could still refer to the source object's plain
    // member.
    AddOnFormatters(const AddOnFormatters&) = delete;
    AddOnFormatters& operator=(const AddOnFormatters&) = delete;

    CZrUnitsFormatter plain;
    CZrUnitsFormatter* database;
    CZrUnitsFormatter* engine;
};

// Builds the list in the interface's allocator; null when memory ran out.
class AddOnList
{
public:
    // Frees whatever was not handed over: a partial list after a failed append, or a list nobody
    // took. After a successful Take the head is null.
    ~AddOnList() { HrtFreeListW(m_head); }
    // Append takes an untyped address, so the pointer must match the type code: an int16_t for a
    // short, a double for a real, the characters themselves for a string, three doubles for a
    // point.
    void Short(int16_t value) { Append(HRTRT_SHORT, &value); }
    void Real(double value) { Append(HRTRT_REAL, &value); }
    void Text(const CZrString& text) { Append(HRTRT_STR, text.c_str()); }
    void Point(const OdGePoint3d& point)
    {
        const double values[3] = {point.x, point.y, point.z};
        double copy[3];
        CZrAPI::GetPointHRT(copy, values);
        Append(HRTRT_3DPOINT, copy);
    }
    // Ownership passes to the caller. After a failure the partial list stays here for the
    // destructor, so a truncated list does not get out.
    hrt_resbufW* Take() { return m_failed ? nullptr : std::exchange(m_head, nullptr); }

private:
    // The first failure sticks and turns later appends into no-ops, so callers can add a whole
    // sequence and check once, through Take.
    void Append(int16_t type, const void* value)
    {
        if (!m_failed && HrtAppendItemW(m_head, type, value, 0, 0.0) != 0)
            m_failed = true;
    }
    hrt_resbufW* m_head = nullptr;
    bool m_failed = false;
};

} // namespace

// Asks until an answer settles on one FreeAnswer kind, then builds a list whose first short tells
// the add-on which layout follows. The caller owns the list. Cancel and error also give a list, of
// one short (1 or 0), so null is left to mean that building it failed.
hrt_resbufW* CZrUserIOImpl::GetUserInput(const CZrString& prompt, int options)
{
    RequestContextScope context(*this);
    CZrDatabase* database = GetDatabase();
    AddOnFormatters formatters(*this, database);
    CZrUnitsFormatter* databaseFormatter = formatters.database;
    CZrUnitsFormatter* engineFormatter = formatters.engine;

    CZrString text;
    OdGePoint3d point;
    double number = 0.0;
    FreeAnswer ending = FreeAnswer::Error;
    for (bool asking = true; asking;) {
        // Reset on each pass, so a repeated request starts from the caller's prompt without the
        // last input of the rejected answer.
        m_currentPrompt = prompt;
        m_lastInput = CZrString();
        OdResBufPtr answer;
        {
            // The inner block ends the tracker and then the read step before the answer is
            // recorded and interpreted; answer is declared outside it to survive.
            CZrUserIOReadStep pending(*this);
            CZrHRTInputTracker tracker(*this, options);
            TakeAnswer(prompt, {.tracker = &tracker, .pressPicks = true}, answer);
        }
        RecordAnswer(answer);
        const int type = answer->restype();
        bool haveText = false;
        bool havePoint = false;
        if (type == OdRoadResult::kKeywordOrEmpty) {
            EchoInput(answer);
            // The add-on reads the keyword back as the last input text.
            m_lastInput = AnswerText(answer);
            ending = FreeAnswer::Text;
            break;
        } else if (type == OdRoadResult::kCancel || type == OdRoadResult::kError) {
            EchoInput(answer);
            ending = type == OdRoadResult::kCancel ? FreeAnswer::Cancel : FreeAnswer::Error;
            break;
        } else if (type == OdResBuf::kRtPoint || type == OdResBuf::kRtPoint3d) {
            point = type == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                               : answer->getPoint3d();
            // A picked point has no typed text, so the string in the point list is empty even if
            // an earlier pass left some.
            text = CZrString();
            havePoint = true;
        } else if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            text = TrimTypedText(AnswerText(answer));
            haveText = true;
        } else {
            // Other value types are turned into text so that they go through the same parsing as
            // typed input.
            CZrUtils::ConvertToString(text, answer.get());
            haveText = true;
        }
        if (haveText) {
            // The order of attempts decides the result: point by the drawing's formatter, empty
            // text, input modifier, point by the engine's formatter, real number, and finally
            // plain text. For example, if the modifier parse hands back 7.5 and it reads as a real
            // but not as a point, the list is 2, 7.5, "7.5", 2.
            if (databaseFormatter->StringToPoint(point, text, nullptr, nullptr) == OdRoadResult::kNormal) {
                havePoint = true;
            } else if (text.isEmpty()) {
                ending = FreeAnswer::Text;
                break;
            } else {
                const OdResBufPtr parsed = ParseInputModifier(text, nullptr, nullptr, true);
                if (IsType(parsed, OdResBuf::kRtString)) {
                    text = AnswerText(parsed);
                    int flags = 0;
                    if (engineFormatter->StringToPoint(point, text, &flags, nullptr) == OdRoadResult::kNormal) {
                        havePoint = true;
                    } else if (engineFormatter->StringToReal(number, text, false, true) == OdRoadResult::kNormal) {
                        ending = FreeAnswer::Number;
                        break;
                    } else {
                        ending = FreeAnswer::Text;
                        break;
                    }
                } else if (IsType(parsed, OdRoadResult::kKeywordOrEmpty)) {
                    text = AnswerText(parsed);
                    ending = FreeAnswer::ModifierKeyword;
                    break;
                } else {
                    continue; // a point modifier ran its own pick (or failed): the request asks again
                }
            }
        }
        if (havePoint) {
            // Typed and picked points pass the same check. A point outside the limits prints a
            // message and leaves asking true, so the prompt comes round again.
            if (IsInsideLimits(point)) {
                ending = FreeAnswer::Point;
                asking = false;
            } else {
                Print(BuildValueErrorMessage(5), false);
            }
        }
    }

    // Cleared after the read, so an ERRNO value set while reading does not remain. From here on,
    // only a failed list sets it again.
    if (database)
        database->SetERRNO(0);
    AddOnList list;
    switch (ending) {
    case FreeAnswer::Number:
        list.Short(2);
        list.Real(number);
        list.Text(text);
        list.Short(2);
        break;
    case FreeAnswer::Point: {
        // The list carries the point twice, first as read and then converted by the drawing's
        // formatter. A pick at (3,4,0) that converts to (1,1,0) gives 4, (3,4,0), (1,1,0), "", 3.
        OdGePoint3d ucs = point;
        databaseFormatter->PointToUCS(ucs, point);
        list.Short(4);
        list.Point(point);
        list.Point(ucs);
        list.Text(text);
        list.Short(3);
        break;
    }
    case FreeAnswer::ModifierKeyword:
        list.Short(512);
        list.Text(text);
        // Follows the parsed keyword with the last input as it stands after the read, so the
        // add-on gets both strings.
        list.Text(m_lastInput);
        list.Short(1);
        list.Short(2);
        break;
    case FreeAnswer::Text:
        list.Short(8);
        list.Text(text);
        list.Short(2);
        break;
    case FreeAnswer::Cancel:
        list.Short(1);
        break;
    case FreeAnswer::Error:
        list.Short(0);
        break;
    }
    // Each case above appends at least one item, so null here means an append failed.
    hrt_resbufW* result = list.Take();
    if (!result && database)
        database->SetERRNO(kErrnoNoMemory);
    return result;
}

// Waits for one event and writes it into the caller's single buffer instead of building a list.
// The return value tells normal, cancel and error apart; on a normal return type, if given, is 2
// for text or a key, 3 for a point and 5 for a pointer move.
int CZrUserIOImpl::GrRead(int options, int* type, hrt_resbufW* result, bool track)
{
    CZrDatabase* database = GetDatabase();
    // Cleared before the buffer check, so that the error set by that check remains.
    if (database)
        database->SetERRNO(0);
    if (!result) {
        if (database)
            database->SetERRNO(kErrnoNoMemory);
        return OdRoadResult::kError;
    }
    RequestContextScope context(*this);
    AddOnFormatters formatters(*this, database);
    CZrUnitsFormatter* databaseFormatter = formatters.database;
    CZrUnitsFormatter* engineFormatter = formatters.engine;

    // Goes round again only for a point outside the limits; the other outcomes return.
    for (;;) {
        m_lastInput = CZrString();
        OdResBufPtr answer;
        bool moved = false;
        bool key = false;
        {
            CZrUserIOReadStep pending(*this);
            CZrExpressionParser* parser = GetParameterParser();
            OdResBufPtr token;
            // Tokens waiting in the parameter parser are used up before live input is awaited. A
            // token that yields no answer just leads to the next one.
            while (answer.isNull()) {
                if (parser && parser->GetToken(token)) {
                    OdResBufPtr processed;
                    parser->ProcessToken(token, processed);
                    answer = AnswerOfToken(std::move(processed));
                    continue;
                }
                // A fresh tracker serves each wait, so its flags are copied out before it goes.
                // Either flag being set also fills answer and ends the loop, so an answer taken
                // from a token has both false.
                CZrHRTGrReadTracker tracker(*this, options, track, type);
                WaitForInput({.tracker = &tracker, .pressPicks = true}, answer);
                moved = tracker.IsMoved();
                key = tracker.IsKey();
                // The wait's closing event has reset the hit-test details by now, so
                // the key's text comes from the tracker that saw it.
                if (moved)
                    answer = OdResBuf::newRb(OdResBuf::kRtPoint3d, GetRubberBandEndPoint());
                else if (key)
                    answer = OdResBuf::newRb(OdResBuf::kRtString, OdString(tracker.GetText().str()));
                // Fetched again because the parser may have changed during the wait.
                parser = GetParameterParser();
            }
        }
        RecordAnswer(answer);

        const int answerType = answer->restype();
        if (answerType == OdRoadResult::kCancel)
            return OdRoadResult::kCancel;
        if (answerType == OdRoadResult::kError) {
            EchoInput(answer);
            return OdRoadResult::kError;
        }
        CZrString text;
        OdGePoint3d point;
        int code = OdRoadResult::kKeywordOrEmpty;
        if (answerType == OdResBuf::kRtPoint || answerType == OdResBuf::kRtPoint3d) {
            point = answerType == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                                     : answer->getPoint3d();
            code = OdRoadResult::kNormal;
        } else {
            if (answerType == OdResBuf::kRtString)
                text = AnswerText(answer);
            else
                CZrUtils::ConvertToString(text, answer.get());
            code = databaseFormatter->StringToPoint(point, text, nullptr, nullptr) == OdRoadResult::kNormal
                       ? OdRoadResult::kNormal
                       : OdRoadResult::kKeywordOrEmpty;
        }
        // A point answer leaves text empty, so the last input becomes empty too.
        text = TrimTypedText(text);
        m_lastInput = text;
        if (code == OdRoadResult::kKeywordOrEmpty) {
            int flags = 0;
            // Second chance for text the drawing's formatter refused: the engine's formatter may
            // still read it as a point, and then it is reported as one, not as text.
            if (!text.isEmpty() &&
                engineFormatter->StringToPoint(point, text, &flags, nullptr) == OdRoadResult::kNormal) {
                code = OdRoadResult::kNormal;
            } else {
                if (type)
                    *type = 2;
                // A key comes back as the code of its first character, so "A" gives 65 and empty
                // text gives 0. Other text comes back as a string, copied because the local one
                // ends with this call.
                if (key) {
                    result->restype = HRTRT_SHORT;
                    result->resval.rint = text.isEmpty() ? 0 : static_cast<int16_t>(text.c_str()[0]);
                } else {
                    result->restype = HRTRT_STR;
                    result->resval.rstring = HrtCopyStringW(text.c_str());
                }
                return OdRoadResult::kNormal;
            }
        }
        if (!IsInsideLimits(point)) {
            Print(BuildValueErrorMessage(5), false);
            continue;
        }
        // Coordinates that arrive as text also report 3, the same as a pick.
        if (type)
            *type = moved ? 5 : 3;
        // Only the converted point is returned, whereas the limits were checked on the unconverted
        // one.
        OdGePoint3d ucs = point;
        databaseFormatter->PointToUCS(ucs, point);
        result->restype = HRTRT_3DPOINT;
        const double values[3] = {ucs.x, ucs.y, ucs.z};
        CZrAPI::GetPointHRT(result->resval.rpoint, values);
        return OdRoadResult::kNormal;
    }
}
