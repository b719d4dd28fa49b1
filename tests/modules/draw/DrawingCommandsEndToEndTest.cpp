// End-to-end: the drawing commands' answer sequences as a script of the real
// program on a new drawing, saved as DXF and read back with ezdxf, each
// entity compared with the figures worked out by hand.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One answer a line, as the design's sequences give them. An empty line is
// Enter: it ends a command.
const char* const kScript = R"(SETVAR FILEDIA 0
SETVAR LOGFILEMODE 1
LINE
0,0
100,0
100,50
_C
LINE
0,-10
@50,0
@20<90
_U
@0,-20

CIRCLE
50,25
10
CIRCLE
50,25
_D
30
CIRCLE
_2P
200,0
220,0
CIRCLE
_3P
300,0
340,0
320,20
CIRCLE
_TTR
500,500
50,0
100,25
10
CIRCLE
60,25

ARC
0,100
50,150
100,100
ARC
_C
0,0
10,0
0,10
ARC
_C
0,0
10,0
_A
45
ARC
_C
0,0
10,0
_L
10
ARC
_C
0,0
10,0
_A
-90
ARC
10,0
_E
-10,0
_A
-90
ARC
_C
0,0
10,0
_L
-10
SETVAR ANGBASE 90
ARC
_C
0,0
10,0
_A
45
SETVAR ANGBASE 0
PLINE
0,200
100,200
_A
100,300
_L
0,300
_C
PLINE
0,400
_W
2
4
100,400
_A
200,400

PLINE
0,450
_A
_A
-90
10,450

RECTANG
300,100
400,150
RECTANG
_F
5
500,100
540,130
RECTANG
_C
2
3
600,100
640,130
RECTANG
700,100
_D
30
20
800,200
POLYGON
6
500,0
_I
20
POLYGON
4
600,0
_C
10
POLYGON
5
_E
0,700
10,700
POLYGON

700,0

10
ELLIPSE
600,0
700,0
25
ELLIPSE
_C
0,800
20,800
40
ELLIPSE
_A
0,900
40,900
10
0
90
ELLIPSE
_A
0,950
40,950
10
0
_I
-90
POINT
800,0
POINT
810,0
SPLINE
0,1000
10,1010
20,1000
30,1010

XLINE
0,0
10,10

RAY
0,0
10,0

XLINE
_B
0,0
10,0
0,10
-10,0

XLINE
_O
5
25,-40
25,-10
25,-20
50,25
0,50

XLINE
_O
_T
100,25
130,7

TEXT
0,500
5
0
Hello world
TEXT
_J
_MC
50,520
5
0
Middle
DTEXT
0,560
5
0
first line
second line

MTEXT
0,600
100,550
Line one
Line two

TEXT
_J
_A
0,1300
100,1300
Hello
TEXT
_A
0,1320
50,1320
Hello
TEXT
_J
_F
0,1340
100,1340
4
Hello
PLINE
0,-200
_W
0
10
100,-200
_W
10
20
200,-200
_U
300,-200

PLINE
0,-250
_H
1
3
100,-250
_H
3
5
200,-250
_U
300,-250

ELLIPSE
_A
0,1100
40,1100
10
_P
0
90
ELLIPSE
_A
0,1150
40,1150
10
_P
90
_I
90
ELLIPSE
_A
0,1200
40,1200
10
45
_P
270
ELLIPSE
_A
0,1250
40,1250
10
_P
_A
90
_P
540
ELLIPSE
_A
0,1300
40,1300
10
_P
90
_I
-90
LINE
10,-150
5
20,-150

SETVAR CECOLOR 1
SETVAR CELWEIGHT 50
-LAYER
_M
Walls

SETVAR CELTSCALE 2
SETVAR TEXTSIZE 7
LINE
0,-100
10,-100

TEXT
0,-120

0
Sized
)";

// Each entity of model space in order, against its expected figures; prints
// one line per difference and the count.
const char* const kChecker = R"(import sys, math, ezdxf
from ezdxf import recover
doc = ezdxf.readfile(sys.argv[1])
_, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    print('AUDIT', [str(e.message) for e in auditor.errors])
t = math.tan(math.pi / 8)
def near(a, b, tol=1e-9):
    if isinstance(a, (tuple, list)):
        return len(a) == len(b) and all(near(x, y, tol) for x, y in zip(a, b))
    if isinstance(a, str) or isinstance(b, str) or a is None or b is None:
        return a == b
    return abs(a - b) <= tol
