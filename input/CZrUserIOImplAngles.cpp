#include "input/CZrUserIOImpl.h"

#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"

#include <memory>
#include <optional>

namespace {

// The manager's base point for the request's rubber band, given back on every exit.
class BasePointScope
{
public:
    explicit BasePointScope(CZrInputPointManagerImpl& manager) : m_manager(manager)
    {
        OdGePoint3d point;
        if (m_manager.GetBasePoint(point))
            m_saved = point;
    }
    ~BasePointScope() { m_manager.SetBasePoint(m_saved ? &*m_saved : nullptr); }
    BasePointScope(const BasePointScope&) = delete;
    BasePointScope& operator=(const BasePointScope&) = delete;

private:
    CZrInputPointManagerImpl& m_manager;
    std::optional<OdGePoint3d> m_saved;
};

} // namespace

int CZrUserIOImpl::GetAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                            double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int,
                            std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    return AngleRequest(false, prompt, defaultAngle, basePoint, result, tracker, message, additional, plane);
}

int CZrUserIOImpl::GetOrientation(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                                  double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int,
                                  std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    return AngleRequest(true, prompt, defaultAngle, basePoint, result, tracker, message, additional, plane);
}

int CZrUserIOImpl::GetPlaneAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                                 double* result, int, CZrEdInputTracker* tracker, const CZrString& message, int flags,
                                 std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    const OdGePlane frame = plane ? *plane : GetWorkingPlane();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    frame.getCoordSystem(origin, u, v);
    const OdGeVector3d n = u.crossProduct(v);
    std::optional<double> converted;
    if (defaultAngle) {
        OdGeVector3d direction = OdGeVector3d::kXAxis;
        direction.rotateBy(*defaultAngle, OdGeVector3d::kZAxis);
        direction = OdGeMatrix3d::planeToWorld(n).transformVector(direction);
        converted = u.angleTo(direction, n);
    }
    const int code = GetAngle(prompt, converted ? &*converted : nullptr, basePoint, result, 0, tracker, message, flags,
                              additional, plane);
    if (code != kNormal || !result)
        return code;
    OdGeVector3d answer = u;
    answer.rotateBy(*result, n);
    answer = OdGeMatrix3d::worldToPlane(n).transformVector(answer);
    *result = OdGeVector3d::kXAxis.angleTo(answer, OdGeVector3d::kZAxis);
    return kNormal;
}

void CZrUserIOImpl::ResetGridSnapFlags()
{
    for (const std::unique_ptr<CZrUserIOContext>& context : m_contexts)
        context->SetGridSnapValid(false);
}

