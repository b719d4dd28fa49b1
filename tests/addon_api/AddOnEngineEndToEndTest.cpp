// End-to-end: the probe add-on in the real `orvel` on a fresh install asks
// the document's LISP engine for what it serves, defines a function under a
// global and a local name, gets the document's image collection, converts
// units through the units file the program ships, and sends a command list
// whose answer is a real.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

class AddOnEngine : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(AddOnEngine, TheEngineImagesUnitsAndRealAnswersServeTheAddOn)
{
    const QString drawing = Path("work/engine.dxf");
    // The probe's own adding function has the number 2; the pair below is
    // served by it under two new names.
    const QString script = Write(
        QStringLiteral("work/engine.scr"),
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral(
                "(princ (strcat \"images=\" (if (probe-images) \"yes\" \"no\")))\n"
                "(princ (strcat \"defpair=\" (itoa (probe-defpair \"pair-sum\" \"paar-summe\" 2))))\n"
                "(princ (strcat \"global=\" (rtos (pair-sum 1.5 2.25))))\n"
                "(princ (strcat \"local=\" (rtos (paar-summe 2.0 3.0))))\n"
                "(prin1 (list \"listed\" (probe-functions)))\n"
                "(prin1 (list \"listedA\" (probe-functions \"narrow\")))\n"
                "(princ (strcat \"serves2=\" (itoa (probe-serves 2))))\n"
                "(princ (strcat \"serves999=\" (itoa (probe-serves 999))))\n"
                "(princ (strcat \"undef=\" (itoa (probe-undefpair \"pair-sum\" \"paar-summe\"))))\n"
                "(prin1 (list \"gone\" (probe-functions)))\n"
                "(princ (strcat \"undefagain=\" (itoa (probe-undefpair \"pair-sum\" \"paar-summe\"))))\n"
                "(princ (strcat \"defA=\" (itoa (probe-defpair \"narrow-sum\" \"schmal-summe\" 2 \"narrow\"))))\n"
                "(princ (strcat \"narrow=\" (rtos (schmal-summe 1.0 1.0))))\n"
                "(princ (strcat \"undefA=\" (itoa (probe-undefpair \"narrow-sum\" \"schmal-summe\" \"narrow\"))))\n"
                "(princ (strcat \"mm=\" (rtos (probe-units 1.0 \"inch\" \"mm\"))))\n"
                "(princ (strcat \"celsius=\" (rtos (probe-units 212.0 \"fahrenheit\" \"celsius\"))))\n"
                "(princ (strcat \"acres=\" (rtos (probe-units 1.0 \"acre\" \"sq_m\"))))\n"
                "(princ (strcat \"cmd=\" (itoa (probe-command 5005 \"SETVAR\" 5005 \"USERR1\" 5001 2.5))))\n"
                "_SAVE %1\n")
                .arg(drawing)));
    ASSERT_TRUE(RunScript(script));
    // The real went to SETVAR as its answer: the command ended and set it.
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERR1")), QStringLiteral("2.5"));
    const QString log = CommandLog();
    ExpectLogShows(log,
                   {"images=yes", "defpair={kNormal}", "global=3.75", "\"local=5\"", "serves2={kNormal}",
                    "serves999={kError}", "undef={kNormal}", "undefagain={kError}", "defA={kNormal}", "\"narrow=2\"",
                    "undefA={kNormal}", "\"mm=25.4\"", "\"celsius=100\"", "acres=4046.8564", "cmd={kNormal}"});
    // The engine lists the probe's functions with their numbers, both names of
    // the pair among them, in the wide and the narrow form, until they go.
    const auto printed = [&log](const char* tag) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\(\"%1\" \\(([^\\n]*)\\)\\)").arg(QLatin1String(tag))).match(log);
        return match.hasMatch() ? match.captured(1) : QStringLiteral("<missing>");
    };
    for (const char* tag : {"listed", "listedA"}) {
        EXPECT_TRUE(printed(tag).contains(QStringLiteral("(\"PAIR-SUM\" 2)")))
            << tag << ": " << printed(tag).toStdString();
        EXPECT_TRUE(printed(tag).contains(QStringLiteral("(\"PAAR-SUMME\" 2)")))
            << tag << ": " << printed(tag).toStdString();
        EXPECT_TRUE(printed(tag).contains(QStringLiteral("(\"PROBE-ADD\" 2)")))
            << tag << ": " << printed(tag).toStdString();
    }
    EXPECT_FALSE(printed("gone").contains(QStringLiteral("PAIR-SUM"))) << printed("gone").toStdString();
    EXPECT_TRUE(printed("gone").contains(QStringLiteral("(\"PROBE-ADD\" 2)"))) << printed("gone").toStdString();
}

} // namespace
