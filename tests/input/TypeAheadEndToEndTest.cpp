// End-to-end under Xvfb: lines typed with no pause between the keys are taken
// word by word, exactly as when typed slowly. The keys that arrive while one
// request has its answer and the next has not begun yet wait for that next
// request (or the command prompt) and reach it in the order they were typed.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QRegularExpression>

#include <map>

namespace {

using TypeAhead = ProgramOnScreen;

// How many lines of the command log are `line` (or match it), blanks at their ends aside.
qsizetype LinesLike(const QString& log, const QRegularExpression& line)
{
    qsizetype count = 0;
    for (const QString& shown : log.split(QLatin1Char('\n')))
        if (line.match(shown.trimmed()).hasMatch())
            ++count;
    return count;
}
qsizetype LinesEqualTo(const QString& log, const QString& line)
{
    return LinesLike(log, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(line) + QLatin1Char('$')));
}

// The X key names that type `text`.
QStringList KeysOf(const QString& text)
{
    static const std::map<QChar, QString> named{{u' ', QStringLiteral("space")},
                                                {u'(', QStringLiteral("parenleft")},
                                                {u')', QStringLiteral("parenright")},
                                                {u'+', QStringLiteral("plus")},
                                                {u'"', QStringLiteral("quotedbl")}};
    QStringList keys;
    for (const QChar c : text) {
        const auto found = named.find(c);
        keys << (found == named.end() ? QString(c) : found->second);
    }
    return keys;
}

TEST_F(TypeAhead, LinesTypedAtFullSpeedAreTakenWordByWord)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    // The fault showed about one time in three: a few rounds in one run show it.
    struct Round
    {
        int mode;
        int size;
    };
    const std::vector<Round> rounds{{3, 2}, {34, 5}, {66, 7}, {2, 4}, {99, 9}};
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Round& round = rounds[i];
        // The real PDSIZE prints with or without its fraction.
        const QRegularExpression report(
            QStringLiteral("^\\(%1 %2 %3(\\.0*)?\\)$").arg(7000 + int(i)).arg(round.mode).arg(round.size));
        const QStringList lines{QStringLiteral("(+ 1 2)"), QStringLiteral("SETVAR PDMODE %1").arg(round.mode),
                                QStringLiteral("SETVAR PDSIZE %1").arg(round.size),
                                QStringLiteral("(list %1 (getvar \"PDMODE\") (getvar \"PDSIZE\"))").arg(7000 + int(i))};
        // One run of the tool presses every key of every line and its Return with no pause between them.
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QString& line : lines)
            keys << KeysOf(line) << QStringLiteral("Return");
        const qsizetype before = CommandLog().size();
        Tool("xdotool", keys);
        // The round's last line reports the values it set; a round that went
        // astray is seen by what it said instead.
        const bool reported = WaitUntil([&] {
            const QString said = CommandLog().mid(before);
            return LinesLike(said, report) > 0 || said.contains(QStringLiteral("Invalid value")) ||
                   said.contains(QStringLiteral("Unrecognized command"));
        });
        const QString said = CommandLog().mid(before);
        if (!reported)
            Screenshot(QStringLiteral("type-ahead.png"));
        ASSERT_TRUE(reported) << "round " << i << " never ended; the log:\n" << CommandLog().toStdString();
        ASSERT_EQ(LinesLike(said, report), 1) << "round " << i << ":\n" << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Invalid value"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Unrecognized command"))) << said.toStdString();
        // Each typed answer shows once, after the prompt that took it, and
        // what the program says starts lines of its own.
        EXPECT_EQ(LinesEqualTo(said, QStringLiteral("Command: (+ 1 2)")), 1) << said.toStdString();
        EXPECT_EQ(LinesEqualTo(said, QStringLiteral("3")), 1) << said.toStdString();
        EXPECT_EQ(LinesEqualTo(said, QStringLiteral("Command: SETVAR")), 2) << said.toStdString();
        EXPECT_EQ(LinesEqualTo(said, QStringLiteral("Enter variable name: PDMODE")), 1) << said.toStdString();
        EXPECT_EQ(LinesEqualTo(said, QStringLiteral("Enter variable name: PDSIZE")), 1) << said.toStdString();
        for (const auto& [name, value] : {std::pair{"PDMODE", round.mode}, std::pair{"PDSIZE", round.size}}) {
            const QRegularExpression answered(
                QStringLiteral("^Enter new value for %1 <[^>]*>: %2\\s*$").arg(QLatin1String(name)).arg(value),
                QRegularExpression::MultilineOption);
            EXPECT_TRUE(answered.match(said).hasMatch()) << name << " " << value << ":\n" << said.toStdString();
        }
    }
    ASSERT_TRUE(TypeExitAndWait()) << "the typed _EXIT never ran";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
