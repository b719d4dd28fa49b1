// End-to-end: drawings written the way other DXF producers write them open
// in the real program without the recovery question and come back from a
// save with nothing lost, as an independent DXF library reads the saved file
// strictly and audits it.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace {

QString dataScript(const char* name)
{
    return QStringLiteral(ORVEL_SOURCE_DIR "/tests/data/dxf/") + QString::fromUtf8(name);
}

struct Dialect
{
    const char* fixture;
    // Lines the description of the saved file holds (see describe_drawing.py),
    // a line listed twice at least twice.
    QStringList expected;
    // Lines it must not hold.
    QStringList unexpected = {};
};

// What the library renders a linear dimension's block with.
const QString kDimensionGeometry = QStringLiteral("holding=INSERT,INSERT,LINE,LINE,LINE,LINE,MTEXT,POINT,POINT,POINT");

class ProducerDialectsProgram : public ::testing::Test
{
protected:
    // Runs python3 on a data script; what it printed, or a null string when it failed.
    QString Python(const QString& script, const QStringList& arguments) const
    {
        return PythonPrinted(QStringList{script} + arguments, QString(), 120000);
    }

    // Opens the drawing in the program (a damaged one is recovered, as a batch
    // run answers the question with its default), saves it under each name in
    // turn and ends.
    bool OpenAndSave(const QString& drawing, const QStringList& saved)
    {
        QString commands;
        for (const QString& name : saved)
            commands += QStringLiteral("_SAVE %1\n").arg(name);
        const QString script = home.Script(QStringLiteral("save.scr"), commands + QStringLiteral("_EXIT\n"));
        return home.RunScriptOn(drawing, script, {}, &output);
    }
    // The same for several drawings in one run: each is opened, saved under
    // each of its names and closed in turn. For drawings that open without
    // recovery only (the recovery's question would take the script's next
    // line). A run costs far more than opening a small drawing, above all
    // under the checkers, where it takes over a second of processor time.
    bool OpenAndSaveEach(const QList<std::pair<QString, QStringList>>& drawings)
    {
        QString commands;
        for (const auto& [drawing, saved] : drawings) {
            commands += QStringLiteral("_OPEN %1\n").arg(drawing);
            for (const QString& name : saved)
                commands += QStringLiteral("_SAVE %1\n").arg(name);
            commands += QStringLiteral("_CLOSE\n");
        }
        const QString script = home.Script(QStringLiteral("save-each.scr"), commands + QStringLiteral("_EXIT\n"));
        return home.RunProgram(OrvelProgramPath(), {QStringLiteral("-nologo"), QStringLiteral("-b"), script}, {},
                               &output);
    }

