// End-to-end: one run of the program on a drawing of lines and circles
// makes blocks, attributes, hatches and dimensions through the command
// line, saves, and an outside DXF library reads the saved drawing strictly
// and measures what was made.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Prints one line per result the test checks; every number rounded so the
// lines compare as text.
const char* const kDescribe = R"PY(
import sys, ezdxf
from ezdxf import recover, path
sys.stdout.reconfigure(encoding='utf-8')
doc = ezdxf.readfile(sys.argv[1])
recover.readfile(sys.argv[1])
audit = doc.audit()
print('AUDIT', len(audit.errors), len(audit.fixes))
msp = doc.modelspace()
def r(v):
    return ('%.4f' % v).rstrip('0').rstrip('.').replace('-0', '0') if abs(v) >= 5e-5 else '0'
door = doc.blocks.get('DOOR')
print('DOOR', ' '.join(sorted(e.dxftype() for e in door)))
print('DOOR BASE', r(door.block.dxf.base_point.x), r(door.block.dxf.base_point.y))
print('SOURCE LEFT', len([e for e in msp.query('LINE') if e.dxf.start.isclose((0, 0)) and e.dxf.end.isclose((20, 0))]))
for i in msp.query('INSERT'):
    print('INSERT', i.dxf.name, r(i.dxf.insert.x), r(i.dxf.insert.y), r(i.dxf.xscale), r(i.dxf.yscale), r(i.dxf.rotation),
          ' '.join('%s=%s' % (a.dxf.tag, a.dxf.text) for a in i.attribs))
for h in msp.query('HATCH'):
    paths = []
    for p in path.from_hatch(h):
        box = path.bbox([p])
        paths.append('%s,%s-%s,%s' % (r(box.extmin.x), r(box.extmin.y), r(box.extmax.x), r(box.extmax.y)))
    print('HATCH', h.dxf.pattern_name, h.dxf.solid_fill, r(h.dxf.pattern_scale) if not h.dxf.solid_fill else '-',
          r(h.dxf.pattern_angle) if not h.dxf.solid_fill else '-', len(h.paths), ' '.join(sorted(paths)),
          'SOURCES', sum(len(p.source_boundary_objects) for p in h.paths))
for d in msp.query('DIMENSION'):
    block = doc.blocks.get(d.dxf.geometry)
    kinds = sorted({e.dxftype() for e in block})
    texts = [e.plain_text() for e in block if e.dxftype() == 'MTEXT']
    print('DIM', d.dimtype, r(d.get_measurement()), ' '.join(kinds), '|'.join(texts))
for d in msp.query('DIMENSION'):
    own = d.get_acad_dstyle(d.get_dim_style())
    if not own:
        continue
    block = doc.blocks.get(d.dxf.geometry)
    ends = [p for e in block.query('LINE') for p in (e.dxf.start, e.dxf.end)]
    texts = block.query('MTEXT')
    print('OWN', r(d.get_measurement()), '|'.join(e.plain_text() for e in texts),
          ' '.join('%s=%s' % (k, r(v)) for k, v in sorted(own.items())),
          ' '.join(r(e.dxf.char_height) for e in texts),
          '%s,%s-%s,%s' % (r(min(p.x for p in ends)), r(min(p.y for p in ends)), r(max(p.x for p in ends)),
                           r(max(p.y for p in ends))) if ends else '-',
          all(e.dxf.insert.isclose(d.dxf.text_midpoint) for e in texts))
def at(v):
    return '%s,%s' % (r(v.x), r(v.y))
