// End-to-end: the kinds made of corner points or vertices (SOLID, TRACE,
// 3DFACE, LEADER) written by an outside DXF library and moved by the real
// program's grip move are saved where they went, and the saved file reads
// back in that library's strict reader.
#include "tests/app/GripMoveProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One of each kind; the second solid lies in a tilted plane, so its corners
// are kept in that plane's coordinates.
const char* const kCornersDrawing = "import ezdxf\n"
                                    "d = ezdxf.new('R2010')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_solid([(0, 0), (10, 0), (0, 5), (10, 5)], dxfattribs={'color': 1})\n"
                                    "m.add_solid([(1, 2, 3), (4, 2, 3), (1, 6, 3)],\n"
                                    "            dxfattribs={'color': 2, 'extrusion': (0, 0.6, 0.8)})\n"
                                    "m.add_trace([(20, 0), (30, 0), (20, 2), (30, 2)], dxfattribs={'color': 3})\n"
                                    "m.add_3dface([(0, 20, 0), (10, 20, 1), (10, 30, 2), (0, 30, 3)])\n"
                                    "l = m.add_leader([(40, 0), (45, 5), (50, 5)])\n"
                                    "l.dxf.horizontal_direction = (1, 0, 0)\n"
                                    "d.saveas('corners.dxf')\n";

// Compares every entity of the written drawing (argv[1]) with that of
// corners.dxf moved by (argv[2], argv[3]) in the drawing's coordinates, after
// reading it strictly and auditing it; prints the audit's errors, and SAME or
// what differs per entity.
const char* const kCompareMovedCorners =
    "import sys, ezdxf\n"
    "from ezdxf.math import OCS, Vec3\n"
    "by = Vec3(float(sys.argv[2]), float(sys.argv[3]), 0)\n"
    "def corners(e, move):\n"
    "    t = e.dxftype()\n"
    "    if t == 'LEADER':\n"
    "        return [v + move for v in e.vertices] + [Vec3(e.dxf.horizontal_direction)]\n"
    "    names = ['vtx0', 'vtx1', 'vtx2', 'vtx3']\n"
    "    if t == '3DFACE':\n"
    "        return [Vec3(e.dxf.get(n)) + move for n in names]\n"
    "    ocs = OCS(e.dxf.extrusion)\n"
    "    return [ocs.to_wcs(e.dxf.get(n)) + move for n in names] + [Vec3(e.dxf.extrusion)]\n"
    "def same(a, b):\n"
    "    return len(a) == len(b) and all(p.isclose(q, abs_tol=1e-9) for p, q in zip(a, b))\n"
    "written = ezdxf.readfile(sys.argv[1])\n"
    "auditor = written.audit()\n"
    "print('ERRORS', len(auditor.errors))\n"
    "before = list(ezdxf.readfile('corners.dxf').modelspace())\n"
    "after = list(written.modelspace())\n"
    "print('COUNT', len(before), len(after))\n"
    "for a, b in zip(before, after):\n"
    "    wanted, got = corners(a, by), corners(b, Vec3())\n"
    "    print('SAME' if same(wanted, got) else 'DIFFERENT %s %r %r' % (a.dxftype(), wanted, got))\n";

class CornerKindsMove : public GripMoveProgram
{};

TEST_F(CornerKindsMove, AGripMoveTakesSolidsTracesFacesAndLeadersAlongAndTheFileReadsBackStrictly)
{
    if (Python(QString::fromUtf8(kCornersDrawing)).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    QString errors;
    const QString saved = MovedAndSaved(QStringLiteral("corners.dxf"), QStringLiteral("_ALL"), &errors);
    ASSERT_FALSE(saved.isEmpty()) << errors.toStdString();
    ExpectEachMovedBy100And50(kCompareMovedCorners, saved, 5);
}

} // namespace
