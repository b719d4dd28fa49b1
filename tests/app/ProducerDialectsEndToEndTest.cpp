// End-to-end: drawings written the way other DXF producers write them open
// in the real program without the recovery question and come back from a
// save with nothing lost, as an independent DXF library reads the saved file
// strictly and audits it.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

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

    // Opens each fixture, saves it and checks the saved copy.
    template <std::size_t N>
    void OpenSaveAndCheck(const Dialect (&dialects)[N])
    {
        for (const Dialect& dialect : dialects) {
            SCOPED_TRACE(dialect.fixture);
            const QString saved = home.Path("work/saved-") + QString::fromUtf8(dialect.fixture);
            ASSERT_TRUE(OpenAndSave(Folder() + u'/' + QString::fromUtf8(dialect.fixture), {saved}))
                << output.toStdString();
            ExpectSavedHolds(saved, dialect);
        }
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
    for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
        SCOPED_TRACE(version);
        const QString name = QStringLiteral("binary_") + QString::fromLatin1(version).toLower();
        const QString ascii = home.Path("work/saved-") + name + QStringLiteral(".dxf");
        const QString binary = home.Path("work/saved-") + name + QStringLiteral(".dxb");
        ASSERT_TRUE(OpenAndSave(Folder() + u'/' + name + QStringLiteral(".dxf"), {ascii, binary}))
            << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("recovery"))) << output.toStdString();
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
    OpenSaveAndCheck(damaged);
}

} // namespace
