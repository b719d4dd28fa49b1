// End-to-end: dimensions written by an outside DXF library and moved by the
// real program's grip move take their picture block along; one whose block
// another dimension names gets a block of its own first, so the other stays
// as it was. The saved file reads back in that library's strict reader, and
// on the screen the picture shows where the dimension went.
#include "tests/app/GripMoveProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A red dimension from (0, 0) to (10, 0); a green one from (30, 0) to
// (40, 0); and a third from (60, 0) to (70, 0) that names the green one's
// picture block, as some programs' copies do.
const char* const kDimensionsDrawing = "import ezdxf\n"
                                       "d = ezdxf.new('R2010', setup=True)\n"
                                       "m = d.modelspace()\n"
                                       "def dim(x, colour):\n"
                                       "    made = m.add_linear_dim(base=(x, 5), p1=(x, 0), p2=(x + 10, 0),\n"
                                       "                            dxfattribs={'color': colour})\n"
                                       "    made.render()\n"
                                       "    return made.dimension\n"
                                       "dim(0, 1)\n"
                                       "green = dim(30, 3)\n"
                                       "dim(60, 3).dxf.geometry = green.dxf.geometry\n"
                                       "d.saveas('dimensions.dxf')\n";

// Compares the dimensions of the written drawing (argv[1]) with those of
// dimensions.dxf, the first two moved by (argv[2], argv[3]) and the third
// not, after reading it strictly and auditing it: their defining points and
// every point of the entities of the block each names. Prints the audit's
// errors, SAME or what differs per dimension, and whether the second and
// third name blocks of their own.
const char* const kCompareMovedDimensions =
    "import sys, ezdxf\n"
    "from ezdxf.math import Vec3\n"
    "by = Vec3(float(sys.argv[2]), float(sys.argv[3]), 0)\n"
    "def points(doc, dim, move):\n"
    "    out = [Vec3(dim.dxf.defpoint) + move, Vec3(dim.dxf.defpoint2) + move, Vec3(dim.dxf.defpoint3) + move]\n"
    "    for e in doc.blocks.get(dim.dxf.geometry):\n"
    "        for name in ('start', 'end', 'insert', 'location'):\n"
    "            if e.dxf.hasattr(name):\n"
    "                out.append(Vec3(e.dxf.get(name)) + move)\n"
    "    return out\n"
    "def same(a, b):\n"
    "    return len(a) == len(b) and all(p.isclose(q, abs_tol=1e-9) for p, q in zip(a, b))\n"
    "written = ezdxf.readfile(sys.argv[1])\n"
    "auditor = written.audit()\n"
    "print('ERRORS', len(auditor.errors))\n"
    "source = ezdxf.readfile('dimensions.dxf')\n"
    "before = source.modelspace().query('DIMENSION')\n"
    "after = written.modelspace().query('DIMENSION')\n"
    "print('COUNT', len(before), len(after))\n"
    "for i, (a, b) in enumerate(zip(before, after)):\n"
    "    wanted, got = points(source, a, by if i < 2 else Vec3()), points(written, b, Vec3())\n"
    "    print('SAME' if same(wanted, got) else 'DIFFERENT %d %r %r' % (i, wanted, got))\n"
    "print('OWN BLOCKS', len({d.dxf.geometry.upper() for d in after}) == len(after))\n";

class DimensionMove : public GripMoveProgram
{};

TEST_F(DimensionMove, AGripMoveTakesThePictureAlongAndASharedPictureIsCopiedFirst)
{
    if (Python(QString::fromUtf8(kDimensionsDrawing)).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    QString errors;
    // The window holds the first two dimensions, not the third.
    const QString saved = MovedAndSaved(QStringLiteral("dimensions.dxf"), QStringLiteral("_W -5,-5 45,10"), &errors);
    ASSERT_FALSE(saved.isEmpty()) << errors.toStdString();
    const QString compared = Python(QString::fromUtf8(kCompareMovedDimensions), {saved, "100", "50"});
    EXPECT_TRUE(compared.contains(QStringLiteral("ERRORS 0"))) << compared.toStdString();
    EXPECT_TRUE(compared.contains(QStringLiteral("COUNT 3 3"))) << compared.toStdString();
    EXPECT_EQ(compared.count(QStringLiteral("SAME")), 3) << compared.toStdString();
    EXPECT_TRUE(compared.contains(QStringLiteral("OWN BLOCKS True"))) << compared.toStdString();
}

class DimensionPicture : public ProgramOnScreen
{};

// Moved far off, the red dimension's picture shows in a view of where it
// went and no longer where it was.
TEST_F(DimensionPicture, AMovedDimensionIsDrawnWhereItWent)
{
    const QString made = PythonCodePrinted(QString::fromUtf8(kDimensionsDrawing), {}, Path("work"));
    if (made.isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    ASSERT_FALSE(StartForTyping(Path("work/dimensions.dxf")).isEmpty());
    ASSERT_TRUE(TypeLine("_PSELECT _W -5,-5 15,10"));
    ASSERT_TRUE(TypeLine(""));
    ASSERT_TRUE(TypeLine("._GRIP_MOVE 0,0 1000,0"));
    ASSERT_TRUE(TypeLine("_ZOOM _W 990,-5 1020,15"));
    QImage shot = ScreenshotWhen(QStringLiteral("dimension-moved.png"),
                                 [](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 50; });
    EXPECT_GT(PixelsOf(shot, &IsColourOneRed).size(), 50u) << "no picture where the dimension went";
    ASSERT_TRUE(TypeLine("_ZOOM _W -10,-5 20,15"));
    shot = ScreenshotWhen(QStringLiteral("dimension-left.png"),
                          [](const QImage& image) { return PixelsOf(image, &IsColourOneRed).empty(); });
    EXPECT_TRUE(PixelsOf(shot, &IsColourOneRed).empty()) << "the picture stayed where the dimension was";
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace
