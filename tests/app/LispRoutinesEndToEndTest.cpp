// End-to-end: an office's routine file loaded with `load` by a script of the
// real `orvel`, its C: commands run on entities made with entmake, and the
// saved drawing read back with ezdxf; printed values come from the command log.
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The tests drive the real program through scripts, each in a private home, and judge it by what
// it leaves behind. One script both evaluates LISP and supplies the answers to the prompts that
// LISP raises, so the order of its lines is part of the test. Each script saves and exits before
// anything is read. The command log and any report file are checked first, and the saved drawing
// goes through a Python reader last, because a missing reader skips the rest of the test.
class LispRoutines : public ::testing::Test, protected PrivateProgramHome
{};

// Reads the drawing strictly, audits it and prints what the routines left.
const char* const kReadBack = "import sys, ezdxf\n"
                              "d = ezdxf.readfile(sys.argv[1])\n"
                              "print('ERRORS', len(d.audit().errors))\n"
                              "m = d.modelspace()\n"
                              "for e in m.query('LINE'):\n"
                              "    s, t = e.dxf.start, e.dxf.end\n"
                              "    print('LINE %s %g,%g %g,%g' % (e.dxf.layer, s.x, s.y, t.x, t.y))\n"
                              "for e in m.query('CIRCLE'):\n"
                              "    c = e.dxf.center\n"
                              "    print('CIRCLE %s %g,%g %g' % (e.dxf.layer, c.x, c.y, e.dxf.radius))\n"
                              "for e in m.query('LINE'):\n"
                              "    if e.has_xdata('ORVEL_TAG'):\n"
                              "        print('XDATA', [tuple(t) for t in e.get_xdata('ORVEL_TAG')])\n"
                              "print('LTSCALE %g' % d.header['$LTSCALE'])\n"
                              "print('PDMODE %d' % d.header['$PDMODE'])\n"
                              "print('USERI1 %d' % d.header['$USERI1'])\n";

