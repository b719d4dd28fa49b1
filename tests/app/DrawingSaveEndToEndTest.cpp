// End-to-end: what the real program's save keeps of a drawing (its version,
// the links it was opened through, the file a read-only folder holds), and
// what a new drawing starts with (DWGTITLED and DWGPREFIX, the plot style
// mode the settings ask for).
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Makes a drawing of a version with entities of the common kinds, a block
// with an attribute and a second layer.
const char* const kMakeDrawing = "import sys, ezdxf\n"
                                 "version, path = sys.argv[1], sys.argv[2]\n"
                                 "d = ezdxf.new(version)\n"
                                 "d.layers.add('WALLS', color=3)\n"
                                 "m = d.modelspace()\n"
                                 "m.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS'})\n"
                                 "m.add_circle((5, 5), 2)\n"
                                 "m.add_arc((0, 0), 3, 0, 90)\n"
                                 "m.add_text('plan', dxfattribs={'height': 1, 'insert': (1, 1)})\n"
                                 "m.add_point((2, 2))\n"
                                 "m.add_polyline2d([(0, 0), (1, 1), (2, 0)])\n"
                                 "if version != 'R12':\n"
                                 "    m.add_lwpolyline([(0, 0), (3, 3), (6, 0)], close=True)\n"
                                 "b = d.blocks.new('TAG')\n"
                                 "b.add_circle((0, 0), 1)\n"
                                 "b.add_attdef('NO', (0, 0))\n"
                                 "m.add_blockref('TAG', (8, 8)).add_auto_attribs({'NO': '7'})\n"
                                 "d.saveas(path)\n";

// Prints, per drawing: its version, the number of errors the audit found,
// the entities of model space by kind, with their attributes, and LTSCALE.
const char* const kDescribe = "import sys, ezdxf, collections\n"
                              "for path in sys.argv[1:]:\n"
                              "    d = ezdxf.readfile(path)\n"
                              "    audit = d.audit()\n"
                              "    kinds = collections.Counter(e.dxftype() for e in d.modelspace())\n"
                              "    tags = [a.dxf.text for e in d.modelspace().query('INSERT') for a in e.attribs]\n"
                              "    print(d.dxfversion, len(audit.errors), sorted(kinds.items()), tags,\n"
                              "          d.header.get('$LTSCALE'), d.layers.has_entry('WALLS'))\n";

class DrawingSaveProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs python3 with `code` and the arguments; what it printed, or a null
    // string when it failed.
    QString Python(const char* code, const QStringList& arguments) const
    {
        return PythonCodePrinted(QString::fromLatin1(code), arguments, Path("work"));
    }

    bool HasDxfLibrary() const { return !Python("import ezdxf", {}).isNull(); }

    // Opens `drawing` with the command log on and saves it as work/<name>.dxf:
    // the saved path, with what the open and the save said in `told`; an
    // empty path when a run failed.
    QString SaveLoggingWhatIsSaid(const QString& drawing, const QString& name, QString* told)
    {
        if (!RunScript(Script("log.scr", QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"))))
            return {};
        const QString saved = Path("work/" + name + ".dxf");
        const qsizetype before = CommandLog().size();
        if (!RunScriptOn(drawing, Script(name + ".scr", QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))))
            return {};
        *told = CommandLog().mid(before);
        return saved;
    }

    // A drawing of `version` made in a folder of its own, kept/plan.dxf, and
    // its bytes; an empty path when it could not be made.
    QString KeptPlan(const QString& version, QByteArray* bytes)
    {
        const QString plan = Path("kept/plan.dxf");
        if (!QDir(Path("")).mkpath("kept") || Python(kMakeDrawing, {version, plan}).isNull())
            return {};
        QFile file(plan);
        file.open(QIODevice::ReadOnly);
        *bytes = file.readAll();
        return plan;
    }
    // work/later.dxf, an R2000 drawing of an ellipse (and a multi-line text
    // when `withText`), kinds an R12 drawing has no place for; an empty path
    // when it could not be made.
    QString LaterDrawing(bool withText)
    {
        const QString later = Path("work/later.dxf");
        const QString made = Python("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2000')\n"
                                    "d.modelspace().add_ellipse((0, 0), (4, 0), 0.5)\n"
                                    "if sys.argv[2] == '1':\n"
                                    "    d.modelspace().add_mtext('note')\n"
                                    "d.saveas(sys.argv[1])\n",
                                    {later, withText ? QStringLiteral("1") : QStringLiteral("0")});
        return made.isNull() ? QString() : later;
    }
    // A refused save left the kept folder holding the drawing as it was and nothing else.
    void ExpectKeptAsItWas(const QString& plan, const QByteArray& before)
    {
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        EXPECT_EQ(QDir(Path("kept")).entryList(QDir::Files | QDir::Hidden), QStringList({"plan.dxf"}));
    }

    // The describing line of each drawing, LTSCALE and all.
    QStringList Describe(const QStringList& drawings) const
    {
        return Python(kDescribe, drawings).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// A drawing of each version, changed and saved in place and under another
// name: both files keep the version and every entity, and pass the audit.
TEST_F(DrawingSaveProgram, SavingKeepsTheVersionTheDrawingWasReadIn)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    // All in one run of the program, each drawing opened, changed, saved and
    // closed in turn: a run costs far more than these small drawings, above
    // all under the checkers.
    const QStringList versions = {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};
    QStringList plans;
    QString commands;
    for (const QString& name : versions) {
        const QString plan = Path("work/" + name + ".dxf");
        ASSERT_FALSE(Python(kMakeDrawing, {name, plan}).isNull()) << name.toStdString();
        plans << plan;
        commands += QStringLiteral("_OPEN %1\nSETVAR LTSCALE 7\n_SAVE %1\n_SAVE %2\n_CLOSE\n")
                        .arg(plan, Path("work/" + name + "-copy.dxf"));
    }
    const QStringList before = Describe(plans);
    ASSERT_EQ(before.size(), versions.size());
    ASSERT_TRUE(RunScript(Script("versions.scr", commands + QStringLiteral("_EXIT\n"))));

    QStringList saved;
    for (qsizetype i = 0; i < versions.size(); ++i)
        saved << plans[i] << Path("work/" + versions[i] + "-copy.dxf");
    const QStringList after = Describe(saved);
    ASSERT_EQ(after.size(), saved.size());
    for (qsizetype i = 0; i < versions.size(); ++i) {
        SCOPED_TRACE(versions[i].toStdString());
        const QString expected = QString(before[i]).replace(QStringLiteral(" 1.0 True"), QStringLiteral(" 7.0 True"));
        EXPECT_EQ(after.mid(2 * i, 2), QStringList({expected, expected}));
        EXPECT_TRUE(QFileInfo::exists(Path("work/" + versions[i] + ".bak")));
    }
}

// The shared drawing behind a link gets the change; the link stays a link
// and the backup of the previous drawing lies beside the shared file.
TEST_F(DrawingSaveProgram, SavingThroughALinkChangesTheSharedDrawing)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    ASSERT_TRUE(QDir(Path("")).mkpath("shared"));
    const QString shared = Path("shared/plan.dxf");
    ASSERT_FALSE(Python(kMakeDrawing, {"R2000", shared}).isNull());
    const QString link = Path("work/plan.dxf");
    ASSERT_TRUE(QFile::link("../shared/plan.dxf", link));

    const QString script = Script("link.scr", QStringLiteral("SETVAR LTSCALE 7\n_SAVE %1\n_EXIT\n").arg(link));
    ASSERT_TRUE(RunScriptOn(link, script));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), shared);
    EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(shared, "$LTSCALE").toDouble(), 7.0);
    EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(shared, "$ACADVER"), "AC1015");
    const QString backup = Path("shared/plan.bak");
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(backup, "$LTSCALE").toDouble(), 1.0);
    EXPECT_FALSE(QFileInfo::exists(Path("work/plan.bak")));
}

