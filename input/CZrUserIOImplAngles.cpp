/*
 * Runs the angle requests. Each angle call packs its arguments into RequestOptions and goes
 * through RequestAngle, which fires the begin and end events and runs an AngleKind in RequestLoop.
 * The kind accepts an angle or a point; a first point turns the request into a second-point
 * prompt, and the two points give the angle in the working plane. The caller's result is written
 * only on kNormal. GetPlaneAngle wraps the same path and converts the default and the answer
 * between two frames.
 */
#include "input/CZrUserIOImpl.h"

#include "input/RequestFrame.h"
#include "input/RequestLoop.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ScopedValue.h"

#include <memory>
#include <optional>

namespace {

// The manager's base point for the request's rubber band, if it has one.
std::optional<OdGePoint3d> BasePointOf(const CZrInputPointManagerImpl& manager)
{
    OdGePoint3d point;
    if (manager.GetBasePoint(point))
        return point;
    return std::nullopt;
}

// Setter for the scope below: a saved nullopt is passed on as a null pointer, not as a point at
// the origin. It only borrows the manager, which must outlive the scope.
struct SetBasePoint
{
    CZrInputPointManagerImpl* manager;
    void operator()(const std::optional<OdGePoint3d>& point) const { manager->SetBasePoint(point ? &*point : nullptr); }
};

// The base point as a request found it, given back on every exit.
using BasePointScope = ScopedValue<std::optional<OdGePoint3d>, SetBasePoint>;

// An angle: typed in the drawing's angular units, handed over, or shown by
// two points (one after a base point); after a picked first point a number is
// a distance along the rubber band to the second.
class AngleKind : public ValueKind
{
public:
    // Initializers run in the order the members are declared, so the engine's base point is saved
    // before the body sets a new one, and m_database is ready for the last-point scope and the
    // fallback formatter. The options are kept by reference and must outlive the kind.
    AngleKind(CZrUserIOImpl& engine, AngleMeasure measure, const CZrString& prompt,
              const RequestOptions<double>& options, double* result)
        : m_engine(engine), m_orientation(measure == AngleMeasure::Orientation), m_options(options), m_result(result),
          m_dashed(engine.GetCurrentInputOptions() & CZrUserIO::kDashed), m_shown(prompt),
          m_database(engine.GetDatabase()), m_restoreLastPoint(m_database),
          m_restoreBasePoint(BasePointOf(engine), SetBasePoint{&engine}), m_plain(m_database),
          m_callerBase(options.basePoint != nullptr), m_keywords((engine.GetKeywordsResolver().GetCount() > 0))
    {
        ShowPrompt(m_shown);
        m_engine.SetCurrentPrompt(prompt);
        m_engine.GetLastInputRef() = CZrString();
        CZrUnitsFormatter* formatter = engine.GetUnitsFormatter();
        m_formatter = formatter ? formatter : &m_plain;
        m_aunits = m_database ? m_database->getAUNITS() : 0;
        // A caller's base point stands in for the first pick, so the request starts at its second
        // stage. m_callerBase then keeps typed numbers meaning angles, not distances.
        if (options.basePoint) {
            m_first = *options.basePoint;
            m_restoreLastPoint.Set(m_first);
            m_second = true;
            m_engine.SetBasePoint(&m_first);
        }
    }
    ReadOptions Attempt()
    {
        // Built afresh for each attempt, because the stage may have changed: a plain tracker
        // before the first point, a line from m_first after it. The returned options hold raw
        // pointers to it, valid until the next Attempt or the end of the kind.
        m_tracker = m_second ? std::make_unique<CZrUserIOLineTracker>(m_options.tracker, m_first, m_dashed, false)
                             : std::make_unique<CZrUserIOTracker>(m_options.tracker);
        return {.tracker = m_tracker.get(),
                .additional = m_options.additional,
                .pressPicks = true,
                .modifierTracker = m_tracker.get()};
    }
    int Keyword() { return OdRoadResult::kKeywordOrEmpty; }
    // Sorts the answer into angle, point, distance or failure, then turns that into a verdict: End
    // with a code, Again for the second point, or Refuse with a message. Every path that ends with
    // kNormal writes m_result first.
    AnswerVerdict Take(const OdResBufPtr& answer)
    {
        enum class Kind
        {
            Angle,
            Point,
            Distance,
            Fail
        };
        const int options = m_engine.GetCurrentInputOptions();
        const int type = answer->restype();
        CZrString& lastInput = m_engine.GetLastInputRef();
        Kind kind = Kind::Fail;
        double angle = 0.0;
        double distance = 0.0;
        OdGePoint3d point;
        if (type == OdResBuf::kRtPoint || type == OdResBuf::kRtPoint3d) {
            point = type == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                               : answer->getPoint3d();
            kind = Kind::Point;
        } else if (type == OdResBuf::kRtString) {
            m_engine.EchoInput(answer);
            const CZrString text = AnswerText(answer);
            // The order decides what the text means. A point wins; otherwise the text is an angle
            // before a first point or with the caller's base, and a distance after a picked first
            // point.
            if (m_formatter->StringToPoint(point, text, nullptr, m_second ? &m_first : nullptr) ==
                OdRoadResult::kNormal) {
                kind = Kind::Point;
            } else if ((!m_second || m_callerBase) &&
                       (m_orientation ? m_formatter->StringToOrient(angle, text)
                                      : m_formatter->StringToAngle(angle, text, false)) == OdRoadResult::kNormal) {
                kind = Kind::Angle;
            } else if (m_second && !m_callerBase &&
                       m_formatter->StringToReal(distance, text, false, true) == OdRoadResult::kNormal) {
                kind = Kind::Distance; // along the rubber band from the picked first point
            } else if (text.isEmpty()) {
                if (m_options.defaultValue) {
                    *m_result = *m_options.defaultValue; // the default as it stands, not measured from ANGBASE
                    return AnswerVerdict::End(OdRoadResult::kNormal);
                }
                // With kNoEmpty set and kArbitraryText clear, an empty answer without a default
                // drops through to the refusal.
                if ((options & CZrUserIO::kArbitraryText) || !(options & CZrUserIO::kNoEmpty))
                    return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
            } else if (!m_second && (options & CZrUserIO::kArbitraryText)) {
                // Arbitrary text counts only before a first point; at the second prompt unreadable
                // text is refused.
                lastInput = text;
                return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
            }
        } else if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle || type == OdResBuf::kRtOrient) {
            m_engine.EchoInput(answer);
            CZrUtils::ConvertToString(lastInput, answer.get());
            const double number = answer->getDouble();
            if (type != OdResBuf::kRtDouble) {
                angle = number;
                kind = Kind::Angle;
            } else if (!m_second || (!m_orientation) || m_callerBase) {
                if (CZrUtils::ConvertAngle(angle, number, m_aunits) == OdRoadResult::kNormal)
                    kind = Kind::Angle;
                else if (m_second && !m_orientation)
                    return AnswerVerdict::End(OdRoadResult::kError);
            } else {
                distance = number;
                kind = Kind::Distance;
            }
        } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            m_engine.EchoInput(answer);
            CZrUtils::ConvertToString(lastInput, answer.get());
            const double number = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            // An integer 10 is an angle at the first prompt or with the caller's base, and a
            // length of 10 along the rubber band once the user has picked the first point.
            if (!m_second || m_callerBase) {
                if (CZrUtils::ConvertAngle(angle, number, m_aunits) == OdRoadResult::kNormal)
                    kind = Kind::Angle;
            } else {
                distance = number;
                kind = Kind::Distance;
            }
        } else {
            if (CZrUtils::ConvertToString(lastInput, answer.get()) != OdRoadResult::kNormal)
                return AnswerVerdict::End(OdRoadResult::kError);
            if (m_second)
                return AnswerVerdict::End(OdRoadResult::kKeywordOrEmpty);
        }

