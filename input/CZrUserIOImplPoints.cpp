/*
 * Reads points, corners, distances and file names at a prompt and hands them back with an
 * OdRoadResult code. The Get methods with long parameter lists pack their arguments into option
 * structs for the Request methods, which open a context scope and pass RunAttempts a body that
 * reads plus a callback that fires the matching end event. Points and distances are judged by a
 * value kind run by RequestLoop: Attempt sets up a read, and Take answers with End, Refuse or
 * Again. The engine's last input text, base point, current prompt and keyword list are shared
 * between the steps, so the order in which they are set matters.
 */
#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "input/RequestFrame.h"
#include "input/RequestLoop.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include "platform/drawing/OdCharMapper.h"
#include "platform/drawing/OdCodePageId.h"

#include <QString>

#include <algorithm>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The tracker is recognised by its name, not by its type. A null list or null entries in it count
// as not having one. RequestPoint uses the answer to decide whether releasing the button also
// picks a point.
bool HasPickDragEnabler(const std::vector<CZrTracker*>* additional)
{
    if (additional)
        for (CZrTracker* tracker : *additional)
            if (tracker && tracker->GetName() == std::u16string_view(u"CZrPickDragEnablerTracker"))
                return true;
    return false;
}

// A picked point, or a point handed over by a list, as a 3D point.
OdGePoint3d PointOf(const OdResBufPtr& answer)
{
    // A 2D point gets z = 0. Whatever is not kRtPoint is read as a 3D point, so callers test
    // IsPointAnswer first.
    return answer->restype() == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                                   : answer->getPoint3d();
}

bool IsPointAnswer(int type)
{
    return type == OdResBuf::kRtPoint || type == OdResBuf::kRtPoint3d;
}

bool IsNumberAnswer(int type)
{
    return type == OdResBuf::kRtDouble || type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32;
}

// Types other than double and 16-bit are read as a 32-bit integer, so IsNumberAnswer must hold
// before this is called.
double NumberOf(const OdResBufPtr& answer)
{
    const int type = answer->restype();
    return type == OdResBuf::kRtDouble ? answer->getDouble()
                                       : (type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32());
}

// A point along the rubber band: `distance` from `base` towards the cursor.
OdGePoint3d AlongRubberBand(CZrUserIOImpl& engine, const OdGePoint3d& base, double distance)
{
    // The distance is scaled along the unit direction from base to cursor. With base (0,0,0),
    // cursor (3,4,0) and distance 10, the length is 5 and the point is (6,8,0). A negative
    // distance lands on the side away from the cursor.
    const OdGeVector3d towards = engine.GetRubberBandEndPoint() - base;
    const double length = towards.length();
    // With the cursor on the base point, within tolerance, there is no direction to follow and the
    // division would be by almost zero, so the base point itself comes back.
    return length > OdGeContext::gTol.equalPoint()
               ? OdGePoint3d(base.x + distance * towards.x / length, base.y + distance * towards.y / length,
                             base.z + distance * towards.z / length)
               : base;
}