// A drawing in a folder marked read-only is not saved there: the program
// says so, and the folder holds the drawing as it was and nothing else.
TEST_F(DrawingSaveProgram, ReadOnlyFolderRefusesTheSaveWithAMessage)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    QByteArray before;
    const QString plan = KeptPlan(QStringLiteral("R2000"), &before);
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(Path("kept")).constData(), 0555), 0);

    // The refused save ends the script; the program then waits for its user,
    // so the test waits for the message and ends the program itself.
    const QString script =
        Script("kept.scr", QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 7\n_SAVE %1\n_EXIT\n").arg(plan));
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(true));
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {"-nologo", plan, "-b", script});
    QDeadlineTimer deadline(60000);
    while (!CommandLog().contains(QStringLiteral("its folder is read-only")) && !deadline.hasExpired() &&
           program.state() != QProcess::NotRunning)
        program.waitForFinished(200);
    program.kill();
    program.waitForFinished();
    ::chmod(QFile::encodeName(Path("kept")).constData(), 0755);

    ExpectKeptAsItWas(plan, before);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("its folder is read-only"))) << log.toStdString();
}

// An R12 drawing given entities R12 has no place for (pasted from a later
// drawing) is not saved over: the drawing stays as it was, and the command
// window says which kinds keep it from being saved and what to do instead.
TEST_F(DrawingSaveProgram, AnR12DrawingThatCannotHoldWhatItWasGivenSaysWhyItIsNotSaved)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    QByteArray before;
    const QString plan = KeptPlan(QStringLiteral("R12"), &before);
    ASSERT_FALSE(plan.isEmpty());
    const QString later = LaterDrawing(true);
    ASSERT_FALSE(later.isEmpty());
    const QString script = Script("paste.scr", QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                                                              "_CLIPCOPY\nALL\n\n_OPEN\n%1\n_CLIPPASTE\n0,0\n"
                                                              "_SAVE %1\n_EXIT\n")
                                                   .arg(plan));
    EXPECT_FALSE(RunScriptOn(later, script)) << "the refused save ends the unattended run";

    ExpectKeptAsItWas(plan, before);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("An R12 drawing cannot hold ELLIPSE, MTEXT; save it in a later version.")))
        << log.toStdString();
}

