// End-to-end: drawings written the way other DXF producers write them open
// in the real program without the recovery question and come back from a
// save with nothing lost, as an independent DXF library reads the saved file
// strictly and audits it.
#include "tests/support/PrivateProgramHome.h"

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

class ProducerDialectsProgram : public ::testing::Test
{
protected:
  // Runs python3 on a data script; what it printed, or a null string when it failed.
  QString Python(const QString& script, const QStringList& arguments) const
  {
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
      return QString();
    const QString printed = QString::fromUtf8(python.readAll());
    return printed.isNull() ? QStringLiteral("") : printed;
  }

  // Opens the drawing in the program, saves it under `saved` and ends.
  bool OpenAndSave(const QString& drawing, const QString& saved)
  {
    const QString script = home.Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved));
    return home.RunScriptOn(drawing, script, {}, &output);
  }

  PrivateProgramHome home;
  QString output;
};

TEST_F(ProducerDialectsProgram, EachDialectOpensAndSavesWithNothingLost)
{
  const QString folder = home.Path("work");
  if (Python(dataScript("make_producer_dialects.py"), {folder}).isNull())
    GTEST_SKIP() << "python3 with the ezdxf module is not installed";
  const QString model = QStringLiteral("*Model_Space: ");
  const Dialect dialects[] = {
    // The text style named where its handle belongs, 341 left empty.
    {"dimstyle_style_by_name.dxf",
     {model + "LINE 0 ByLayer", model + "TEXT 0 ByLayer note align=0,0 at=0,1 second=0,0",
      model + "DIMENSION 0 ByLayer block=True"}},
    // Layer and linetype after the MTEXT subclass marker.
    {"mtext_late_layer.dxf", {model + "MTEXT Notes DASHED late 0", model + "MTEXT Notes DASHED late 1"}},
    // BYBLOCK and BYLAYER without their linetype records.
    {"r12_byblock.dxf", {model + "LINE 0 ByBlock", model + "CIRCLE 0 ByLayer", "PART: LINE 0 ByBlock"}},
    // References flagged as followed by attributes with only a sequence end.
    {"insert_empty_attribs.dxf",
     {model + "INSERT 0 ByLayer MARK attribs=0", model + "LINE 0 ByLayer", "MARK: CIRCLE 0 ByLayer"},
     {model + "SEQEND 0 ByLayer", "SEQEND orphan"}},
    // Both alignment points kept as filed.
    {"text_aligned.dxf",
     {model + "TEXT 0 ByLayer aligned align=2,0 at=1.25,2.5 second=10,5",
      model + "TEXT 0 ByLayer aligned align=1,2 at=1.25,2.5 second=20,5",
      model + "TEXT 0 ByLayer aligned align=5,0 at=1.25,2.5 second=30,5"}},
    // No handle seed: the handles the program gives clash with none.
    {"r12_no_handseed.dxf", QStringList(4, model + "POLYLINE 0 ByLayer vertices=3")},
    // A section of blocks only.
    {"blocks_only.dxf", {"BOLT: LINE 0 ByLayer"}},
    // Single-byte names and texts of the Western code page.
    {"r12_cp1252.dxf", {"LAYER tracé", model + "TEXT tracé ByLayer Ärger à côté align=0,0 at=0,0 second=0,0"}},
    {"r2000_cp1252.dxf", {"LAYER tracé", model + "TEXT tracé ByLayer Ärger à côté align=0,0 at=0,0 second=0,0"}},
  };
  for (const Dialect& dialect : dialects) {
    SCOPED_TRACE(dialect.fixture);
    const QString saved = home.Path("work/saved-") + QString::fromUtf8(dialect.fixture);
    ASSERT_TRUE(OpenAndSave(folder + u'/' + QString::fromUtf8(dialect.fixture), saved)) << output.toStdString();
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
}

} // namespace
