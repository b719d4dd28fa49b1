// End-to-end: splines, ellipses, rays and construction lines in a drawing
// written by an outside DXF library, as the real program reads, measures,
// snaps to and writes them.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Control-point spline A: (0,0) (0,10) (10,10) (10,-5), cubic, one span. Its
// Y turns at t = sqrt(6) - 2, where Y = 6.969384566990686. Rational spline B
// is an arc of radius 10 about (20,-10) from -30 to 60 degrees: its X turns
// at 30 inside the span. A fit-point spline with end tangents, an ellipse,
// a ray, a construction line and a short line crossing A at (5, 6.875).
const char* const kCurvesDrawing = "import math, ezdxf\n"
                                   "d = ezdxf.new('R2010')\n"
                                   "m = d.modelspace()\n"
                                   "m.add_open_spline([(0, 0), (0, 10), (10, 10), (10, -5)], degree=3)\n"
                                   "c, r = (20, -10), 10\n"
                                   "a0, a1 = math.radians(-30), math.radians(60)\n"
                                   "h = (a1 - a0) / 2\n"
                                   "at = lambda a, s=1: (c[0] + s * r * math.cos(a), c[1] + s * r * math.sin(a))\n"
                                   "m.add_rational_spline([at(a0), at(a0 + h, 1 / math.cos(h)), at(a1)],\n"
                                   "                      [1, math.cos(h), 1], degree=2)\n"
                                   "s = m.add_spline([(2, -2), (4, -3), (6, -2)])\n"
                                   "s.dxf.start_tangent = (1, 0, 0)\n"
                                   "s.dxf.end_tangent = (1, 0.5, 0)\n"
                                   "m.add_ellipse((15, -5), major_axis=(3, 0), ratio=0.5)\n"
                                   "m.add_ray((0, 20), (1, 0))\n"
                                   "m.add_xline((0, -30), (1, 1))\n"
                                   "m.add_line((5, 0), (5, 6.9))\n"
                                   "d.saveas('curves.dxf')\n";

class CurveKindsProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the program with these arguments; true when it ended by itself with 0.
    bool Run(const QStringList& arguments) { return RunProgramForOutput(arguments, output); }

    // Opens the test drawing and runs the script on it.
    bool RunOnDrawing(const QString& script)
    {
        return Run({"-nologo", Path("work/curves.dxf"), "-b", Script(QStringLiteral("run.scr"), script)});
    }

    // Runs python3 with `code` and the arguments; what it printed, or a null
    // string when it failed.
    QString Python(const QString& code, const QStringList& arguments = {}) const
    {
        return PythonCodePrinted(code, arguments, Path("work"));
    }

    // The X, Y and Z of a point header variable of a written drawing.
    QList<double> HeaderPoint(const QString& file, const QString& name) const
    {
        const QString printed =
            Python(QStringLiteral(
                       "import sys, ezdxf\n"
                       "print(' '.join(repr(float(v)) for v in ezdxf.readfile(sys.argv[1]).header[sys.argv[2]]))\n"),
                   {file, name});
        QList<double> xyz;
        for (const QString& value : printed.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            xyz << value.toDouble();
        return xyz;
    }

    static void ExpectNear(const QList<double>& actual, double x, double y, double z, double tolerance,
                           const char* what)
    {
        ASSERT_EQ(actual.size(), 3) << what;
        EXPECT_NEAR(actual[0], x, tolerance) << what;
        EXPECT_NEAR(actual[1], y, tolerance) << what;
        EXPECT_NEAR(actual[2], z, tolerance) << what;
    }

    QString output;
};