        if (lastInput.isEmpty())
            CZrUtils::ConvertToString(lastInput, answer.get());
        if (kind == Kind::Angle) {
            *m_result = Relative(angle);
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        // The first point becomes the base of the rubber band and moves the request to its second
        // stage. m_callerBase stays false, which is what lets a number be a distance from now on.
        if (kind == Kind::Point && !m_second) {
            m_first = point;
            // A prompt of its own, on its own line after the first point.
            m_shown = CZrString(u"\n") + PromptLine(TrUserIO("Specify second point"));
            m_second = true;
            m_engine.SetBasePoint(&m_first);
            return AnswerVerdict::Again();
        }
        // Walks the given length from the start towards the cursor: start (0,0), cursor (3,4) and
        // distance 10 give length 5 and the point (6,8). Only the direction counts for the angle,
        // so 20 would give the same answer. The tolerance test keeps the division away from a
        // length near zero.
        if (kind == Kind::Distance && m_second) {
            OdGePoint3d start;
            if (!m_engine.GetBasePoint(start))
                start = m_database ? m_database->GetLASTPOINT() : OdGePoint3d();
            const OdGeVector3d towards = m_engine.GetRubberBandEndPoint() - start;
            const double length = towards.length();
            point = length > OdGeContext::gTol.equalPoint() ? start + towards * (distance / length) : start;
            kind = Kind::Point;
        }
        if (kind == Kind::Point) {
            // Both points are moved to the working plane and flattened, so a height difference
            // does not count. In plane coordinates, (1,1,5) to (1,3,9) becomes (0,2,0), a quarter
            // turn from the X axis.
            const OdGeMatrix3d toPlane = m_engine.WorldToWorkingPlaneMatrix();
            OdGePoint3d from = toPlane.transformPoint(m_first);
            OdGePoint3d to = toPlane.transformPoint(point);
            from.z = 0.0;
            to.z = 0.0;
            *m_result = Relative(OdGeVector3d::kXAxis.angleTo(to - from, OdGeVector3d::kZAxis));
            return AnswerVerdict::End(OdRoadResult::kNormal);
        }
        // The caller's message replaces both built-in texts. Those follow the stage, and mention
        // keywords only if the resolver had some when the kind was built.
        if (!m_options.refusal.isEmpty())
            return AnswerVerdict::Refuse(m_options.refusal);
        if (!m_second)
            return AnswerVerdict::Refuse(
                m_keywords ? TrUserIO("\nRequires valid numeric angle or two points, or option keyword.")
                           : TrUserIO("\nRequires valid numeric angle or two points."));
        return AnswerVerdict::Refuse(
            m_keywords ? TrUserIO("\nRequires valid numeric angle or second point, or option keyword.")
                       : TrUserIO("\nRequires valid numeric angle or second point."));
    }

private:
    // Angles measured from ANGBASE in the ANGDIR sense, both read from the
    // request's own drawing (for typed angles and for two points alike).
    double Relative(double absolute) const
    {
        // Orientations stay absolute, and without a drawing there is no ANGBASE or ANGDIR to
        // apply.
        if (m_orientation || !m_database)
            return absolute;
        return CZrUtils::getRemAngleOf(absolute, m_database->getANGDIR(), m_database->getANGBASE());
    }