// A point: typed, picked or handed over; a number is a distance from the base
// point (or the last point) towards the cursor. Point modifiers run.
class PointKind : public ValueKind
{
public:
    // The prompt is shown once here and not in Attempt. The engine's formatter is preferred;
    // m_plain, built on the same database, steps in when the engine has none, so Take can use
    // m_formatter without a null test.
    PointKind(CZrUserIOImpl& engine, const CZrString& prompt, OdGePoint3d* result, const PointRead& read)
        : m_engine(engine), m_result(result), m_read(read), m_plain(engine.GetDatabase())
    {
        ShowPrompt(prompt);
        CZrUnitsFormatter* formatter = engine.GetUnitsFormatter();
        m_formatter = formatter ? formatter : &m_plain;
    }
    ReadOptions Attempt() const
    {
        return {.tracker = m_read.tracker,
                .additional = m_read.additional,
                .pressPicks = true,
                .releasePicks = m_read.releasePicks,
                .modifiersOn = true,
                .modifierTracker = m_read.tracker};
    }
    int Keyword() { return OdRoadResult::kKeywordOrEmpty; }
    // Works in three stages: the answer becomes either a point or a distance, a distance is then
    // turned into a point along the rubber band, and the point must lie inside the limits before
    // it is stored. Text, numbers and answers of other kinds can end the request earlier.
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        const int options = m_engine.GetCurrentInputOptions();
        const int type = answer->restype();
        CZrString& lastInput = m_engine.GetLastInputRef();
        OdGePoint3d point;
        bool typed = false;
        bool isDistance = false;
        double distance = 0.0;
        if (type == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            CZrDatabase* database = m_engine.GetDatabase();
            const int lunits = database ? database->getLUNITS() : 2;
            // The text is tried as a point first and as a plain number only when that fails, so
            // coordinates are not cut down to a distance. Without a database LUNITS counts as 2,
            // which makes the last argument of StringToReal false.
            if (m_formatter->StringToPoint(point, text, nullptr, nullptr) == OdRoadResult::kNormal) {
                typed = true;
            } else if (m_formatter->StringToReal(distance, text, false, lunits == 3 || lunits == 4) ==
                       OdRoadResult::kNormal) {
                isDistance = true;
                lastInput = text; // a point filter reads a typed number back as the missing coordinate
            } else if (text.isEmpty()) {
                // Empty text takes the default as it stands: it returns before the UCS conversion
                // and the limits test below, which apply to points that were entered.
                if (m_read.defaultPoint) {
                    *m_result = *m_read.defaultPoint;
                    return AnswerVerdict::End(OdRoadResult::kNormal);
                }
                // Empty input ends the request unless kNoEmpty is set without kArbitraryText. The
                // last input is cleared so that the caller, who gets the same code for a keyword,
                // does not find older text there.
                if ((options & CZrUserIO::kArbitraryText) || !(options & CZrUserIO::kNoEmpty)) {
                    lastInput = CZrString();
                    return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
                }
                return WrongKind();
            } else {
                // The text is stored before the option is tested, because under kArbitraryText the
                // caller gets only kKeywordOrEmpty and has to fetch the words from the last input.
                lastInput = text;
                if (options & CZrUserIO::kArbitraryText)
                    return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
                return WrongKind();
            }
        } else if (IsPointAnswer(type)) {
            point = PointOf(answer);
        } else if (IsNumberAnswer(type)) {
            m_engine.EchoInput(answer);
            // A number that arrives as a value is also written out as text, so the last input
            // holds it just as it does for a typed number.
            CZrUtils::ConvertToString(lastInput, answer.get());
            distance = NumberOf(answer);
            isDistance = true;
        } else {
            // Answers that are neither text, point nor number go to the pick callback of the
            // current context first. If it accepts one, the request ends with the code it set, or
            // kNormal if it left the code alone.
            int code = OdRoadResult::kNormal;
            CZrUserIOContext* context = m_engine.GetCurrentContext();
            if (context && context->m_pickCallback && context->m_pickCallback(answer, code, &m_engine))
                return AnswerVerdict::End(code);
            // An answer that cannot even be written as text ends the request with an error; one
            // that can is refused like other wrong input.
            if (CZrUtils::ConvertToString(lastInput, answer.get()) != OdRoadResult::kNormal)
                return AnswerVerdict::End(OdRoadResult::kError);
            return WrongKind();
        }
        if (isDistance) {
            // Under kArbitraryText a number is not turned into a point. The caller gets
            // kKeywordOrEmpty and finds the number in the last input, which both routes to
            // isDistance have filled.
            if (options & CZrUserIO::kArbitraryText)
                return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
            CZrDatabase* database = m_engine.GetDatabase();
            // The start of the distance is the base point if one is set, else LASTPOINT, else the
            // origin when there is no database.
            OdGePoint3d base = database ? database->GetLASTPOINT() : OdGePoint3d();
            OdGePoint3d setBase;
            const bool banded = m_engine.GetBasePoint(setBase);
            if (banded)
                base = setBase;
            // A rubber band from the base point with no cursor ever in a view
            // (a script run without a window) points nowhere a user chose:
            // asked again, not guessed. A number alone where no band is shown
            // (a point filter's missing coordinate) stays the caller's to read.
            if (banded && !m_engine.HasRubberBandEnd())
                return AnswerVerdict::Refuse(
                    TrUserIO("\nA distance goes toward the cursor, and there is none: type a point instead."));
            point = AlongRubberBand(m_engine, base, distance);
        } else {
            // Only points that came in as values are converted here, and only while the parser is
            // in UCS mode. Typed points have already been through StringToPoint, and a distance
            // was measured from a base point, so neither is converted.
            CZrExpressionParser* parser = m_engine.GetParameterParser();
            if (parser && parser->IsUCS() && !typed)
                m_formatter->PointFromUCS(point, point);
        }
        // Picked points, typed points and points made from a distance all pass this test. The
        // result is written only after it, so a refused point leaves the caller's value as it was.
        if (m_engine.IsInsideLimits(point)) {
            *m_result = point;
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(5));
    }

