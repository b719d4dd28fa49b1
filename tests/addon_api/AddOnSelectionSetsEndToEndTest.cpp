// End-to-end: the probe add-on, loaded by the real `orvel` from a -b script,
// selects through the document's input engine with filter lists and keeps,
// changes and frees its named sets.
#include "tests/support/AddOnScripts.h"
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace addon_selection_sets_e2e {

// Each test hands a piece of LISP to one run of the program and judges it afterwards by what the
// run left behind: tag=value texts printed into the command log and, in two tests, a saved
// drawing. RunSelectionScript starts from a drawing without entities and lets kEntities draw five
// and define the helpers n and e ahead of the test's own lines, so the expected counts refer to
// those five. The hatch test brings its own drawing and calls RunTextOn directly. ExpectInLog
// reads the log, so it has to follow the run.
class AddOnSelectionSets : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The script is joined in a fixed order: kEntities first, since body uses its variables and
    // helpers, then body, then the optional save, so that the file holds body's changes. Tests
    // wrap the result in ASSERT_TRUE and go no further after a failed run.
    bool RunSelectionScript(const QString& body, const QString& saveAs = QString())
    {
        // The ENTITIES section is empty, so an "_X" selection counts nothing but what the script
        // itself made.
        const QString drawing =
            Write(QStringLiteral("work/sets.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
        const QString save = saveAs.isEmpty() ? QString() : QStringLiteral("_SAVE %1\n").arg(saveAs);
        return RunTextOn(drawing, QStringLiteral("sets.scr"),
                         AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), kEntities + body + save));
    }

    // Texts are looked up as substrings anywhere in the log, so their order in the list does not
    // matter. Each passes through WithResults first, as it may hold names in braces such as
    // {kNormal}. A miss is reported with the whole log and the remaining texts are still checked.
    void ExpectInLog(std::initializer_list<const char*> expected)
    {
        const QString log = CommandLog();
        for (const char* text : expected)
            EXPECT_TRUE(log.contains(WithResults(QString::fromLatin1(text)))) << text << "\n" << log.toStdString();
    }

    // Two lines (the second red, starting at (2, 3, -7)), a circle, an arc
    // and a text "ABC", each well apart.
    const QString kEntities = QStringLiteral("(setq l1 (probe-make 0 \"LINE\" 10 0.0 0.0 0.0 11 10.0 0.0 0.0))\n"
                                             "(setq l2 (probe-make 0 \"LINE\" 10 2.0 3.0 -7.0 11 5.0 5.0 0.0 62 1))\n"
                                             "(setq c1 (probe-make 0 \"CIRCLE\" 10 20.0 0.0 0.0 40 2.0))\n"
                                             "(setq a1 (probe-make 0 \"ARC\" 10 30.0 0.0 0.0 40 2.0 50 0.0 51 90.0))\n"
                                             "(setq t1 (probe-make 0 \"TEXT\" 10 40.0 0.0 0.0 40 1.0 1 \"ABC\"))\n"
                                             "(defun n (s) (if s (probe-ss 182 s) \"none\"))\n"
                                             "(defun e () (getvar \"ERRNO\"))\n");
};

