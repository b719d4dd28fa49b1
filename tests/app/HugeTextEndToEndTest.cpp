// End to end: drawings holding far more text than any drawing needs. A
// multiline text of two million words opens, wraps and is drawn and saved by
// the real program; a text too large for the memory the program may use fails
// to open with the reader's message, and the batch run goes on to its end,
// also when the memory runs out after the read, while the drawing is set up
// or first drawn.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

class HugeText : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // A drawing of one text entity (`type` with its own groups) and nothing else.
    QString Drawing(const QString& name, const QByteArray& entity) const
    {
        QFile file(Path(QStringLiteral("work/") + name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
        file.write(entity);
        file.write("0\nENDSEC\n0\nEOF\n");
        return file.fileName();
    }

    // A multiline text entity wrapped at 200 units holding `contents`, split
    // as a saved drawing splits it: groups 3 of 250 characters, the rest in group 1.
    static QByteArray MultilineText(const QByteArray& contents)
    {
        QByteArray entity = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n41\n200\n71\n1\n";
        constexpr qsizetype kChunk = 250;
        qsizetype at = 0;
        for (; contents.size() - at > kChunk; at += kChunk)
            entity += "3\n" + contents.mid(at, kChunk) + '\n';
        entity += "1\n" + contents.mid(at) + '\n';
        return entity;
    }

    // Runs `command` (the program, or a runner before it) to its end; true when
    // it ended by itself with 0. The deadline only stops a run that hangs.
    bool Run(const QString& command, const QStringList& arguments) const { return Status(command, arguments) == 0; }
    // The status the run ended with by itself; -1 when it crashed or hung.
    int Status(const QString& command, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(true));
        process.setWorkingDirectory(Path("work"));
        process.start(command, arguments);
        if (!process.waitForFinished(600000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The characters of a saved drawing's multiline text contents (its groups 3 and 1).
    static qsizetype ContentsLength(const QString& drawing)
    {
        QFile file(drawing);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> lines = file.readAll().split('\n');
        qsizetype length = 0;
        bool inText = false;
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            const QByteArray code = lines[i].trimmed();
            if (code == "0")
                inText = lines[i + 1].trimmed() == "MTEXT";
            else if (inText && (code == "3" || code == "1"))
                length += QByteArray(lines[i + 1]).replace('\r', "").size();
        }
        return length;
    }
};

// Wrapping measures each distinct word once: the text opens, is drawn at
// its extents and saved whole in a run a user would wait for.
TEST_F(HugeText, AMultilineTextOfTwoMillionWordsOpensWrapsAndSavesWhole)
{
    const QByteArray words[] = {"alpha", "be", "gamma", "delta", "epsilonic", "zeta", "eta", "theta"};
    QByteArray contents;
    for (int i = 0; i < 2000000; ++i)
        contents += words[(i * 7 + i / 3) % 8] + ' ';
    contents.chop(1);
    const QString drawing = Drawing(QStringLiteral("words.dxf"), MultilineText(contents));
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    const QString script = Script(QStringLiteral("run.scr"), QStringLiteral("_ZOOM\n_E\n_SAVE %1\n_EXIT\n").arg(saved));
    ASSERT_TRUE(Run(OrvelProgramPath(), {"-nologo", drawing, "-b", script}));
    EXPECT_EQ(ContentsLength(saved), contents.size());
}

// Under a limit on its address space the reader's allocations fail: the
// drawing does not open (nothing is written beside it), and the script runs
// on in a new drawing to its own end.
TEST_F(HugeText, ATextTooLargeForTheMemoryAllowedFailsToOpenAndTheRunGoesOn)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the checkers reserve more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    GTEST_SKIP() << "the checkers reserve more address space than the limit leaves";
#endif
#endif
    const QString logOn = Script(QStringLiteral("log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    ASSERT_TRUE(Run(OrvelProgramPath(), {"-nologo", "-b", logOn}));
    // The text's bytes and its wide characters together need more than the
    // whole limit, so the read fails however much the program's own threads
    // reserve beside it, and early, with room left for the rest of the run.
    const QString drawing = Drawing(QStringLiteral("huge.dxf"),
                                    "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\n" + QByteArray(375000000, 'x') + '\n');
    const qint64 size = QFileInfo(drawing).size();
    const QString other = Path(QStringLiteral("work/other.dxf"));
    const QString script =
        Script(QStringLiteral("run.scr"), QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\n_EXIT\n").arg(other));
    // The program itself needs well under this.
    ASSERT_TRUE(
        Run(QStringLiteral("prlimit"), {"--as=1000000000", OrvelProgramPath(), "-nologo", drawing, "-b", script}));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to open file. Please attempt File -> Recover...")))
        << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(other, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
    EXPECT_EQ(QFileInfo(drawing).size(), size);
    EXPECT_EQ(QDir(Path("work")).entryList({QStringLiteral("huge*")}, QDir::Files), QStringList{"huge.dxf"});
}

// A multiline text that reads within the limit but needs more than is left to
// be set up: under limits around that point each run either opens the drawing
// and saves it whole, or closes the half-made drawing with the platform's
// message said once, and the script goes on in a new drawing to its own end;
// the run ends with 0 either way.
// The limits span the read failing, the set-up failing, and neither.
TEST_F(HugeText, MemoryThatRunsOutAnywhereInTheOpenLeavesAWorkingDrawing)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the checkers reserve more address space than the limits leave";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    GTEST_SKIP() << "the checkers reserve more address space than the limits leave";
#endif
#endif
    const QString logOn = Script(QStringLiteral("log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    ASSERT_TRUE(Run(OrvelProgramPath(), {"-nologo", "-b", logOn}));
    // 160,000 words of 249 letters: 40 MB of text.
    const QByteArray contents = (QByteArray(249, 'w') + ' ').repeated(160000).chopped(1);
    const QString drawing = Drawing(QStringLiteral("words.dxf"), MultilineText(contents));
    const qint64 size = QFileInfo(drawing).size();
    const QString copy = Path(QStringLiteral("work/copy.dxf"));
    const QString script =
        Script(QStringLiteral("run.scr"), QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\n_EXIT\n").arg(copy));
    for (const char* limit : {"1200000000", "1375000000", "1500000000"}) {
        SCOPED_TRACE(limit);
        QFile::remove(copy);
        const qsizetype before = CommandLog().size();
        const int status = Status(QStringLiteral("prlimit"), {QStringLiteral("--as=") + QLatin1String(limit),
                                                              OrvelProgramPath(), "-nologo", drawing, "-b", script});
        const QString log = CommandLog().mid(before);
        // A save needs no more room than the open: the drawing's extents
        // come from what the open measured, not from a new layout of every
        // glyph, so a drawing that opened is also saved.
        ASSERT_EQ(status, 0) << log.right(1500).toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("SAVE:"))) << log.right(1500).toStdString();
        const qsizetype refusals =
            log.count(QStringLiteral("Unable to open file")) + log.count(QStringLiteral("bad_alloc"));
        if (ContentsLength(copy) == contents.size()) {
            EXPECT_EQ(refusals, 0) << log.toStdString();
        } else {
            EXPECT_EQ(refusals, 1) << "the failure is said once: " << log.toStdString();
            EXPECT_EQ(ContentsLength(copy), 0) << "the copy is of the new drawing the script went on in";
        }
        // A first picture the memory does not suffice for is dropped and said
        // once; the drawing stays open, and the script saves it.
        EXPECT_LE(log.count(QStringLiteral("Out of memory")), 1) << log.toStdString();
        EXPECT_EQ(DxfHeaderValue(copy, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
        EXPECT_EQ(QFileInfo(drawing).size(), size);
        EXPECT_EQ(QDir(Path("work")).entryList({QStringLiteral("words*")}, QDir::Files), QStringList{"words.dxf"});
    }
}

} // namespace