// SAVEAS takes a format and a version before the name, as scripts write it
// ("_SAVEAS _DXF R12 plan.dxf", or the two words alone and the name on the
// next line), and any other answer as the name, spaces and all. A file before
// the 2007 format writes its names in one code page: a Greek layer of a
// drawing in the Western page is written in the Greek one, so that readers
// which check names take it, and an R12 linetype is its dashes only (no
// element flags); names that no one page holds refuse the save and say why.
TEST_F(DrawingSaveProgram, SaveAsTakesAFormatAndVersionAndWritesNamesInAPageThatHoldsThem)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf checks the drawings";
    const QString greek = Path("work/greek12.dxf");
    const QString modern = Path("work/modern.dxf");
    const QString spaced = Path("work/later name.dxf");
    const QString mixed = Path("work/mixed12.dxf");
    const QString script =
        Script("formats.scr", QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                                             "LINETYPE L DASHED\n\n\n"
                                             "-LAYER M \u039b\u0391\u0392 L DASHED \u039b\u0391\u0392\n\n"
                                             "PLINE 0,0 10,0 10,5\n\n"
                                             "_SAVEAS _DXF R12 %1\n"
                                             "_SAVEAS _DXF 2018 %2\n"
                                             "_SAVEAS DXF 2004\n%3\n"
                                             "-LAYER M Gr\u00f6\u00dfe\n\n"
                                             "_SAVEAS _DXF R12 %4\n"
                                             "_EXIT\n")
                                  .arg(greek, modern, spaced, mixed));
    const qsizetype before = CommandLog().size();
    EXPECT_FALSE(RunScript(script)) << "the refused save ends the unattended run";
    const QString log = CommandLog().mid(before);

    const QStringList read =
        Python("import sys, ezdxf\n"
               "for path in sys.argv[1:]:\n"
               "    d = ezdxf.readfile(path)\n"
               "    layers = [l.dxf.name for l in d.layers if l.dxf.name not in ('0', 'Defpoints')]\n"
               "    kinds = [(e.dxftype(), e.dxf.layer) for e in d.modelspace()]\n"
               "    print(ascii((d.acad_release, d.header.get('$DWGCODEPAGE'), layers, kinds,\n"
               "                 len(d.audit().errors))))\n",
               {greek, modern, spaced})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(read, QStringList({
                        R"(('R12', 'ANSI_1253', ['\u039b\u0391\u0392'], [('POLYLINE', '\u039b\u0391\u0392')], 0))",
                        R"(('R2018', 'ANSI_1252', ['\u039b\u0391\u0392'], [('LWPOLYLINE', '\u039b\u0391\u0392')], 0))",
                        R"(('R2004', 'ANSI_1253', ['\u039b\u0391\u0392'], [('LWPOLYLINE', '\u039b\u0391\u0392')], 0))",
                    }))
        << log.toStdString();
    EXPECT_EQ(DxfGroupsOf(greek, QStringLiteral("LTYPE"), 49).size(), 2) << "DASHED lost its dashes";
    EXPECT_TRUE(DxfGroupsOf(greek, QStringLiteral("LTYPE"), 74).isEmpty());
    EXPECT_FALSE(DxfGroupsOf(modern, QStringLiteral("LTYPE"), 74).isEmpty()) << "later versions keep the flags";

    EXPECT_FALSE(QFileInfo::exists(mixed));
    EXPECT_TRUE(log.contains(QStringLiteral("An R12 drawing writes its names in one code page, and none holds the "
                                            "letters of \"\u039b\u0391\u0392\" with those of its other names; "
                                            "save it in release 2007 or later.")))
        << log.toStdString();
}

// DWGTITLED is 0 for a new drawing (DWGPREFIX then names a folder of the
// settings, not the drawing's) and 1 once it is saved; an opened drawing is titled.
TEST_F(DrawingSaveProgram, NewDrawingIsUntitledUntilItsFirstSave)
{
    const QString saved = Path("work/first.dxf");
    const QString script =
        Script("titled.scr", QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                            "(princ (strcat \"[T=\" (itoa (getvar \"DWGTITLED\")) \"]\"))\n"
                                            "_SAVE %1\n"
                                            "(princ (strcat \"[T=\" (itoa (getvar \"DWGTITLED\")) \"]\"))\n"
                                            "(princ (strcat \"[P=\" (getvar \"DWGPREFIX\") \"]\"))\n"
                                            "_EXIT\n")
                                 .arg(saved));
    ASSERT_TRUE(RunScript(script));
    QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[T=0]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[T=1]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[P=%1/]").arg(Path("work")))) << log.toStdString();

    const QString opened =
        Script("opened.scr", QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                            "(princ (strcat \"[O=\" (itoa (getvar \"DWGTITLED\")) \"]\"))\n"
                                            "_EXIT\n"));
    ASSERT_TRUE(RunScriptOn(saved, opened));
    log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[O=1]"))) << log.toStdString();
}