// The helper n gives a number for a set and the string "none" for nil, so lines that expect nil
// call it without itoa. The xor count shows how groups nest: l1 is a line but neither red nor an
// arc, so it passes; l2 is a line and red, so both sides hold and it fails; a1 passes through the
// inner OR alone; c1 and t1 meet neither side. That makes 2.
TEST_F(AddOnSelectionSets, FilterListsDecideWhatASelectionTakes)
{
    // Each malformed list is followed at once by a read of ERRNO through e: three operands in an
    // XOR give 41, an unclosed NOT 36, an AND closed by OR> or left open 38, and code 2000 gives
    // 43. The deep filter is accepted at 1000 and refused with 42 at 1001. The "_A" request
    // expects 5 although a CIRCLE filter follows it.
    ASSERT_TRUE(RunSelectionScript(QStringLiteral(
        "(princ (strcat \"all=\" (itoa (n (probe-ssget \"_X\")))))\n"
        "(princ (strcat \" lines=\" (itoa (n (probe-ssget \"_X\" 0 \"line\")))))\n"
        "(princ (strcat \" or=\" (itoa (n (probe-ssget \"_X\" -4 \"<OR\" 0 \"CIRCLE\" 0 \"ARC\" -4 \"OR>\")))))\n"
        "(princ (strcat \" not=\" (itoa (n (probe-ssget \"_X\" -4 \"<not\" 0 \"LINE\" -4 \"not>\")))))\n"
        "(princ (strcat \" xor=\" (itoa (n (probe-ssget \"_X\" -4 \"<XOR\" 0 \"LINE\" -4 \"<OR\" 62 1 0 \"ARC\" -4 "
        "\"OR>\" -4 \"XOR>\")))))\n"
        "(princ (strcat \" upper=\" (itoa (n (probe-ssget \"_X\" 1 \"ABC\")))))\n"
        "(princ (strcat \" lower=\" (n (probe-ssget \"_X\" 1 \"abc\"))))\n"
        "(princ (strcat \" bylayer=\" (itoa (n (probe-ssget \"_X\" 62 256)))))\n"
        "(princ (strcat \" layer0=\" (itoa (n (probe-ssget \"_X\" 8 \"0\" 0 \"LINE\")))))\n"
        "(princ (strcat \" point=\" (itoa (n (probe-ssget \"_X\" -4 \">,>,*\" 10 1.0 1.0 0.0)))))\n"
        "(princ (strcat \" radius=\" (itoa (n (probe-ssget \"_X\" -4 \">=\" 40 2.0 0 \"CIRCLE\")))))\n"
        "(princ (strcat \" every=\" (itoa (n (probe-ssget \"_A\" 0 \"CIRCLE\")))))\n"
        "(princ (strcat \" window=\" (itoa (n (probe-ssget \"_W\" '(-1.0 -1.0 0.0) '(11.0 1.0 0.0))))))\n"
        "(princ (strcat \" polygon=\" (itoa (n (probe-ssget \"_CP\" '(17.0 -3.0 0.0) '(23.0 -3.0 0.0) '(23.0 3.0 0.0) "
        "'(17.0 3.0 0.0))))))\n"
        "(princ (strcat \" last=\" (itoa (n (probe-ssget \"+L\")))))\n"
        "(princ (strcat \" clear=\" (n (probe-ssget \"_CL\"))))\n"
        "(probe-ssget \"_X\" -4 \"<XOR\" 0 \"LINE\" 0 \"ARC\" 0 \"TEXT\" -4 \"XOR>\")\n"
        "(princ (strcat \" e41=\" (itoa (e))))\n"
        "(probe-ssget \"_X\" -4 \"<NOT\" 0 \"LINE\")\n"
        "(princ (strcat \" e36=\" (itoa (e))))\n"
        "(probe-ssget \"_X\" -4 \"<AND\" 0 \"LINE\" -4 \"OR>\")\n"
        "(princ (strcat \" e38=\" (itoa (e))))\n"
        "(probe-ssget \"_X\" -4 \"<AND\")\n"
        "(princ (strcat \" e38b=\" (itoa (e))))\n"
        "(probe-ssget \"_X\" 2000 \"x\")\n"
        "(princ (strcat \" e43=\" (itoa (e))))\n"
        "(princ (strcat \" deep=\" (itoa (n (probe-ssget-deep 1000)))))\n"
        "(probe-ssget-deep 1001)\n"
        "(princ (strcat \" e42=\" (itoa (e))))\n")));
    // Types match without regard to case, a text value (code 1) with it;
    // absent colour and layer items stand for their defaults.
    ExpectInLog({"all=5",       " lines=2",   " or=2",     " not=3",      " xor=2",    " upper=1",
                 " lower=none", " bylayer=4", " layer0=2", " point=1",    " radius=1", " every=5",
                 " window=1",   " polygon=1", " last=1",   " clear=none", " e41=41",   " e36=36",
                 " e38=38",     " e38b=38",   " e43=43",   " deep=2",     " e42=42"});
}

