// End-to-end: where nobody can answer a question (the offscreen platform of a
// batch run), the program takes the question's default, says so in the command
// window, and the run goes on to its end.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class UnattendedQuestions : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(UnattendedQuestions, ADamagedDrawingInABatchRunIsAnsweredForAndTheScriptEnds)
{
    struct Case
    {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"point.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nabc\n20\n0\n0\nENDSEC\n0\nEOF\n"},
        {"cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n"},
        {"code.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n999999999999\nx\n"},
    };
    const QString script = Write(QStringLiteral("work/run.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    // The log is on from the start of the runs below, when the drawing opens.
    ASSERT_TRUE(RunScript(script));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing = Write(QStringLiteral("work/") + QLatin1String(c.name), QString::fromLatin1(c.content));
        const qsizetype before = CommandLog().size();
        ASSERT_TRUE(RunScriptOn(drawing, script)) << "the run waited for an answer or failed";
        const QString log = CommandLog().mid(before);
        EXPECT_TRUE(log.contains(QStringLiteral("Drawing file requires recovery. Do you want to proceed? - answered "
                                                "\"Yes\": nobody can answer here.")))
            << log.toStdString();
    }
}

TEST_F(UnattendedQuestions, APrintInABatchRunClosesItsPreviewSaysSoAndWritesNoFile)
{
    const QString drawing = Write(QStringLiteral("work/plan.dxf"),
                                  QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n"
                                                 "10\n21\n5\n31\n0\n0\nENDSEC\n0\nEOF\n"));
    const QString script =
        Write(QStringLiteral("work/print.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_PRINT\n_EXIT\n"));
    ASSERT_TRUE(RunScriptOn(drawing, script)) << "the run waited for the preview or failed";
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Print Preview: Print the previewed page? - answered \"Close\": nobody "
                                            "can answer here.")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Print cancelled."))) << log.toStdString();
    EXPECT_TRUE(QDir(Path("work")).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

} // namespace