def ring(n, cx, cy, r, a0):
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + r * math.sin(a0 + 2 * math.pi * i / n)) for i in range(n)]
expected = [
 ('LINE', (0, 0, 0, 100, 0, 0)), ('LINE', (100, 0, 0, 100, 50, 0)), ('LINE', (100, 50, 0, 0, 0, 0)),
 ('LINE', (0, -10, 0, 50, -10, 0)), ('LINE', (50, -10, 0, 50, -30, 0)),
 ('CIRCLE', (50, 25, 10)), ('CIRCLE', (50, 25, 15)), ('CIRCLE', (210, 0, 10)), ('CIRCLE', (320, 0, 20)),
 ('CIRCLE', (90, 10, 10)), ('CIRCLE', (60, 25, 10)),
 ('ARC', (50, 100, 50, 0, 180)), ('ARC', (0, 0, 10, 0, 90)), ('ARC', (0, 0, 10, 0, 45)), ('ARC', (0, 0, 10, 0, 60)),
 ('ARC', (0, 0, 10, 270, 0)), ('ARC', (0, 10, math.sqrt(200), 225, 315)), ('ARC', (0, 0, 10, 0, 300)),
 ('ARC', (0, 0, 10, 0, 45)),
 ('LWPOLYLINE', (1, 0, [(0, 200, 0, 0, 0), (100, 200, 0, 0, 1), (100, 300, 0, 0, 0), (0, 300, 0, 0, 0)])),
 ('LWPOLYLINE', (0, 0, [(0, 400, 2, 4, 0), (100, 400, 4, 4, 0), (200, 400, 0, 0, 0)])),
 ('LWPOLYLINE', (0, 0, [(0, 450, 0, 0, -t), (10, 450, 0, 0, 0)])),
 ('LWPOLYLINE', (1, 0, [(300, 100, 0, 0, 0), (400, 100, 0, 0, 0), (400, 150, 0, 0, 0), (300, 150, 0, 0, 0)])),
 ('LWPOLYLINE', (1, 0, [(500, 105, 0, 0, t), (505, 100, 0, 0, 0), (535, 100, 0, 0, t), (540, 105, 0, 0, 0),
                        (540, 125, 0, 0, t), (535, 130, 0, 0, 0), (505, 130, 0, 0, t), (500, 125, 0, 0, 0)])),
 ('LWPOLYLINE', (1, 0, [(600, 102, 0, 0, 0), (603, 100, 0, 0, 0), (638, 100, 0, 0, 0), (640, 103, 0, 0, 0),
                        (640, 128, 0, 0, 0), (637, 130, 0, 0, 0), (602, 130, 0, 0, 0), (600, 127, 0, 0, 0)])),
 ('LWPOLYLINE', (1, 0, [(700, 100, 0, 0, 0), (730, 100, 0, 0, 0), (730, 120, 0, 0, 0), (700, 120, 0, 0, 0)])),
 ('RING', ring(6, 500, 0, 20, math.radians(-120))),
 ('RING', ring(4, 600, 0, 10 / math.cos(math.pi / 4), math.radians(-135))),
 ('RING', ring(5, 5, 700 + 5 / math.tan(math.pi / 5), 5 / math.sin(math.pi / 5), math.radians(-126))),
 ('RING', ring(5, 700, 0, 10, math.radians(-126))),
 ('ELLIPSE', (650, 0, 50, 0, 0.5, 0, 2 * math.pi)), ('ELLIPSE', (0, 800, 0, 40, 0.5, 0, 2 * math.pi)),
 ('ELLIPSE', (20, 900, 20, 0, 0.5, 0, math.pi / 2)),
 ('ELLIPSE', (20, 950, 20, 0, 0.5, 1.5 * math.pi, 2 * math.pi)),
 ('POINT', (800, 0)), ('POINT', (810, 0)),
 ('SPLINE', [(0, 1000), (10, 1010), (20, 1000), (30, 1010)]),
 ('XLINE', (0, 0, math.sqrt(0.5), math.sqrt(0.5))), ('RAY', (0, 0, 1, 0)),
 ('XLINE', (0, 0, math.sqrt(0.5), math.sqrt(0.5))), ('XLINE', (0, 0, 0, 1)),
 ('XLINE', (0, -15, 1, 0)), ('XLINE', (100 - math.sqrt(5), 50 + 2 * math.sqrt(5), -2 / math.sqrt(5), -1 / math.sqrt(5))),
 ('XLINE', (130, 7, 0, 1)),
 ('TEXT', (0, 500, None, None, 5, 0, 'Hello world', 0, 0)), ('TEXT', (None, None, 50, 520, 5, 0, 'Middle', 1, 2)),
 ('TEXT', (0, 560, None, None, 5, 0, 'first line', 0, 0)),
 ('TEXT', (0, 560 - 25 / 3, None, None, 5, 0, 'second line', 0, 0)),
 ('MTEXT', (0, 600, 100, 5, 1, 'Line one\\PLine two')),
 ('FILLED', (0, 1300, 100, 1300, 3, 'Hello', 1)), ('FILLED', (0, 1320, 50, 1320, 3, 'Hello', 1)),
 ('FILLED', (0, 1340, 100, 1340, 5, 'Hello', 4)),
 ('LWPOLYLINE', (0, 0, [(0, -200, 0, 10, 0), (100, -200, 10, 20, 0), (300, -200, 0, 0, 0)])),
 ('LWPOLYLINE', (0, 0, [(0, -250, 2, 6, 0), (100, -250, 6, 10, 0), (300, -250, 0, 0, 0)])),
 ('ELLIPSE', (20, 1100, 20, 0, 0.5, 0, math.pi / 2)), ('ELLIPSE', (20, 1150, 20, 0, 0.5, math.pi / 2, math.pi)),
 ('ELLIPSE', (20, 1200, 20, 0, 0.5, math.atan(2), 1.5 * math.pi)),
 ('ELLIPSE', (20, 1250, 20, 0, 0.5, math.pi / 2, math.pi)),
 ('ELLIPSE', (20, 1300, 20, 0, 0.5, 0, math.pi / 2)),
 ('LINE', (10, -150, 0, 20, -150, 0)), ('COLOURED', (1, 50, 'Walls', 2)), ('TEXT', (0, -120, None, None, 7, 0, 'Sized', 0, 0)),
]
got = list(doc.modelspace())
fills = []
problems = 0
def wrong(i, what, e):
    global problems
    problems += 1
    print('MISMATCH', i, what, e)