// A set lives as long as it has uses. The selection gives s its first and request 193 a second, so
// the first 181 leaves both lines in it, the second ends the set, and a third is an error, as is
// asking for its length once it is gone.
TEST_F(AddOnSelectionSets, NamedSetsAreKeptChangedAndFreedByTheirUses)
{
    const QString output = Path("work/sets-out.dxf");
    // Differences of names stand for identity: same=0 means that adding c1 to a returned a itself,
    // first=0 that its member 0 is l1. With c1 taken out again, a and b both hold just l1, so
    // request 190 with set 0 empties the two at once, and repeating it finds no set to change and
    // fails. Erasing the circle through k leaves k usable with length 0.
    ASSERT_TRUE(RunSelectionScript(
        QStringLiteral(
            "(setq s (probe-ssget \"_X\" 0 \"LINE\"))\n"
            "(princ (strcat \"retain=\" (itoa (probe-ss 193 s))))\n"
            "(princ (strcat \" free1=\" (itoa (probe-ss 181 s)) \" kept=\" (itoa (probe-ss 182 s))))\n"
            "(princ (strcat \" free2=\" (itoa (probe-ss 181 s)) \" gone=\" (itoa (probe-ss 182 s))))\n"
            "(princ (strcat \" free3=\" (itoa (probe-ss 181 s))))\n"
            "(setq a (probe-ss 183 0 l1))\n"
            "(princ (strcat \" same=\" (itoa (- (probe-ss 183 a c1) a)) \" two=\" (itoa (probe-ss 182 a))))\n"
            "(princ (strcat \" first=\" (itoa (- (probe-ss 184 a 0) l1)) \" past=\" (itoa (probe-ss 184 a 2))))\n"
            "(princ (strcat \" member=\" (itoa (probe-ss 188 a c1)) \" out=\" (itoa (probe-ss 189 a c1))"
            " \" notmember=\" (itoa (probe-ss 188 a c1))))\n"
            "(setq b (probe-ss 183 0 l1))\n"
            "(princ (strcat \" fromall=\" (itoa (probe-ss 190 0 l1)) \" a=\" (itoa (probe-ss 182 a)) \" b=\" (itoa "
            "(probe-ss 182 b))))\n"
            "(princ (strcat \" nowhere=\" (itoa (probe-ss 190 0 l1))))\n"
            "(princ (strcat \" check=\" (itoa (probe-ss 178 0 l1)) \" stale=\" (itoa (probe-ss 178 0 99999))))\n"
            "(setq m (probe-ss 183 0 l2))\n"
            "(princ (strcat \" move=\" (itoa (probe-ss 191 m 100.0 0.0 0.0))))\n"
            "(setq k (probe-ssget \"_X\" 0 \"CIRCLE\"))\n"
            "(princ (strcat \" erase=\" (itoa (probe-ss 385 k)) \" emptied=\" (itoa (probe-ss 182 k))))\n"
            "(princ (strcat \" pickfirst=\" (itoa (probe-ss 388 m))))\n"
            "(princ (strcat \" implied=\" (itoa (n (probe-ssget \"_I\")))))\n"),
        output));
    ExpectInLog({"retain={kNormal}", " free1={kNormal} kept=2", " free2={kNormal} gone={kError}", " free3={kError}",
                 " same=0 two=2", " first=0 past={kError}", " member={kNormal} out={kNormal} notmember={kError}",
                 " fromall={kNormal} a=0 b=0", " nowhere={kError}", " check={kNormal} stale={kError}",
                 " move={kNormal}", " erase={kNormal} emptied=0", " pickfirst={kNormal}", " implied=1"});
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Line ends are made uniform because the checks below look for a whole line between two "\n".
    const QString dxf = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The circle erased through its set must be gone, while the untouched arc shows that the other
    // entities did reach the file.
    EXPECT_FALSE(dxf.contains(QStringLiteral("\nCIRCLE\n")));
    EXPECT_TRUE(dxf.contains(QStringLiteral("\nARC\n")));
    // The red line moved by 100 along x.
    EXPECT_TRUE(dxf.contains(QStringLiteral("\n102.0\n"))) << dxf.toStdString();
}

