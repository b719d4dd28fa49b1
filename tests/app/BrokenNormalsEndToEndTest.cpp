// End-to-end: a drawing whose entities carry a normal of no length (a
// broken file's: 210/220/230 all 0) opens in the real program, is shown and
// saved; each such entity is kept, lying flat on the world's plane.
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class BrokenNormalsProgram : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(BrokenNormalsProgram, EntitiesWithANormalOfNoLengthOpenAndAreSavedFlat)
{
    const QString none = QStringLiteral("210\n0\n220\n0\n230\n0\n");
    const QString blocks =
        QStringLiteral("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n") +
        DxfLine(0, 0, 1, 0) + QStringLiteral("0\nENDBLK\n8\n0\n0\nENDSEC\n");
    const QString drawing =
        Write(QStringLiteral("work/broken.dxf"),
              blocks + DxfDrawingOf(QStringLiteral("0\nCIRCLE\n8\n0\n10\n5\n20\n0\n30\n0\n40\n10\n") + none +
                                    QStringLiteral("0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n") + none +
                                    QStringLiteral("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n5\n20\n5\n") +
                                    none + QStringLiteral("0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n1\n30\n0\n") + none));
    const QString saved = Path("work/saved.dxf");
    QString errors;
    ASSERT_TRUE(RunScriptOn(drawing, Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved)),
                            {}, &errors))
        << errors.toStdString();
    for (const char* kind : {"CIRCLE", "ARC", "INSERT"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(DxfGroupsOf(saved, QLatin1String(kind), 10).size(), 1);
        // Flat on the world's plane: the normal is the Z axis, or left out as the default.
        for (const QString& z : DxfGroupsOf(saved, QLatin1String(kind), 230))
            EXPECT_EQ(z, QStringLiteral("1.0"));
    }
    // An R12 file keeps the light polyline as a polyline of its own kind.
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("VERTEX"), 10).size(), 2);
}

} // namespace