for i, (kind, want) in enumerate(expected):
    if i >= len(got):
        wrong(i, kind, 'missing'); continue
    e = got[i]; d = e.dxf; k = e.dxftype()
    if kind == 'LINE':
        have = (*d.start, *d.end)
    elif kind == 'CIRCLE':
        have = (d.center.x, d.center.y, d.radius)
    elif kind == 'ARC':
        have = (d.center.x, d.center.y, d.radius, d.start_angle % 360, d.end_angle % 360)
    elif kind == 'LWPOLYLINE':
        have = (int(e.closed), d.const_width, [tuple(p) for p in e.get_points('xyseb')])
    elif kind == 'RING':
        k = 'RING' if e.dxftype() == 'LWPOLYLINE' and e.closed else k
        have = [(x, y) for x, y in e.get_points('xy')]
    elif kind == 'ELLIPSE':
        have = (d.center.x, d.center.y, d.major_axis.x, d.major_axis.y, d.ratio, d.start_param, d.end_param)
    elif kind == 'POINT':
        have = (d.location.x, d.location.y)
    elif kind == 'SPLINE':
        have = [(p[0], p[1]) for p in e.fit_points]
        tool = e.construction_tool()
        pts_on = [tool.point(u / 400.0 * tool.max_t) for u in range(401)]
        for fx, fy in want:
            if min(math.hypot(p[0] - fx, p[1] - fy) for p in pts_on) > 0.05:
                wrong(i, 'spline misses fit point', (fx, fy))
        if len(e.control_points) != 4 or d.degree != 3:
            wrong(i, 'control data', (len(e.control_points), d.degree))
    elif kind in ('XLINE', 'RAY'):
        have = (d.start.x, d.start.y, d.unit_vector.x, d.unit_vector.y)
    elif kind == 'TEXT':
        ins = d.insert; al = d.get('align_point')
        have = (ins.x if want[0] is not None else None, ins.y if want[1] is not None else None,
                al.x if want[2] is not None else None, al.y if want[3] is not None else None,
                d.height, d.rotation, d.text, d.halign, d.valign)
    elif kind == 'FILLED':
        # Align's height and Fit's width factor make the glyphs fill the
        # baseline: per unit of baseline the same for one string either way.
        k = 'FILLED' if k == 'TEXT' else k
        al = d.align_point
        fills.append(d.height * d.width / math.hypot(al.x - d.insert.x, al.y - d.insert.y))
        have = (d.insert.x, d.insert.y, al.x, al.y, d.halign, d.text, d.width if d.halign == 3 else d.height)
    elif kind == 'MTEXT':
        have = (d.insert.x, d.insert.y, d.width, d.char_height, d.attachment_point, e.text)
    elif kind == 'COLOURED':
        k = 'COLOURED' if k == 'LINE' else k
        have = (d.color, d.lineweight, d.layer, d.ltscale)
    if k != kind:
        wrong(i, kind, k); continue
    if not near(have, want, 1e-6 if kind in ('RING', 'SPLINE') else 1e-9):
        wrong(i, kind, (have, want))