// A name typed without an extension names a drawing file: "plan" saves
// plan.dxf, which reads back, and no file of the bare name; "plan" opens it
// again.
TEST_F(DrawingSaveProgram, ANameTypedWithoutAnExtensionSavesAndOpensADxfFile)
{
    const QString script =
        Script("bare.scr", QStringLiteral("SETVAR USERI1 4\n_SAVE %1\n_EXIT\n").arg(Path("work/plan")));
    ASSERT_TRUE(RunScript(script));
    EXPECT_FALSE(QFileInfo::exists(Path("work/plan")));
    ASSERT_TRUE(QFileInfo::exists(Path("work/plan.dxf")));
    EXPECT_EQ(DxfHeaderValue(Path("work/plan.dxf"), QStringLiteral("$USERI1")), QStringLiteral("4"));

    const QString reopen = Script(
        "reopen.scr",
        QStringLiteral("_OPEN %1\nSETVAR USERI1 5\n_SAVE %2\n_EXIT\n").arg(Path("work/plan"), Path("work/again.dxf")));
    ASSERT_TRUE(RunScript(reopen));
    EXPECT_EQ(DxfHeaderValue(Path("work/again.dxf"), QStringLiteral("$USERI1")), QStringLiteral("5"));
}

// A drawing saved under the name its backup would have (plan.bak) keeps
// every later save: the previous drawing is not put back over the new one,
// and no other file is left beside it.
TEST_F(DrawingSaveProgram, ADrawingNamedAsItsBackupKeepsEachSave)
{
    const QString named = Path("work/plan.bak");
    const QString script = Script("own.scr", QStringLiteral("SETVAR LTSCALE 2\n_SAVE %1\nSETVAR LTSCALE 3\n_SAVE %1\n"
                                                            "SETVAR LTSCALE 4\n_SAVE %1\n_EXIT\n")
                                                 .arg(named));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(DxfHeaderValue(named, QStringLiteral("$LTSCALE")).toDouble(), 4.0);
    if (HasDxfLibrary()) {
        EXPECT_EQ(Describe({named}).size(), 1) << "the saved drawing does not read back";
    }
    EXPECT_EQ(QDir(Path("work")).entryList({QStringLiteral("plan*")}, QDir::Files | QDir::Hidden),
              QStringList({"plan.bak"}));
}

// PSTYLEPOLICY decides the plot style mode of every new drawing; the
// saved drawing carries it, in the version the profile names (R2007).
TEST_F(DrawingSaveProgram, NewDrawingsTakeThePlotStylePolicyAndTheProfilesVersion)
{
    for (const int policy : {0, 1}) {
        const QString saved = Path(QStringLiteral("work/policy%1.dxf").arg(policy));
        const QString script = Script(
            "policy.scr", QStringLiteral("SETVAR PSTYLEPOLICY %1\n_NEW\n_SAVE %2\n_EXIT\n").arg(policy).arg(saved));
        ASSERT_TRUE(RunScript(script));
        EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(saved, "$PSTYLEMODE"), QString::number(policy));
        EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(saved, "$ACADVER"), "AC1021");
    }
}

} // namespace