private:
    AnswerVerdict WrongKind()
    {
        // The caller's own refusal text wins. Otherwise the wording depends on whether keywords
        // are on offer at this moment, so that the user is told about them.
        if (!m_read.refusal.isEmpty())
            return AnswerVerdict::Refuse(m_read.refusal);
        return AnswerVerdict::Refuse(m_engine.GetKeywordsResolver().GetCount() > 0
                                         ? TrUserIO("\nPoint or option keyword required.")
                                         : TrUserIO("\nInvalid point."));
    }

    CZrUserIOImpl& m_engine;
    OdGePoint3d* m_result;
    // Held by reference: the PointRead must live as long as the kind. ReadInput meets this by
    // passing its own parameter.
    const PointRead& m_read;
    CZrUnitsFormatter m_plain;
    // Can point at m_plain in this same object, so a copy of a PointKind would still refer to the
    // original's formatter.
    CZrUnitsFormatter* m_formatter = nullptr;
};

// A distance: a number, or two points, the first asked for first unless the
// caller gives a base point.
class DistanceKind : public ValueKind
{
public:
    // With a base point from the caller, the prompt already asks for the far end and is kept for
    // that step. Without one, the prompt asks for the first point and a fixed text asks for the
    // second. TakeBase then moves straight to the second step if the base is known.
    DistanceKind(CZrUserIOImpl& engine, const CZrString& prompt, const RequestOptions<double>& options, bool dashed,
                 CZrUnitsFormatter& formatter, double& value, LastPointScope& lastPoint)
        : m_engine(engine), m_options(options), m_dashed(dashed), m_formatter(formatter), m_value(value),
          m_keywords(engine.GetKeywordsResolver().GetCount() > 0),
          m_secondPrompt(options.basePoint ? prompt : CZrString(u"\n") + TrUserIO("Specify second point: "))
    {
        ShowPrompt(prompt);
        if (options.basePoint) {
            m_base = *options.basePoint;
            lastPoint.Set(m_base);
            TakeBase();
        }
    }
    ReadOptions Attempt()
    {
        // Until there is a base point, each attempt gets a new plain tracker. The returned options
        // hold a pointer to it, which stays good until the next Attempt replaces it.
        if (!m_haveBase) {
            m_wrapper.emplace(m_options.tracker);
            return {
                .tracker = &*m_wrapper, .additional = m_options.additional, .pressPicks = true, .modifiersOn = true};
        }
        // The line tracker is built only when m_newLine asks for it, which TakeBase does on
        // entering this step. After a refused number or word the same line goes on being used. The
        // engine's base point set here is cleared at the end of RequestDistance.
        if (m_newLine) {
            m_newLine = false;
            m_engine.SetBasePoint(&m_base);
            m_line.emplace(m_options.tracker, m_base, m_dashed, m_options.rubberBand);
        }
        return {.tracker = &*m_line,
                .additional = m_options.additional,
                .pressPicks = true,
                .modifiersOn = true,
                .modifierTracker = &*m_line};
    }
    int Keyword() { return OdRoadResult::kKeywordOrEmpty; }
    // A point modifier that gives no point: refused as an answer of no kind.
    AnswerVerdict NoAnswer()
    {
        return m_haveBase ? Second(Reading::Neither, {}, 0.0) : First(Reading::Neither, {}, 0.0);
    }
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        OdGePoint3d point;
        double number = 0.0;
        std::optional<int> ends;
        // Read only classifies the answer. If it sets ends, the request is over with that code;
        // otherwise First or Second judges the reading, depending on whether a base point is
        // known.
        const Reading reading = Read(answer, point, number, ends);
        if (ends)
            return AnswerVerdict::End(*ends);
        return m_haveBase ? Second(reading, point, number) : First(reading, point, number);
    }

