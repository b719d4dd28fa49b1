// End to end: drawings whose blocks nest one inside the next. A chain as deep
// as the reader takes opens, and its whole depth counts in the saved extents;
// one a level deeper, and a loop of a hundred thousand blocks, are refused with
// the reason said, and the batch run goes on in a new drawing to its end.
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

class DeepBlockChain : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // An R12 drawing (no version, no tables) of blocks B0 ... B<depth - 1>:
    // block k holds a reference of block k - 1 one unit along X; B0 holds a
    // line from (0, 0) to (1, 1), or, in a loop, a reference of the last
    // block. The model space holds a reference of the last block one unit
    // along X, so the line shows from (depth, 0) to (depth + 1, 1).
    QString Chain(const QString& name, int depth, bool loop) const
    {
        QFile file(Path(QStringLiteral("work/") + name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const auto reference = [](int block) {
            return QByteArray("0\nINSERT\n8\n0\n2\nB") + QByteArray::number(block) + "\n10\n1\n20\n0\n30\n0\n";
        };
        file.write("0\nSECTION\n2\nBLOCKS\n");
        QByteArray blocks;
        for (int k = 0; k < depth; ++k) {
            const QByteArray named = "B" + QByteArray::number(k);
            blocks += "0\nBLOCK\n8\n0\n2\n" + named + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + named + '\n';
            if (k > 0)
                blocks += reference(k - 1);
            else if (loop)
                blocks += reference(depth - 1);
            else
                blocks += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
            blocks += "0\nENDBLK\n8\n0\n";
            if (blocks.size() > (1 << 20)) {
                file.write(blocks);
                blocks.clear();
            }
        }
        file.write(blocks);
        file.write("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + reference(depth - 1) + "0\nENDSEC\n0\nEOF\n");
        return file.fileName();
    }

    // Runs the program on `drawing` with a script that sets LTSCALE and saves
    // a copy; the status it ended with by itself, -1 when it crashed or hung.
    int OpenAndSave(const QString& drawing, const QString& copy) const
    {
        const QString script =
            Script(QStringLiteral("save.scr"), QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\n_EXIT\n").arg(copy));
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", drawing, "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(600000); });
        return run.finished && run.normalExit ? run.exitCode : -1;
    }
};

TEST_F(DeepBlockChain, AChainDeeperThanTheReaderTakesIsRefusedWithItsReason)
{
    ASSERT_TRUE(RunScript(Script(QStringLiteral("log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"))));
    const QString refusal = QStringLiteral("nest deeper than 512 levels");
    const struct
    {
        const char* name;
        int depth;
        bool loop;
        bool opens;
    } cases[] = {
        {"deepest.dxf", 512, false, true},
        {"deeper.dxf", 513, false, false},
        {"loop.dxf", 100000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing = Chain(QLatin1String(c.name), c.depth, c.loop);
        const QString copy = Path(QStringLiteral("work/copy.dxf"));
        QFile::remove(copy);
        const qsizetype before = CommandLog().size();
        ASSERT_EQ(OpenAndSave(drawing, copy), 0);
        const QString log = CommandLog().mid(before);
        EXPECT_EQ(DxfHeaderValue(copy, QStringLiteral("$LTSCALE")).toDouble(), 3.0) << "the script ran to its end";
        if (c.opens) {
            EXPECT_FALSE(log.contains(refusal)) << log.toStdString();
            // The line seen through every level, moved one unit at each.
            const QString saved = [&] {
                QFile file(copy);
                return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            }();
            EXPECT_EQ(DxfHeaderPoint(saved, QStringLiteral("$EXTMIN")), (QList<double>{512, 0, 0}));
            EXPECT_EQ(DxfHeaderPoint(saved, QStringLiteral("$EXTMAX")), (QList<double>{513, 1, 0}));
        } else {
            EXPECT_EQ(log.count(refusal), 1) << log.right(2000).toStdString();
            EXPECT_FALSE(DxfFileGroups(copy).contains(DxfTextGroup(2, QStringLiteral("B0"))))
                << "the copy is of the new drawing the script went on in";
        }
    }
}

} // namespace