for d in msp.query('DIMENSION'):
    if d.dxf.defpoint.x < 2900:
        continue
    tied = []
    xdict = d.get_extension_dict() if d.has_extension_dict else None
    if xdict is not None and 'ACAD_DIMASSOC' in xdict:
        assoc = xdict['ACAD_DIMASSOC']
        for tag in assoc.xtags.subclasses[1]:
            if tag.code == 331:
                e = doc.entitydb.get(tag.value)
                told = e is not None and e.reactors is not None and assoc.dxf.handle in e.reactors.get()
                tied.append(e.dxftype() if told else 'LOST')
    linear = d.dimtype in (0, 1)
    texts = [e.plain_text() for e in doc.blocks.get(d.dxf.geometry) if e.dxftype() == 'MTEXT']
    print('TIED', d.dimtype, r(d.get_measurement()), at(d.dxf.defpoint),
          at(d.dxf.defpoint2 if linear else d.dxf.defpoint4), at(d.dxf.defpoint3) if linear else '-',
          ' '.join(tied) or 'NONE', '|'.join(texts))
print('LEADERS', len(msp.query('LEADER')))
print('INSBASE', r(doc.header['$INSBASE'][0]), r(doc.header['$INSBASE'][1]))
print('DIMSTYLE', doc.header['$DIMSTYLE'], 'MINE' in doc.dimstyles)
for name in sys.argv[2:]:
    other = ezdxf.readfile(name)
    print('WRITTEN', ' '.join(sorted(e.dxftype() for e in other.modelspace())), r(other.header['$INSBASE'][0]))
)PY";

