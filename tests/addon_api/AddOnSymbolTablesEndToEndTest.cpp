// End-to-end: the probe add-on steps through, describes, makes, changes,
// renames, purge-tests, deletes and makes current the records of the real
// program's symbol tables and table-like dictionaries in -b runs; answers
// come back through the command window's log and the saved drawing.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace {

// Each test runs one script on the small drawing from Drawing(), and the script prints the probe's
// replies as tag=value texts that ExpectInLog then finds in the command log. Some requests return
// a record as a flat list of codes and values, so (nth 3 r) is the name in (0 LAYER 2 A ...); the
// outcome of others is fetched with probe-table-result directly after the call. The steps within a
// script depend on each other, since they share the current record of the table walk and the
// changes made so far. The test that makes and changes records also reads the saved drawing.
class AddOnSymbolTables : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool RunOn(const QString& drawing, const QString& text)
    {
        return RunTextOn(drawing, QStringLiteral("tables.scr"), text);
    }

    // Matches substrings in any order, so the spaces, bars and brackets in the expected texts mark
    // where a value ends: "rest= A B USED|" would fail if a further layer followed USED.
    void ExpectInLog(std::initializer_list<const char*> expected)
    {
        const QString log = CommandLog();
        for (const char* text : expected)
            EXPECT_TRUE(log.contains(WithResults(QString::fromUtf8(text)))) << text << "\n" << log.toStdString();
    }

    // A file that cannot be opened gives an empty text and no failure here; it then shows up in
    // the checks that expect a name to be present.
    static QString SavedText(const QString& drawing)
    {
        QFile file(drawing);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Layers 0, A, B (off) and USED (a line lies on it), a linetype of three
    // dashes, a dimension style DS1, and a block B1.
    QString Drawing()
    {
        // Later scripts lean on details of this text. The line carries handle 30, which
        // probe-handent looks up to build a group, and it lies on USED, which keeps that layer
        // from being deleted. Layer B is off through its negative colour, -5, and uses DASHED3,
        // whose dashes 0.5, 0.25 and 0.75 add up to the 1.5 in code 40.
        return Write(QStringLiteral("work/tables.dxf"),
                     QStringLiteral("0\nSECTION\n2\nTABLES\n"
                                    "0\nTABLE\n2\nLTYPE\n70\n1\n"
                                    "0\nLTYPE\n2\nDASHED3\n70\n0\n3\nDash three\n72\n65\n73\n3\n40\n1.5\n"
                                    "49\n0.5\n49\n-0.25\n49\n0.75\n0\nENDTAB\n"
                                    "0\nTABLE\n2\nLAYER\n70\n4\n"
                                    "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
                                    "0\nLAYER\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                                    "0\nLAYER\n2\nB\n70\n0\n62\n-5\n6\nDASHED3\n"
                                    "0\nLAYER\n2\nUSED\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n"
                                    "0\nTABLE\n2\nDIMSTYLE\n70\n1\n"
                                    "0\nDIMSTYLE\n2\nDS1\n70\n0\n3\n<>mm\n40\n2.5\n279\n1\n0\nENDTAB\n0\nENDSEC\n"
                                    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB1\n70\n0\n10\n0\n20\n0\n30\n0\n"
                                    "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
                                    "0\nSECTION\n2\nENTITIES\n"
                                    "0\nLINE\n5\n30\n8\nUSED\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                    "0\nENDSEC\n0\nEOF\n"));
    }
};

// In a table step the last argument 1 rewinds to the first record and 0 goes on from the current
// one, with nil at the end. The first step therefore takes layer 0, and the loop that follows
// gathers A, B and USED. A search with 0 only describes a record, while one with 1 also places the
// walk, so the step after finding A gives B.
TEST_F(AddOnSymbolTables, TheProbeStepsThroughAndDescribesRecords)
{
    // Names are asked for in other letter cases on purpose: "layer" and "dashed3" must find their
    // table and record, and the application registered as "probeapp" is listed as PROBEAPP. The
    // name check accepts a space and refuses "<", and with its last argument 1 it refuses "ref.",
    // which has nothing after the full stop.
    ASSERT_TRUE(RunOn(
        Drawing(),
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(progn (princ \"first=\") (princ (probe-table 218 \"layer\" 1)))\n"
                           "(setq names \"\" r (probe-table 218 \"LAYER\" 0))\n"
                           "(while r (setq names (strcat names \" \" (nth 3 r)) r (probe-table 218 \"LAYER\" 0)))\n"
                           "(princ (strcat \"rest=\" names \"|\"))\n"
                           "(setq names \"\" r (probe-table 218 \"BLOCK\" 1))\n"
                           "(while r (setq names (strcat names \" \" (nth 3 r)) r (probe-table 218 \"BLOCK\" 0)))\n"
                           "(princ (strcat \"blocks=\" names \"|\"))\n"
                           "(progn (princ \"ltype=\") (princ (probe-table 220 \"LTYPE\" \"dashed3\" 0)))\n"
                           "(progn (princ \"off=\") (princ (probe-table 220 \"LAYER\" \"B\" 0)))\n"
                           // A search with the make-next flag: the walk goes on after it.
                           "(probe-table 220 \"LAYER\" \"A\" 1)\n"
                           "(princ (strcat \"afterA=\" (nth 3 (probe-table 218 \"LAYER\" 0))))\n"
                           // One current record serves every table: a dictionary walk
                           // without rewind has nowhere to go on from.
                           "(progn (princ \"group0=\") (princ (probe-table 218 \"GROUP\" 0)))\n"
                           "(progn (princ \"nosuch=\") (princ (probe-table 218 \"NOSUCH\" 1)))\n"
                           "(probe-regapp \"probeapp\")\n"
                           "(progn (princ \"appid=\") (princ (probe-table 220 \"APPID\" \"probeapp\" 0)))\n"
                           "(probe-table 222 \"LAYER\" \"USED\")\n"
                           "(princ (strcat \"key=\" (if (> (probe-table-result) 0) \"yes\" \"no\")))\n"
                           "(probe-table 222 \"LAYER\" \"NOSUCH\")\n"
                           "(princ (strcat \" nokey=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" dimstyle=\") (princ (probe-table 220 \"DIMSTYLE\" \"DS1\" 0)))\n"
                           "(progn (princ \" vport=\") (princ (nth 3 (probe-table 220 \"VPORT\" \"*Active\" 0))))\n"
                           "(probe-table 118 \"Good name\" 0)\n"
                           "(princ (strcat \" good=\" (itoa (probe-table-result))))\n"
                           "(probe-table 118 \"bad<name\" 0)\n"
                           "(princ (strcat \" bad=\" (itoa (probe-table-result))))\n"
                           "(probe-table 118 \"ref.\" 1)\n"
                           "(princ (strcat \" xref=\" (itoa (probe-table-result))))\n"))));
    // The dimension style is matched by its beginning and its end, leaving out the groups between.
    // The drawing gives it only a few values, so 41 with 0.18 shows that the reply also fills in
    // groups the file did not hold. The double spaces after 4, 5, 6 and 7 are empty strings
    // printed by princ.
    ExpectInLog({"first=(0 LAYER 2 0 70 0 62 7 6 Continuous)", "rest= A B USED|", "blocks= B1|",
                 "ltype=(0 LTYPE 2 DASHED3 70 0 3 Dash three 72 65 73 3 40 1.5 49 0.5 49 -0.25 49 0.75)",
                 "off=(0 LAYER 2 B 70 0 62 -5 6 DASHED3)", "afterA=B", "group0=nil", "nosuch=nil",
                 "appid=(0 APPID 2 PROBEAPP 70 0)", "key=yes", " nokey={kError}",
                 " dimstyle=(0 DIMSTYLE 2 DS1 70 0 3 <>mm 4  5  6  7  40 2.5 41 0.18 ", " 287 4 288 0)",
                 " vport=*ACTIVE", " good={kNormal}", " bad={kError}", " xref={kError}"});
}

// The order of steps matters here. NEW1 has to exist before the purge test and the deletion, the
// group needs the line's name in ln, and USED is made current before layer 0 is deleted, so that
// being current cannot be the reason for the refusal. The save comes last, so the file shows the
// sum of all accepted changes.
TEST_F(AddOnSymbolTables, TheProbeMakesChangesRenamesAndDeletesRecords)
{
    const QString output = Path("work/tables-out.dxf");
    // At 256 characters the name is refused, and the reply is 5019 where the other refusals give
    // kError.
    const QString longName(256, QLatin1Char('L'));
    // Both placeholders are filled in one arg call: %1 is the output path used at the very end, %2
    // the long name used near the start. ERRNO is stored in e before probe-table-result is called,
    // so that 77 belongs to the attempt to make a second layer A. HB is made by three probe-make
    // calls, header, circle and end, because request 226 refuses a BLOCK.
    ASSERT_TRUE(RunOn(
        Drawing(),
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(probe-table 226 0 \"LAYER\" 2 \"A\" 62 2)\n"
                           "(setq e (getvar \"ERRNO\"))\n"
                           "(princ (strcat \"taken=\" (itoa (probe-table-result)) \"/\" (itoa e)))\n"
                           "(probe-table 226 0 \"LAYER\" 2 \"%2\")\n"
                           "(princ (strcat \" long=\" (itoa (probe-table-result))))\n"
                           "(probe-table 226 0 \"BLOCK\" 2 \"NB\")\n"
                           "(princ (strcat \" block=\" (itoa (probe-table-result))))\n"
                           "(probe-table 226 0 \"LAYER\" 2 \"NEW1\" 70 0 62 4 6 \"DASHED3\")\n"
                           "(princ (strcat \" new=\" (itoa (probe-table-result))))\n"
                           // A layer naming a linetype the drawing lacks is taken back.
                           "(probe-table 226 0 \"LAYER\" 2 \"BADLT\" 70 0 62 4 6 \"NOSUCHLT\")\n"
                           "(princ (strcat \" badlt=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" badltgone=\") (princ (probe-table 220 \"LAYER\" \"BADLT\" 0)))\n"
                           // Table records sent to the entity maker go the same way.
                           "(princ (strcat \" via207=\" (itoa (probe-make 0 \"LAYER\" 2 \"VIA207\" 62 6))))\n"
                           "(probe-table 224 0 \"LAYER\" 2 \"A\" 62 -3)\n"
                           "(princ (strcat \" modify=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" modified=\") (princ (probe-table 220 \"LAYER\" \"A\" 0)))\n"
                           "(probe-table 224 0 \"LAYER\" 2 \"NOSUCH\" 62 1)\n"
                           "(princ (strcat \" modnone=\" (itoa (probe-table-result))))\n"
                           // A group of the line, described with its member.
                           "(setq ln (probe-handent \"30\"))\n"
                           "(probe-table 226 0 \"GROUP\" 2 \"G1\" 300 \"lines\" 70 0 71 1 340 ln)\n"
                           "(princ (strcat \" group=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" g1=\") (princ (probe-table 220 \"GROUP\" \"G1\" 0)))\n"
                           "(princ (strcat \" member=\" (if (= (nth 13 (probe-table 220 \"GROUP\" \"G1\" 0)) ln) "
                           "\"line\" \"other\")))\n"
                           "(probe-table 236 \"LAYER\" \"USED\")\n"
                           "(princ (strcat \" purgeused=\" (itoa (probe-table-result))))\n"
                           "(probe-table 236 \"LAYER\" \"NEW1\")\n"
                           "(princ (strcat \" purgefree=\" (itoa (probe-table-result))))\n"
                           "(probe-table 232 \"LAYER\" \"USED\")\n"
                           "(princ (strcat \" delused=\" (itoa (probe-table-result))))\n"
                           "(probe-table 232 \"LAYER\" \"NEW1\")\n"
                           "(princ (strcat \" delfree=\" (itoa (probe-table-result))))\n"
                           "(probe-regapp \"probeapp\")\n"
                           "(probe-table 230 \"APPID\" \"PROBEAPP\" \"OTHER\")\n"
                           "(princ (strcat \" renappid=\" (itoa (probe-table-result))))\n"
                           "(probe-table 230 \"LAYER\" \"B\" \"BRENAMED\")\n"
                           "(princ (strcat \" renlayer=\" (itoa (probe-table-result))))\n"
                           "(probe-table 228 \"LAYER\" \"USED\")\n"
                           "(princ (strcat \" current=\" (itoa (probe-table-result))))\n"
                           // Layer 0, no longer current nor used, stays and keeps its name.
                           "(probe-table 232 \"LAYER\" \"0\")\n"
                           "(princ (strcat \" delzero=\" (itoa (probe-table-result))))\n"
                           "(probe-table 230 \"LAYER\" \"0\" \"ZERO\")\n"
                           "(princ (strcat \" renzero=\" (itoa (probe-table-result))))\n"
                           "(probe-table 228 \"BLOCK\" \"B1\")\n"
                           "(princ (strcat \" curblock=\" (itoa (probe-table-result))))\n"
                           // Application data: an xrecord under "APPDATA".
                           "(probe-table 226 0 \"APPDATA\" 2 \"MYDATA\" 1 \"kept text\" 70 12)\n"
                           "(princ (strcat \" appdata=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" found=\") (princ (nth 3 (probe-table 220 \"APPDATA\" \"MYDATA\" 0))))\n"
                           // A block definition's header and end lists reach its markers and record.
                           "(probe-make 0 \"BLOCK\" 2 \"HB\" 70 0 10 5.0 6.0 0.0 4 \"a note\" 8 \"A\")\n"
                           "(probe-make 0 \"CIRCLE\" 10 0.0 0.0 0.0 40 1.0)\n"
                           "(princ (strcat \" endblk=\" (itoa (probe-make 0 \"ENDBLK\" 8 \"USED\"))))\n"
                           "(progn (princ \" hb=\") (princ (probe-table 220 \"BLOCK\" \"HB\" 0)))\n"
                           // A viewport record changed through the viewport operation.
                           "(probe-table 337 -1 0 \"VPORT\" 2 \"*Active\" 70 1 40 20.0)\n"
                           "(princ (strcat \" vpaper=\" (itoa (probe-table-result))))\n"
                           "(probe-table 337 -1 0 \"VPORT\" 2 \"*Active\" 70 0 40 20.0)\n"
                           "(princ (strcat \" vmodel=\" (itoa (probe-table-result))))\n"
                           "(probe-table 337 4 0 \"VPORT\" 2 \"*Active\" 70 0 40 30.0)\n"
                           "(princ (strcat \" vnumber=\" (itoa (probe-table-result))))\n"
                           "(progn (princ \" vport=\") (princ (probe-table 220 \"VPORT\" \"*Active\" 0)))\n"
                           "_SAVE %1\n")
                .arg(output, longName))));
    // The purge test answers kNormal for a layer in use and kNone for one nothing refers to, and
    // deletion fails or succeeds to match. A result of 0 for VIA207 is no failure, as the layer is
    // looked for in the saved file below. The closing 40 with 20.0 proves that the refused
    // viewport change to 30.0, which came after the accepted one, left no trace. Texts that stop
    // after 340 or -2 do so because an entity name follows.
    ExpectInLog({"taken={kError}/77",
                 " long=5019",
                 " block={kError}",
                 " new={kNormal}",
                 " badlt={kError}",
                 " badltgone=nil",
                 " via207=0",
                 " modify={kNormal}",
                 " modified=(0 LAYER 2 A 70 0 62 -3 6 Continuous)",
                 " modnone={kError}",
                 " purgeused={kNormal}",
                 " purgefree={kNone}",
                 " delused={kError}",
                 " delfree={kNormal}",
                 " renappid={kError}",
                 " renlayer={kNormal}",
                 " current={kNormal}",
                 " delzero={kError}",
                 " renzero={kError}",
                 " curblock={kError}",
                 " appdata={kNormal}",
                 " found=XRECORD",
                 " group={kNormal}",
                 " g1=(0 GROUP 2 G1 70 0 3 lines 71 1 300 lines 340 ",
                 " member=line",
                 " endblk=-5005",
                 " hb=(0 BLOCK 2 HB 70 0 4 a note 10 (5.0 6.0 0.0) -2 ",
                 " vpaper={kError}",
                 " vmodel={kNormal}",
                 " vnumber={kError}",
                 " 40 20.0 "});

    const QString saved = SavedText(output);
    // Empty lines are kept by this split. An empty value is a line of its own in DXF, and losing
    // one would shift all later code and value pairs by one.
    const QStringList lines = saved.split(QLatin1Char('\n'));
    QStringList trimmed;
    // Trimming removes the padding of group codes and any carriage return, so that the list can be
    // searched for whole lines: "USED" matches only a line that holds exactly that.
    for (const QString& line : lines)
        trimmed << line.trimmed();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$CLAYER")), QStringLiteral("USED"));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("VIA207")));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("BRENAMED")));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("USED")));
    EXPECT_FALSE(trimmed.contains(QStringLiteral("NEW1")));
    // The layer with the unknown linetype must have left nothing behind in the file either, not
    // just in the program's tables.
    EXPECT_FALSE(trimmed.contains(QStringLiteral("BADLT")));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("APPDATA")));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("MYDATA")));
    EXPECT_TRUE(trimmed.contains(QStringLiteral("kept text")));
    // The block's begin marker is on layer A at the base point, its end on USED.
    QString beginGroups, endGroups, groups, kind;
    // True from the BLOCK marker of HB to the next ENDBLK, which ties the end marker to its block,
    // since it is recognised by position and not by name.
    bool afterHb = false;
    // Judges a record once all its groups are gathered, that is, when the next one begins. The
    // blanks around " 2=HB " keep a code such as 102 or a longer name from matching, and clearing
    // afterHb stops the end markers of later blocks from replacing the one wanted.
    const auto finishRecord = [&] {
        if (kind == u"BLOCK" && groups.contains(QStringLiteral(" 2=HB "))) {
            beginGroups = groups;
            afterHb = true;
        } else if (kind == u"ENDBLK" && afterHb) {
            endGroups = groups;
            afterHb = false;
        }
    };
    // Steps by whole pairs, so i stays on a group code and a value of 0 is never taken for the
    // start of a record. The bound drops a lone last line, such as the empty one after a final
    // line end.
    for (qsizetype i = 0; i + 1 < trimmed.size(); i += 2) {
        if (trimmed[i] == u"0") {
            // On the first record kind is still empty, so this does nothing. The last record is
            // not judged, which is harmless as a DXF file ends with EOF.
            finishRecord();
            kind = trimmed[i + 1];
            // The leading blank lets the record's first group match a pattern that starts with a
            // blank, as the others do.
            groups = QStringLiteral(" ");
        } else {
            groups += trimmed[i] + QLatin1Char('=') + trimmed[i + 1] + QLatin1Char(' ');
        }
    }
    EXPECT_TRUE(beginGroups.contains(QStringLiteral(" 8=A "))) << beginGroups.toStdString();
    // Matching 10 and 20 as neighbours makes sure both belong to the same point, the base point
    // (5, 6) given in the header list.
    EXPECT_TRUE(beginGroups.contains(QStringLiteral(" 10=5.0 20=6.0 "))) << beginGroups.toStdString();
    EXPECT_TRUE(endGroups.contains(QStringLiteral(" 8=USED "))) << endGroups.toStdString();
}

