// End-to-end: entities the program keeps as it read them, without a class of
// its own (a leader, a mesh, a hatch), keep their kind when the real `orvel`
// copies them into another drawing, pasted or inserted as a block, and the
// saved drawing files them under their names for other readers.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

namespace {

const char* const kMakeCopySource = "import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_leader([(0, 0), (2, 2), (4, 2)])\n"
                                    "mesh = m.add_mesh()\n"
                                    "with mesh.edit_data() as data:\n"
                                    "    data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]\n"
                                    "    data.faces = [(0, 1, 2)]\n"
                                    "h = m.add_hatch(color=2)\n"
                                    "h.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)])\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "ezdxf.new('R2018').saveas(sys.argv[2])\n";

// The kinds of the entities of model space and of the named blocks, sorted,
// with the number of problems the library's audit found.
const char* const kDescribeKinds = "import sys, ezdxf\n"
                                   "d = ezdxf.readfile(sys.argv[1])\n"
                                   "problems = len(d.audit().errors)\n"
                                   "kinds = sorted(e.dxftype() for e in d.modelspace())\n"
                                   "for b in d.blocks:\n"
                                   "    if not b.name.startswith('*'):\n"
                                   "        kinds += sorted(e.dxftype() for e in b)\n"
                                   "print(problems, ' '.join(kinds))\n";

class CopiedKeptKinds : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(CopiedKeptKinds, PastedOrInsertedTheyAreSavedUnderTheirOwnNames)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    const QString source = Path("work/source.dxf");
    const QString target = Path("work/target.dxf");
    ASSERT_FALSE(PythonCodePrinted(QString::fromLatin1(kMakeCopySource), {source, target}).isNull());

    struct Road
    {
        const char* name;
        QString drawing; // the run starts on it
        QString script;  // then the target drawing is current, and saved
        QString kinds;   // as the saved drawing lists them
    };
    const Road roads[] = {
        {"pasted", source, QStringLiteral("_CLIPCOPY\nALL\n\n_OPEN\n%1\n_CLIPPASTE\n0,0\n").arg(target),
         QStringLiteral("0 HATCH LEADER MESH")},
        {"inserted", target, QStringLiteral("-INSERTBLOCK\n%1\n0,0\n").arg(source),
         QStringLiteral("0 INSERT HATCH LEADER MESH")},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString saved = Path(QStringLiteral("work/%1.dxf").arg(QLatin1String(road.name)));
        const QString script = Script(QStringLiteral("%1.scr").arg(QLatin1String(road.name)),
                                      QStringLiteral("SETVAR FILEDIA 0\n%1_SAVE %2\n_EXIT\n").arg(road.script, saved));
        QString errors;
        ASSERT_TRUE(RunScriptOn(road.drawing, script, {}, &errors)) << errors.toStdString();
        EXPECT_EQ(PythonCodePrinted(QString::fromLatin1(kDescribeKinds), {saved}).trimmed(), road.kinds);
    }
}

} // namespace