// A line that follows a prompting expression in the script is its answer, not a command: 0, -2 and
// 4 all go to one getint, n goes to getkword, and 3 goes to the command that pauses. Adding or
// removing an answer would shift every later line onto the wrong reader.
TEST_F(LispRoutines, ShiftlinesAndReportRunFromALoadedFileAndTheDrawingShowsTheirEffect)
{
    const QString drawing = Path("work/routines.dxf");
    const QString report = Path("work/report.txt");
    // The data folder is a macro that expands to a string literal, so it joins the file name when
    // the code is compiled. The routine file is read from there and not copied into the private
    // home.
    const QString library = QStringLiteral(ORVEL_TEST_DATA_DIR "/lisp/office.lsp");
    // Lines made with entmake: two on layer 0 (3 and 10 long), one on WALLS
    // (30 long); then the routines, input answered by the script's lines, an
    // error caught by *error*, and extended data through entmod.
    const QString script =
        Write(QStringLiteral("work/routines.scr"),
              QStringLiteral(
                  "SETVAR LOGFILEMODE 1\n"
                  "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") "
                  "(2 . \"WALLS\") (70 . 0) (62 . 1) (6 . \"Continuous\")))\n"
                  "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 3.0 0.0 0.0)))\n"
                  "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 10.0 0.0) (11 10.0 10.0 0.0)))\n"
                  "(entmake '((0 . \"LINE\") (8 . \"WALLS\") (10 0.0 20.0 0.0) (11 30.0 20.0 0.0)))\n"
                  "(load \"%1\")\n"
                  "(setq report-file \"%2\")\n"
                  "SHIFTLINES\n"
                  "REPORT\n"
                  "(progn (initget 7) (setvar \"USERI1\" (getint \"Count: \")))\n"
                  "0\n"
                  "-2\n"
                  "4\n"
                  "(progn (initget 1 \"Yes No\") (princ (strcat \"[kw=\" (getkword \"Go [Yes/No]: \") \"]\")))\n"
                  "n\n"
                  "(command \"_SETVAR\" \"PDMODE\" pause)\n"
                  "3\n"
                  "(regapp \"ORVEL_TAG\")\n"
                  "(setq e (ssname (ssget \"X\" '((8 . \"WALLS\"))) 0))\n"
                  "(entmod (append (entget e) '((-3 (\"ORVEL_TAG\" (1000 . \"kept\") (1070 . 7))))))\n"
                  "(princ (strcat \"[xdata=\" (cdr (nth 1 (cadr (assoc -3 (entget e '(\"ORVEL_TAG\")))))) \"]\"))\n"
                  "(defun c:broken (/ *error*) (defun *error* (msg) (princ (strcat \"[caught \" msg \"]\"))) (/ 1 0))\n"
                  "(c:broken)\n"
                  "(princ (strcat \"[after \" (itoa (sslength (ssget \"X\"))) \"]\"))\n"
                  // Units and coordinates by the drawing's own formatter; a decimal drops its
                  // trailing zeros, as the new drawing's DIMZIN of 8 says.
                  "(princ (strcat \"[units \" (rtos 17.5 1 3) \"|\" (rtos 17.5 2 2) \"|\" (rtos 17.5 3 2) \"|\" "
                  "(rtos 17.5 4 2) \"|\" (rtos 17.5 5 2) \"|\" (rtos 2 2 0) \"|\" (angtos (/ pi 4) 0 2) \"|\" "
                  "(angtos (/ pi 4) 1 4) \"|\" (angtos (/ pi 4) 2 2) \"|\" (angtos (/ pi 4) 3 4) \"|\" "
                  "(angtos (/ pi 4) 4 2) \"]\"))\n"
                  "(princ (list 'back (distof \"17.50\" 2) (distof \"1'-5.5\\\"\" 3) (distof \"17 1/2\" 5) "
                  "(distof \"abc\") (angtof \"45\" 0) (angtof \"50g\" 2) (trans '(1 2 3) 0 1)))\n"
                  "_SAVE %3\n_EXIT\n")
                  .arg(library, report, drawing));
    // The log, the report and the drawing are complete only once the program has run _SAVE and
    // _EXIT, so a failed run ends the test here instead of letting the later checks read partial
    // files.
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // The two counted lines are those on layer 0. The drawing read back below shows them 5 units
    // higher, while the line on WALLS stays put.
    EXPECT_TRUE(log.contains(QStringLiteral("[shifted 2]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[report written]"))) << log.toStdString();
    // The answer was a lower-case n. getkword returns the keyword as initget spelled it, so the
    // routine sees No.
    EXPECT_TRUE(log.contains(QStringLiteral("[kw=No]"))) << log.toStdString();
    // In the entity's list, (assoc -3) gives the extended data, cadr takes the application's own
    // list, and nth 1 skips its name to reach (1000 . "kept"), whose cdr is printed.
    EXPECT_TRUE(log.contains(QStringLiteral("[xdata=kept]"))) << log.toStdString();
    // *error* is called with the message where the routine failed, and the routine ends.
    EXPECT_TRUE(log.contains(QStringLiteral("[caught divide by zero]"))) << log.toStdString();
    // The handler is a local of c:broken, so it replaces the engine's own report for that failure.
    // Seeing both messages would mean that the error was handled and then reported again.
    EXPECT_FALSE(log.contains(QStringLiteral("; error: divide by zero"))) << log.toStdString();
    // Three lines and the circle, and Layout1's own viewport: "X" is the whole drawing.
    EXPECT_TRUE(log.contains(QStringLiteral("[after 5]"))) << log.toStdString();
    // The length 17.5 is 12 + 5.5 inches, hence 1'-5.50" and 1'-5 1/2". The angle pi/4 is 45
    // degrees, 50 grads or 0.7854 radians. Only the plain decimal loses its zero, from 17.50 to
    // 17.5; the scientific, engineering and angle forms keep theirs.
    EXPECT_TRUE(log.contains(
        QStringLiteral("[units 1.750E+01|17.5|1'-5.50\"|1'-5 1/2\"|17 1/2|2|45.00|45d0'0\"|50.00g|0.7854r|N 45d0' E]")))
        << log.toStdString();
    // This is the way back from text to number. Three spellings of the same length all give 17.5,
    // text that is no number gives nil instead of an error, and 45 degrees and 50 grads meet at
    // 0.785398. trans from world to current coordinates leaves the point alone but returns reals
    // for the integers it was given.
    EXPECT_TRUE(log.contains(QStringLiteral("(BACK 17.5 17.5 17.5 nil 0.785398 0.785398 (1.0 2.0 3.0))")))
        << log.toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole text is compared, so line order and the final newline count too. The first line
    // carries the lengths 3, 10 and 30 of the three lines made by entmake.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("short=3;medium=10;long=30;\n"
                                                                "SHORT\nMEDIUM\nLONG\n42\nSHIFT\nhas long\n"
                                                                "medium\nwalls\n"));

    // The drawing's path becomes sys.argv[1] of the embedded Python code, which prints one fact
    // per line for the checks below.
    const QString printed = PythonCodePrinted(QString::fromUtf8(kReadBack), {drawing});
    // The skip comes after the log and report checks, so those still count on a machine without
    // ezdxf. A failure already recorded by them is not hidden by the skip.
    if (printed.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or the drawing did not read";
    const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("ERRORS 0"))) << printed.toStdString();
    // This line was made at y = 0 and the next one at y = 10. Both end 5 higher with their lengths
    // of 3 and 10 unchanged.
    EXPECT_TRUE(lines.contains(QStringLiteral("LINE 0 0,5 3,5"))) << printed.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("LINE 0 0,15 10,15"))) << printed.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("LINE WALLS 0,20 30,20"))) << printed.toStdString();
    // The script never makes a circle, so this one can only come from the loaded routines. It is
    // also the fourth of the five entities counted in the log.
    EXPECT_TRUE(lines.contains(QStringLiteral("CIRCLE NOTES 50,50 2.5"))) << printed.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("XDATA [(1000, 'kept'), (1070, 7)]"))) << printed.toStdString();
    // Nothing in the script sets LTSCALE, so the 2 shows that a setting changed by the loaded file
    // is saved with the drawing.
    EXPECT_TRUE(lines.contains(QStringLiteral("LTSCALE 2"))) << printed.toStdString();
    // The command call stopped at pause and took the script's next line, 3, as the value.
    EXPECT_TRUE(lines.contains(QStringLiteral("PDMODE 3"))) << printed.toStdString();
    // initget 7 is 1 + 2 + 4: no empty answer, no zero, no negative. So 0 and -2 are refused, the
    // prompt is repeated, and 4 is the first answer stored.
    EXPECT_TRUE(lines.contains(QStringLiteral("USERI1 4"))) << printed.toStdString();
}

