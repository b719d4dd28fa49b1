/*
 * Writes unit definition text to a temporary file, loads it into an AddOnUnitsTable and checks the
 * entries, conversions and messages that result. Load wraps one such round and hands back the
 * result code, the messages and the table as a Loaded. The temporary folder is deleted when Load
 * returns, so later conversions work from the table alone. One test follows chains of relations in
 * both directions, the other feeds broken, empty and circular definitions.
 */
#include "addon_api/AddOnUnitsTable.h"
#include "platform/drawing/OdResult.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Loaded
{
    int result = 0;
    QStringList messages;
    AddOnUnitsTable table;
};

Loaded Load(const QString& text)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("wolb.unt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.close();
    Loaded loaded;
    const auto read = [](double& value, const QString& number) {
        bool ok = false;
        value = number.toDouble(&ok);
        return ok ? OdRoadResult::kNormal : OdRoadResult::kError;
    };
    loaded.result = loaded.table.Load(path, QStringLiteral("wolb.unt"), read,
                                      [&](const QString& message) { loaded.messages << message; });
    return loaded;
}

TEST(AddOnUnitsTable, ChainsRunForwardAndBackward)
{
    // Millimeter has no entry of its own, only a mention as a target, and must still be reachable:
    // 1 inch = 2.54 * 10 = 25.4 millimeter. The offset is added after the factor: 10 * 1.8 + 32 =
    // 50.
    Loaded loaded = Load(QStringLiteral("$inch,inches,in\n=2.54 centimeter\n$centimeter\n=10 millimeter\n"
                                        "$fahrenheit\n=1.8 celsius\n>32\n%celsius\n"));
    ASSERT_EQ(loaded.result, OdRoadResult::kNormal) << loaded.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(loaded.table.Entries().size(), 4u);
    EXPECT_EQ(loaded.table.Entries()[0].names, QStringLiteral(" INCH INCHES IN "));
    EXPECT_EQ(loaded.table.Entries()[0].target, QStringLiteral(" CENTIMETER "));
    const struct
    {
        double value;
        const char* from;
        const char* to;
        double expected;
    } conversions[] = {
        {1.0, "inch", "millimeter", 25.4},
        {25.4, "millimeter", "inches", 1.0},
        {2.0, "in", "centimeter", 5.08},
        {10.0, "fahrenheit", "celsius", 50.0},
    };
    for (const auto& c : conversions) {
        double out = 0;
        EXPECT_EQ(loaded.table.Convert(c.value, QString::fromLatin1(c.from), QString::fromLatin1(c.to), out),
                  OdRoadResult::kNormal)
            << c.from << " to " << c.to;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.from << " to " << c.to;
    }
    double out = 0;
    EXPECT_EQ(loaded.table.Convert(1.0, QStringLiteral("inch"), QStringLiteral("furlong"), out), -5001);
}

TEST(AddOnUnitsTable, BadFilesAreReportedAndCirclesEnd)
{
    const struct
    {
        const char* text;
        int result;
        const char* message;
    } cases[] = {
        {"%meter\n=2 foot\n", -5001, "Error in file wolb.unt (line: 2)."},
        {"; only a comment\n", OdRoadResult::kNormal, nullptr},
        {"", OdRoadResult::kNormal, nullptr},
        {"%meter\n", OdRoadResult::kNormal, nullptr},
        {"$rod\n>3\n$pole\n=1 rod\n", -5001, "Invalid relation in line 3."},
        {"$a\n=2 b\n$b\n=0 a\n", -5001, "Invalid relation in line 4."},
    };
    for (const auto& c : cases) {
        Loaded loaded = Load(QString::fromLatin1(c.text));
        EXPECT_EQ(loaded.result, c.result) << c.text;
        if (c.message)
            EXPECT_EQ(loaded.messages.value(0), QString::fromLatin1(c.message)) << c.text;
        else
            EXPECT_TRUE(loaded.messages.isEmpty()) << c.text;
    }
    // Each unit leads only to the other, so the search for c has to end by itself instead of going
    // round.
    Loaded circle = Load(QStringLiteral("$a\n=2 b\n$b\n=3 a\n"));
    ASSERT_EQ(circle.result, OdRoadResult::kNormal);
    double out = 0;
    EXPECT_EQ(circle.table.Convert(1.0, QStringLiteral("a"), QStringLiteral("c"), out), -5001);
}

} // namespace