// The first argument of probe-select and probe-ssinfo, 8 or 16, picks the narrow or the wide form.
// Both forms must describe the circle with equal records. An index past the end gives nil, and
// reading from the freed set leaves 2 in ERRNO.
TEST_F(AddOnSelectionSets, NarrowRequestsAndMemberRecordsMatchTheWideOnes)
{
    // WithResults is applied to the script too, because k compares the status at the head of a
    // reply with {kNormal} and hands on the set behind it only when they agree.
    ASSERT_TRUE(RunSelectionScript(WithResults(QStringLiteral(
        "(defun k (r) (if (= (car r) {kNormal}) (nth 1 r)))\n"
        "(setq c (k (probe-select 8 \"_x\" 0 \"circle\")))\n"
        "(princ (strcat \"x=\" (itoa (n c)) \" same=\" (itoa (- (probe-ss 184 c 0) c1))))\n"
        "(setq w (k (probe-select 8 \"_W\" '(-1.0 -1.0 0.0) '(11.0 1.0 0.0))))\n"
        "(princ (strcat \" w=\" (itoa (n w)) \" wl=\" (itoa (- (probe-ss 184 w 0) l1))))\n"
        "(setq p (k (probe-select 8 \"_CP\" '(17.0 -3.0 0.0) '(23.0 -3.0 0.0) '(23.0 3.0 0.0) '(17.0 3.0 0.0))))\n"
        "(princ (strcat \" cp=\" (itoa (n p)) \" cpc=\" (itoa (- (probe-ss 184 p 0) c1))))\n"
        "(princ (strcat \" none=\" (itoa (car (probe-select 8 \"_X\" 0 \"ELLIPSE\")))))\n"
        "(setq a (probe-ssinfo 8 c 0) b (probe-ssinfo 16 c 0))\n"
        "(princ (strcat \" equal=\" (if (equal a b) \"yes\" \"no\") \" first=\" (itoa (car a))"
        " \" named=\" (if (= (nth 4 a) c1) \"yes\" \"no\")))\n"
        "(princ (strcat \" past=\" (if (probe-ssinfo 8 c 1) \"record\" \"nil\")))\n"
        "(probe-ss 181 c)\n"
        "(probe-ssinfo 8 c 0)\n"
        "(princ (strcat \" freed=\" (itoa (e))))\n"))));
    ExpectInLog({"x=1 same=0", " w=1 wl=0", " cp=1 cpc=0", " none={kError}", " equal=yes first={kNormal} named=yes",
                 " past=nil", " freed=2"});
}

// The bare coordinates answer the selection prompts: 5,0 lies on l1, and 22,0 on the circle of
// radius 2 around (20, 0). In the second request both are picked, _R switches to removing, 22,0
// drops the circle again and the empty line ends the selection, which leaves l1 alone.
TEST_F(AddOnSelectionSets, InteractiveRequestsTakeOneStepOrTheAddOnsPrompts)
{
    // ":S" ends after the first pick, so the script's next line is a
    // command again; ":$" shows the add-on's own prompts, in both widths.
    ASSERT_TRUE(RunSelectionScript(
        QStringLiteral("(setq r (probe-select 16 \":S\"))\n5,0\n"
                       "(princ (strcat \"single=\" (itoa (car r)) \" \" (itoa (n (nth 1 r))) \" l=\" (itoa (- "
                       "(probe-ss 184 (nth 1 r) 0) l1))))\n"
                       "(setq r (probe-select 16 \":$\" \"Choose parts: \" \"Drop parts: \"))\n5,0\n22,0\n_R\n22,0\n\n"
                       "(princ (strcat \" own=\" (itoa (car r)) \" \" (itoa (n (nth 1 r))) \" kept=\" (itoa (- "
                       "(probe-ss 184 (nth 1 r) 0) l1))))\n"
                       "(setq r (probe-select 8 \":$:S\" \"Which one? \" \"\"))\n22,0\n"
                       "(princ (strcat \" narrow=\" (itoa (car r)) \" \" (itoa (n (nth 1 r))) \" c=\" (itoa (- "
                       "(probe-ss 184 (nth 1 r) 0) c1))))\n")));
    ExpectInLog({"single={kNormal} 1 l=0", "Choose parts: ", "Drop parts: ", " own={kNormal} 1 kept=0", "Which one? ",
                 " narrow={kNormal} 1 c=0"});
}

