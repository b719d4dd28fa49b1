// End-to-end: LENGTHEN Dynamic on the ends of light and old-style polylines,
// JOIN of old-style polylines with lines, arcs and light polylines, and
// old-style polylines and meshes picked where they are drawn,
// through the real program on a drawing ezdxf writes; the saved drawing read
// back with ezdxf and compared with figures worked out by hand.
#include "tests/modules/modify/EditedCells.h"

#include <gtest/gtest.h>

namespace {

class PolylineEnds : public ::testing::Test, protected EditedCells
{
protected:
    // Writes the drawing of `code` (Python run with `msp`, the model space of
    // a new R2000 drawing) and answers its path; empty when ezdxf failed.
    QString Drawing(const QString& name, const QString& code) const
    {
        const QString path = Path(QStringLiteral("work/") + name);
        const QString printed = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                                 "doc = ezdxf.new('R2000')\n"
                                                                 "msp = doc.modelspace()\n") +
                                                      code + QStringLiteral("doc.saveas(sys.argv[1])\n"),
                                                  {path});
        return printed.isNull() ? QString() : path;
    }
    // The saved drawing's description after `script` ran on `drawing`.
    QStringList AfterScript(const QString& drawing, const QString& name, const QString& script) const
    {
        const QString saved = Path(QStringLiteral("work/") + name + QStringLiteral("-saved.dxf"));
        QString errors;
        if (!RunScriptOn(drawing,
                         Script(name + QStringLiteral(".scr"), script + QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved)),
                         {}, &errors)) {
            ADD_FAILURE() << errors.toStdString();
            return {};
        }
        return Describe(saved);
    }
};

TEST_F(PolylineEnds, DynamicLengthenMovesAnEndSegmentAlongItselfExactly)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString drawing = Drawing(
        QStringLiteral("ends.dxf"),
        QStringLiteral(
            // Light: an L of two straight segments; a straight one then a half circle round (150,25) with widths.
            "msp.add_lwpolyline([(0, 0), (50, 0), (50, 50)])\n"
            "msp.add_lwpolyline([(100, 0, 0, 0, 0), (150, 0, 2, 4, 1), (150, 50, 0, 0, 0)], format='xyseb')\n"
            // Old-style: an L with widths; a half circle round (1125,0) below, then a straight one; a line.
            "msp.add_polyline2d([(1000, 0, 1, 1, 0), (1050, 0, 1, 1, 0), (1050, 50, 1, 1, 0)], format='xyseb')\n"
            "msp.add_polyline2d([(1100, 0, 0, 0, 1), (1150, 0, 0, 0, 0), (1150, 50, 0, 0, 0)], format='xyseb')\n"
            "msp.add_polyline2d([(1200, 100), (1250, 100)])\n"));
    ASSERT_FALSE(drawing.isEmpty());
    const QStringList all = AfterScript(
        drawing, QStringLiteral("ends"),
        QStringLiteral(
            // The L's upright run on to y 80 (the point shown lies off it), then its start run back to x -30.5.
            "_LENGTHEN\n_DY\n50,45\n53,80\n5,0\n-30.5,4\n\n"
            // The half circle run on to three quarters: its end where the shown point's ray from the centre
            // meets it.
            "_LENGTHEN\n_DY\n175,25\n100,25\n\n"
            // The old-style L's upright drawn back to y 20; its widths stay.
            "_LENGTHEN\n_DY\n1050,45\n1040,20\n\n"
            // The old-style half circle's start run back round to its top: three quarters of a circle.
            "_LENGTHEN\n_DY\n1125,-25\n1125,40\n\n"
            // Shown behind its start, the old-style line cannot take the point and stays; Delta still works.
            "_LENGTHEN\n_DY\n1245,100\n1190,100\n\n"
            "_LENGTHEN\n_DE\n10\n1245,100\n\n"));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), QStringLiteral("AUDIT 0"));
    for (const char* line : {
             "LWPOLYLINE open -30.5,0 50,0 50,80",
             "LWPOLYLINE open 100,0 150,0,2.41421356,w=2:4 125,25",
             "POLYLINE open 1000,0,w=1:1 1050,0,w=1:1 1050,20,w=1:1",
             "POLYLINE open 1125,25,2.41421356 1150,0 1150,50",
             "POLYLINE open 1200,100 1260,100",
         })
        EXPECT_TRUE(all.contains(QLatin1String(line))) << line << "\n" << all.join('\n').toStdString();
    EXPECT_EQ(all.size(), 6) << all.join('\n').toStdString();
}

