/*
 * Writes values to an ini file in a temporary folder and reads them back as text, as a number and
 * into a fixed-size buffer, to pin down how names are matched and results cut.
 */
#include "platform/win/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(IniFile, ReadsWritesAndTruncatesLikeThePrivateProfileFunctions)
{
    QTemporaryDir folder;
    IniFile ini(QDir(folder.path()).filePath(QStringLiteral("a.ini")));
    EXPECT_TRUE(ini.WriteString(QStringLiteral("APPDATA/Colors"), QStringLiteral("Back"), QStringLiteral("blue")));
    EXPECT_TRUE(ini.WriteString(QStringLiteral("APPDATA"), QStringLiteral("Back"), QStringLiteral("12ab")));
    // Differs from the first section only in case, so FORE lands beside Back there.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("appdata/colors"), QStringLiteral("FORE"), QStringLiteral("red")));
    // "/" is plain text in a section name; names compare without case.
    EXPECT_EQ(ini.GetString(QStringLiteral("APPDATA/COLORS"), QStringLiteral("back"), QString()),
              QStringLiteral("blue"));
    EXPECT_EQ(ini.GetString(QStringLiteral("APPDATA/Colors"), QStringLiteral("Fore"), QString()),
              QStringLiteral("red"));
    EXPECT_EQ(ini.GetString(QStringLiteral("APPDATA"), QStringLiteral("Back"), QString()), QStringLiteral("12ab"));
    // The leading digits count and the rest is dropped: "12ab" gives 12.
    EXPECT_EQ(ini.GetInt(QStringLiteral("APPDATA"), QStringLiteral("Back"), 7), 12);
    EXPECT_EQ(ini.GetInt(QStringLiteral("APPDATA"), QStringLiteral("None"), 7), 7);

    char16_t buffer[3] = {u'x', u'x', u'x'};
    // The size includes the terminator: 3 units hold "bl" and a null, and 2 is returned.
    EXPECT_EQ(ini.GetString(QStringLiteral("APPDATA/Colors"), QStringLiteral("Back"), QString(), buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"bl");
    // With size 0 not even a terminator is written, so the earlier 'b' stays.
    EXPECT_EQ(ini.GetString(QStringLiteral("APPDATA/Colors"), QStringLiteral("Back"), QString(), buffer, 0), 0);
    EXPECT_EQ(buffer[0], u'b');
    // A missing key's default takes the same path through the buffer.
    EXPECT_EQ(ini.GetString(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("d"), buffer, 3), 1);

    EXPECT_FALSE(IniFile(QDir(folder.path()).filePath(QStringLiteral("missing/b.ini")))
                     .WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
}

} // namespace