TEST_F(AddOnSelectionSets, AnEntityErasedWhileACommandSelectsLeavesItsSet)
{
    // A command selects on screen; a line typed at its prompt erases the
    // entity just picked. The set the command selects into drops it at once:
    // the next pick counts one entity in all, and the command gets no dead one.
    ASSERT_TRUE(RunSelectionScript(
        QStringLiteral("(defun C:PICKLAST () (setq s (probe-ssget \"\")) (princ))\n"
                       "PICKLAST\n_L\n(probe-entdel t1)\n_L\n\n"
                       "(princ (strcat \"kept=\" (itoa (n s)) \" a=\" (itoa (- (probe-ss 184 s 0) a1))))\n")));
    const QString log = CommandLog();
    // The first _L takes t1, the last entity made. With t1 erased the second _L takes a1, made
    // just before it, and the total must again be 1; had the text stayed in the set, the second
    // pick would have reported 2 in all.
    EXPECT_EQ(log.count(QStringLiteral("1 found, 1 total")), 2) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("2 total"))) << "the erased text stayed in the set";
    ExpectInLog({"kept=1 a=0"});
}

// An add-on's transform of a set moves a hatch in it: its loop's vertices
// and seed point are saved where they went.
TEST_F(AddOnSelectionSets, ATransformedSetTakesItsHatchAlong)
{
    // The loop's vertices are (1, 2), (11, 2) and (1, 12) and the seed point is (3, 4), while the
    // first 10/20/30 triple is the elevation point at the origin. The numbers differ enough to
    // tell the moved points apart after the save.
    const QString drawing =
        Write(QStringLiteral("work/hatch.dxf"),
              DxfDrawingOf(
                  DxfEntry(QStringLiteral("HATCH"),
                           {"100", "AcDbEntity", "8",   "0",  "100", "AcDbHatch", "10", "0",     "20", "0",  "30", "0",
                            "210", "0",          "220", "0",  "230", "1",         "2",  "SOLID", "70", "1",  "71", "0",
                            "91",  "1",          "92",  "3",  "72",  "0",         "73", "1",     "93", "3",  "10", "1",
                            "20",  "2",          "10",  "11", "20",  "2",         "10", "1",     "20", "12", "97", "0",
                            "75",  "0",          "76",  "1",  "98",  "1",         "10", "3",     "20", "4"})));
    const QString output = Path("work/hatch-out.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("hatch.scr"),
                          AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                                          QStringLiteral("(setq h (probe-ssget \"_X\" 0 \"HATCH\"))\n"
                                                         "(princ (strcat \"hatches=\" (itoa (probe-ss 182 h))"
                                                         " \" move=\" (itoa (probe-ss 191 h 100.0 50.0 0.0))))\n"
                                                         "_SAVE %1\n")
                                              .arg(output))));
    ExpectInLog({"hatches=1 move={kNormal}"});
    // The elevation's point stays at the plane's origin; the vertices and the
    // seed point moved.
    EXPECT_EQ(DxfGroupsOf(output, QStringLiteral("HATCH"), 10),
              (QStringList{"0.0", "101.0", "111.0", "101.0", "103.0"}));
    // In y the move adds 50: 2, 2, 12 and the seed's 4 become 52, 52, 62 and 54, and the leading
    // elevation value stays 0.
    EXPECT_EQ(DxfGroupsOf(output, QStringLiteral("HATCH"), 20), (QStringList{"0.0", "52.0", "52.0", "62.0", "54.0"}));
}

} // namespace addon_selection_sets_e2e
