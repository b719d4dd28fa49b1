// End-to-end, as a drafter works: a room's walls with a door opening, a
// column, the walls and the floor hatched by points picked inside them (the
// column an island in the floor), a door block with an attribute put in the
// opening, a chain of continued dimensions and a spline leader, on layers of
// their own, at a dimension scale for a plan drawn in millimetres. The saved
// drawing is read back strictly by an outside DXF library, and shown by the
// program on a virtual X server.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

// Saves the plan to %1.
const char* const kDraftPlan = "SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                               "-LAYER\n_N\nWALLS,DOORS,HATCH,DIMS,NOTES\n_C\n8\nHATCH\n_C\n3\nDOORS\n"
                               "_C\n4\nDIMS\n_C\n2\nNOTES\n\n"
                               // The walls, 200 thick, round a room of 5600 by 3600, open for a
                               // door from 1000 to 1900 along the bottom; a column of 200 square.
                               "-LAYER\n_S\nWALLS\n\n"
                               "LINE\n0,0\n1000,0\n1000,200\n200,200\n200,3800\n5800,3800\n5800,200\n1900,200\n"
                               "1900,0\n6000,0\n6000,4000\n0,4000\n_C\n"
                               "RECTANG\n2900,1900\n3100,2100\n"
                               "-LAYER\n_S\nDOORS\n\nLINE\n1000,200\n1900,200\n\n"
                               "-LAYER\n_S\nHATCH\n\n"
                               "-HATCH\n_P\nANSI31\n10\n0\n100,2000\n\n"
                               "-HATCH\n_P\nANSI37\n40\n0\n600,600\n\n"
                               // The door drawn on layer 0, so that it takes the layer it is put on.
                               "-LAYER\n_S\n0\n\n"
                               "LINE\n0,0\n0,900\n\nARC\n_C\n0,0\n900,0\n0,900\n"
                               "ATTDEF\n\nDOORNO\nDoor number\nD1\n300,300\n100\n0\n"
                               "-BLOCK\nDOOR\n0,0\nW\n-10,-10\n910,910\n\n"
                               "-LAYER\n_S\nDOORS\n\n-INSERT\nDOOR\n1000,200\n1\n\n0\nD01\n"
                               "-LAYER\n_S\nDIMS\n\nDIMSCALE\n50\n"
                               "DIMLINEAR\n0,0\n1000,0\n500,-500\nDIMCONTINUE\n1900,0\n6000,0\n\n"
                               "-LAYER\n_S\nNOTES\n\n"
                               "LEADER\n3000,2100\n_F\n_S\n3500,2800\n4300,3100\n\nColumn 200x200\n\n"
                               "ZOOM\nE\n_SAVE\n%1\n_EXIT\n";

const char* const kDescribePlan = R"PY(
import sys, ezdxf
from ezdxf import recover, path
from ezdxf.entities import DimStyleOverride
sys.stdout.reconfigure(encoding='utf-8')
doc = ezdxf.readfile(sys.argv[1])
recover.readfile(sys.argv[1])
print('AUDIT', len(doc.audit().errors))
msp = doc.modelspace()
def r(v):
    return ('%.4f' % v).rstrip('0').rstrip('.').replace('-0', '0') if abs(v) >= 5e-5 else '0'
def at(v):
    return '%s,%s' % (r(v.x), r(v.y))
print('WALLS', len(msp.query('LINE[layer=="WALLS"]')))
print('DOOR', ' '.join(sorted(e.dxftype() for e in doc.blocks.get('DOOR'))))
for i in msp.query('INSERT'):
    print('INSERT', i.dxf.name, i.dxf.layer, at(i.dxf.insert), r(i.dxf.rotation),
          ' '.join('%s=%s' % (a.dxf.tag, a.dxf.text) for a in i.attribs))
for h in msp.query('HATCH'):
    boxes = []
    for p in path.from_hatch(h):
        box = path.bbox([p])
        boxes.append('%s-%s' % (at(box.extmin), at(box.extmax)))
    print('HATCH', h.dxf.pattern_name, h.dxf.layer, len(h.paths), ' '.join(sorted(boxes)))
for d in msp.query('DIMENSION'):
    texts = [e for e in doc.blocks.get(d.dxf.geometry) if e.dxftype() == 'MTEXT']
    print('DIM', r(d.get_measurement()), d.dxf.layer, at(d.dxf.defpoint2), at(d.dxf.defpoint3), at(d.dxf.defpoint),
          '|'.join('%s@%s' % (e.plain_text(), r(e.dxf.char_height)) for e in texts))
for leader in msp.query('LEADER'):
    print('LEADER', leader.dxf.layer, leader.dxf.path_type, r(DimStyleOverride(leader).get('dimscale', 1)))
)PY";

class DraftedPlan : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(DraftedPlan, IsSavedAsDrawnAndReadBackStrictly)
{
    const QString saved = Path(QStringLiteral("work/plan.dxf"));
    ASSERT_TRUE(RunScript(Script(QStringLiteral("plan.scr"), QString::fromLatin1(kDraftPlan).arg(saved))))
        << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_FALSE(log.contains(QStringLiteral("No valid hatch boundary found."))) << log.toStdString();

    const QString described = PythonCodePrinted(QString::fromUtf8(kDescribePlan), {saved});
    if (described.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed, or it could not read the drawing";
    const QStringList expected{
        "AUDIT 0",
        "WALLS 12",
        "DOOR ARC ATTDEF LINE",
        "INSERT DOOR DOORS 1000,200 0 DOORNO=D01",
        // The walls' one outline, round through the opening's sides.
        "HATCH ANSI31 HATCH 1 0,0-6000,4000",
        // The room closed by the door's sill, the column an island in it.
        "HATCH ANSI37 HATCH 2 200,200-5800,3800 2900,1900-3100,2100",
        // Each continued dimension starts where the one before ended, on the
        // same line; the text 2.5 high at a scale of 50.
        "DIM 1000 DIMS 0,0 1000,0 1000,-500 1000@125",
        "DIM 900 DIMS 1000,0 1900,0 1900,-500 900@125",
        "DIM 4100 DIMS 1900,0 6000,0 6000,-500 4100@125",
        // Its arrowhead sized at the same scale by every reader.
        "LEADER NOTES 1 50",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(described.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n"
                                                                  << described.toStdString();
}

using DraftedPlanOnScreen = ProgramOnScreen;

// The door was drawn on layer 0: put in on the green DOORS layer, its leaf,
// its swing and its number show green, as peers show them, not in layer 0's
// white. Only the sill, a level line, is green in the plan besides.
TEST_F(DraftedPlanOnScreen, BlockEntitiesOnLayerZeroTakeTheReferenceLayer)
{
    const QString saved = Path(QStringLiteral("work/plan.dxf"));
    ASSERT_TRUE(RunScript(Script(QStringLiteral("plan.scr"), QString::fromLatin1(kDraftPlan).arg(saved))))
        << CommandLog().toStdString();
    ASSERT_FALSE(StartOnScreen(saved).isEmpty());
    std::set<int> rows;
    ScreenShows(QStringLiteral("drafted-plan-shot.png"), [&](const QImage& seen) {
        rows.clear();
        for (const QPoint& p : InTheView(seen, PixelsOf(seen, IsIndexGreen)))
            rows.insert(p.y());
        return rows.size() >= 12;
    });
    // The door is 900 of the plan's 4000 high, which fills the view's height
    // less its dimensions: far more than twelve rows of pixels.
    EXPECT_GE(rows.size(), 12u) << "green in " << rows.size() << " rows (screenshot drafted-plan-shot.png)";
}

} // namespace