int CZrUserIOImpl::AngleRequest(bool orientation, const CZrString& prompt, const double* defaultAngle,
                                const OdGePoint3d* basePoint, double* result, CZrEdInputTracker* tracker,
                                const CZrString& message, std::vector<CZrTracker*>* additional, const OdGePlane* plane)
{
    RequestContextScope context(*this);
    if (plane)
        SetWorkingPlane(*plane);
    if (orientation)
        FireBeginGetOrientation();
    else
        FireBeginGetAngle();
    double value = result ? *result : 0.0;
    return RunAttempts(
        [&] {
            if (!result)
                return kError;
            // Relative coordinates typed during the request start at the base point.
            LastPointScope lastPoint(GetDatabase());
            if (basePoint)
                lastPoint.Set(*basePoint);
            const int code =
                ReadAngle(orientation, prompt, defaultAngle, basePoint, &value, tracker, message, additional);
            if (code == kNormal) {
                if (basePoint)
                    lastPoint.Keep(*basePoint);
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

int CZrUserIOImpl::ReadAngle(bool orientation, const CZrString& prompt, const double* defaultAngle,
                             const OdGePoint3d* basePoint, double* result, CZrEdInputTracker* tracker,
                             const CZrString& message, std::vector<CZrTracker*>* additional)
{
    const bool dashed = GetCurrentInputOptions() & kDashed;
    CZrString shown = prompt;
    m_currentPrompt = prompt;
    m_lastInput = CZrString();
    CZrDatabase* database = GetDatabase();
    LastPointScope restoreLastPoint(database);
    BasePointScope restoreBasePoint(*this);
    CZrUnitsFormatter* formatter = GetUnitsFormatter();
    CZrUnitsFormatter plain(database);
    if (!formatter)
        formatter = &plain;
    const int aunits = database ? database->getAUNITS() : 0;
    // Angles measured from ANGBASE in the ANGDIR sense, both read from the
    // request's own drawing (for typed angles and for two points alike).
    const auto relative = [&](double absolute) {
        if (orientation || !database)
            return absolute;
        return CZrUtils::getRemAngleOf(absolute, database->getANGDIR(), database->getANGBASE());
    };

    OdGePoint3d first;
    bool second = false;
    const bool callerBase = basePoint != nullptr;
    if (basePoint) {
        first = *basePoint;
        restoreLastPoint.Set(first);
        second = true;
        SetBasePoint(&first);
    }
    const bool keywords = m_resolver.GetCount() > 0;
    const auto failed = [&] {
        if (!message.isEmpty())
            return message;
        if (!second)
            return keywords ? TrUserIO("\nRequires valid numeric angle or two points, or option keyword.")
                            : TrUserIO("\nRequires valid numeric angle or two points.");
        return keywords ? TrUserIO("\nRequires valid numeric angle or second point, or option keyword.")
                        : TrUserIO("\nRequires valid numeric angle or second point.");
    };

    for (;;) {
        m_lastInput = CZrString();
        std::unique_ptr<CZrUserIOTracker> attemptTracker =
            second ? std::make_unique<CZrUserIOLineTracker>(tracker, first, dashed, false)
                   : std::make_unique<CZrUserIOTracker>(tracker);
        OdResBufPtr answer;
        ReadStep(shown, attemptTracker.get(), additional, 1, 0, false, attemptTracker.get(), false, answer);
        attemptTracker.reset();
        const int options = GetCurrentInputOptions();
        const int type = answer.isNull() ? kNone : answer->restype();
        if (type == kNone)
            continue; // nothing answered yet: the same prompt again

        enum class Kind
        {
            Angle,
            Point,
            Distance,
            Fail
        };
        Kind kind = Kind::Fail;
        double angle = 0.0;
        double distance = 0.0;
        OdGePoint3d point;
        if (type == kKeyword) {
            EchoInput(answer);
            m_lastInput = AnswerText(answer);
            return kKeyword;
        } else if (type == kCancel || type == kError) {
            EchoInput(answer);
            return type;
        } else if (type == OdResBuf::kRtPoint || type == OdResBuf::kRtPoint3d) {
            point = type == OdResBuf::kRtPoint ? OdGePoint3d(answer->getPoint2d().x, answer->getPoint2d().y, 0.0)
                                               : answer->getPoint3d();
            kind = Kind::Point;
        } else if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            const CZrString text = AnswerText(answer);
            if (formatter->StringToPoint(point, text, nullptr, second ? &first : nullptr) == kNormal) {
                kind = Kind::Point;
            } else if ((!second || callerBase) &&
                       (orientation ? formatter->StringToOrient(angle, text)
                                    : formatter->StringToAngle(angle, text, false)) == kNormal) {
                kind = Kind::Angle;
            } else if (second && !callerBase && formatter->StringToReal(distance, text, false, true) == kNormal) {
                kind = Kind::Distance; // along the rubber band from the picked first point
            } else if (text.isEmpty()) {
                if (defaultAngle) {
                    *result = *defaultAngle; // the default as it stands, not measured from ANGBASE
                    return kNormal;
                }
                if ((options & kArbitraryText) || !(options & kNoEmpty))
                    return kKeyword;
            } else if (!second && (options & kArbitraryText)) {
                m_lastInput = text;
                return kKeyword;
            }
        } else if (type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle || type == OdResBuf::kRtOrient) {
            EchoInput(answer);
            CZrUtils::ConvertToString(m_lastInput, answer.get());
            const double number = answer->getDouble();
            if (type != OdResBuf::kRtDouble) {
                angle = number;
                kind = Kind::Angle;
            } else if (!second || (!orientation) || callerBase) {
                if (CZrUtils::ConvertAngle(angle, number, aunits) == kNormal)
                    kind = Kind::Angle;
                else if (second && !orientation)
                    return kError;
            } else {
                distance = number;
                kind = Kind::Distance;
            }
        } else if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            EchoInput(answer);
            CZrUtils::ConvertToString(m_lastInput, answer.get());
            const double number = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            if (!second || callerBase) {
                if (CZrUtils::ConvertAngle(angle, number, aunits) == kNormal)
                    kind = Kind::Angle;
            } else {
                distance = number;
                kind = Kind::Distance;
            }
        } else {
            if (CZrUtils::ConvertToString(m_lastInput, answer.get()) != kNormal)
                return kError;
            if (second)
                return kKeyword;
        }

        if (m_lastInput.isEmpty())
            CZrUtils::ConvertToString(m_lastInput, answer.get());
        if (kind == Kind::Angle) {
            *result = relative(angle);
            return kNormal;
        }
        if (kind == Kind::Point && !second) {
            first = point;
            shown = CZrString(u"<b>") + TrUserIO("Specify second point") + CZrString(u"</b>&raquo;");
            second = true;
            SetBasePoint(&first);
            continue;
        }
        if (kind == Kind::Distance && second) {
            OdGePoint3d start;
            if (!GetBasePoint(start))
                start = database ? database->GetLASTPOINT() : OdGePoint3d();
            const OdGeVector3d towards = GetRubberBandEndPoint() - start;
            const double length = towards.length();
            point = length > OdGeContext::gTol.equalPoint() ? start + towards * (distance / length) : start;
            kind = Kind::Point;
        }
        if (kind == Kind::Point) {
            const OdGeMatrix3d toPlane = WorldToWorkingPlaneMatrix();
            OdGePoint3d from = toPlane.transformPoint(first);
            OdGePoint3d to = toPlane.transformPoint(point);
            from.z = 0.0;
            to.z = 0.0;
            *result = relative(OdGeVector3d::kXAxis.angleTo(to - from, OdGeVector3d::kZAxis));
            return kNormal;
        }
        Print(failed(), false);
    }
}