    // What the independent library reads from the saved file, strictly: the
    // audit is clean, every layout is linked to its block, every expected line
    // is there (a line listed twice at least twice) and no unexpected one.
    void ExpectSavedHolds(const QString& saved, const Dialect& dialect)
    {
        const QString described = Python(dataScript("describe_drawing.py"), {saved});
        ASSERT_FALSE(described.isNull()) << "the saved file does not read strictly";
        const QStringList lines = described.split(u'\n');
        const std::string log = described.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("AUDIT 0 []"))) << log;
        EXPECT_TRUE(lines.contains(QStringLiteral("FIXES 0 []"))) << log;
        EXPECT_TRUE(lines.contains(QStringLiteral("HANDLES none")) ||
                    lines.contains(QStringLiteral("HANDLES unique seed-above")))
            << log;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("LAYOUT "))) {
                EXPECT_TRUE(line.endsWith(QStringLiteral(" linked"))) << line.toStdString();
            }
        }
        for (const QString& line : dialect.expected)
            EXPECT_GE(lines.count(line), dialect.expected.count(line)) << line.toStdString() << "\n" << log;
        for (const QString& line : dialect.unexpected)
            EXPECT_FALSE(lines.contains(line)) << line.toStdString() << "\n" << log;
    }

    // Opens each fixture, saves it and checks the saved copy: all in one run,
    // or, for fixtures that go through recovery, in a run each.
    enum class Opening
    {
        Plain,
        Recovered
    };
    template <std::size_t N>
    void OpenSaveAndCheck(const Dialect (&dialects)[N], Opening opening = Opening::Plain)
    {
        const auto saved = [this](const Dialect& dialect) {
            return home.Path("work/saved-") + QString::fromUtf8(dialect.fixture);
        };
        const auto original = [this](const Dialect& dialect) {
            return Folder() + u'/' + QString::fromUtf8(dialect.fixture);
        };
        if (opening == Opening::Plain) {
            QList<std::pair<QString, QStringList>> drawings;
            for (const Dialect& dialect : dialects)
                drawings.append({original(dialect), {saved(dialect)}});
            ASSERT_TRUE(OpenAndSaveEach(drawings)) << output.toStdString();
        }
        for (const Dialect& dialect : dialects) {
            SCOPED_TRACE(dialect.fixture);
            if (opening == Opening::Recovered) {
                ASSERT_TRUE(OpenAndSave(original(dialect), {saved(dialect)})) << output.toStdString();
            }
            ExpectSavedHolds(saved(dialect), dialect);
        }
    }

    // Turns the audit report file on (AUDITCTL, kept in the profile), so that
    // a recovery writes its report beside the drawing as <name>.adt.
    bool KeepAuditReports()
    {
        return home.RunScript(
            home.Script(QStringLiteral("auditctl.scr"), QStringLiteral("SETVAR AUDITCTL 1\n_EXIT\n")));
    }
    QString AuditReport(const char* fixture) const
    {
        QFile report(Folder() + u'/' + QString::fromUtf8(fixture).section(u'.', 0, 0) + QStringLiteral(".adt"));
        return report.open(QIODevice::ReadOnly) ? QString::fromUtf8(report.readAll()) : QString();
    }

    // Writes the fixtures into the work folder; false without python3 and ezdxf.
    bool MakeFixtures() { return !Python(dataScript("make_producer_dialects.py"), {Folder()}).isNull(); }
    QString Folder() const { return home.Path("work"); }

    PrivateProgramHome home;
    QString output;
};

TEST_F(ProducerDialectsProgram, EachDialectOpensAndSavesWithNothingLost)
{
    if (!MakeFixtures())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString model = QStringLiteral("*Model_Space: ");
    const Dialect dialects[] = {
        // The text style named where its handle belongs, 341 left empty.
        {"dimstyle_style_by_name.dxf",
         {model + "LINE 0 ByLayer 0.0,0.0,0.0>4.0,0.0,0.0", model + "TEXT 0 ByLayer note align=0,0 at=0,1 second=0,0",
          model + "DIMENSION 0 ByLayer block=True " + kDimensionGeometry}},
        // Layer and linetype after the MTEXT subclass marker.
        {"mtext_late_layer.dxf", {model + "MTEXT Notes DASHED late 0", model + "MTEXT Notes DASHED late 1"}},
        // BYBLOCK and BYLAYER without their linetype records.
        {"r12_byblock.dxf",
         {model + "LINE 0 ByBlock 0.0,0.0,0.0>1.0,0.0,0.0", model + "CIRCLE 0 ByLayer",
          "PART: LINE 0 ByBlock 0.0,0.0,0.0>0.0,1.0,0.0"}},
        // References flagged as followed by attributes with only a sequence end.
        {"insert_empty_attribs.dxf",
         {model + "INSERT 0 ByLayer MARK attribs=0", model + "LINE 0 ByLayer 0.0,0.0,0.0>5.0,0.0,0.0",
          "MARK: CIRCLE 0 ByLayer"},
         {model + "SEQEND 0 ByLayer", "SEQEND orphan"}},
        // Both alignment points kept as filed.
        {"text_aligned.dxf",
         {model + "TEXT 0 ByLayer aligned align=2,0 at=1.25,2.5 second=10,5",
          model + "TEXT 0 ByLayer aligned align=1,2 at=1.25,2.5 second=20,5",
          model + "TEXT 0 ByLayer aligned align=5,0 at=1.25,2.5 second=30,5"}},
        // No handle seed: the handles the program gives clash with none.
        {"r12_no_handseed.dxf", QStringList(4, model + "POLYLINE 0 ByLayer vertices=3")},
        // A section of blocks only, and one of entities only, their handles kept.
        {"blocks_only.dxf", {"BOLT: LINE 0 ByLayer 0.0,0.0,0.0>1.0,1.0,0.0"}},
        {"entities_only.dxf",
         {model + "LINE Walls ByLayer 0.0,0.0,0.0>4.0,0.0,0.0", model + "CIRCLE 0 ByLayer", "HANDLE LINE 2A",
          "HANDLE CIRCLE 2B"}},
        // Single-byte names and texts of the Western code page.
        {"r12_cp1252.dxf", {"LAYER tracé", model + "TEXT tracé ByLayer Ärger à côté align=0,0 at=0,0 second=0,0"}},
        {"r2000_cp1252.dxf", {"LAYER tracé", model + "TEXT tracé ByLayer Ärger à côté align=0,0 at=0,0 second=0,0"}},
    };
    OpenSaveAndCheck(dialects);
}