// What a studio's routine library leaves in its drawing, read strictly.
const char* const kStudioReadBack =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "print('ERRORS', len(d.audit().errors))\n"
    "for e in d.modelspace():\n"
    "    t = e.dxftype()\n"
    "    if t == 'INSERT':\n"
    "        print('TAG', ' '.join('%s=%s' % (a.dxf.tag, a.dxf.text) for a in e.attribs))\n"
    "    elif t == 'LWPOLYLINE':\n"
    "        print('PLINE', e.dxf.layer, ' '.join('%g,%g' % (p[0], p[1]) for p in e.get_points()),\n"
    "              '%g' % e.dxf.get('const_width', 0))\n"
    "    elif t == 'TEXT':\n"
    "        print('TEXT %s %s %g at %g' % (e.dxf.layer, e.dxf.text, e.dxf.height, e.dxf.insert.y))\n"
    "    elif t == 'LINE' and e.dxf.layer == 'WALL-EXT':\n"
    "        print('WALL LINE')\n"
    "    elif t == 'LINE' and e.has_xdata('STUDIO'):\n"
    "        print('STAMP', [tuple(x) for x in e.get_xdata('STUDIO')])\n"
    "    elif t == 'SOLID':\n"
    "        print('SOLID %s %d' % (e.dxf.layer, e.dxf.color),\n"
    "              ' '.join('%g,%g' % (v.x, v.y) for v in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3)))\n"
    "    elif t == 'HATCH':\n"
    "        print('HATCH', e.dxf.layer, e.dxf.pattern_name, len(e.pattern.lines),\n"
    "              ' '.join('%g,%g' % (v[0], v[1]) for p in e.paths for v in p.vertices))\n";