TEST_F(PolylineEnds, JoinTakesOldStylePolylinesInKeepingBulgesAndWidths)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString drawing =
        Drawing(QStringLiteral("joins.dxf"),
                QStringLiteral(
                    // An old-style polyline: a straight segment 2 wide, then a half circle round (50,25) widening
                    // from 2 to 4; a line back along y 50; a light polyline from (0,100) down to (0,50) narrowing
                    // from 1 to 3; the upper half of a circle round (25,100).
                    "msp.add_polyline2d([(0, 0, 2, 2, 0), (50, 0, 2, 4, 1), (50, 50, 0, 0, 0)], format='xyseb')\n"
                    "msp.add_line((50, 50), (0, 50))\n"
                    "msp.add_lwpolyline([(0, 100, 1, 3, 0), (0, 50, 0, 0, 0)], format='xyseb')\n"
                    "msp.add_arc((25, 100), 25, 0, 180)\n"
                    // A light polyline 1 to 2 wide, and an old-style half circle round (1050,25) 2 wide at its end
                    // (taken by a window, the light one first as the drawing holds them).
                    "msp.add_lwpolyline([(1000, 0, 1, 2, 0), (1050, 0, 0, 0, 0)], format='xyseb')\n"
                    "msp.add_polyline2d([(1050, 0, 2, 2, 1), (1050, 50, 0, 0, 0)], format='xyseb')\n"));
    ASSERT_FALSE(drawing.isEmpty());
    const QStringList all = AfterScript(drawing, QStringLiteral("joins"),
                                        QStringLiteral("_JOIN\n10,0\n25,50\n0,75\n25,125\n\n"
                                                       "_JOIN\nW\n990,-10\n1080,60\n\n"));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), QStringLiteral("AUDIT 0"));
    // The old-style polyline chosen first stays old-style and takes the rest in, each piece run the way
    // the chain goes (the light polyline and the arc backwards: widths swapped, the arc clockwise); the
    // light one chosen first makes a light polyline.
    const QStringList expected{
        QStringLiteral("AUDIT 0"),
        QStringLiteral("POLYLINE open 0,0,w=2:2 50,0,1,w=2:4 50,50 0,50,w=3:1 0,100,-1 50,100"),
        QStringLiteral("LWPOLYLINE open 1000,0,w=1:2 1050,0,1,w=2:2 1050,50"),
    };
    EXPECT_EQ(all, expected) << all.join('\n').toStdString();
}

// Old-style polylines are picked on their arcs and meshes on the edges of
// their grid and faces: points where only the drawn curve passes (the top of
// a half circle, a mesh's inner grid line, the edge closing a face) take
// them; points on the chords between their vertices take nothing.
TEST_F(PolylineEnds, OldStylePolylinesAndMeshesArePickedWhereTheyAreDrawn)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString drawing =
        Drawing(QStringLiteral("picks.dxf"),
                QStringLiteral(
                    // A half circle from (0,0) to (50,0) below its chord: its lowest point is (25,-25).
                    "msp.add_polyline2d([(0, 0, 0, 0, 1), (50, 0, 0, 0, 0)], format='xyseb')\n"
                    // A 3 by 3 mesh on the grid x 100/150/200, y 0/50/100: its middle upright runs along x 150.
                    "mesh = msp.add_polymesh((3, 3))\n"
                    "for i in range(3):\n"
                    "    for j in range(3):\n"
                    "        mesh.set_mesh_vertex((i, j), (100 + 50 * i, 50 * j, 0))\n"
                    // A square face (300,0)-(350,50): its last edge runs back down x 300.
                    "msp.add_polyface().append_face([(300, 0, 0), (350, 0, 0), (350, 50, 0), (300, 50, 0)])\n"
                    "msp.add_line((0, 500), (50, 500))\n"));
    ASSERT_FALSE(drawing.isEmpty());
    // The chord of the half circle and the mesh's diagonal take nothing; the
    // drawn points take all three.
    const QStringList all = AfterScript(drawing, QStringLiteral("picks"),
                                        QStringLiteral("_ERASE\n25,0\n125,25\n\n_ERASE\n25,-25\n150,75\n300,25\n\n"));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all, QStringList({QStringLiteral("AUDIT 0"), QStringLiteral("LINE 0,500 50,500")}))
        << all.join('\n').toStdString();
}

} // namespace