if not fills or not all(abs(f - fills[0]) <= 1e-9 * fills[0] for f in fills) or not 0.1 < fills[0] < 1:
    wrong(0, 'baseline filled', fills)
if len(got) != len(expected):
    wrong(len(got), 'count', (len(got), len(expected)))
print('CHECKED', len(expected), 'PROBLEMS', problems)
)";

// Inheriting PrivateProgramHome as protected lets the test bodies call Path, Script, RunProgram
// and CommandLog as their own members. GoogleTest builds a new fixture object for each TEST_F, so
// neither test below may count on members that the other has set.
class DrawingCommandsProgram : public ::testing::Test, protected PrivateProgramHome
{};

// Every command's main paths and keywords in one run of the program; the
// saved drawing reads back in ezdxf's strict reader and its audit.
TEST_F(DrawingCommandsProgram, AnswerSequencesMakeTheEntitiesTheDesignNames)
{
    // Probed before the program runs, so that a null answer here can only mean that Python or the
    // module is missing, and the test is skipped. After this point a null answer from the checker
    // is a failure: a drawing that ezdxf cannot read must not pass for a missing module. The
    // import prints nothing, so the helper has to tell an empty answer from a null one.
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // This one path serves both sides: the script's _SAVE writes to it and the checker opens it as
    // sys.argv[1].
    const QString saved = Path(QStringLiteral("work/drawn.dxf"));
    // arg() binds to the short ending alone, so kScript is never searched for place markers.
    // kScript has to end with its last command finished and a newline after it, or _SAVE would be
    // taken as part of that answer; here the newline after "Sized" completes the one-line TEXT.
    // Colour, lineweight, layer, linetype scale and text size are set at the end of kScript
    // because they stay in force for whatever is drawn afterwards: only the last LINE and TEXT are
    // expected to show them. ANGBASE is put back to 0 for the same reason, straight after the one
    // ARC drawn under it.
    const QString script = QString::fromUtf8(kScript) + QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved);
    QString errors;
    // An assertion and not an expectation, since the checks below need the drawing and the log
    // that this run leaves behind. The log has the prompts in it because the script sets
    // LOGFILEMODE to 1 before its first drawing command.
    ASSERT_TRUE(
        RunProgram(OrvelProgramPath(), {"-nologo", "-b", Script(QStringLiteral("draw.scr"), script)}, {}, &errors))
        << errors.toStdString() << CommandLog().toStdString();
    // The checker pairs entities with its expected list by position, so a command added in the
    // middle of kScript needs its entry at the same place, or every later pair shifts. The figures
    // are worked out from the answers. ARC with _L 10 on a radius of 10 has a chord as long as the
    // radius, so it spans 60 degrees, and _L -10 takes the other 300. An ellipse's start angle of
    // 45 with half axes 20 and 10 is stored as a parameter whose tangent is 1 * 20 / 10, hence
    // atan(2). Lengths and angles must agree to 1e-9, polygon corners and spline points to 1e-6.
    const QString checked = PythonCodePrinted(QString::fromUtf8(kChecker), {saved}, Path(QStringLiteral("work")));
    // The checker prints this count last, so a script that stops on an exception fails here too. A
    // count such as 10 prints "PROBLEMS 10", which does not contain "PROBLEMS 0". An entity too
    // many or too few also adds to the count, and the MISMATCH lines in the failure message give
    // the index in the expected list.
    EXPECT_TRUE(checked.contains(QStringLiteral("PROBLEMS 0"))) << checked.toStdString() << CommandLog().toStdString();
    // Needs a check of its own: audit errors are printed but not added to the problem count, so
    // "PROBLEMS 0" can stand beside them.
    EXPECT_FALSE(checked.contains(QStringLiteral("AUDIT"))) << checked.toStdString();
    // Undo inside LINE with nothing left to undo says so; the prompts offer
    // Close only once there is something to close.
    const QString log = CommandLog();
    // The log is searched as a whole, so this shows that the prompt came up at some time, not at
    // which step. The first LINE gives it the chance: after 0,0, 100,0 and 100,50 there are two
    // segments, and _C draws the third from (100,50) back to (0,0).
    EXPECT_TRUE(log.contains(QStringLiteral("Specify next point or [Close/Undo]:"))) << log.toStdString();
    // The colon straight after the bracket matches only a prompt without a default, as for the
    // first circle, when no radius has been given yet. The second circle answers _D and 30, which
    // the checker expects as a radius of 15.
    EXPECT_TRUE(log.contains(QStringLiteral("Specify radius of circle or [Diameter]:"))) << log.toStdString();
    // A bare distance with no cursor anywhere has no direction: it is
    // refused and the point asked again.
    EXPECT_TRUE(log.contains(QStringLiteral("A distance goes toward the cursor, and there is none")))
        << log.toStdString();
    // The last circle's radius and polygon's sides are offered to the next.
    EXPECT_TRUE(log.contains(QStringLiteral("Specify radius of circle or [Diameter] <10.0000>:"))) << log.toStdString();
    // The 5 comes from the polygon drawn by its edge from 0,700 to 10,700. The next POLYGON
    // answers this prompt with Enter, and the checker expects five corners round (700,0), each 10
    // from the centre. The Enter after its centre thus means inscribed, although the four-sided
    // polygon before had chosen _C.
    EXPECT_TRUE(log.contains(QStringLiteral("Enter number of sides <5>:"))) << log.toStdString();
    // A pick away from every entity picks none, however near the nearest:
    // the command says so and asks again.
    EXPECT_TRUE(log.contains(QStringLiteral("No line, circle or arc to be tangent to."))) << log.toStdString();
    // Both misses are made on purpose. CIRCLE _TTR is first given 500,500, then 50,0 and 100,25,
    // which lie on the lines y = 0 and x = 100; radius 10 puts the centre at (90,10). XLINE _O
    // with distance 5 is first given 25,-40, which is 30 below the line at y = -10. The next pick,
    // 25,-10, is on that line, and 25,-20 names the side, so the new line runs at y = -15.
    EXPECT_TRUE(log.contains(QStringLiteral("No line, ray, construction line or straight polyline segment there.")))
        << log.toStdString();
}