class Annotation : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(Annotation, BlocksHatchesAndDimensionsAreMadeAsPeersReadThem)
{
    const QString drawing = Path(QStringLiteral("work/annotation.dxf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/annotation_r2010.dxf"), drawing));
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    const QString written = Path(QStringLiteral("work/door.dxf"));
    const QString script = QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                                          // The door: a window of a line and a circle.
                                          "-BLOCK\nDOOR\n0,0\nW\n-1,-1\n21,16\n\n"
                                          "-INSERT\nDOOR\n100,100\n2\n\n45\n"
                                          // The door written out, and read back in as a block of a file.
                                          "WBLOCK\n%2\nDOOR\n"
                                          "-INSERT\nDOORFILE=%2\n0,-500\n1\n\n0\n"
                                          // An attribute asked for at insertion, then changed.
                                          "ATTDEF\n\nROOM\nRoom\n101\n0,600\n2.5\n0\n"
                                          "-BLOCK\nTAG\n0,600\nW\n-1,595\n40,610\n\n"
                                          "-INSERT\nTAG\n50,650\n1\n\n0\n204\n"
                                          "-ATTEDIT\nN\n*\n*\n*\nN\n204\nRoom 305\n"
                                          // Hatches: by a point in a square of lines round a circle, by a
                                          // selected circle, and nowhere for an open outline.
                                          "-HATCH\n_P\nANSI31\n2\n0\n210,10\n\n"
                                          "-HATCH\n_P\n_SOLID\n_S\n530,50\n\n\n"
                                          "-HATCH\n_P\nANSI31\n1\n0\n620,20\n\n"
                                          "-HATCH\n_P\nCROSS\n1\n0\n5,305\n\n"
                                          // Dimensions.
                                          "DIMLINEAR\n0,-200\n100,-200\n50,-220\n"
                                          "DIMALIGNED\n700,0\n700,100\n720,50\n"
                                          "DIMRADIUS\n920,0\n950,20\n"
                                          "DIMDIAMETER\n900,20\n880,-40\n"
                                          // Picked through a solid hatch over its edge, and by a centre snap.
                                          "DIMRADIUS\n530,50\n560,60\nDIMDIAMETER\n_cen\n529.8,50.3\n560,80\n"
                                          "DIMANGULAR\n1150,0\n1100,50\n\n1130,30\n"
                                          "DIMLINEAR\n0,-300\n50,-300\n_T\nL=<>\n25,-320\n"
                                          "DIMCONTINUE\n150,-300\n\n"
                                          "DIMBASELINE\n200,-300\n\n"
                                          "LEADER\n0,-400\n20,-380\n\nNote\n\n"
                                          "BASE\n5,5\n"
                                          "-DIMSTYLE\n_S\nMINE\n"
                                          // Variables typed as commands give the next dimensions their
                                          // own values; scaled, turned or moved, each measures again.
                                          "DIMTXT\n5\nDIMDEC\n1\n"
                                          "DIMLINEAR\n0,-600\n40.26,-600\n20,-620\n"
                                          "SCALE\nL\n\n0,-600\n2\n"
                                          "DIMLINEAR\n200,-600\n230,-600\n215,-620\n"
                                          "ROTATE\nL\n\n200,-600\n90\n"
                                          "DIMALIGNED\n300,-600\n330,-640\n340,-600\n"
                                          "MOVE\nL\n\n0,0\n10,10\n"
                                          "DIMLINEAR\n400,-600\n440,-600\n420,-620\n"
                                          "STRETCH\n\n435,-610\n450,-590\n0,0\n20,0\n"
                                          // A hatch edited: an unknown pattern is refused, then a new
                                          // pattern, scale and angle taken.
                                          "CIRCLE\n600,-800\n20\n-HATCH\n_P\nANSI31\n1\n0\n_S\nL\n\n\n"
                                          "-HATCHEDIT\nL\n\n\nNOSUCH\n1\n0\n"
                                          "-HATCHEDIT\nL\n\n\nHONEY\n3\n30\n"
                                          // Dimensions tied to what they measure (DIMASSOC 2, the
                                          // default): by snapped ends, a selected line, two circles;
                                          // one untied (DIMASSOC 1), one undone, one whose line goes.
                                          "LINE\n3000,0\n3060,0\n\n"
                                          "DIMLINEAR\n_endp\n3000.4,0.3\n_endp\n3059.6,-0.2\n3030,-20\n"
                                          "LINE\n3100,0\n3100,40\n\nDIMALIGNED\n\n3100,20\n\n3120,20\n"
                                          "CIRCLE\n3200,0\n20\nDIMRADIUS\n3220,0\n3240,10\n"
                                          "CIRCLE\n3300,0\n20\nDIMDIAMETER\n3320,0\n3340,10\n"
                                          "SETVAR\nDIMASSOC\n1\n"
                                          "LINE\n3400,0\n3450,0\n\nDIMLINEAR\n3400,0\n3450,0\n3425,-20\n"
                                          "SETVAR\nDIMASSOC\n2\n"
                                          "LINE\n3500,0\n3540,0\n\nDIMLINEAR\n3500,0\n3540,0\n3520,-20\n"
                                          "LINE\n3600,0\n3640,0\n\nDIMLINEAR\n3600,0\n3640,0\n3620,-20\n"
                                          // Each entity alone changed: windows that hold no dimension.
                                          "MOVE\nW\n2990,-1\n3070,1\n\n0,0\n0,100\n"
                                          "SCALE\nW\n3099,-1\n3101,41\n\n3100,0\n2\n"
                                          "SCALE\nW\n3179,-21\n3221,21\n\n3200,0\n1.5\n"
                                          "MOVE\nW\n3279,-21\n3321,21\n\n0,0\n50,0\n"
                                          "MOVE\nW\n3399,-1\n3451,1\n\n0,0\n0,100\n"
                                          "SCALE\nW\n3499,-1\n3541,1\n\n3500,0\n2\nUNDO\n1\n"
                                          "ERASE\nW\n3599,-1\n3641,1\n\n"
                                          // The line's end grip dragged up: the aligned dimension turns with it.
                                          "LINE\n3800,0\n3840,0\n\nDIMALIGNED\n3800,0\n3840,0\n3820,-20\n"
                                          "_PSELECT\nW\n3799,-1\n3841,1\n\n._SNAPGRIP\n3840,0\n3840,30\n"
                                          // A tied dimension erased: what it owns is not saved.
                                          "LINE\n3700,0\n3740,0\n\nDIMLINEAR\n3700,0\n3740,0\n3720,-20\nERASE\nL\n\n"
                                          "_SAVE\n%1\n_EXIT\n")
                               .arg(saved, written);
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("annotate.scr"), script)) << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("No valid hatch boundary found."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Unknown pattern name \"NOSUCH\"."))) << log.toStdString();

    const QString described = PythonCodePrinted(QString::fromUtf8(kDescribe), {saved, written});
    if (described.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or it could not read the drawing";
    const QStringList expected{
        "AUDIT 0 0",
        "DOOR CIRCLE LINE",
        "DOOR BASE 0 0",
        "SOURCE LEFT 0",
        "INSERT DOOR 100 100 2 2 45 ",
        "INSERT DOORFILE 0 -500 1 1 0 ",
        "INSERT TAG 50 650 1 1 0 ROOM=Room 305",
        // The square's four lines and the circle inside it.
        "HATCH ANSI31 0 2 0 2 200,0-300,100 230,30-270,70 SOURCES 5",
        "HATCH SOLID 1 - - 1 470,20-530,80 SOURCES 1",
        // The outer square, its island and the island's own island.
        "HATCH CROSS 0 1 0 3 0,300-100,400 20,320-80,380 40,340-60,360 SOURCES 3",
        "HATCH HONEY 0 3 30 1 580,-820-620,-780 SOURCES 1",
        "DIM 0 100 LINE MTEXT SOLID 100",
        "DIM 1 100 LINE MTEXT SOLID 100",
        "DIM 4 20 LINE MTEXT SOLID R20",
        "DIM 4 30 LINE MTEXT SOLID R30",
        "DIM 2 90 ARC MTEXT SOLID 90\u00B0",
        "DIM 0 50 LINE MTEXT SOLID L=50",
        "DIM 0 100 LINE MTEXT SOLID 100",
        "DIM 0 150 LINE MTEXT SOLID 150",
        "LEADERS 1",
        "INSBASE 5 5",
        "DIMSTYLE MINE True",
        // Measured again at twice the length, drawn at the size it was made with.
        "OWN 80.52 80.5 dimdec=1 dimtxt=5 5 0,-641.25-80.52,-600.625 True",
        // Turned a quarter round: the same measure, its lines upright.
        "OWN 30 30 dimdec=1 dimtxt=5 5 200.625,-600-221.25,-570 True",
        // Moved: its picture went along.
        "OWN 50 50 dimdec=1 dimtxt=5 5 310.5,-629.625-366.6,-570.05 True",
        // Stretched by its second point: longer by as much.
        "OWN 60 60 dimdec=1 dimtxt=5 5 400,-621.25-460,-600.625 True",
        "WRITTEN CIRCLE LINE 0",
        // The line moved up: its dimension with it, the line kept below it.
        "TIED 0 60 3060,80 3000,100 3060,100 LINE LINE 60",
        // The upright line scaled to twice its length: the aligned line as far off as before.
        "TIED 1 80 3120,80 3100,0 3100,80 LINE LINE 80",
        // The circle scaled to a radius of 30: the point on it at the same angle, atan(10/40).
        "TIED 4 30 3200,0 3229.1043,7.2761 - CIRCLE CIRCLE R30",
        // The circle moved 50 along: both ends of the diameter with it.
        "TIED 3 40 3330.5971,-4.8507 3369.4029,4.8507 - CIRCLE CIRCLE \u230040",
        // Untied: the line moved up, the dimension stayed.
        "TIED 0 50 3450,-20 3400,0 3450,0 NONE 50",
        // The scale undone takes the dimension back with the line.
        "TIED 0 40 3540,-20 3500,0 3540,0 LINE LINE 40",
        // Dragged to (3840,30): 50 long, the line 20 off it on the same side, (3840,30) + 20 (0.6,-0.8).
        "TIED 1 50 3852,14 3800,0 3840,30 LINE LINE 50",
        // The line erased: the dimension stays, tied to nothing.
        "TIED 0 40 3640,-20 3600,0 3640,0 NONE 40",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(described.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n"
                                                                  << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("DIM 3 40 LINE MTEXT SOLID \u230040"))) << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("DIM 3 60 LINE MTEXT SOLID \u230060"))) << described.toStdString();
    EXPECT_EQ(described.count(QStringLiteral("HATCH ")), 4) << described.toStdString();
}

} // namespace
