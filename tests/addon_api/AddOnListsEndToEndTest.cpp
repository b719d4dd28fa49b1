// End-to-end: the probe add-on builds lists through the interface object of a
// drawing open in the real `orvel`, and reaches the document's LISP through
// lists: calling a function, reading and setting a symbol.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

// Each test writes a script that loads the probe add-on, calls its functions and prints every
// answer as "tag=value", then runs it and looks for those pairs in the command log. The add-on
// must be loaded before the first probe call, and the log is read only once the run has succeeded.
// Answers that may be nil go through `if`, because strcat and itoa take no nil and would break off
// the line.
class AddOnListsProgram : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(AddOnListsProgram, AnUntypableGroupCodeIsRefusedWithErrnoThirteen)
{
    // ERRNO is read straight after the refused call, since the next list that builds sets it back
    // to 0. Lists that build answer their group code, so 1 and 40 come back.
    const QString script =
        Write(QStringLiteral("work/lists.scr"),
              QStringLiteral("SETVAR LOGFILEMODE 1\n"
                             "(princ (strcat \"load=\" (itoa (addon-load \"%1\"))))\n"
                             "(princ (strcat \"bad=\" (if (probe-buildlist 80 1.0) \"built\" \"refused\")))\n"
                             "(princ (strcat \"errno=\" (itoa (getvar \"ERRNO\"))))\n"
                             "(princ (strcat \"text=\" (itoa (probe-buildlist 1 \"a\"))))\n"
                             "(princ (strcat \"cleared=\" (itoa (getvar \"ERRNO\"))))\n"
                             "(princ (strcat \"real=\" (itoa (probe-buildlist 40 2.5))))\n"
                             "_EXIT\n")
                  .arg(QStringLiteral(ADDON_PROBE_PATH)));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    ExpectLogShows(log, {"load={kNormal}", "bad=refused", "errno=13", "text=1", "cleared=0", "real=40"});
}

TEST_F(AddOnListsProgram, AnAddOnCallsFunctionsReadsAndSetsSymbolsAndReadsTheBackground)
{
    // The three calls reach a function defined in LISP, a built-in and the add-on's own. Several
    // values put under one symbol become a list, so `(nth 1 several)` is "two". TILEMODE 0 leaves
    // model space before the second background is asked for.
    const QString script =
        Write(QStringLiteral("work/named.scr"),
              AddOnScriptText(
                  QStringLiteral(ADDON_PROBE_PATH),
                  QStringLiteral("(defun twice (x) (* 2 x))\n"
                                 "(princ (strcat \"invoke=\" (itoa (probe-invoke \"twice\" 21))))\n"
                                 "(princ (strcat \"builtin=\" (probe-invoke \"strcat\" \"a\" \"b\")))\n"
                                 "(princ (strcat \"external=\" (rtos (probe-invoke \"probe-add\" 1.5 2.0))))\n"
                                 "(princ (strcat \"nofun=\" (itoa (probe-invoke \"nosuchfunction\" 1))))\n"
                                 "(princ (strcat \"put=\" (itoa (probe-putsym \"newsym\" 7))))\n"
                                 "(princ (strcat \"newsym=\" (itoa newsym)))\n"
                                 "(probe-putsym \"several\" 1 \"two\" 3.0)\n"
                                 "(princ (strcat \"second=\" (nth 1 several)))\n"
                                 "(setq kept \"held\")\n"
                                 "(princ (strcat \"get=\" (probe-getsym \"kept\")))\n"
                                 "(princ (strcat \"unset=\" (if (probe-getsym \"neverset\") \"value\" \"nil\")))\n"
                                 "(princ (strcat \"model=\" (itoa (probe-background))))\n"
                                 "(setvar \"TILEMODE\" 0)\n"
                                 "(princ (strcat \"sheet=\" (itoa (probe-background))))\n")));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // 3156001 is 0x302821, so red 33, green 40, blue 48; 15922934 is 0xF2F6F6, so red 246, green
    // 246, blue 242.
    ExpectLogShows(log, {"invoke=42", "builtin=ab", "external=3.5", "nofun={kError}", "put={kNormal}", "newsym=7",
                         "second=two", "get=held", "unset=nil",
                         // The views' dark model background and light paper, as 0x00BBGGRR.
                         "model=3156001", "sheet=15922934"});
}

} // namespace