private:
    enum class Reading
    {
        Point,
        Number,
        Neither
    };

    void TakeBase()
    {
        m_haveBase = true;
        m_newLine = true;
        ShowPrompt(m_secondPrompt);
    }

    Reading Read(const OdResBufPtr& answer, OdGePoint3d& point, double& number, std::optional<int>& ends)
    {
        const int options = m_engine.GetCurrentInputOptions();
        const int type = answer->restype();
        CZrString& lastInput = m_engine.GetLastInputRef();
        if (type == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            lastInput = text;
            // Once a base point exists it is handed to StringToPoint along with the text; before
            // that, null is passed. As with points, coordinates are tried before a plain number.
            if (m_formatter.StringToPoint(point, text, nullptr, m_haveBase ? &m_base : nullptr) ==
                OdRoadResult::kNormal)
                return Reading::Point;
            if (m_formatter.StringToReal(number, text, false, true) == OdRoadResult::kNormal)
                return Reading::Number;
            if (text.isEmpty()) {
                // The default is used only for empty text and ends the request directly, without
                // the zero, sign and range tests in First and Second.
                if (m_options.defaultValue) {
                    m_value = *m_options.defaultValue;
                    ends = OdRoadResult::kNormal;
                } else if ((options & CZrUserIO::kArbitraryText) || !(options & CZrUserIO::kNoEmpty)) {
                    ends = OdRoadResult::kKeywordOrEmpty;
                }
            } else if (options & CZrUserIO::kArbitraryText) {
                ends = OdRoadResult::kKeywordOrEmpty;
            }
            return Reading::Neither;
        }
        CZrUtils::ConvertToString(lastInput, answer.get());
        if (IsPointAnswer(type)) {
            point = PointOf(answer);
            return Reading::Point;
        }
        if (IsNumberAnswer(type)) {
            m_engine.EchoInput(answer);
            number = NumberOf(answer);
            return Reading::Number;
        }
        return Reading::Neither;
    }

    // Before a base point: a number is the distance, a point the base.
    AnswerVerdict First(Reading reading, const OdGePoint3d& point, double number)
    {
        // A point here is not an answer yet. It becomes the base, the prompt changes, and Again
        // asks for the next input without a refusal; the next Attempt then draws the line from it.
        if (reading == Reading::Point) {
            m_base = point;
            TakeBase();
            return AnswerVerdict::Again();
        }
        const int options = m_engine.GetCurrentInputOptions();
        // Infinities and NaN fall through to the refusal below. This matters for NaN, since its
        // comparisons with zero and with the range would all be false and let it pass.
        if (reading == Reading::Number && std::isfinite(number)) {
            if ((number == 0.0 && (options & CZrUserIO::kNoZero)) ||
                (number < 0.0 && (options & CZrUserIO::kNoNegative)))
                return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(2));
            // Both ends of the range are allowed: with a range of 1 to 10, 10 is taken and 10.5 is
            // refused. A null range means no bounds.
            const double* range = m_options.range;
            if (range && (number < range[0] || number > range[1]))
                return AnswerVerdict::Refuse(RealRangeRefusal(range, m_keywords));
            m_value = number;
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        return Refuse(TrUserIO("\nRequires valid numeric distance or two points, or option keyword."),
                      TrUserIO("\nRequires valid numeric distance or two points."));
    }

    // After the base point: a number is the distance, a point the other end.
    AnswerVerdict Second(Reading reading, OdGePoint3d second, double number)
    {
        const int options = m_engine.GetCurrentInputOptions();
        if (reading == Reading::Point) {
            // With kNoZ the length is measured flat. From (0,0,5) to (3,4,9) it is 5, where the
            // full distance would be about 6.4. The z is dropped on copies, so m_base keeps its
            // height for a later try.
            OdGePoint3d from = m_base;
            if (options & CZrUserIO::kNoZ) {
                from.z = 0.0;
                second.z = 0.0;
            }
            // Two equal points give no length. The flag makes the next Attempt build the line
            // tracker again from the same base point.
            if ((options & CZrUserIO::kNoZero) && from.isEqualTo(second)) {
                m_newLine = true;
                return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(2));
            }
            m_value = from.distanceTo(second);
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        if (reading == Reading::Number && std::isfinite(number)) {
            // With kNoNegative the outcome depends on where the base came from. If the caller gave
            // it, a negative number is refused; if the user entered it as the first point, the
            // sign is dropped and -5 becomes 5. Without the option, -5 is returned as typed.
            if (number < 0.0 && (options & CZrUserIO::kNoNegative)) {
                if (m_options.basePoint)
                    return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(2));
                m_value = -number;
                return AnswerVerdict::End(OdRoadResult::kNormal);
            }
            if (number == 0.0 && (options & CZrUserIO::kNoZero))
                return AnswerVerdict::Refuse(m_engine.BuildValueErrorMessage(2));
            m_value = number;
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        return Refuse(TrUserIO("\nRequires valid numeric distance or second point, or option keyword."),
                      TrUserIO("\nRequires valid numeric distance or second point."));
    }

    AnswerVerdict Refuse(CZrString withKeywords, CZrString plain) const
    {
        if (!m_options.refusal.isEmpty())
            return AnswerVerdict::Refuse(m_options.refusal);
        return AnswerVerdict::Refuse(m_keywords ? std::move(withKeywords) : std::move(plain));
    }

    CZrUserIOImpl& m_engine;
    // Refers to the caller's options, which must outlive the kind; RequestDistance passes its own
    // parameter.
    const RequestOptions<double>& m_options;
    bool m_dashed;
    CZrUnitsFormatter& m_formatter;
    // Bound to a local of RequestDistance. What is written here reaches the caller's result only
    // if the request ends with kNormal.
    double& m_value;
    bool m_keywords;
    const CZrString m_secondPrompt;
    // Has a meaning only once m_haveBase is true.
    OdGePoint3d m_base;
    bool m_haveBase = false;
    // The line from the base point is drawn anew after a refused second point.
    bool m_newLine = false;
    // Optional, because the trackers are built when an attempt needs them. They are members so
    // that the pointers Attempt hands out remain good during the read.
    std::optional<CZrUserIOTracker> m_wrapper;
    std::optional<CZrUserIOLineTracker> m_line;
};

} // namespace