// The saved drawing's extents follow the splines' exact geometry (turning
// points inside a span, a weighted span), endless lines stay out of them, and
// every spline comes back with all its filed data: flags, degree, knots,
// weights, control and fit points, end tangents and tolerances.
TEST_F(CurveKindsProgram, SplinesAreMeasuredExactlyAndWrittenBackWithNothingLost)
{
    if (Python(QString::fromUtf8(kCurvesDrawing)).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunOnDrawing(QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))) << output.toStdString();

    ExpectNear(HeaderPoint(saved, "$EXTMIN"), 0, -15, 0, 1e-9, "EXTMIN");
    ExpectNear(HeaderPoint(saved, "$EXTMAX"), 30, 6.969384566990686, 0, 1e-9, "EXTMAX");

    const QString compared =
        Python(QStringLiteral(
                   "import sys, ezdxf\n"
                   "def splines(name):\n"
                   "    out = []\n"
                   "    for s in ezdxf.readfile(name).modelspace().query('SPLINE'):\n"
                   "        a = s.dxf\n"
                   "        out.append((a.flags, a.degree, a.get('knot_tolerance'), a.get('control_point_tolerance'),\n"
                   "                    a.get('fit_tolerance'), a.get('start_tangent'), a.get('end_tangent'),\n"
                   "                    list(s.knots), list(s.weights), [tuple(p) for p in s.control_points],\n"
                   "                    [tuple(p) for p in s.fit_points]))\n"
                   "    return out\n"
                   "a, b = splines('curves.dxf'), splines(sys.argv[1])\n"
                   "print('COUNT', len(a), len(b))\n"
                   "for x, y in zip(a, b):\n"
                   "    print('SAME' if x == y else 'DIFFERENT %r %r' % (x, y))\n"
                   "kinds = [e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace()]\n"
                   "print('KINDS', ','.join(kinds))\n"),
               {saved});
    EXPECT_TRUE(compared.contains(QStringLiteral("COUNT 3 3"))) << compared.toStdString();
    EXPECT_EQ(compared.count(QStringLiteral("SAME")), 3) << compared.toStdString();
    EXPECT_TRUE(compared.contains(QStringLiteral("KINDS SPLINE,SPLINE,SPLINE,ELLIPSE,RAY,XLINE,LINE")))
        << compared.toStdString();
}