// The binary encoding of every version opens like its ASCII twin, and the
// drawing saves as ASCII (.dxf) and binary (.dxb) with its reals exact.
TEST_F(ProducerDialectsProgram, BinaryDrawingsOfEveryVersionOpenAndSaveInBothEncodings)
{
    if (!MakeFixtures())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString model = QStringLiteral("*Model_Space: ");
    Dialect drawing{nullptr,
                    {model + "LINE 0 ByLayer 0.0,0.0,0.0>4.125,0.1,0.0",
                     model + "LINE 0 ByLayer 0.0,1.0,0.0>4.125,1.1,0.0",
                     model + "LINE 0 ByLayer 0.0,2.0,0.0>4.125,2.1,0.0",
                     model + "TEXT 0 ByLayer binary align=0,0 at=1,5 second=0,0 "
                             "xdata=ORVELTEST[1000:kept,1040:2.5,1070:7,1071:70000]"}};
    const char* const versions[] = {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};
    const auto savedAs = [this](const char* version, const char* extension) {
        return home.Path("work/saved-binary_") + QString::fromLatin1(version).toLower() +
               QString::fromLatin1(extension);
    };
    QList<std::pair<QString, QStringList>> drawings;
    for (const char* version : versions)
        drawings.append(
            {Folder() + QStringLiteral("/binary_") + QString::fromLatin1(version).toLower() + QStringLiteral(".dxf"),
             {savedAs(version, ".dxf"), savedAs(version, ".dxb")}});
    ASSERT_TRUE(OpenAndSaveEach(drawings)) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("recovery"))) << output.toStdString();
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        const QString ascii = savedAs(version, ".dxf");
        const QString binary = savedAs(version, ".dxb");
        drawing.expected.append(QStringLiteral("VERSION ") + QString::fromLatin1(version));
        for (const QString& saved : {ascii, binary}) {
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.toStdString();
            EXPECT_EQ(file.read(18) == "AutoCAD Binary DXF", saved == binary) << saved.toStdString();
            ExpectSavedHolds(saved, drawing);
        }
        drawing.expected.removeLast();
    }
}

// A damaged drawing recovers with what can be kept: lines whose coordinates
// come out of order, and dimensions whose block records share one handle
// with their geometry blocks; the saved copy reads strictly.
TEST_F(ProducerDialectsProgram, DamagedDrawingsRecoverWithNothingLost)
{
    if (!MakeFixtures())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString model = QStringLiteral("*Model_Space: ");
    const Dialect damaged[] = {
        {"damaged_coordinates.dxf",
         {model + "LINE 0 ByLayer 0.0,0.0,0.0>0.0,5.0,1.0", model + "LINE 0 ByLayer 1.0,0.0,0.0>1.0,5.0,1.0",
          model + "LINE 0 ByLayer 2.0,0.0,0.0>2.0,5.0,1.0"}},
        {"damaged_dimension_handles.dxf",
         QStringList(3, model + "DIMENSION 0 ByLayer block=True " + kDimensionGeometry)},
    };
    OpenSaveAndCheck(damaged, Opening::Recovered);
}

} // namespace

namespace {

// R12 as other programs read it: sequences complete, a handle on everything
// where the header turns handles on, names and texts in the declared code
// page's bytes (the Western page's dash, the Greek page's letters).
TEST_F(ProducerDialectsProgram, R12IsWrittenAsOtherReadersReadIt)
{
    if (!MakeFixtures())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString model = QStringLiteral("*Model_Space: ");
    const Dialect r12[] = {
        {"r12_sequences_cp1252.dxf",
         {"VERSION R12", "HANDLES unique seed-above", model + "POLYLINE 0 ByLayer vertices=3",
          model + "INSERT 0 ByLayer TAG attribs=1",
          model + "TEXT 0 ByLayer Maße 2×3 – Größe align=0,0 at=0,0 second=0,0", "TAG: CIRCLE 0 ByLayer",
          "TAG: ATTDEF 0 ByLayer"},
         {"SEQEND orphan"}},
        {"r12_greek_cp1253.dxf",
         {"VERSION R12", "HANDLES unique seed-above", "LAYER ΛΑΒ", model + "INSERT ΛΑΒ ByLayer *U1 attribs=0",
          model + "TEXT ΛΑΒ ByLayer Καλημέρα align=0,0 at=0,0 second=0,0",
          "*U1: LINE ΛΑΒ ByLayer 0.0,0.0,0.0>1.0,1.0,0.0"}},
        // Only an ENTITIES section: an R12 file, as other readers take it.
        {"no_version.dxf",
         {"VERSION R12", model + "LINE 0 ByLayer 0.0,0.0,0.0>1.0,0.0,0.0",
          model + "LINE 0 ByLayer 0.0,1.0,0.0>1.0,1.0,0.0"}},
    };
    OpenSaveAndCheck(r12);
    // The attribute's text is the same as well.
    const QString attribute = PythonCodePrinted(
        QStringLiteral("import ezdxf, sys\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "print([a.dxf.text for i in d.modelspace().query('INSERT') for a in i.attribs])\n"),
        {home.Path("work/saved-r12_sequences_cp1252.dxf")});
    EXPECT_EQ(attribute.trimmed(), QStringLiteral("['Maße 2×3 – Größe']"));
}

// Odd but readable files keep every entity: handles left empty get new ones;
// reals with decimal commas, which send the drawing to recovery, are read as
// decimals; layouts whose block record link is broken are linked again;
// a hatch whose data contradicts its counts is left out, and each repair
// is a line of the audit report.
TEST_F(ProducerDialectsProgram, OddFilesRecoverWithEveryReadableEntity)
{
    if (!MakeFixtures())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    ASSERT_TRUE(KeepAuditReports());
    const QString model = QStringLiteral("*Model_Space: ");
    QStringList eightLines;
    for (int i = 0; i < 8; ++i)
        eightLines << model + QStringLiteral("LINE 0 ByLayer 0.0,%1.0,0.0>5.0,%1.0,0.0").arg(i);
    const QStringList sheets = {model + "LINE 0 ByLayer 0.0,0.0,0.0>1.0,0.0,0.0", "*Paper_Space: CIRCLE 0 ByLayer",
                                "*Paper_Space0: LINE 0 ByLayer 0.0,0.0,0.0>2.0,2.0,0.0", "LAYOUT Sheet2 linked"};
    const Dialect odd[] = {
        {"empty_handles.dxf", eightLines},
        {"decimal_commas.dxf",
         {model + "LINE 0 ByLayer 0.1,0.5,0.0>2.25,3.75,0.0", model + "LINE 0 ByLayer 0.2,0.5,0.0>2.25,4.75,0.0",
          model + "LINE 0 ByLayer 0.3,0.5,0.0>2.25,5.75,0.0"}},
        {"layout_missing_link.dxf", sheets},
        {"layout_dangling_link.dxf", sheets},
        {"layout_missing_record.dxf", sheets},
        {"hatch_hostile.dxf", {model + "HATCH 0 ByLayer", model + "LINE 0 ByLayer 0.0,0.0,0.0>1.0,1.0,0.0"}},
    };
    OpenSaveAndCheck(odd, Opening::Recovered);

    const struct
    {
        const char* fixture;
        const char* line; // of the audit report, "" for a file read without recovery
    } reports[] = {
        {"empty_handles.dxf", ""},
        {"decimal_commas.dxf", "Decimal commas"},
        {"layout_missing_link.dxf", "Layout without its block record  Sheet2"},
        {"layout_dangling_link.dxf", "Layout without its block record  Sheet2"},
        {"layout_missing_record.dxf", "Layout without its block record  Sheet2"},
        {"hatch_hostile.dxf", "Hatch whose boundary or pattern data does not hold together"},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.fixture);
        const QString text = AuditReport(report.fixture);
        if (*report.line == '\0')
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(QString::fromUtf8(report.line))) << text.toStdString();
    }
    // The well-formed hatch is kept, the hostile one only left out.
    const QString hatches =
        PythonCodePrinted(QStringLiteral("import ezdxf, sys\n"
                                         "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH')))\n"),
                          {home.Path("work/saved-hatch_hostile.dxf")});
    EXPECT_EQ(hatches.trimmed(), QStringLiteral("1"));
}

