// End-to-end: the probe add-on in a -b script of the real `orvel` asks for
// support files past the program's find-file cache and for the background
// colour of the drawing's view; answers come back through the command log.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace {

class AddOnSearchAndBackground : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs `lines` after loading the probe on a drawing in work/drawings; the
    // command log.
    QString Run(const QString& lines)
    {
        QDir().mkpath(Path("work/drawings"));
        const QString drawing = Write(QStringLiteral("work/drawings/in.dxf"),
                                      QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                                                     "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                                                     "0\nENDSEC\n0\nEOF\n"));
        const QString script =
            Write(QStringLiteral("work/search.scr"),
                  AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                                  QStringLiteral("(defun show (tag value) (princ (strcat \"\\n\" tag \"=\")) "
                                                 "(prin1 value) (princ))\n") +
                                      lines));
        QString errors;
        EXPECT_TRUE(RunScriptOn(drawing, script, {}, &errors)) << errors.toStdString();
        return CommandLog();
    }

    // What was shown after "tag=" on its line.
    static QString Value(const QString& log, const QString& tag)
    {
        const QRegularExpression pattern(QStringLiteral("\\n") + QRegularExpression::escape(tag + QLatin1Char('=')) +
                                         QStringLiteral("([^\\n]*)"));
        const QRegularExpressionMatch match = pattern.match(log);
        return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<missing>");
    }
};

TEST_F(AddOnSearchAndBackground, AnAddOnSearchSeesTheDiskWhileTheProgramsOwnSearchKeepsItsAnswers)
{
    // Two support folders, the first searched first; the file starts in the
    // second only. Each copy of the file says where it lies when loaded.
    const QString first = Path("first"), second = Path("second");
    for (const QString& folder : {first, second, Path("staged")})
        QDir().mkpath(folder);
    Write(QStringLiteral("second/probe-found.lsp"), QStringLiteral("(setq from \"second\")\n"));
    Write(QStringLiteral("staged/probe-found.lsp"), QStringLiteral("(setq from \"first\")\n"));
    const QString log = Run(QStringLiteral("(probe-addsupport \"%1\")\n"
                                           "(probe-addsupport \"%2\")\n"
                                           "(load \"probe-found.lsp\")\n"
                                           "(show \"before\" from)\n"
                                           // A copy appears in the folder searched first.
                                           "(probe-file 423 \"%3/probe-found.lsp\" \"%1/probe-found.lsp\" 0)\n"
                                           "(load \"probe-found.lsp\")\n"
                                           "(show \"cached\" from)\n"
                                           "(show \"wide\" (probe-doc 268 \"probe-found.lsp\"))\n"
                                           "(show \"narrow\" (probe-doc 267 \"probe-found.lsp\"))\n"
                                           "(load \"probe-found.lsp\")\n"
                                           "(show \"cached-again\" from)\n"
                                           // The remembered file goes: the next search finds the other.
                                           "(probe-file 421 \"%2/probe-found.lsp\")\n"
                                           "(load \"probe-found.lsp\")\n"
                                           "(show \"after-delete\" from)\n"
                                           "(show \"missing-once\" (probe-doc 267 \"probe-none.txt\"))\n"
                                           "(show \"missing-twice\" (probe-doc 267 \"probe-none.txt\"))\n")
                                .arg(first, second, Path("staged")));
    EXPECT_EQ(Value(log, "before"), "\"second\"");
    // The program's own search answers from its cache ...
    EXPECT_EQ(Value(log, "cached"), "\"second\"");
    // ... the add-on's looks at the disk, in both forms ...
    const QString expected = QStringLiteral("\"%1/probe-found.lsp\"").arg(first);
    EXPECT_EQ(Value(log, "wide"), expected);
    EXPECT_EQ(Value(log, "narrow"), expected);
    // ... and leaves the cache on, with its answers, behind it.
    EXPECT_EQ(Value(log, "cached-again"), "\"second\"");
    EXPECT_EQ(Value(log, "after-delete"), "\"first\"");
    // With the cache off every miss of the narrow form is reported.
    EXPECT_EQ(Value(log, "missing-once"), "-5001");
    EXPECT_EQ(Value(log, "missing-twice"), "-5001");
    EXPECT_EQ(log.count(QStringLiteral("File not found - probe-none.txt")), 2) << log.toStdString();
}

TEST_F(AddOnSearchAndBackground, TheBackgroundColourIsTheOneTheActiveViewPaints)
{
    const QString log = Run(QStringLiteral("(show \"model\" (probe-doc 327))\n"
                                           "(setvar \"TILEMODE\" 0)\n"
                                           "(show \"sheet\" (probe-doc 327))\n"
                                           "(setvar \"TILEMODE\" 1)\n"
                                           "(show \"model-again\" (probe-doc 327))\n"));
    // Red in the lowest byte: (33, 40, 48) for model space, paper (246, 246, 242).
    const auto value = [](int red, int green, int blue) { return QString::number(red | green << 8 | blue << 16); };
    EXPECT_EQ(Value(log, "model"), value(33, 40, 48));
    EXPECT_EQ(Value(log, "sheet"), value(246, 246, 242));
    EXPECT_EQ(Value(log, "model-again"), value(33, 40, 48));
}

} // namespace
