// ELLIPSE: by the two ends of one axis and the other half-axis (or a rotation
// about the first axis), or from the centre; Arc makes an elliptical arc of it
// between a start and an end given as angles from the major axis or as
// parameters of the ellipse's vector equation.
#include "modules/draw/MidPoint.h"
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdGeEllipseAngles.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbEllipse.h"

#include <QObject>

#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>

namespace Ellipses = OdGeEllipseAngles;

namespace {

struct EllipseShape
{
    OdGePoint3d center;
    OdGeVector3d majorAxis;
    double ratio = 1.0;
    double startParam = 0.0;
    double endParam = 2.0 * std::numbers::pi;
};

// The ellipse with one half-axis from `center` to `axisEnd` and the other
// `other` long: the longer is the major axis.
std::optional<EllipseShape> Shape(const OdGePoint3d& center, const OdGePoint3d& axisEnd, double other)
{
    const OdGeVector3d half = axisEnd - center;
    const double length = half.length();
    if (!(length > 0.0) || !(other > 0.0))
        return std::nullopt;
    if (other <= length)
        return EllipseShape{center, half, other / length};
    // The other axis is the major one: a quarter turn counter-clockwise.
    const OdGeVector3d across = OdGeVector3d(-half.y, half.x, 0.0) * (other / length);
    return EllipseShape{center, across, length / other};
}

OdDbEntityPtr MakeEllipse(const EllipseShape& shape)
{
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set(shape.center, OdGeVector3d(0, 0, 1), shape.majorAxis, shape.ratio, shape.startParam, shape.endParam);
    return OdDbEntityPtr(ellipse.get());
}

class EllipseCommand
{
public:
    explicit EllipseCommand(const DraftingSession& session) : m_session(session), m_io(session.io()) {}

    void run()
    {
        const Answer<OdGePoint3d> first = AskPoint(
            m_io, QObject::tr("Specify axis endpoint of ellipse or [Arc/Center]:"), QStringLiteral("Arc Center"));
        std::optional<EllipseShape> shape;
        if (first.hasValue()) {
            shape = byAxis(first.value);
        } else if (first.isKeyword(1)) {
            shape = byCenter();
        } else if (first.isKeyword(0)) {
            const Answer<OdGePoint3d> axisEnd = AskPoint(
                m_io, QObject::tr("Specify axis endpoint of elliptical arc or [Center]:"), QStringLiteral("Center"));
            if (axisEnd.hasValue())
                shape = byAxis(axisEnd.value);
            else if (axisEnd.isKeyword(0))
                shape = byCenter();
            if (shape && !arcOf(*shape))
                return;
        }
        if (shape)
            m_session.addEntity(MakeEllipse(*shape).get());
    }

private:
    std::optional<EllipseShape> byAxis(const OdGePoint3d& first)
    {
        OdStaticRxObject<BasePointOnly> band(first);
        const Answer<OdGePoint3d> second = AskPoint(m_io, QObject::tr("Specify other endpoint of axis:"), {}, &band);
        if (!second.hasValue() || second.value.isEqualTo(first))
            return std::nullopt;
        return otherAxis(MidPoint(first, second.value), second.value);
    }

    std::optional<EllipseShape> byCenter()
    {
        const Answer<OdGePoint3d> center = AskPoint(m_io, QObject::tr("Specify center of ellipse:"));
        if (!center.hasValue())
            return std::nullopt;
        OdStaticRxObject<BasePointOnly> band(center.value);
        const Answer<OdGePoint3d> axisEnd = AskPoint(m_io, QObject::tr("Specify endpoint of axis:"), {}, &band);
        if (!axisEnd.hasValue() || axisEnd.value.isEqualTo(center.value))
            return std::nullopt;
        return otherAxis(center.value, axisEnd.value);
    }

    // The other half-axis, as a distance from the centre or a rotation.
    std::optional<EllipseShape> otherAxis(const OdGePoint3d& center, const OdGePoint3d& axisEnd)
    {
        OdStaticRxObject<DistancePreview> preview(&m_session.database(), center,
                                                  [&](double other, PreviewEntities& into) {
                                                      if (const auto shape = Shape(center, axisEnd, other))
                                                          into.add(MakeEllipse(*shape));
                                                  });
        const Answer<double> other = AskDistance(m_io, QObject::tr("Specify distance to other axis or [Rotation]:"),
                                                 QStringLiteral("Rotation"), &preview);
        if (other.hasValue())
            return Shape(center, axisEnd, other.value);
        if (!other.isKeyword(0))
            return std::nullopt;
        const Answer<double> rotation = AskAngle(m_io, QObject::tr("Specify rotation around major axis:"));
        if (!rotation.hasValue())
            return std::nullopt;
        const double ratio = std::fabs(std::cos(rotation.value));
        if (ratio < 1e-6) {
            m_session.message(QObject::tr("Invalid rotation: the ellipse would be a line."));
            return std::nullopt;
        }
        return Shape(center, axisEnd, center.distanceTo(axisEnd) * ratio);
    }

    // Narrows the ellipse to an arc between two ends, each an angle from the
    // major axis or, after Parameter, a parameter of the ellipse's vector
    // equation (Angle goes back); false when none is given.
    bool arcOf(EllipseShape& shape)
    {
        bool byParameter = false;
        double startParam = 0.0;
        for (;;) {
            const Answer<double> start =
                byParameter
                    ? AskAngle(m_io, QObject::tr("Specify start parameter or [Angle]:"), QStringLiteral("Angle"))
                    : AskAngle(m_io, QObject::tr("Specify start angle or [Parameter]:"), QStringLiteral("Parameter"));
            if (start.hasValue()) {
                startParam = byParameter ? start.value : Ellipses::paramAtAngle(shape.ratio, start.value);
                break;
            }
            if (!start.isKeyword(0))
                return false;
            byParameter = !byParameter;
        }
        double endParam = 0.0;
        for (;;) {
            const Answer<double> end =
                byParameter ? AskAngle(m_io, QObject::tr("Specify end parameter or [Angle/Included angle]:"),
                                       QStringLiteral("Angle Included"))
                            : AskAngle(m_io, QObject::tr("Specify end angle or [Parameter/Included angle]:"),
                                       QStringLiteral("Parameter Included"));
            if (end.hasValue()) {
                endParam = byParameter ? end.value : Ellipses::paramAtAngle(shape.ratio, end.value);
                break;
            }
            if (end.isKeyword(0)) {
                byParameter = !byParameter;
                continue;
            }
            if (!end.isKeyword(1))
                return false;
            // The included angle is swept as seen from the centre, whichever
            // way the start was given.
            const Answer<double> included = AskSweep(m_io, QObject::tr("Specify included angle for arc:"));
            if (!included.hasValue())
                return false;
            endParam =
                Ellipses::paramAtAngle(shape.ratio, Ellipses::angleAtParam(shape.ratio, startParam) + included.value);
            // A negative angle sweeps clockwise: the same arc run the other way.
            if (included.value < 0.0)
                std::swap(startParam, endParam);
            break;
        }
        std::tie(shape.startParam, shape.endParam) = Ellipses::filedRange(startParam, endParam);
        return true;
    }

    const DraftingSession& m_session;
    OdDbUserIO& m_io;
};

} // namespace

void RunEllipse(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    EllipseCommand(session).run();
}