// A script's point prompts snap to the new curve kinds: a spline's end, its
// middle by length, where a line crosses it and the perpendicular foot from
// the last point; an ellipse's centre, quadrant and tangent point; a ray's
// start; the nearest point of a construction line.
TEST_F(CurveKindsProgram, ScriptsSnapToSplinesEllipsesRaysAndConstructionLines)
{
    if (Python(QString::fromUtf8(kCurvesDrawing)).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString first = Path("work/first.dxf");
    const QString second = Path("work/second.dxf");
    const QString third = Path("work/third.dxf");
    ASSERT_TRUE(RunOnDrawing(QStringLiteral("SETVAR INSBASE END 9.9,-4.9\n"
                                            "SETVAR LIMMIN MID 6.7,5.9\n"
                                            "SETVAR LIMMAX INT 5.02,6.88\n"
                                            "_SAVE %1\n"
                                            "SETVAR INSBASE CEN 12.02,-5\n"
                                            "SETVAR LIMMIN QUA 17.98,-5.05\n"
                                            "SETVAR LIMMAX END 0.1,20.05\n"
                                            "_SAVE %2\n"
                                            "SETVAR LASTPOINT 0,10\n"
                                            "SETVAR INSBASE PER 2.5,6.4\n"
                                            "SETVAR LASTPOINT 15,15\n"
                                            "SETVAR LIMMIN TAN 17.95,-4.85\n"
                                            "SETVAR LIMMAX NEA 10.2,-19.9\n"
                                            "_SAVE %3\n"
                                            "_EXIT\n")
                                 .arg(first, second, third)))
        << output.toStdString();

    ExpectNear(HeaderPoint(first, "$INSBASE"), 10, -5, 0, 1e-9, "END of the spline");
    ExpectNear(HeaderPoint(first, "$LIMMIN").mid(0, 2) << 0, 6.695954332933644, 5.938993569983656, 0, 1e-7,
               "MID of the spline");
    ExpectNear(HeaderPoint(first, "$LIMMAX").mid(0, 2) << 0, 5, 6.875, 0, 1e-9, "INT of the line and the spline");

    ExpectNear(HeaderPoint(second, "$INSBASE"), 15, -5, 0, 1e-9, "CEN of the ellipse");
    ExpectNear(HeaderPoint(second, "$LIMMIN").mid(0, 2) << 0, 18, -5, 0, 1e-9, "QUA of the ellipse");
    ExpectNear(HeaderPoint(second, "$LIMMAX").mid(0, 2) << 0, 0, 20, 0, 1e-9, "END of the ray");

    // Tangent from (15,15): sin t = 1.5 / 20 on the ellipse 3 cos t, 1.5 sin t.
    const double along = 3.0 * std::sqrt(1.0 - 0.075 * 0.075);
    ExpectNear(HeaderPoint(third, "$INSBASE"), 2.4665497845179436, 6.398957771110068, 0, 1e-9, "PER to the spline");
    ExpectNear(HeaderPoint(third, "$LIMMIN").mid(0, 2) << 0, 15 + along, -5 + 0.1125, 0, 1e-9, "TAN to the ellipse");
    ExpectNear(HeaderPoint(third, "$LIMMAX").mid(0, 2) << 0, 10.15, -19.85, 0, 1e-9, "NEA on the construction line");
}

// An insert of a block that holds a turned insert of a block holding a
// spline: the spline's exact box is carried through both inserts.
TEST_F(CurveKindsProgram, NestedInsertsCarryASplinesExactBoxIntoTheDrawingsExtents)
{
    if (Python(QStringLiteral("import ezdxf\n"
                              "d = ezdxf.new('R2010')\n"
                              "inner = d.blocks.new('Inner')\n"
                              "inner.add_open_spline([(0, 0), (0, 10), (10, 10), (10, -5)], degree=3)\n"
                              "outer = d.blocks.new('Outer')\n"
                              "outer.add_blockref('Inner', (100, 0), dxfattribs={'rotation': 90})\n"
                              "d.modelspace().add_blockref('Outer', (0, 100), dxfattribs={'xscale': 2, 'yscale': 2})\n"
                              "d.saveas('nested.dxf')\n"))
            .isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/nested-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/nested.dxf"), "-b",
                     Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}))
        << output.toStdString();
    // Turned a quarter about (100, 0): X from 100 - 6.969384566990686 to 105,
    // Y from 0 to 10; then doubled and moved up by 100.
    ExpectNear(HeaderPoint(saved, "$EXTMIN"), 2 * (100 - 6.969384566990686), 100, 0, 1e-9, "EXTMIN");
    ExpectNear(HeaderPoint(saved, "$EXTMAX"), 210, 120, 0, 1e-9, "EXTMAX");
}

} // namespace

namespace {

// A spline filed only by its fit points takes its end tangents as the
// directions it leaves and reaches its ends: two points with upward and
// downward tangents make an arch (a straight line without them), whose top
// the saved extents show. With the chord length as the end speed the arch is
// the cubic with inner control points (0, 10/3) and (10, 10/3): 2.5 high.
TEST_F(CurveKindsProgram, EndTangentsShapeASplineFiledByItsFitPoints)
{
    if (Python(QStringLiteral("import ezdxf\n"
                              "d = ezdxf.new('R2010')\n"
                              "s = d.modelspace().add_spline([(0, 0), (10, 0)])\n"
                              "s.dxf.start_tangent = (0, 1, 0)\n"
                              "s.dxf.end_tangent = (0, -1, 0)\n"
                              "d.saveas('arch.dxf')\n"))
            .isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path("work/arch-saved.dxf");
    ASSERT_TRUE(Run({"-nologo", Path("work/arch.dxf"), "-b",
                     Script(QStringLiteral("arch.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))}))
        << output.toStdString();
    ExpectNear(HeaderPoint(saved, "$EXTMIN"), 0, 0, 0, 1e-9, "EXTMIN");
    ExpectNear(HeaderPoint(saved, "$EXTMAX"), 10, 2.5, 0, 1e-9, "EXTMAX");
}

} // namespace