// The shipped short names run their commands as a drafter types them, and
// QUIT ends the program as EXIT does.
TEST_F(DrawingCommandsProgram, TheShippedShortNamesRunTheirCommands)
{
    // From here on an answer from Python that is null or empty is a failure, because it cannot
    // equal the list of kinds at the end.
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString saved = Path(QStringLiteral("work/short.dxf"));
    // The empty lines matter as much as the names. LINE, PLINE, SPLINE and XLINE go on asking for
    // points until Enter, and would take the next short name as an answer: C after L means Close
    // there, and A after PL means an arc segment. Circles, rectangles, arcs, ellipses, polygons
    // and points end with their last answer, so no empty line follows them.
    const QString script = QStringLiteral("L\n0,0\n10,0\n\nC\n5,5\n2\nREC\n20,0\n30,5\n"
                                          "PL\n0,10\n10,10\n\nA\n0,20\n5,25\n10,20\nEL\n0,30\n10,30\n2\n"
                                          "POL\n3\n0,40\n_I\n2\nPO\n0,50\nSPL\n0,60\n5,65\n10,60\n\n"
                                          "XL\n0,70\n10,70\n\nDT\n0,80\n2\n0\nd\n\nT\n0,90\n10,85\nt\n\n"
                                          "MT\n0,100\n10,95\nm\n\n_SAVE %1\nQUIT\n")
                               .arg(saved);
    QString errors;
    // QUIT has no check of its own: it is covered by this run having to come back with success.
    ASSERT_TRUE(
        RunProgram(OrvelProgramPath(), {"-nologo", "-b", Script(QStringLiteral("short.scr"), script)}, {}, &errors))
        << errors.toStdString() << CommandLog().toStdString();
    // Sorting makes the comparison independent of the drawing order, and duplicates stay in the
    // list, so a command that drew nothing or drew twice shows. Positions and sizes are not looked
    // at here.
    const QString kinds = PythonCodePrinted(
        QStringLiteral("import sys, ezdxf\n"
                       "print(' '.join(sorted(e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace())))\n"),
        {saved});
    // Thirteen commands give thirteen names. The three LWPOLYLINE are from REC, PL and POL, and
    // the two MTEXT from T and MT; DT alone gives the TEXT. Were T to run the single-line command,
    // the list would hold two TEXT and one MTEXT. trimmed() drops the newline that print adds.
    EXPECT_EQ(kinds.trimmed(), QStringLiteral("ARC CIRCLE ELLIPSE LINE LWPOLYLINE LWPOLYLINE LWPOLYLINE MTEXT MTEXT "
                                              "POINT SPLINE TEXT XLINE"))
        << CommandLog().toStdString();
}

} // namespace