int CZrUserIOImpl::GetPoint(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d* basePoint,
                            OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message, bool lineFlag,
                            std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane)
{
    return RequestPoint(prompt, result,
                        {.defaultValue = defaultPoint,
                         .basePoint = basePoint,
                         .tracker = tracker,
                         .refusal = message,
                         .rubberBand = lineFlag,
                         .additional = additional,
                         .workingPlane = workingPlane});
}

int CZrUserIOImpl::RequestPoint(const CZrString& prompt, OdGePoint3d* result,
                                const RequestOptions<OdGePoint3d>& options)
{
    RequestContextScope context(*this);
    FireBeginGetPoint();
    // Lives outside the attempt so that the end event can report it. It starts from the caller's
    // value, which is what the event reports if no point is read.
    OdGePoint3d point = result ? *result : OdGePoint3d();
    return RunAttempts(
        [&] {
            const OdGePoint3d* basePoint = options.basePoint;
            SetBasePoint(basePoint);
            if (options.workingPlane)
                SetWorkingPlane(*options.workingPlane, OdGeVector3d(0, 0, 1));
            CZrDatabase* database = GetDatabase();
            // Without a document, its database or a place for the result, the request fails here,
            // before a prompt is shown.
            if (!m_document || m_document->GetZrDatabase().isNull() || !result)
                return OdRoadResult::kError;
            const bool dashed = GetCurrentInputOptions() & kDashed;
            std::unique_ptr<CZrUserIOTracker> wrapper =
                basePoint
                    ? std::make_unique<CZrUserIOLineTracker>(options.tracker, *basePoint, dashed, options.rubberBand)
                    : std::make_unique<CZrUserIOTracker>(options.tracker);
            // The base point stands as the last point during the read; on success the point read
            // is kept in its place.
            LastPointScope lastPoint(database);
            if (basePoint)
                lastPoint.Set(*basePoint);
            const int code = ReadInput(prompt, &point,
                                       {.defaultPoint = options.defaultValue,
                                        .tracker = wrapper.get(),
                                        .refusal = options.refusal,
                                        .additional = options.additional,
                                        .releasePicks = HasPickDragEnabler(options.additional)});
            if (code == OdRoadResult::kNormal) {
                if (options.tracker)
                    options.tracker->SetPointValue(point);
                lastPoint.Keep(point);
                *result = point;
            }
            return code;
        },
        [&](int code) { FireEndGetPoint(code, point); });
}

int CZrUserIOImpl::ReadInput(const CZrString& prompt, OdGePoint3d* result, const PointRead& read)
{
    // Clears the pick callback however the read ends, an exception included, so that it does not
    // answer a later read. The context is looked up again at that moment and may be null. Declared
    // before the kind, it runs after the kind is gone.
    struct ClearCallback
    {
        CZrUserIOImpl& engine;
        ~ClearCallback()
        {
            if (CZrUserIOContext* context = engine.GetCurrentContext())
                context->m_pickCallback = nullptr;
        }
    } clearCallback{*this};
    m_currentPrompt = prompt;
    PointKind kind(*this, prompt, result, read);
    return RequestLoop(kind);
}

