/*
 * Checks the table that maps a missing font's name to its substitute. Remembering an entry also
 * sends a line to the reporter, and a lookup consults the table before it may ask a callback for
 * the platform's choice. The callback's answer is passed on without entering the table.
 */
#include "profiles/FontSubstitutions.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(FontSubstitutions, RememberedOncePerNameWhateverItsCaseAndReported)
{
    FontSubstitutions table;
    QStringList lines;
    table.SetReporter([&](const QString& line) { lines << line; });

    EXPECT_EQ(table.RememberSubstitution(QStringLiteral("RomanS.shx"), QStringLiteral("simplex.shx")),
              QStringLiteral("simplex.shx"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("Substituting [simplex.shx] for [RomanS.shx]")});
    QString found;
    ASSERT_TRUE(table.FindRememberedFont(QStringLiteral("ROMANS.SHX"), found, false));
    EXPECT_EQ(found, QStringLiteral("simplex.shx"));

    // The same name in another case replaces the entry instead of adding a second one, so the
    // latest substitute wins.
    table.RememberSubstitution(QStringLiteral("romans.shx"), QStringLiteral("txt.shx"));
    ASSERT_TRUE(table.FindRememberedFont(QStringLiteral("RomanS.shx"), found, false));
    EXPECT_EQ(found, QStringLiteral("txt.shx"));

    // Names from drawings are shown as text in the HTML command window.
    table.RememberSubstitution(QStringLiteral("<b>x.shx"), QStringLiteral("a&b.shx"));
    EXPECT_EQ(lines.back(), QStringLiteral("Substituting [a&amp;b.shx] for [&lt;b&gt;x.shx]"));

    // An empty substitute is remembered but not reported; an empty name is never found.
    table.RememberSubstitution(QString(), QString());
    // Three lines for four calls: the replacement of romans.shx was reported too, and only the
    // empty pair was silent.
    EXPECT_EQ(lines.size(), 3);
    EXPECT_FALSE(table.FindRememberedFont(QString(), found, true));
}

TEST(FontSubstitutions, ThePlatformsPreferableFontIsAskedOnlyWhenAllowedAndNotRemembered)
{
    FontSubstitutions table;
    QList<int> asked;
    const auto preferable = [&](const QString&, int kind) {
        asked << kind;
        return kind == 1 ? QStringLiteral("isocp.shx") : QString();
    };
    QString found = QStringLiteral("unchanged");
    EXPECT_FALSE(table.FindRememberedFont(QStringLiteral("gone.shx"), found, false, preferable));
    // A failed lookup leaves the caller's text as it was.
    EXPECT_EQ(found, QStringLiteral("unchanged"));
    EXPECT_TRUE(asked.isEmpty());

    ASSERT_TRUE(table.FindRememberedFont(QStringLiteral("gone.shx"), found, true, preferable));
    EXPECT_EQ(found, QStringLiteral("isocp.shx"));
    // Kind 2 is asked first and gives nothing, so kind 1 follows.
    EXPECT_EQ(asked, (QList<int>{2, 1}));
    EXPECT_TRUE(table.IsEmpty());
}

} // namespace
