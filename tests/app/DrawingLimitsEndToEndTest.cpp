// End-to-end: a drawing that comes without layouts (an R12 file, or a later
// one written by a program that leaves them out) keeps its model and paper
// limits in the header alone. The real `orvel` opens such a drawing and shows
// those limits at SETVAR, and a save keeps them.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A drawing of `version` whose header holds limits unlike any default and
// no object section, so no layout says anything about them.
QString DrawingWithoutLayouts(const char* version)
{
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n%1\n"
                          "9\n$LIMMIN\n10\n-2.0\n20\n-1.0\n9\n$LIMMAX\n10\n30.0\n20\n20.0\n"
                          "9\n$PLIMMIN\n10\n-0.5\n20\n-0.75\n9\n$PLIMMAX\n10\n17.0\n20\n11.0\n"
                          "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")
        .arg(QLatin1String(version));
}

class DrawingLimits : public ::testing::TestWithParam<const char*>, protected PrivateProgramHome
{};

TEST_P(DrawingLimits, OfADrawingWithoutLayoutsAreItsHeadersAndStayThroughASave)
{
    const QString drawing = Write(QStringLiteral("work/limits.dxf"), DrawingWithoutLayouts(GetParam()));
    const QString saved = Path("work/saved.dxf");
    const char* const shown[] = {"Enter new value for LIMMIN <-2,-1>", "Enter new value for LIMMAX <30,20>",
                                 "Enter new value for PLIMMIN <-0.5,-0.75>", "Enter new value for PLIMMAX <17,11>"};
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("limits.scr"),
                          QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LIMMIN\n\nSETVAR LIMMAX\n\nSETVAR PLIMMIN\n\n"
                                         "SETVAR PLIMMAX\n\n_SAVE %1\n_EXIT\n")
                              .arg(saved)))
        << CommandLog().toStdString();
    const QString log = CommandLog();
    for (const char* line : shown)
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();

    // The saved drawing holds them as they came, whatever it keeps of layouts.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$PLIMMIN")).mid(0, 2), (QList<double>{-0.5, -0.75}));
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$PLIMMAX")).mid(0, 2), (QList<double>{17.0, 11.0}));
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$LIMMIN")).mid(0, 2), (QList<double>{-2.0, -1.0}));
}

INSTANTIATE_TEST_SUITE_P(Versions, DrawingLimits, ::testing::Values("AC1009", "AC1015"));

} // namespace