int CZrUserIOImpl::GetCorner(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d& firstCorner,
                             OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message,
                             std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane)
{
    return RequestCorner(prompt, firstCorner, result,
                         {.defaultValue = defaultPoint,
                          .tracker = tracker,
                          .refusal = message,
                          .additional = additional,
                          .workingPlane = workingPlane});
}

int CZrUserIOImpl::RequestCorner(const CZrString& prompt, const OdGePoint3d& firstCorner, OdGePoint3d* result,
                                 const RequestOptions<OdGePoint3d>& options)
{
    RequestContextScope context(*this);
    if (options.workingPlane)
        SetWorkingPlane(*options.workingPlane, OdGeVector3d(0, 0, 1));
    FireBeginGetCorner();
    m_currentPrompt = prompt;
    OdGePoint3d point = result ? *result : OdGePoint3d();
    std::vector<CZrTracker*> own;
    // The frame is added to the caller's own list when there is one, so that list is changed for
    // the time of the read and has to be put back.
    std::vector<CZrTracker*>& extras = options.additional ? *options.additional : own;
    // A copy, so the frame, the last point and the base point agree on one corner even if the
    // caller's object changes during the read.
    const OdGePoint3d corner = firstCorner;
    return RunAttempts(
        [&] {
            if (!result)
                return OdRoadResult::kError;
            CZrFrameTracker frame(0, (GetCurrentInputOptions() & kDashed) ? -1 : -2, {corner});
            extras.push_back(&frame);
            // The frame lives on the stack of this attempt, so its pointer must leave the list
            // before it dies. Being declared after the frame, this guard is destroyed first. It
            // removes the last entry, so whatever else is appended during the read must be gone by
            // then.
            struct RemoveFrame
            {
                std::vector<CZrTracker*>& extras;
                ~RemoveFrame() { extras.pop_back(); }
            } removeFrame{extras};
            LastPointScope lastPoint(GetDatabase());
            lastPoint.Set(corner);
            // A typed distance runs from the first corner towards the cursor.
            SetBasePoint(&corner);
            // Sets no base point at the end of the attempt; it does not bring back an earlier one.
            struct RestoreBase
            {
                CZrUserIOImpl& engine;
                ~RestoreBase() { engine.SetBasePoint(nullptr); }
            } restoreBase{*this};
            CZrUserIOTracker wrapper(options.tracker);
            const int code = ReadInput(prompt, &point,
                                       {.defaultPoint = options.defaultValue,
                                        .tracker = &wrapper,
                                        .refusal = options.refusal,
                                        .additional = &extras});
            // PointKind writes no last input for an answer that is a point. If the text is still
            // empty, it is made from the point; text that is already there, such as a typed
            // distance, is kept.
            if (m_lastInput.isEmpty() && code == OdRoadResult::kNormal) {
                CZrUnitsFormatter* formatter = GetUnitsFormatter();
                if (formatter)
                    formatter->PointToString(m_lastInput, point);
            }
            if (code == OdRoadResult::kNormal) {
                // The first corner is kept as the last point, not the corner just read, whereas
                // RequestPoint keeps its new point.
                lastPoint.Keep(corner);
                *result = point;
            }
            return code;
        },
        [&](int code) { FireEndGetCorner(code, point); });
}

int CZrUserIOImpl::GetDistance(const CZrString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                               double* result, const double* range, CZrEdInputTracker* tracker,
                               const CZrString& message, bool lineFlag, std::vector<CZrTracker*>* additional,
                               const OdGePoint3d* workingPlane)
{
    return RequestDistance(prompt, result,
                           {.defaultValue = defaultValue,
                            .basePoint = basePoint,
                            .range = range,
                            .tracker = tracker,
                            .refusal = message,
                            .rubberBand = lineFlag,
                            .additional = additional,
                            .workingPlane = workingPlane});
}