namespace {

// A header value its variable's 16 bits cannot hold is not cut into another
// number on the way in (99999 would come back as -31073): the variable keeps
// its default, and the open says so. A value the type holds stays as it came,
// also one the variable would refuse if set, so that a file read and saved
// again keeps it. Every saved file passes the audit.
TEST_F(DrawingSaveProgram, AHeaderValueItsVariableCannotHoldIsNotCutIntoAnotherNumber)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    struct Case
    {
        const char* variable;
        const char* code;
        const char* value;
        double saved;
        bool defaultKept;
    };
    const Case cases[] = {
        {"$LUPREC", "70", "99999", 4, true},    {"$LUPREC", "70", "-40000", 4, true},
        {"$CECOLOR", "62", "65537", 256, true}, {"$LUPREC", "70", "12", 12, false},
        {"$LUNITS", "70", "9", 9, false},       {"$LTSCALE", "40", "0", 0, false},
    };
    // All drawings in one run of the program, each opened, saved and closed
    // in turn, with the command log on: a run costs far more than these small
    // drawings, above all under the checkers. Each message names its value.
    ASSERT_TRUE(RunScript(Script("log.scr", QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"))));
    QStringList saved;
    QString commands;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("header%1").arg(saved.size() + 1);
        const QString drawing =
            Write("work/" + name + ".dxf",
                  QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n"
                                 "AC1015\n9\n%1\n%2\n%3\n0\nENDSEC\n0\n"
                                 "SECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")
                      .arg(QLatin1String(c.variable), QLatin1String(c.code), QLatin1String(c.value)));
        saved << Path("work/" + name + "-saved.dxf");
        commands += QStringLiteral("_OPEN %1\n_SAVE %2\n_CLOSE\n").arg(drawing, saved.last());
    }
    const qsizetype before = CommandLog().size();
    ASSERT_TRUE(RunScript(Script("headers.scr", commands + QStringLiteral("_EXIT\n"))));
    const QString log = CommandLog().mid(before);
    const QStringList audits = Python("import sys, ezdxf\n"
                                      "for path in sys.argv[1:]:\n"
                                      "    print(len(ezdxf.readfile(path).audit().errors))\n",
                                      saved)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(audits.size(), saved.size());
    EXPECT_FALSE(log.contains(QStringLiteral("requires recovery"))) << log.toStdString();

    for (qsizetype i = 0; i < saved.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.variable), QLatin1String(c.value)).toStdString());
        EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(saved[i], QLatin1String(c.variable)).toDouble(), c.saved);
        EXPECT_EQ(audits[i], QStringLiteral("0"));
        EXPECT_EQ(log.contains(QStringLiteral("%1 %2 does not fit a 16-bit whole number; the default is kept.")
                                   .arg(QLatin1String(c.variable), QLatin1String(c.value))),
                  c.defaultKept)
            << log.toStdString();
    }
}

// The same for the 16-bit and 8-bit groups of entities and table records: a
// colour of 99999, a flag of 70000, an underlay's flags of 1000 or contrast of
// 300 keep the default (ByLayer, colour 7, no flags, shown, full contrast)
// instead of being cut into another number and saved as that, and the open
// says so, without sending the drawing to recovery. A value the group holds
// stays as it came.
TEST_F(DrawingSaveProgram, AGroupItsTypeCannotHoldKeepsTheDefault)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    const QString drawing = Write(
        "work/groups.dxf", QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n"
                                          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
                                          "0\nLAYER\n2\nWALLS\n70\n70000\n62\n-70000\n6\n"
                                          "CONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                                          "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWALLS\n62\n"
                                          "99999\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                                          "0\nCIRCLE\n8\n0\n62\n5\n10\n0\n20\n0\n30\n0\n40\n2\n"
                                          "0\nPDFUNDERLAY\n5\nF40\n100\nAcDbEntity\n8\n0\n100\nAcDbUnderlayReference\n"
                                          "340\nF30\n10\n0\n20\n0\n30\n0\n41\n1\n42\n1\n43\n1\n50\n0\n"
                                          "280\n1000\n281\n300\n282\n25\n"
                                          "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
                                          "0\nPDFDEFINITION\n5\nF30\n100\nAcDbUnderlayDefinition\n1\nplan.pdf\n2\n1\n"
                                          "0\nENDSEC\n0\nEOF\n"));
    QString log;
    const QString saved = SaveLoggingWhatIsSaid(drawing, "groups-saved", &log);
    ASSERT_FALSE(saved.isEmpty());

    EXPECT_EQ(Python("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "layer = d.layers.get('WALLS')\n"
                     "kinds = {e.dxftype(): e for e in d.modelspace()}\n"
                     "pdf = kinds['PDFUNDERLAY'].dxf\n"
                     "print(len(d.audit().errors), layer.dxf.flags, layer.dxf.color, kinds['LINE'].dxf.color,\n"
                     "      kinds['CIRCLE'].dxf.color, pdf.flags, pdf.contrast, pdf.fade)\n",
                     {saved})
                  .trimmed(),
              QStringLiteral("0 0 7 256 5 2 100 25"));
    const std::pair<const char*, const char*> told[] = {
        {"LAYER group 70 value 70000", "a 16-bit"},      {"LAYER group 62 value -70000", "a 16-bit"},
        {"LINE group 62 value 99999", "a 16-bit"},       {"PDFUNDERLAY group 280 value 1000", "an 8-bit"},
        {"PDFUNDERLAY group 281 value 300", "an 8-bit"},
    };
    for (const auto& [group, type] : told)
        EXPECT_TRUE(log.contains(QStringLiteral("%1 does not fit %2 whole number; the default is kept.")
                                     .arg(QLatin1String(group), QLatin1String(type))))
            << group << "\n"
            << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("group 282"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("requires recovery"))) << log.toStdString();
}

