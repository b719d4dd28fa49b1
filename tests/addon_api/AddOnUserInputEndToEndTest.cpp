// End-to-end: the probe add-on asks the real `orvel` for input through the
// interface while a -b script answers; what the add-on received comes back
// through the command window's log, the saved drawing and the settings.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace {

// Each test builds a script in which every prompting call is followed by the line that answers it,
// runs the program once through RunOn, and then reads the results by key from the log. A call that
// is expected to refuse without asking has no answer line, since the next script line would
// otherwise be taken as its input.
class AddOnUserInput : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the real program on `drawing` with a -b script that loads the probe
    // first; false when it did not end by itself.
    bool RunOn(const QString& drawing, const QString& lines)
    {
        return RunTextOn(drawing, QStringLiteral("input.scr"),
                         AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), lines));
    }

    // A drawing with a line (0,0)-(10,0) and a reference at (100,0,0) of a
    // block holding a line (0,0)-(0,10).
    QString Drawing()
    {
        // The handles (group 5) are fixed so that tests can recognise the entities: 40 is the line
        // in the block, 30 the line in the drawing and 50 the reference.
        return Write(QStringLiteral("work/in.dxf"),
                     QStringLiteral("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
                                    "0\nLINE\n5\n40\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n10\n31\n0\n"
                                    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
                                    "0\nSECTION\n2\nENTITIES\n"
                                    "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                                    "0\nINSERT\n5\n50\n8\n0\n2\nB\n10\n100\n20\n0\n30\n0\n"
                                    "0\nENDSEC\n0\nEOF\n"));
    }

    // What the script printed after "key=": the first list that follows
    // (the prompt and the typed answer may come between).
    static QString Answer(const QString& log, const QString& key)
    {
        // The script's own line echoes the key in quotes; the printed one is bare.
        qsizetype at = log.indexOf(key + u'=');
        // An echoed key is followed by the closing quote of its LISP string, as in pick=", and is
        // skipped. The length check comes first so that a key at the very end of the log is not
        // read past. Keys match as plain substrings: where one key ends another, as "point" does
        // "readpoint", the shorter one must be printed first in the script.
        while (at >= 0 && at + key.size() + 1 < log.size() && log[at + key.size() + 1] == u'"')
            at = log.indexOf(key + u'=', at + 1);
        const qsizetype open = at < 0 ? -1 : log.indexOf(u'(', at);
        // A key that was never printed, or has no list after it, gives an empty text, which then
        // fails the comparison.
        if (open < 0)
            return QString();
        // Depth rises at "(" and falls at ")", so inner lists stay part of the answer: "(1 (3.0
        // 4.0 0.0))" goes 1, 2, 1, 0 and ends at the last character. Parentheses inside printed
        // strings count too, so answers must hold them in pairs.
        int depth = 0;
        for (qsizetype i = open; i < log.size(); ++i) {
            depth += log[i] == u'(' ? 1 : log[i] == u')' ? -1 : 0;
            if (depth == 0)
                return log.mid(open, i - open + 1);
        }
        return QString();
    }

    // Compares several answers of one run. Only the expected side passes through WithResults, so
    // entries may use names such as {kNormal} while the log is compared as printed. The key is
    // added to a failure to tell the answers apart.
    void ExpectAnswers(std::initializer_list<std::pair<const char*, const char*>> expected)
    {
        const QString log = CommandLog();
        for (const auto& [key, answer] : expected)
            EXPECT_EQ(Answer(log, QString::fromLatin1(key)).toStdString(),
                      WithResults(QString::fromLatin1(answer)).toStdString())
                << key;
    }
};

TEST_F(AddOnUserInput, TheProbeCommandAsksForEachKindOfValue)
{
    const QString output = Path("work/out.dxf");
    // The lines after PROBEINPUT answer its prompts in order: a whole number, a point, an angle, a
    // keyword and a text with blanks. _SAVE must come last, because the drawing is where the
    // received values are read back from.
    ASSERT_TRUE(
        RunOn(Drawing(), QStringLiteral("PROBEINPUT\n42\n3,4\n90\nYes\nJane Q Public\n_SAVE %1\n").arg(output)));
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI1")), QStringLiteral("42"));
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERR1")).toDouble(), 3.0);
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERR2")).toDouble(), 4.0);
    // The typed 90 degrees reaches the add-on in radians. The value has been through the text of
    // the drawing file, hence the tolerance.
    EXPECT_NEAR(DxfHeaderValue(output, QStringLiteral("$USERR3")).toDouble(), M_PI / 2, 1e-9);
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI2")), QStringLiteral("2"));
    QDirIterator settings(Path("config"), {QStringLiteral("APPDATA.INI")}, QDir::Files, QDirIterator::Subdirectories);
    // Without this check, next() would be called on an iterator that found no settings file.
    ASSERT_TRUE(settings.hasNext());
    QFile ini(settings.next());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("Name=Jane Q Public")));
}