int CZrUserIOImpl::RequestDistance(const CZrString& prompt, double* result, const RequestOptions<double>& options)
{
    RequestContextScope context(*this);
    if (options.workingPlane)
        SetWorkingPlane(*options.workingPlane, OdGeVector3d(0, 0, 1));
    const bool dashed = GetCurrentInputOptions() & kDashed;
    m_currentPrompt = prompt;
    FireBeginGetDistance();
    // Collects the distance apart from the caller's result, so a cancelled or failed request
    // leaves that result untouched.
    double value = result ? *result : 0.0;
    m_lastInput = CZrString();
    return RunAttempts(
        [&]() -> int {
            if (!result)
                return OdRoadResult::kError;
            CZrUnitsFormatter* formatter = GetUnitsFormatter();
            // Declared before the kind, which holds a reference to whichever formatter is chosen
            // and so must be destroyed first.
            CZrUnitsFormatter plain(GetDatabase());
            if (!formatter)
                formatter = &plain;
            LastPointScope lastPoint(GetDatabase());
            DistanceKind kind(*this, prompt, options, dashed, *formatter, value, lastPoint);
            return RequestLoop(kind);
        },
        [&](int code) {
            // Drops the base point that DistanceKind set for its line. The result is stored before
            // the event fires, so the event reports the new distance on success and the caller's
            // old number otherwise.
            SetBasePoint(nullptr);
            if (result && (code == OdRoadResult::kNormal))
                *result = value;
            FireEndGetDistance(code, result ? *result : value);
        });
}

// Lets a queued answer stand in for a file dialog. No value means nothing was queued and the
// dialog should open; a code means one token has been used up, whatever its type.
std::optional<int> CZrUserIOImpl::QueuedFileName(const CZrString& defaultName, CZrString& name)
{
    m_lastInput = CZrString();
    CZrExpressionParser* parser = GetParameterParser();
    OdResBufPtr token;
    if (!parser || !parser->GetToken(token))
        return std::nullopt;
    OdResBufPtr answer;
    parser->ProcessToken(token, answer);
    ++m_answerCount;
    RecordAnswer(answer);
    // A cancel or an error queued for a dialog-mode prompt fails the request:
    // command modules rely on OdRoadResult::kError here.
    if (IsType(answer, OdRoadResult::kCancel) || IsType(answer, OdRoadResult::kError))
        return OdRoadResult::kError;
    // An answer that is not text counts as empty, as does text with nothing left after trimming.
    // An empty name falls back to the default name, and without one to kKeywordOrEmpty.
    name = IsType(answer, OdResBuf::kRtString) ? TrimTypedText(AnswerText(answer)) : CZrString();
    if (!name.isEmpty())
        return OdRoadResult::kNormal;
    if (!defaultName.isEmpty()) {
        name = defaultName;
        return OdRoadResult::kNormal;
    }
    return OdRoadResult::kKeywordOrEmpty;
}

int CZrUserIOImpl::RunFileDialog(const CZrString& defaultName, CZrString* result, const FileDialogOptions& options)
{
    CZrString name;
    // Queued input is tried before the host, so a script can answer where a dialog would open. The
    // result is written only for kNormal and must not be null; the callers test that first.
    if (const std::optional<int> queued = QueuedFileName(defaultName, name)) {
        if (*queued == OdRoadResult::kNormal)
            *result = name;
        return *queued;
    }
    if (!m_host)
        return OdRoadResult::kError;
    return m_host->GetFileName(options.answerKind, result, options.parent, int(options.type), options.caption,
                               options.defaultExtension, options.filter, options.initial, options.filterIndex,
                               options.chosenFilter, int(options.flags));
}

int CZrUserIOImpl::GetFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                               _FileNameRetVal* retVal, CZrString* result, quintptr parent, _FileNameType type,
                               const CZrString& caption, const CZrString& defaultExtension, const CZrString& filter,
                               const CZrString& initial, int* filterIndex, CZrString* chosenFilter,
                               _FileNameFlags flags, int)
{
    return RequestFileName(dialog, prompt, defaultName, result,
                           {.answerKind = retVal,
                            .parent = parent,
                            .type = type,
                            .caption = caption,
                            .defaultExtension = defaultExtension,
                            .filter = filter,
                            .initial = initial,
                            .filterIndex = filterIndex,
                            .chosenFilter = chosenFilter,
                            .flags = flags});
}

int CZrUserIOImpl::RequestFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                                   CZrString* result, const FileDialogOptions& options)
{
    RequestContextScope context(*this);
    FireBeginGetFileName();
    // Holds the name for the end event, which can run when the result pointer is null.
    CZrString name;
    return RunAttempts(
        [&]() -> int {
            if (!result)
                return OdRoadResult::kError;
            ParserModesScope modes(GetParameterParser(), true, false);
            int code = OdRoadResult::kError;
            {
                CZrUserIOReadStep pending(*this);
                if (dialog && *dialog)
                    code = RunFileDialog(defaultName, result, options);
            }
            if (!(dialog && *dialog)) {
                code = GetString(1, BuildStringPrompt(prompt, &defaultName), defaultName, *result, nullptr, nullptr);
                // A typed tilde asks for the dialog instead of naming a file. The switch is
                // reported through the dialog flag, and the dialog runs in a read step of its own.
                if (code == OdRoadResult::kNormal && *result == CZrString(u"~")) {
                    if (dialog)
                        *dialog = true;
                    CZrUserIOReadStep pending(*this);
                    code = RunFileDialog(defaultName, result, options);
                }
            }
            name = *result;
            return code;
        },
        [&](int code) { FireEndGetFileName(code, name); });
}