TEST_F(AddOnSymbolTables, DictionariesAndTablesStepFromOneCurrentEntry)
{
    // Three entries under the named-objects dictionary; a search that sets the
    // next step goes on from the found entry, and a table step in between
    // takes the current entry over, so the dictionary walk needs a rewind;
    // a dictionary step in turn sends the layer walk back to its first layer.
    ASSERT_TRUE(RunOn(
        Drawing(),
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(setq nod (probe-dict 452 0))\n"
                           "(probe-dict 443 nod \"ORVEL_K1\" (probe-make 0 \"XRECORD\" 1 \"k1\"))\n"
                           "(probe-dict 443 nod \"ORVEL_K2\" (probe-make 0 \"XRECORD\" 1 \"k2\"))\n"
                           "(probe-dict 443 nod \"ORVEL_K3\" (probe-make 0 \"XRECORD\" 1 \"k3\"))\n"
                           "(probe-dict 449 nod \"orvel_k1\" 1)\n"
                           "(setq r (probe-dict 447 nod 0))\n"
                           "(princ (strcat \"afterk1=\" (if r (itoa (- (nth 1 r) (nth 1 (probe-dict 449 nod "
                           "\"ORVEL_K2\" 0)))) \"nil\") \" \"))\n"
                           "(probe-table 218 \"layer\" 1)\n"
                           "(princ (strcat \"aftertable=\" (if (probe-dict 447 nod 0) \"entry\" \"nil\") \" \"))\n"
                           "(probe-dict 449 nod \"ORVEL_K2\" 1)\n"
                           "(setq r (probe-dict 447 nod 0))\n"
                           "(princ (strcat \"afterk2=\" (if r (itoa (- (nth 1 r) (nth 1 (probe-dict 449 nod "
                           "\"ORVEL_K3\" 0)))) \"nil\") \" \"))\n"
                           "(princ (strcat \"layerafter=\" (nth 3 (probe-table 218 \"layer\" 0)) \" \"))\n"))));
    // The zeros after afterk1 and afterk2 are differences of object names: the step reached the
    // same object that a search by name finds, K2 after K1 and K3 after K2. The 0 after layerafter
    // is a layer's name. It shows how the two walks differ when the other one has taken the
    // current entry: the dictionary step gives nil, while the layer step starts over at the first
    // layer.
    ExpectInLog({"afterk1=0 ", "aftertable=nil ", "afterk2=0 ", "layerafter=0 "});
}

} // namespace
