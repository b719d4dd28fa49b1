// End-to-end: hatches written by an outside DXF library, moved by the real
// program's grip move, are saved where they went with every boundary kind,
// seed point and pattern line along, and read back by that library's strict
// reader; an entity that cannot be moved makes the move fail and say so.
#include "tests/support/DxfText.h"
#include "tests/app/GripMoveProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A solid hatch of a square whose right side bulges out (a polyline path), and
// an ANSI31 hatch at 30 degrees and scale 2 of an edge path: a line, a half
// circle, half an ellipse and a line back; each with a seed point.
const char* const kHatchesDrawing = "import ezdxf\n"
                                    "d = ezdxf.new('R2010')\n"
                                    "m = d.modelspace()\n"
                                    "h = m.add_hatch(color=1)\n"
                                    "h.paths.add_polyline_path([(0, 0, 0), (10, 0, 1), (10, 10, 0), (0, 10, 0)],\n"
                                    "                          is_closed=True)\n"
                                    "h.set_seed_points([(5, 5)])\n"
                                    "p = m.add_hatch(color=2)\n"
                                    "p.set_pattern_fill('ANSI31', scale=2, angle=30)\n"
                                    "e = p.paths.add_edge_path()\n"
                                    "e.add_line((20, 0), (30, 0))\n"
                                    "e.add_arc((30, 5), radius=5, start_angle=-90, end_angle=90)\n"
                                    "e.add_ellipse((25, 10), major_axis=(5, 0), ratio=0.5, start_angle=0,\n"
                                    "              end_angle=180)\n"
                                    "e.add_line((20, 10), (20, 0))\n"
                                    "p.set_seed_points([(25, 5)])\n"
                                    "d.saveas('hatches.dxf')\n";

// Compares the hatches of the written drawing (argv[1]) with those of
// hatches.dxf moved by (argv[2], argv[3]) after reading it strictly and
// auditing it; prints the audit's errors, and SAME or what differs per hatch.
const char* const kCompareMoved =
    "import sys, ezdxf\n"
    "from ezdxf.entities.boundary_paths import PolylinePath, LineEdge, ArcEdge, EllipseEdge\n"
    "dx, dy = float(sys.argv[2]), float(sys.argv[3])\n"
    "def describe(h, dx=0.0, dy=0.0):\n"
    "    at = lambda p: [p[0] + dx, p[1] + dy]\n"
    "    out = [h.dxf.elevation[2], h.dxf.pattern_angle, h.dxf.pattern_scale]\n"
    "    for path in h.paths:\n"
    "        if isinstance(path, PolylinePath):\n"
    "            for x, y, b in path.vertices:\n"
    "                out += at((x, y)) + [b]\n"
    "            continue\n"
    "        for edge in path.edges:\n"
    "            if isinstance(edge, LineEdge):\n"
    "                out += at(edge.start) + at(edge.end)\n"
    "            elif isinstance(edge, ArcEdge):\n"
    "                out += at(edge.center) + [edge.radius, edge.start_angle, edge.end_angle, int(edge.ccw)]\n"
    "            elif isinstance(edge, EllipseEdge):\n"
    "                out += at(edge.center) + list(edge.major_axis)[:2] + [edge.ratio, edge.start_angle,\n"
    "                       edge.end_angle, int(edge.ccw)]\n"
    "            else:\n"
    "                out.append('edge %s' % type(edge).__name__)\n"
    "    for s in h.seeds:\n"
    "        out += at(s)\n"
    "    if h.pattern:\n"
    "        for line in h.pattern.lines:\n"
    "            out += [line.angle] + at(line.base_point) + list(line.offset) + list(line.dash_length_items)\n"
    "    return out\n"
    "def same(a, b):\n"
    "    return len(a) == len(b) and all(x == y if isinstance(x, str) else abs(x - y) < 1e-9\n"
    "                                    for x, y in zip(a, b))\n"
    "written = ezdxf.readfile(sys.argv[1])\n"
    "auditor = written.audit()\n"
    "print('ERRORS', len(auditor.errors))\n"
    "before = ezdxf.readfile('hatches.dxf').modelspace().query('HATCH')\n"
    "after = written.modelspace().query('HATCH')\n"
    "print('COUNT', len(before), len(after))\n"
    "for a, b in zip(before, after):\n"
    "    wanted, got = describe(a, dx, dy), describe(b)\n"
    "    print('SAME' if same(wanted, got) else 'DIFFERENT %r %r' % (wanted, got))\n";

class HatchMove : public GripMoveProgram
{};

TEST_F(HatchMove, AGripMoveTakesEveryBoundaryKindSeedPointsAndThePatternAlongAndTheFileReadsBackStrictly)
{
    if (Python(QString::fromUtf8(kHatchesDrawing)).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    QString errors;
    const QString saved = MovedAndSaved(QStringLiteral("hatches.dxf"), QStringLiteral("_ALL"), &errors);
    ASSERT_FALSE(saved.isEmpty()) << errors.toStdString();
    ExpectEachMovedBy100And50(kCompareMoved, saved, 2);
}

// An entity of a kind the program keeps but cannot move (here a geometric
// tolerance frame) stays where it was; the move fails naming how many did
// not move, the script stops there and nothing is saved.
TEST_F(HatchMove, AMoveOfAnEntityThatCannotMoveFailsAndSaysSo)
{
    Write(QStringLiteral("work/frame.dxf"),
          DxfDrawingOf(DxfLine(0, 0, 10, 0) +
                       DxfEntry(QStringLiteral("TOLERANCE"),
                                {"100", "AcDbEntity", "8",  "0", "100", "AcDbFcf", "3", "Standard",
                                 "10",  "5",          "20", "5", "30",  "0",       "1", "{\\Fgdt;j}%%v0.1",
                                 "11",  "1",          "21", "0", "31",  "0"})));
    QString errors;
    EXPECT_TRUE(MovedAndSaved(QStringLiteral("frame.dxf"), QStringLiteral("_ALL"), &errors, QStringLiteral("0,0"),
                              QStringLiteral("10,0"))
                    .isEmpty());
    EXPECT_TRUE(errors.contains(QStringLiteral("1 object could not be moved."))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("work/moved.dxf")));
}

} // namespace