// In extended data and in a record's values each value's place counts to the
// application that wrote them: one that does not fit its group keeps its place
// (a 16-bit one of extended data as the 32-bit group 1071 with its number, a
// record's as the nearest number its group holds), so the values after it do
// not move up, and the open says so.
TEST_F(DrawingSaveProgram, AValueThatDoesNotFitKeepsItsPlaceInExtendedDataAndRecords)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    const QString drawing = Path("work/places.dxf");
    ASSERT_FALSE(Python("import sys, ezdxf\n"
                        "d = ezdxf.new('R2010')\n"
                        "d.appids.new('SURVEY')\n"
                        "line = d.modelspace().add_line((0, 0), (1, 1))\n"
                        "line.set_xdata('SURVEY', [(1000, 'a'), (1070, 99999), (1070, -40000), (1000, 'b')])\n"
                        "d.rootdict.add_xrecord('SURVEY_DATA').reset(\n"
                        "    [(1, 'first'), (70, 99999), (280, 300), (1070, 70000), (1, 'last')])\n"
                        "d.saveas(sys.argv[1])\n",
                        {drawing})
                     .isNull());
    QString log;
    const QString saved = SaveLoggingWhatIsSaid(drawing, "places-saved", &log);
    ASSERT_FALSE(saved.isEmpty());

    EXPECT_EQ(Python("import sys, ezdxf\n"
                     "from ezdxf import recover\n"
                     "_, audit = recover.readfile(sys.argv[1])\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "line = d.modelspace().query('LINE')[0]\n"
                     "print(len(audit.errors), [tuple(t) for t in line.get_xdata('SURVEY')])\n"
                     "print([tuple(t) for t in d.rootdict['SURVEY_DATA'].tags])\n",
                     {saved})
                  .trimmed(),
              QStringLiteral("0 [(1000, 'a'), (1071, 99999), (1071, -40000), (1000, 'b')]\n"
                             "[(1, 'first'), (70, 32767), (280, 255), (1071, 70000), (1, 'last')]"));
    for (const char* told : {"LINE group 1070 value 99999 does not fit a 16-bit whole number; kept in its place as "
                             "group 1071, a 32-bit whole number.",
                             "XRECORD group 70 value 99999 does not fit a 16-bit whole number; kept in its place "
                             "as 32767.",
                             "XRECORD group 280 value 300 does not fit an 8-bit whole number; kept in its place "
                             "as 255."})
        EXPECT_TRUE(log.contains(QString::fromLatin1(told))) << told << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("requires recovery"))) << log.toStdString();
}

// The same for the groups of an object of a kind this program does not know,
// which it keeps for the application that wrote it: no default stands for
// such a group, and left out it would move the groups after it up.
TEST_F(DrawingSaveProgram, AValueThatDoesNotFitKeepsItsPlaceInAnObjectOfAnUnknownKind)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf checks the drawing";
    const QString drawing =
        Write("work/unknown.dxf", QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                                                 "0\nLINE\n8\n0\n62\n99999\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                                 "0\nSURVEYMARK\n8\n0\n10\n1\n20\n2\n30\n0\n70\n99999\n1\nfirst\n"
                                                 "280\n300\n1\nlast\n0\nENDSEC\n0\nEOF\n"));
    QString log;
    const QString saved = SaveLoggingWhatIsSaid(drawing, "unknown-saved", &log);
    ASSERT_FALSE(saved.isEmpty());

    QStringList kept;
    QString current;
    for (const auto& [code, value] : DxfFileGroups(saved)) {
        if (code == 0)
            current = value;
        else if (current == QLatin1String("SURVEYMARK") && (code == 70 || code == 1 || code == 280))
            kept << QStringLiteral("%1 %2").arg(code).arg(value);
    }
    EXPECT_EQ(kept, (QStringList{"70 32767", "1 first", "280 255", "1 last"}));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("LINE"), 62), QStringList());
    EXPECT_EQ(Python("import sys\n"
                     "from ezdxf import recover\n"
                     "d, audit = recover.readfile(sys.argv[1])\n"
                     "print(len(audit.errors), [e.dxftype() for e in d.modelspace()])\n",
                     {saved})
                  .trimmed(),
              QStringLiteral("0 ['LINE']"));
    for (const char* told :
         {"SURVEYMARK group 70 value 99999 does not fit a 16-bit whole number; kept in its place as 32767.",
          "SURVEYMARK group 280 value 300 does not fit an 8-bit whole number; kept in its place as 255.",
          "LINE group 62 value 99999 does not fit a 16-bit whole number; the default is kept."})
        EXPECT_TRUE(log.contains(QString::fromLatin1(told))) << told << "\n" << log.toStdString();
}

} // namespace

namespace {

// A run without a window whose save fails ends with the save's reason on its
// error stream, not only in the command window nobody sees: a folder marked
// read-only, and an R12 drawing given kinds R12 has no place for.
TEST_F(DrawingSaveProgram, AFailedSaveOfARunWithoutAWindowSaysWhyOnTheErrorStream)
{
    if (!HasDxfLibrary())
        GTEST_SKIP() << "python3 with ezdxf makes and checks the drawings";
    QByteArray before;
    const QString plan = KeptPlan(QStringLiteral("R12"), &before);
    ASSERT_FALSE(plan.isEmpty());
    const QString later = LaterDrawing(false);
    ASSERT_FALSE(later.isEmpty());
    struct Case
    {
        const char* name;
        QString opened;
        QString commands; // before the save
        bool readOnlyFolder;
        QString reason;
    };
    const Case cases[] = {
        {"folder", plan, QStringLiteral("SETVAR LTSCALE 7\n"), true,
         QStringLiteral("%1 was not saved: its folder is read-only.").arg(plan)},
        {"kinds", later, QStringLiteral("SETVAR FILEDIA 0\n_CLIPCOPY\nALL\n\n_OPEN\n%1\n_CLIPPASTE\n0,0\n").arg(plan),
         false, QStringLiteral("An R12 drawing cannot hold ELLIPSE; save it in a later version.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder) {
            ASSERT_EQ(::chmod(QFile::encodeName(Path("kept")).constData(), 0555), 0);
        }
        const QString script =
            Script(QLatin1String(c.name) + ".scr", c.commands + QStringLiteral("_SAVE %1\n_EXIT\n").arg(plan));
        QString errors;
        EXPECT_FALSE(RunScriptOn(c.opened, script, {}, &errors)) << "the refused save ends the run";
        ::chmod(QFile::encodeName(Path("kept")).constData(), 0755);

        EXPECT_TRUE(errors.contains(QStringLiteral("Could not save %1: %2").arg(plan, c.reason)))
            << errors.toStdString();
        ExpectKeptAsItWas(plan, before);
    }
}

} // namespace