    CZrUserIOImpl& m_engine;
    const bool m_orientation;
    const RequestOptions<double>& m_options;
    double* m_result;
    const bool m_dashed;
    CZrString m_shown;
    CZrDatabase* m_database;
    LastPointScope m_restoreLastPoint;
    BasePointScope m_restoreBasePoint;
    CZrUnitsFormatter m_plain;
    CZrUnitsFormatter* m_formatter = nullptr;
    int m_aunits = 0;
    OdGePoint3d m_first;
    // True from the start with a caller's base point, otherwise from the first point on; it never
    // goes back to false.
    bool m_second = false;
    const bool m_callerBase;
    const bool m_keywords;
    std::unique_ptr<CZrUserIOTracker> m_tracker;
};

} // namespace

namespace {

// The positional angle requests' settings by name.
RequestOptions<double> AngleOptions(const double* defaultAngle, const OdGePoint3d* basePoint,
                                    CZrEdInputTracker* tracker, const CZrString& message,
                                    std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    // Carries the caller's pointers, not copies of what they point to, so the default, base point
    // and plane must live until the request returns.
    return {.defaultValue = defaultAngle,
            .basePoint = basePoint,
            .tracker = tracker,
            .refusal = message,
            .additional = additional,
            .anglePlane = plane};
}

} // namespace

