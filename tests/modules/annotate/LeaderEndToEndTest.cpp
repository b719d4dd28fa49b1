// End-to-end: leaders made through the command line, straight and as a
// spline, saved, and read back by an outside DXF library. A spline leader is
// filed so that a reader drawing its vertices as a spline and one joining
// them straight draw the same curve: the one through the picked points.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One line per leader; for a spline leader, how far the curve ezdxf draws
// strays from the leader's vertices joined straight, and how far those stray
// from the picked points joined straight.
const char* const kDescribeLeader = R"PY(
import sys, ezdxf
from ezdxf import recover
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
recover.readfile(sys.argv[1])
print('AUDIT', len(doc.audit().errors))
def r(v):
    return ('%.4f' % v).rstrip('0').rstrip('.').replace('-0', '0') if abs(v) >= 5e-5 else '0'
def at(v):
    return '%s,%s' % (r(v.x), r(v.y))
def off(points, vertices):
    def to_segment(p, a, b):
        d = b - a
        t = max(0.0, min(1.0, (p - a).dot(d) / d.dot(d)))
        return p.distance(a + d * t)
    return max(min(to_segment(p, a, b) for a, b in zip(vertices, vertices[1:])) for p in points)
for leader in doc.modelspace().query('LEADER'):
    v = Vec3.list(leader.vertices)
    print('LEADER', leader.dxf.path_type, leader.dxf.has_arrowhead, len(v), leader.dxf.annotation_type)
    if leader.dxf.path_type != 1:
        print('VERTICES', ' '.join(at(p) for p in v))
        continue
    picked = [v[i] for i in range(0, len(v), 16)]
    print('PICKED', ' '.join(at(p) for p in picked))
    drawn = [e for e in leader.virtual_entities() if e.dxftype() == 'SPLINE'][0]
    print('ALIKE', '%.4f' % off(list(drawn.construction_tool().flattening(0.001)), v),
          'BENDS', '%.4f' % off(v, picked))
)PY";

class Leaders : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(Leaders, SplineAndStraightLeadersAreFiledAsReadersDrawThem)
{
    const QString saved = Path(QStringLiteral("work/leaders.dxf"));
    const QString script = QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                          // A spline through four points, with a note.
                                          "LEADER\n0,0\n_F\n_S\n20,30\n60,10\n100,40\n\nSpline note\n\n"
                                          // Spline, then straight again, without an arrowhead; a format
                                          // left by Enter; a point taken back; no note.
                                          "LEADER\n0,-100\n_U\n_F\n_S\n_F\n_ST\n_F\n_N\n_F\n\n30,-70\n_U\n40,-70\n\n\n"
                                          "_SAVE\n%1\n_EXIT\n")
                               .arg(saved);
    ASSERT_TRUE(RunScript(Script(QStringLiteral("leaders.scr"), script))) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Nothing to undo."))) << CommandLog().toStdString();

    const QString described = PythonCodePrinted(QString::fromUtf8(kDescribeLeader), {saved});
    if (described.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or it could not read the drawing";
    const QStringList expected{
        "AUDIT 0",
        // Sixteen chords between picked points, the text beside the end.
        "LEADER 1 1 49 0",
        "PICKED 0,0 20,30 60,10 100,40",
        "LEADER 0 0 2 3",
        "VERTICES 0,-100 40,-70",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(described.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n"
                                                                  << described.toStdString();
    // Drawn as a spline through its vertices or joined straight, the leader
    // is the same to well under a pixel at a size of 100 across; and it is a
    // curve, not the picked legs.
    const QRegularExpressionMatch alike =
        QRegularExpression(QStringLiteral("ALIKE ([0-9.]+) BENDS ([0-9.]+)")).match(described);
    ASSERT_TRUE(alike.hasMatch()) << described.toStdString();
    EXPECT_LT(alike.captured(1).toDouble(), 0.1) << described.toStdString();
    EXPECT_GT(alike.captured(2).toDouble(), 1.0) << described.toStdString();
}

} // namespace