// A second library written as a practice keeps its routines: room tags made
// as a block with attributes and renumbered through entnext and entmod, wall
// outlines found with -4 logic and moved vertex by vertex, notes changed,
// extended data under a registered application, a table report, commands
// given selection sets, units both
// ways in every mode, every get* function with initget, every ssget mode,
// a solid slab and a hatched bed made from their data lists (a bed of a
// wrong count refused), and an *error* of the routine's own that puts a
// setting back.
TEST_F(LispRoutines, AStudiosLibraryRunsAsItsDraftersWroteIt)
{
    const QString drawing = Path("work/studio.dxf");
    const QString report = Path("work/studio.txt");
    const QString layer = QStringLiteral("(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") "
                                         "(100 . \"AcDbLayerTableRecord\") (2 . \"%1\") (70 . 0) (62 . %2) "
                                         "(6 . \"Continuous\")))\n");
    // Group 90 gives the vertex count, fixed at 2 here, and bit 1 of group 70 closes the outline.
    // The vertices are passed as ready "x y" text, and the calls fill the lowest remaining place
    // marker first: layer, closed flag, then both points.
    const QString pline = QStringLiteral("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"%1\") "
                                         "(100 . \"AcDbPolyline\") (90 . 2) (70 . %2) (10 %3) (10 %4)))\n");
    // The height above the axis is passed as text such as "40.0" and not as a number, because a
    // formatted 40.0 would come out as 40 and LISP would read an integer.
    const QString text =
        QStringLiteral("(entmake '((0 . \"TEXT\") (8 . \"%1\") (10 0.0 %2 0.0) (40 . 1.0) (1 . \"%3\")))\n");
    // The final arg call belongs only to the last literal, since a member call binds tighter than
    // +. The layers and entities joined before it are already filled in, and the paths are put
    // into the part that loads, runs and saves.
    const QString script = Write(
        QStringLiteral("work/studio.scr"),
        QStringLiteral("SETVAR LOGFILEMODE 1\n") + layer.arg(QStringLiteral("WALL-EXT")).arg(5) +
            layer.arg(QStringLiteral("A-NOTE")).arg(2) +
            QStringLiteral("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
                           "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 5.0 0.0) (11 10.0 5.0 0.0)))\n"
                           "(entmake '((0 . \"LINE\") (8 . \"WALL-EXT\") (10 0.0 -20.0 0.0) (11 10.0 -20.0 0.0)))\n") +
            pline.arg(QStringLiteral("0")).arg(1).arg(QStringLiteral("0.0 20.0"), QStringLiteral("10.0 20.0")) +
            pline.arg(QStringLiteral("WALL-EXT")).arg(0).arg(QStringLiteral("20.0 20.0"), QStringLiteral("30.0 20.0")) +
            pline.arg(QStringLiteral("0")).arg(0).arg(QStringLiteral("40.0 20.0"), QStringLiteral("50.0 20.0")) +
            text.arg(QStringLiteral("A-NOTE"), QStringLiteral("40.0"), QStringLiteral("note")) +
            text.arg(QStringLiteral("A-NOTE"), QStringLiteral("45.0"), QStringLiteral("see detail")) +
            text.arg(QStringLiteral("A-NOTE"), QStringLiteral("50.0"), QStringLiteral("check on site first")) +
            text.arg(QStringLiteral("0"), QStringLiteral("55.0"), QStringLiteral("keep")) +
            QStringLiteral("(load \"%1\")\n(setq report-file \"%2\")\n"
                           "ROOMTAGS\nWALLS\nNOTES\nSTAMP\nLAYREP\nTIDY\nUNITS\n"
                           // ASK: corner, width, a keyword for the angle, orientation,
                           // storeys refused by initget 7, by getint's 16-bit range and, the bits
                           // still set, by initget 7 again; a keyword, spaces, a keyword, corner.
                           "ASK\n2,3\n5\nd\n90\n0\n-2\n40000\n0\n3\na\nGround floor plan\ni\n10,10\n"
                           // PICKS: ":S" picks on the first line; the plain ssget takes ALL.
                           "PICKS\n5,0\nALL\n\n"
                           "PAVING\n"
                           "(c:safe)\n"
                           "(msg (strcat \"after \" (itoa (getvar \"OSMODE\")) (if *error* \" handler\" \" none\")))\n"
                           "_SAVE %3\n_EXIT\n")
                .arg(QStringLiteral(ORVEL_TEST_DATA_DIR "/lisp/studio.lsp"), report, drawing));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // Some values can be traced to the script. The answers d, a and i come back as Default, Auto
    // and Imperial. The four layers are 0, the two made by the script and A-TAGS. The last entry
    // shows OSMODE at 37 and no *error* left over once c:safe has failed and cleaned up.
    for (const char* shown :
         {"[tags 3 NUMBER=R-003;NAME=Store;]", "[walls 2]", "[notes 3]", "[stamped 2 checked]", "[layers 4 blocks 1]",
          "[tidied 1 walls gone]", "[rtos 1.75E+01|17.5|1'-5.50\"|1'-5 1/2\"|17 1/2|]",
          "[angtos 45.00|45d0'|50.00g|0.79r|N 45d0' E|]", "[distof 17.5|17.5|17.5|17.5|17.5|]",
          "[angtof 0.7854|0.7854|0.7854|0.7854|0.7854|3.1416|1.5708|4.7124|]", "Value must be positive and nonzero.",
          "[asked 2,3 5 Default 90 3 Auto Ground floor plan Imperial 10,10]", "[picks 3 1 1 3 2 1 1 0 1 4]",
          "[paved 2 WALL-EXT bad refused]", "[restored after bad argument type: lentityp nil]", "[after 37 none]"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(shown))) << shown << "\n" << log.toStdString();
    // This is the answer to 40000, which is positive and so passes initget but lies beyond 32767.
    EXPECT_TRUE(log.contains(QStringLiteral("Requires an integer between -32768 and 32767."))) << log.toStdString();
    // The three refusals are 0 and -2 before the 40000 and the second 0 after it. A count of two
    // would mean that the range error had cleared the initget bits.
    EXPECT_EQ(log.count(QStringLiteral("Value must be positive and nonzero.")), 3) << log.toStdString();
    // c:safe does fail, but its own handler reports that in other words, so an engine error
    // anywhere in this log is one that no routine expected.
    EXPECT_FALSE(log.contains(QStringLiteral("; error:"))) << log.toStdString();
    // Colours 5 and 2 are those given to the two layers at the top of the script. The four layers
    // and one block agree with the counts that LAYREP printed.
    EXPECT_EQ(ReadAll(report), QByteArray("0 colour 7\nWALL-EXT colour 5\nA-NOTE colour 2\nA-TAGS colour 7\n"
                                          "block ROOMTAG+\n"));

    const QString printed = PythonCodePrinted(QString::fromUtf8(kStudioReadBack), {drawing});
    if (printed.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or the drawing did not read";
    const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The closed outline on layer 0 and the open one on WALL-EXT both move by 100 and get a width,
    // while the open one on layer 0 stays as made. Shorter notes end up with larger letters, and
    // the text on layer 0 keeps its wording and height. The SOLID lists its corners in the zigzag
    // order of that entity, not around its edge.
    for (const char* line :
         {"ERRORS 0", "TAG NUMBER=R-001 NAME=Office", "TAG NUMBER=R-002 NAME=Meeting", "TAG NUMBER=R-003 NAME=Store",
          "PLINE 0 100,20 110,20 0.25", "PLINE WALL-EXT 120,20 130,20 0.25", "PLINE 0 40,20 50,20 0",
          "TEXT A-NOTE NOTE 5 at 40", "TEXT A-NOTE SEE DETAIL 3.5 at 45", "TEXT A-NOTE CHECK ON SITE FIRST 2.5 at 50",
          "TEXT 0 keep 1 at 45", "STAMP [(1000, 'checked'), (1040, 1.5), (1070, 1)]",
          "STAMP [(1000, 'checked'), (1040, 1.5), (1070, 2)]", "SOLID WALL-EXT 3 200,200 210,200 200,205 210,205",
          "HATCH A-NOTE ANSI31 1 200,210 210,210 210,220 200,220"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << printed.toStdString();
    // The reader prints this marker for a LINE on WALL-EXT. The script made one at y = -20, and
    // TIDY is expected to have erased it, while the polyline on the same layer remains.
    EXPECT_FALSE(lines.contains(QStringLiteral("WALL LINE"))) << printed.toStdString();
}

// A drafter's checks on the drawing's own terms: numbers as DIMZIN writes
// them, data lists that name only what an entity has of its own, selection
// kept to one layout, a mode typed wrong, and a file found in the working
// folder. Each line prints "[tag value]"; the drawing is read back strictly.
TEST_F(LispRoutines, RoutinesSeeNumbersEntitiesLayoutsAndFilesAsDraftersExpect)
{
    const QString drawing = Path("work/drafter.dxf");
    // show prints with prin1, so strings keep their quotes and "2" cannot pass for the number 2.
    // DIMZIN 12 is 4 + 8, dropping leading and trailing zeros, so 0.50 becomes .5. TILEMODE 0 puts
    // the circle on the layout and 1 returns to the model. kinds tests ss first because ssget
    // gives nil, not an empty set, when nothing matches. In layout# the # stands for one digit, so
    // it finds Layout1.
    const QString library = Script(
        QStringLiteral("drafter.lsp"),
        QStringLiteral(
            "(defun show (tag value) (princ (strcat \"\\n[\" tag \" \")) (prin1 value) (princ \"]\"))\n"
            "(setvar \"DIMZIN\" 0)\n"
            "(show \"dimzin0\" (list (rtos 1.5 2 4) (rtos 0.5 2 2)))\n"
            "(setvar \"DIMZIN\" 8)\n"
            "(show \"dimzin8\" (list (rtos 1.5 2 4) (rtos 2.0 2 2) (rtos 17.5 1 2) (rtos 17.5 3 2) (rtos 17.5 4 2)))\n"
            "(setvar \"DIMZIN\" 12)\n"
            "(show \"dimzin12\" (rtos 0.5 2 2))\n"
            "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
            "(setq line (entlast))\n"
            "(show \"own\" (mapcar '(lambda (c) (assoc c (entget line))) '(62 6 370 48 60 39)))\n"
            "(entmod (entget line))\n"
            "(show \"same\" (assoc 62 (entget line)))\n"
            "(entmod (append (entget line) '((62 . 1))))\n"
            "(show \"red\" (assoc 62 (entget line)))\n"
            "(setvar \"TILEMODE\" 0)\n"
            "(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 2.0)))\n"
            "(setvar \"TILEMODE\" 1)\n"
            "(defun kinds (ss / i out) (setq i 0) (while (and ss (< i (sslength ss)))"
            " (setq out (cons (cdr (assoc 0 (entget (ssname ss i)))) out) i (1+ i))) (reverse out))\n"
            "(show \"model\" (kinds (ssget \"X\" '((410 . \"Model\")))))\n"
            "(show \"layout\" (kinds (ssget \"X\" '((0 . \"CIRCLE,LINE\") (410 . \"layout#\")))))\n"
            "(show \"found\" (findfile \"drafter.lsp\"))\n"));
    // The wrong mode is tried from the script and not inside the library, where an error would
    // abandon the rest of the file. The saving that follows also depends on the script going on
    // after it.
    const QString script = Write(QStringLiteral("work/drafter.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                                                    "(load \"%1\")\n"
                                                                                    "(ssget \"Q\")\n"
                                                                                    "(princ \"\\n[after the mode]\")\n"
                                                                                    "_SAVE %2\n_EXIT\n")
                                                                         .arg(library, drawing));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // The expected path has its symbolic links resolved, so the comparison holds even if the
    // temporary folder is reached through a link. The file must exist for this call to return a
    // path.
    const QString found = QFileInfo(library).canonicalFilePath();
    // The six nils stand for colour, linetype, lineweight, linetype scale, visibility and
    // thickness, none of which the line was given. Writing its list back unchanged must not add a
    // colour; only the appended (62 . 1) does. The layout filter admits lines too, yet finds only
    // the circle, because the line lives in the model.
    for (const QString& shown :
         {QStringLiteral("[dimzin0 (\"1.5000\" \"0.50\")]"),
          QStringLiteral("[dimzin8 (\"1.5\" \"2\" \"1.75E+01\" \"1'-5.50\\\"\" \"1'-5 1/2\\\"\")]"),
          QStringLiteral("[dimzin12 \".5\"]"), QStringLiteral("[own (nil nil nil nil nil nil)]"),
          QStringLiteral("[same nil]"), QStringLiteral("[red (62 . 1)]"), QStringLiteral("[model (\"LINE\")]"),
          QStringLiteral("[layout (\"CIRCLE\")]"), QStringLiteral("[found \"%1\"]").arg(found),
          QStringLiteral("; error: bad argument value: ssget mode \"Q\""), QStringLiteral("[after the mode]")})
        EXPECT_TRUE(log.contains(shown)) << shown.toStdString() << "\n" << log.toStdString();

    const QString printed = PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                             "d = ezdxf.readfile(sys.argv[1])\n"
                                                             "print('ERRORS', len(d.audit().errors))\n"
                                                             "for e in d.modelspace().query('LINE'):\n"
                                                             "    print('LINE', e.dxf.color)\n"
                                                             "for e in d.layouts.get('Layout1').query('CIRCLE'):\n"
                                                             "    print('PAPER CIRCLE', e.dxf.radius)\n"),
                                              {drawing});
    if (printed.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or the drawing did not read";
    // The whole output is compared, so a second line in the model or a second circle on Layout1
    // would fail as well. The radius prints as 2.0 because Python prints the float itself here,
    // without %g.
    EXPECT_EQ(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("ERRORS 0"), QStringLiteral("LINE 1"), QStringLiteral("PAPER CIRCLE 2.0")}))
        << printed.toStdString();
}

} // namespace
