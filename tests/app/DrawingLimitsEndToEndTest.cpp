// End-to-end: a drawing that comes without layouts (an R12 file, or a later
// one written by a program that leaves them out) keeps its model and paper
// limits in the header alone. The real `orvel` opens such a drawing and shows
// those limits at SETVAR, and a save keeps them. With the limits checked
// (LIMCHECK), SETVAR still takes a point variable outside them: the limits
// themselves, spacings and bases are settings, not places in the drawing.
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

class CheckedLimits : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(CheckedLimits, DoNotBoundThePointsSetvarTakes)
{
    struct Setting
    {
        const char* name;
        const char* typed; // lies outside the limits the settings before it leave
        const char* shown; // what SETVAR shows of it afterwards
    };
    const Setting settings[] = {
        {"LIMMAX", "1000,800", "<1000,800>"},        {"LIMMIN", "-50,-40", "<-50,-40>"},
        {"GRIDUNIT", "2000,2000", "<2000,2000>"},    {"SNAPBASE", "-3000,5", "<-3000,5>"},
        {"INSBASE", "5000,5000,0", "<5000,5000,0>"},
    };
    QString script = QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LIMCHECK 1\n");
    for (const Setting& setting : settings)
        script += QStringLiteral("SETVAR %1 %2\n").arg(QLatin1String(setting.name), QLatin1String(setting.typed));
    for (const Setting& setting : settings)
        script += QStringLiteral("SETVAR %1\n\n").arg(QLatin1String(setting.name));
    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(
        RunScript(Script(QStringLiteral("checked.scr"), script + QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))))
        << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Outside drawing boundaries"))) << log.toStdString();
    for (const Setting& setting : settings) {
        const QString shown =
            QStringLiteral("Enter new value for %1 %2").arg(QLatin1String(setting.name), QLatin1String(setting.shown));
        EXPECT_TRUE(log.contains(shown)) << shown.toStdString() << "\n" << log.toStdString();
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$LIMMAX")).mid(0, 2), (QList<double>{1000.0, 800.0}));
    EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$LIMCHECK")), QStringLiteral("1"));
}

} // namespace