// A drawing of header values and no object (its header and an empty ENTITIES
// section) recovers like any other: the damaged header value is read as far
// as it reads and the drawing opens, saves and reads strictly, where the
// recovery used to give it up as not recoverable and show a new drawing.
TEST_F(ProducerDialectsProgram, ADrawingWithoutObjectsRecoversToo)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf"), {}).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    ASSERT_TRUE(
        home.RunScript(home.Script(QStringLiteral("log.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"))));
    const QString drawing = home.Write(QStringLiteral("work/header_only.dxf"),
                                       QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$LTSCALE\n"
                                                      "40\n2.5x\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n"
                                                      "0\nEOF\n"));
    const QString saved = home.Path(QStringLiteral("work/saved-header_only.dxf"));
    const qsizetype before = home.CommandLog().size();
    ASSERT_TRUE(OpenAndSave(drawing, {saved})) << output.toStdString();
    const QString log = home.CommandLog().mid(before);
    EXPECT_TRUE(log.contains(QStringLiteral("requires recovery"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("not recoverable"))) << log.toStdString();
    EXPECT_EQ(PythonCodePrinted(QStringLiteral("import ezdxf, sys\n"
                                               "d = ezdxf.readfile(sys.argv[1])\n"
                                               "print(len(d.audit().errors), d.header.get('$LTSCALE'))\n"),
                                {saved})
                  .trimmed(),
              QStringLiteral("0 2.5"));
}

// Every version R12 to R2018, with names and texts in several code pages:
// the saved copy reads as the original does, its version, code page, layer
// and text, and escapes only the letters the page lacks, as the original.
TEST_F(ProducerDialectsProgram, NamesAndTextsKeepTheirLettersInEveryVersionAndCodePage)
{
    const QString script = dataScript("code_page_drawings.py");
    if (Python(script, {QStringLiteral("make"), Folder()}).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QStringList drawings = QDir(Folder()).entryList({QStringLiteral("cp_*.dxf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(drawings.size(), 7 * 5);
    QStringList originals;
    QStringList copies;
    QList<std::pair<QString, QStringList>> saves;
    for (const QString& name : drawings) {
        originals << Folder() + u'/' + name;
        copies << home.Path("work/saved-") + name;
        saves.append({originals.last(), {copies.last()}});
    }
    ASSERT_TRUE(OpenAndSaveEach(saves)) << output.toStdString();
    const QStringList before = Python(script, QStringList{QStringLiteral("describe")} + originals).split(u'\n');
    const QStringList after = Python(script, QStringList{QStringLiteral("describe")} + copies).split(u'\n');
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << drawings[i].toStdString();
        EXPECT_TRUE(after[i].contains(QStringLiteral(" audit=0 "))) << after[i].toStdString();
    }
}

} // namespace
