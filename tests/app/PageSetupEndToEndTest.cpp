// End-to-end: "-PAGESETUP" in the real program sets the current layout's plot
// settings through the host services' plot-settings validator (which the
// platform reaches through the program's database hook); the saved drawing
// carries them and a value the validator refuses is asked for again.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

namespace {

class PageSetupEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The plot-settings groups of the saved drawing's layout named `name`
    // (code → value; the settings come before the layout's own groups).
    static QMap<int, QString> PlotSettingsOf(const QString& drawing, const QString& name)
    {
        QFile file(drawing);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i].trimmed() != QLatin1String("0") || lines[i + 1].trimmed() != QLatin1String("LAYOUT"))
                continue;
            QMap<int, QString> settings;
            bool inLayout = false;
            bool named = false;
            for (qsizetype j = i + 2; j + 1 < lines.size() && lines[j].trimmed() != QLatin1String("0"); j += 2) {
                const int code = lines[j].trimmed().toInt();
                const QString value = lines[j + 1].trimmed();
                if (code == 100)
                    inLayout = value == QLatin1String("AcDbLayout");
                else if (inLayout && code == 1)
                    named = value == name;
                else if (!inLayout && !settings.contains(code))
                    settings.insert(code, value);
            }
            if (named)
                return settings;
        }
        return {};
    }
};

TEST_F(PageSetupEndToEnd, TheCurrentLayoutsPlotSettingsAreSetAndSaved)
{
    const QString saved = Path(QStringLiteral("work/setup.dxf"));
    // Each refused answer (45 degrees, a window of no width, an unknown
    // area) is followed by one that is taken.
    const QString script =
        Script(QStringLiteral("setup.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                           "-PAGESETUP\nRotation\n45\n270\n"
                                                           "-PAGESETUP\nOrigin\n2.5,1.5\n"
                                                           "-PAGESETUP\nWindow\n3,3\n3,9\n11,8\n1,2\n"
                                                           "-PAGESETUP\nType\nSomewhere\nWindow\n"
                                                           "_SAVE %1\n_EXIT\n")
                                                .arg(saved));
    ASSERT_TRUE(RunScript(script));

    const QMap<int, QString> settings = PlotSettingsOf(saved, QStringLiteral("Model"));
    ASSERT_FALSE(settings.isEmpty()) << "no Model layout in the saved drawing";
    struct Field
    {
        int code;
        double value;
    };
    const Field fields[] = {
        {73, 3},              // 270 degrees
        {46, 2.5}, {47, 1.5}, // the origin
        {48, 1},   {49, 2},   // the window's lower left corner ...
        {140, 11}, {141, 8},  // ... and upper right, whichever way it was given
        {74, 4},              // a window is plotted
    };
    for (const Field& field : fields)
        EXPECT_DOUBLE_EQ(settings.value(field.code, QStringLiteral("nan")).toDouble(), field.value) << field.code;
    EXPECT_EQ(CommandLog().count(QStringLiteral("Invalid value.")), 3) << CommandLog().toStdString();
}

} // namespace