// The two unnamed int parameters are ignored; the AngleMeasure is the only difference from
// GetOrientation.
int CZrUserIOImpl::GetAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                            double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int,
                            std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    return RequestAngle(prompt, AngleMeasure::FromAngleBase, result,
                        AngleOptions(defaultAngle, basePoint, tracker, message, additional, plane));
}

int CZrUserIOImpl::GetOrientation(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                                  double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int,
                                  std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    return RequestAngle(prompt, AngleMeasure::Orientation, result,
                        AngleOptions(defaultAngle, basePoint, tracker, message, additional, plane));
}

// Default and answer are angles in the coordinate system derived from the plane's normal, while
// the request itself works from the plane's u axis. With u along world Y and the normal along Z, a
// default of a quarter turn becomes 0 for the request, and an answer of 0 goes back out as a
// quarter turn.
int CZrUserIOImpl::GetPlaneAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                                 double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int,
                                 std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    const OdGePlane frame = plane ? *plane : GetWorkingPlane();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    frame.getCoordSystem(origin, u, v);
    const OdGeVector3d n = u.crossProduct(v);
    // Lives until the request returns, because the options carry only its address; left empty, it
    // becomes a null default.
    std::optional<double> converted;
    if (defaultAngle) {
        OdGeVector3d direction = OdGeVector3d::kXAxis;
        direction.rotateBy(*defaultAngle, OdGeVector3d::kZAxis);
        direction = OdGeMatrix3d::planeToWorld(n).transformVector(direction);
        converted = u.angleTo(direction, n);
    }
    const int code =
        RequestAngle(prompt, AngleMeasure::FromAngleBase, result,
                     AngleOptions(converted ? &*converted : nullptr, basePoint, tracker, message, additional, plane));
    if (code != OdRoadResult::kNormal || !result)
        return code;
    OdGeVector3d answer = u;
    answer.rotateBy(*result, n);
    answer = OdGeMatrix3d::worldToPlane(n).transformVector(answer);
    *result = OdGeVector3d::kXAxis.angleTo(answer, OdGeVector3d::kZAxis);
    return OdRoadResult::kNormal;
}

void CZrUserIOImpl::ResetGridSnapFlags()
{
    for (const std::unique_ptr<CZrUserIOContext>& context : m_contexts)
        context->SetGridSnapValid(false);
}

int CZrUserIOImpl::RequestAngle(const CZrString& prompt, AngleMeasure measure, double* result,
                                const RequestOptions<double>& options)
{
    const bool orientation = measure == AngleMeasure::Orientation;
    RequestContextScope context(*this);
    if (options.anglePlane)
        SetWorkingPlane(*options.anglePlane);
    if (orientation)
        FireBeginGetOrientation();
    else
        FireBeginGetAngle();
    // Read before anything is written, so a non-null result must already hold a value; the end
    // event reports this number when the request yields none.
    double value = result ? *result : 0.0;
    return RunAttempts(
        [&] {
            if (!result)
                return OdRoadResult::kError;
            // Relative coordinates typed during the request start at the base point.
            LastPointScope lastPoint(GetDatabase());
            if (options.basePoint)
                lastPoint.Set(*options.basePoint);
            int code = OdRoadResult::kError;
            {
                // The block destroys the kind, and its own last-point and base-point scopes with
                // it, before lastPoint.Keep runs. Without the block the kind's restore would come
                // after the base point was kept.
                AngleKind kind(*this, measure, prompt, options, &value);
                code = RequestLoop(kind);
            }
            if (code == OdRoadResult::kNormal) {
                if (options.basePoint)
                    lastPoint.Keep(*options.basePoint);
                *result = value;
            }
            return code;
        },
        [&](int code) {
            if (orientation)
                FireEndGetOrientation(code, value);
            else
                FireEndGetAngle(code, value);
        });
}