TEST_F(AddOnUserInput, ValuePromptsMapEmptyAnswersKeywordsAndBuffers)
{
    // The keyword list is set again before each prompt that relies on it. The last argument of the
    // keyword and string calls is the buffer size: "Yes" fits in 4 with its terminator, while 3
    // leaves room for "Ye" only. The call with size 0 has no answer line because it must refuse
    // before asking.
    ASSERT_TRUE(
        RunOn(Drawing(), QStringLiteral("(progn (princ \"angle=\") (prin1 (probe-input 244 \"A\")))\n-90\n"
                                        "(progn (princ \"emptypoint=\") (prin1 (probe-input 252 \"P\")))\n\n"
                                        "(progn (princ \"emptycorner=\") (prin1 (probe-input 246 \"C\" 1 1 0)))\n\n"
                                        "(progn (princ \"real=\") (prin1 (probe-input 258 \"R\")))\n2.5\n"
                                        "(probe-input 242 0 \"Yes No\")\n"
                                        "(progn (princ \"kw4=\") (prin1 (probe-input 256 \"K\" 4)))\nyes\n"
                                        "(probe-input 242 0 \"Yes No\")\n"
                                        "(progn (princ \"kw3=\") (prin1 (probe-input 256 \"K\" 3)))\nYes\n"
                                        "(progn (princ \"kw0=\") (prin1 (probe-input 256 \"K\" 0)))\n"
                                        "(probe-input 242 0 \"Ja Nein_Yes No\")\n"
                                        "(progn (princ \"local=\") (prin1 (probe-input 256 \"K\" 10)))\nnein\n"
                                        "(progn (princ \"emptystring=\") (prin1 (probe-input 262 0 \"S\" 10)))\n\n"
                                        "(progn (princ \"spaces=\") (prin1 (probe-input 262 1 \"S\" 20)))\na b c\n")));
    // The angle -90 comes back as 270 degrees, 3 * pi / 2 = 4.71239. A typed "yes" is returned in
    // the spelling of the list, and the local word "nein" as the word in the same place after the
    // underscore, "No". An empty answer is kNone for a point but -5005 for a corner, and an
    // ordinary empty text for a string.
    ExpectAnswers({{"angle", "({kNormal} 4.71239)"},
                   {"emptypoint", "({kNone} (-1.0 -1.0 -1.0))"},
                   {"emptycorner", "(-5005 (0.0 0.0 0.0))"},
                   {"real", "({kNormal} 2.5)"},
                   {"kw4", "({kNormal} \"Yes\")"},
                   {"kw3", "({kNormal} \"Ye\")"},
                   {"kw0", "({kError} \"###############################################################\")"},
                   {"local", "({kNormal} \"No\")"},
                   {"emptystring", "({kNormal} \"\")"},
                   {"spaces", "({kNormal} \"a b c\")"}});
}

TEST_F(AddOnUserInput, FreeFormInputAndRawReadsGiveTheirListsAndTypes)
{
    ASSERT_TRUE(RunOn(Drawing(), QStringLiteral("(progn (princ \"number=\") (prin1 (probe-input 351 \"V\" 0)))\n2.5\n"
                                                "(progn (princ \"point=\") (prin1 (probe-input 351 \"V\" 0)))\n1,2\n"
                                                "(progn (princ \"word=\") (prin1 (probe-input 351 \"V\" 0)))\nfoo\n"
                                                "(progn (princ \"errno=\") (prin1 (getvar \"ERRNO\")))\n"
                                                "(progn (princ \"readtext=\") (prin1 (probe-input 278 0)))\nabc\n"
                                                "(progn (princ \"readpoint=\") (prin1 (probe-input 278 0)))\n5,6\n")));
    // After the result, the free-form answers are pairs of a type code and a value: 5001 goes with
    // a real, 5009 with a point, 5005 with text and 5003 with a whole number. Typed "2.5"
    // therefore appears both as a real and as the text that was typed, whereas "foo" is neither
    // number nor point and appears as text only.
    ExpectAnswers({{"number", "({kNormal} 5003 2 5001 2.5 5005 \"2.5\" 5003 2)"},
                   {"point", "({kNormal} 5003 4 5009 (1.0 2.0 0.0) 5009 (1.0 2.0 0.0) 5005 \"1,2\" 5003 3)"},
                   {"word", "({kNormal} 5003 8 5005 \"foo\" 5003 2)"},
                   {"readtext", "({kNormal} 2 5005 \"abc\")"},
                   {"readpoint", "({kNormal} 3 5009 (5.0 6.0 0.0))"}});
    // The word "foo" just before must not count as an error. The value is no list, so Answer
    // cannot fetch it; the echoed key is followed by a quote and does not match.
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("errno=0"))) << CommandLog().toStdString();
}