int CZrUserIOImpl::GetFileNames(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                                std::vector<CZrString>* result, const FileDialogOptions& options, int** codePage)
{
    RequestContextScope context(*this);
    if (!result)
        return OdRoadResult::kError;
    ParserModesScope modes(GetParameterParser(), true, false);
    // Shared by the two ways to the dialog: asked for from the start, or by a typed tilde. A
    // queued name is appended to the list and replaces the dialog.
    const auto runDialog = [&]() -> int {
        CZrString name;
        if (const std::optional<int> queued = QueuedFileName(defaultName, name)) {
            if (*queued == OdRoadResult::kNormal)
                result->push_back(name);
            return *queued;
        }
        if (!m_host)
            return OdRoadResult::kError;
        // The caller receives a pointer to a member of this engine, not a copy, so it is good only
        // as long as the engine lives. The host gets the same member's address and can set the
        // code page through it.
        if (codePage)
            *codePage = &m_chosenCodePage;
        return m_host->GetFileNames(options.answerKind, result, int(options.type), options.caption,
                                    options.defaultExtension, options.filter, options.initial, options.filterIndex,
                                    options.chosenFilter, int(options.flags), &m_chosenCodePage);
    };
    CZrUserIOReadStep pending(*this);
    if (dialog && *dialog)
        return runDialog();
    const auto askName = [&](CZrString& answer) {
        // The keyword is set up again for each question, because choosing a code page in between
        // replaces the keyword list with the page descriptions.
        InitGet(0, CZrKeywordArray{
                       {CZrString(u"_CODEPAGE"), TrUserIO("CODEPAGE", "Command Option: Codepage conversion.")}});
        return GetString(1, BuildStringPrompt(prompt, &defaultName), defaultName, answer, nullptr, nullptr);
    };
    CZrString answer;
    int code = askName(answer);
    // Goes round as long as the answer is the code page keyword: a page is chosen, then the name
    // is asked for again. Empty input or another code leaves the loop and is returned below.
    while (code == OdRoadResult::kKeywordOrEmpty && answer.equalNoCase(CZrString(u"_CODEPAGE"))) {
        // The code pages by their descriptions, the system's own as the default.
        CZrKeywordArray pages;
        // Both end values are included. Ids for which the mapper has no description are left out
        // of the choice.
        for (int id = CP_FIRST_NAMED; id <= CP_LAST_NAMED; ++id) {
            OdString description;
            if (OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(id), description) == eOk)
                pages.push_back(CZrString(description.text()), CZrString(description.text()));
        }
        // Stays empty without a host, so the question then has an empty default.
        OdString systemDescription;
        if (m_host)
            OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(m_host->GetSystemCodePage()), systemDescription);
        const CZrString fallback(systemDescription.text());
        InitGet(0, pages);
        CZrString chosen;
        const int pageCode =
            GetString(1, BuildStringPrompt(TrUserIO("Input codepage"), &fallback), fallback, chosen, nullptr, nullptr);
        // A page picked from the keywords comes back as kKeywordOrEmpty and the default as
        // kNormal, so both are accepted. The description is then mapped back to its id; if that
        // fails, the page chosen earlier stays in force.
        OdCodePageId id = CP_UNDEFINED;
        if ((pageCode == OdRoadResult::kNormal || pageCode == OdRoadResult::kKeywordOrEmpty) &&
            OdCharMapper::codepageDescToId(OdString(chosen.str()), id) == eOk) {
            m_chosenCodePage = int(id);
            if (codePage)
                *codePage = &m_chosenCodePage;
        }
        code = askName(answer);
    }
    if (code != OdRoadResult::kNormal)
        return code;
    if (answer == CZrString(u"~")) {
        if (dialog)
            *dialog = true;
        return runDialog();
    }
    // A typed name already in the list is not added twice: with a.dwg present, typing a.dwg leaves
    // one entry and still returns kNormal.
    if (std::find(result->begin(), result->end(), answer) == result->end())
        result->push_back(answer);
    return OdRoadResult::kNormal;
}
