// End-to-end: a text whose normal points down (what mirroring makes in many
// programs) files its point in its own plane, whose X axis runs against the
// world's. The real program picks it, takes it in a window and frames it
// where it lies, across the Y axis from the point as filed.
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

class MirroredTextProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // A text 8 high filed at (50, -30) with its normal down: it lies at
    // (-50, -30), running leftwards from there.
    QString Drawing()
    {
        return Write(QStringLiteral("work/mirrored-text.dxf"),
                     DxfDrawingOf(QStringLiteral("0\nTEXT\n8\n0\n10\n50\n20\n-30\n30\n0\n40\n8\n1\nMIRROR\n"
                                                 "210\n0\n220\n0\n230\n-1\n")));
    }
};

TEST_F(MirroredTextProgram, APickOrAWindowWhereTheTextLiesTakesIt)
{
    const struct
    {
        const char* name;
        const char* selection;
    } cases[] = {
        {"a pick on its baseline", "-60,-30"},
        {"a window around it", "_W -150,-40 -40,-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What was selected moves up by 100.
        const QString saved = Path("work/moved.dxf");
        QFile::remove(saved);
        ASSERT_TRUE(RunTextOn(Drawing(), QStringLiteral("select.scr"),
                              QStringLiteral("_PSELECT %1\n\n._GRIP_MOVE 0,0 0,100\n_SAVE %2\n_EXIT\n")
                                  .arg(QLatin1String(c.selection), saved)));
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("TEXT"), 20), QStringList{QStringLiteral("70.0")})
            << "the text was not selected";
    }
}

// A move and a dragged grip take the text the way the point went in the
// world (it kept its point as filed and took the world's displacement in its
// own plane, which runs the other way), and it is filed back in its plane,
// where another program reads it where this one showed it.
TEST_F(MirroredTextProgram, AMoveOrAGripDragTakesTheTextWhereItLiesAndFilesItInItsPlane)
{
    const struct
    {
        const char* name;
        const char* edit;
        double x, y; // where the text lies afterwards
    } cases[] = {
        {"a move 10 to the right", "._GRIP_MOVE 0,0 10,0", -40, -30},
        {"its grip dragged up and right", "._SNAPGRIP -50,-30 -40,-20", -40, -20},
    };
    const bool ezdxf = !PythonCodePrinted(QStringLiteral("import ezdxf")).isNull();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = Path("work/edited.dxf");
        QFile::remove(saved);
        ASSERT_TRUE(
            RunTextOn(Drawing(), QStringLiteral("edit.scr"),
                      QStringLiteral("_PSELECT -60,-30\n\n%1\n_SAVE %2\n_EXIT\n").arg(QLatin1String(c.edit), saved)));
        // In the text's plane x runs against the world's.
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("TEXT"), 10), QStringList{QString::number(-c.x, 'f', 1)});
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("TEXT"), 20), QStringList{QString::number(c.y, 'f', 1)});
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("TEXT"), 230), QStringList{QStringLiteral("-1.0")});
        if (!ezdxf)
            continue;
        const QString lies =
            PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                             "t = ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT')[0]\n"
                                             "p = t.ocs().to_wcs(t.dxf.insert)\n"
                                             "print('%g %g' % (round(p.x, 9), round(p.y, 9)))\n"),
                              {saved});
        EXPECT_EQ(lies.trimmed(), QStringLiteral("%1 %2").arg(c.x).arg(c.y)) << "as another program reads it";
    }
}

// A block reference moved takes its attributes along, flat or mirrored (its
// attributes then lie with their normal down, as other programs mirror
// them): the moved reference left its values where they were.
TEST_F(MirroredTextProgram, AMovedBlockReferenceTakesItsAttributesAlong)
{
    // Where the reference and its attribute lie in the world, as another program reads them.
    const QString whereTheyLie = QStringLiteral("import sys, ezdxf\n"
                                                "r = ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT')[0]\n"
                                                "a = r.attribs[0]\n"
                                                "p, q = r.ocs().to_wcs(r.dxf.insert), a.ocs().to_wcs(a.dxf.insert)\n"
                                                "print('%g,%g %g,%g' % (p.x, p.y, q.x, q.y))\n");
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "flat");
        const QString drawing = Path("work/attributes.dxf");
        const QString made = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                              "from ezdxf.math import Matrix44\n"
                                                              "d = ezdxf.new('R2010')\n"
                                                              "b = d.blocks.new('B')\n"
                                                              "b.add_line((0, 0), (20, 0))\n"
                                                              "b.add_attdef('TAG', (0, 5), dxfattribs={'height': 3})\n"
                                                              "r = d.modelspace().add_blockref('B', (30, 10))\n"
                                                              "r.add_auto_attribs({'TAG': 'VALUE'})\n"
                                                              "if sys.argv[2] == '1':\n"
                                                              "    r.transform(Matrix44.scale(-1, 1, 1))\n"
                                                              "d.saveas(sys.argv[1])\n"),
                                               {drawing, mirrored ? QStringLiteral("1") : QStringLiteral("0")});
        if (made.isNull())
            GTEST_SKIP() << "the outside DXF library (python3-ezdxf) makes the drawing";
        const QString before = PythonCodePrinted(whereTheyLie, {drawing}).trimmed();
        const QString saved = Path("work/attributes-moved.dxf");
        QFile::remove(saved);
        ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("move.scr"),
                              QStringLiteral("_PSELECT _ALL\n\n._GRIP_MOVE 0,0 10,0\n_SAVE %1\n_EXIT\n").arg(saved)));
        const QString after = PythonCodePrinted(whereTheyLie, {saved}).trimmed();
        // Both ten to the right.
        const auto shifted = [](const QString& points) {
            QStringList moved;
            for (const QString& point : points.split(QLatin1Char(' ')))
                moved << QStringLiteral("%1,%2")
                             .arg(point.section(QLatin1Char(','), 0, 0).toDouble() + 10)
                             .arg(point.section(QLatin1Char(','), 1, 1));
            return moved.join(QLatin1Char(' '));
        };
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(after, shifted(before)) << "before: " << before.toStdString();
    }
}

TEST_F(MirroredTextProgram, ZoomExtentsFramesTheTextWhereItLies)
{
    ASSERT_TRUE(RunTextOn(Drawing(), QStringLiteral("zoom.scr"),
                          QStringLiteral("SETVAR LOGFILEMODE 1\n_ZOOM _E\n(princ (getvar \"VIEWCTR\"))\n_EXIT\n")));
    const QString log = CommandLog();
    // The centre as printed, "(x y z)", on a line of its own.
    const QRegularExpressionMatch centre =
        QRegularExpression(QStringLiteral("^\\((-?[0-9.]+) "), QRegularExpression::MultilineOption).match(log);
    ASSERT_TRUE(centre.hasMatch()) << log.toStdString();
    const double x = centre.captured(1).toDouble();
    // The text runs from x = -50 leftwards, some 30 to 50 long.
    EXPECT_LT(x, -50.0) << log.toStdString();
    EXPECT_GT(x, -110.0);
}

} // namespace