// An add-on's prompt starts a line of its own, after the expression that
// asked, with its answer after it: the free-form read's prompt as the add-on
// wrote it, each line of a prompt of several lines, and the second point of
// a distance asked without a base point.
TEST_F(AddOnUserInput, EachPromptOfAnAddOnStartsItsOwnLine)
{
    // The distance call takes two answer lines, because without a base point it asks for a first
    // and a second point.
    ASSERT_TRUE(RunOn(Drawing(), QStringLiteral("(probe-input 351 \"Value: \" 0)\n2.5\n"
                                                "(probe-input 252 \"First line\\nPick a point\")\n1,2\n"
                                                "(probe-input 254 \"Count\")\n7\n"
                                                "(probe-input 248 \"How far\")\n0,0\n3,4\n")));
    const QString log = CommandLog();
    const QStringList lines = log.split(QLatin1Char('\n'));
    const QString after = QString(QChar(0x00BB)) + QLatin1Char(' '); // the end of a built prompt
    // The count compares whole lines, so a prompt that shares its line with the expression before
    // it is not found, and one written twice fails as well. "Value: " carries no end mark, since
    // the free-form prompt is passed on unchanged.
    for (const QString& line :
         {QStringLiteral("Value: 2.5"), QStringLiteral("First line"),
          QStringLiteral("Pick a point") + after + QStringLiteral("1,2"),
          QStringLiteral("Count") + after + QStringLiteral("7"),
          QStringLiteral("How far") + after + QStringLiteral("0,0"), QStringLiteral("Specify second point: 3,4")})
        EXPECT_EQ(lines.count(line), 1) << line.toStdString() << "\n" << log.toStdString();
}

TEST_F(AddOnUserInput, PicksNameTheEntityAndNestedPicksTheirContainers)
{
    // The nested pick gets its point as arguments and so needs no answer line. (100,5,0) lies on
    // the block's line from (0,0) to (0,10) once the reference has moved it by 100. In its answer,
    // items 0 to 2 are result, name and point, 3 to 18 the sixteen matrix numbers, which puts the
    // container at 19.
    ASSERT_TRUE(
        RunOn(Drawing(), QStringLiteral("(progn (princ \"pick=\") (prin1 (probe-pick 211 \"\")))\n5,0\n"
                                        "(progn (princ \"pickauto=\") (prin1 (getvar \"PICKAUTO\")))\n"
                                        "(setq n (probe-pick 215 \"\" 1 100 5 0))\n"
                                        "(progn (princ \"nested=\") (prin1 n))\n"
                                        "(progn (princ \"inner=\") (prin1 (list (nth 5 (probe-entget (nth 1 n))) "
                                        "(nth 5 (probe-entget (nth 19 n))))))\n"
                                        "(progn (princ \"empty=\") (prin1 (probe-pick 211 \"\")))\n\n"
                                        "(progn (princ \"pickauto2=\") (prin1 (getvar \"PICKAUTO\")))\n")));
    const QString log = CommandLog();
    // An empty prompt text makes the program ask with its own wording.
    EXPECT_TRUE(log.contains(QStringLiteral("Specify entity"))) << log.toStdString();
    // PICKAUTO is read after an answered pick and again after an empty one; both ways out must
    // leave it at 1.
    EXPECT_TRUE(log.contains(QStringLiteral("pickauto=1"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("pickauto2=1"))) << log.toStdString();
    // The first name this run gave out, at the picked point.
    EXPECT_EQ(Answer(log, QStringLiteral("pick")).toStdString(),
              WithResults(QStringLiteral("({kNormal} 1 (5.0 0.0 0.0))")).toStdString());
    // The line inside the block, the block's move to (100,0,0) and, as the
    // only container, the reference.
    EXPECT_EQ(
        Answer(log, QStringLiteral("nested")).toStdString(),
        WithResults(
            QStringLiteral(
                "({kNormal} 2 (100.0 5.0 0.0) 1.0 0.0 0.0 100.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 3)"))
            .toStdString());
    // Names are only numbers handed out during the run; the handles prove that 2 is the line in
    // the block and 3 the reference.
    EXPECT_EQ(Answer(log, QStringLiteral("inner")).toStdString(), "(\"40\" \"50\")");
    // An empty answer gives the engine's answer and writes nothing.
    EXPECT_EQ(Answer(log, QStringLiteral("empty")).toStdString(), "(-5005 0 (0.0 0.0 0.0))");
}

TEST_F(AddOnUserInput, ObjectSnapsFindTheFirstModeThatSnapsInTheAperture)
{
    // (9.9, 0.1) is near the end (10,0) of the drawing's line. At (5.1, 0.1) no end is near, so
    // the search goes on to the second mode and finds the middle, (5,0). For "from", the answer
    // and ERRNO are stored in one expression, before any printing could change ERRNO.
    ASSERT_TRUE(
        RunOn(Drawing(), QStringLiteral("(progn (princ \"mask=\") (prin1 (probe-osnapmask \"end,mid\")))\n"
                                        "(progn (princ \"end=\") (prin1 (probe-osnapmask \"end\" 9.9 0.1 0)))\n"
                                        "(progn (princ \"mid=\") (prin1 (probe-osnapmask \"end, mid\" 5.1 0.1 0)))\n"
                                        "(progn (princ \"far=\") (prin1 (probe-osnapmask \"end\" 50 50 0)))\n"
                                        "(setq r (probe-osnapmask \"from\" 0 0 0) e (getvar \"ERRNO\"))\n"
                                        "(progn (princ \"from=\") (prin1 r) (princ \" errno=\") (prin1 e))\n")));
    // Without a point the call answers with the mode bits, here 1 for end plus 2 for mid.
    ExpectAnswers({{"mask", "({kNormal} 3)"}, {"end", "(10.0 0.0 0.0)"}, {"mid", "(5.0 0.0 0.0)"}});
    const QString log = CommandLog();
    // A bare nil has no parentheses for Answer to find, so these are looked up as text.
    ExpectLogShows(log, {"far=nil", "from=nil", "errno=72"});
}

TEST_F(AddOnUserInput, APictureIsMadeAndTakenBackOnce)
{
    // Called with four numbers the probe makes the picture, without any it takes it back. The
    // second removal finds nothing left and must fail.
    ASSERT_TRUE(RunOn(Drawing(), QStringLiteral("(progn (princ \"made=\") (prin1 (probe-image 0 0 50 20)))\n"
                                                "(progn (princ \"removed=\") (prin1 (probe-image)))\n"
                                                "(progn (princ \"again=\") (prin1 (probe-image)))\n")));
    ExpectAnswers({{"made", "({kNormal})"}, {"removed", "({kNormal})"}, {"again", "({kError})"}});
}

TEST_F(AddOnUserInput, ADragAnswersWithThePointOrTheTextTyped)
{
    // The flag 128 lets the next prompt accept any text. The drag then reports only that text was
    // typed; the text itself is fetched by the separate call 260. The last drag names a selection
    // set that does not exist and has no answer line.
    ASSERT_TRUE(RunOn(Drawing(), QStringLiteral("(setq s (probe-ssget \"_X\"))\n"
                                                "(progn (princ \"point=\") (prin1 (probe-drag s)))\n3,4\n"
                                                "(probe-input 242 128 \"\")\n"
                                                "(progn (princ \"text=\") (prin1 (probe-drag s)))\nhello\n"
                                                "(progn (princ \"typed=\") (prin1 (probe-input 260 10)))\n"
                                                "(progn (princ \"noset=\") (prin1 (probe-drag 99999)))\n")));
    // 5005 is the type code for text, and the point that comes with it stays at zero.
    ExpectAnswers({{"point", "({kNormal} (3.0 4.0 0.0))"},
                   {"text", "(5005 (0.0 0.0 0.0))"},
                   {"typed", "({kNormal} \"hello\")"},
                   {"noset", "({kError} (-1.0 -1.0 -1.0))"}});
}

} // namespace
