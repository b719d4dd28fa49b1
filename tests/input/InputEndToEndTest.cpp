// End-to-end: the real program answers its prompts from a script. The
// script's answers go through the document's input engine: a point typed
// relative to the last point, a refused answer that is asked again, and a
// transparent command inside a waiting point prompt.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace {

class InputEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
  // Runs the program on a script; true when it ended by itself with 0.
  bool RunScript(const QString& text)
  {
    const QString script = Path("work/answers.scr");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
      return false;
    file.write(text.toUtf8());
    file.close();
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment());
    process.setWorkingDirectory(Path("work"));
    process.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {"-nologo", "-b", script});
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return false;
    }
    errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  // The values of the group codes that follow `marker` in a DXF file, up to
  // the next group 0.
  static QMap<int, QString> GroupsAfter(const QString& dxf, const QString& marker)
  {
    QMap<int, QString> groups;
    const QStringList lines = dxf.split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && lines[at].trimmed() != marker)
      ++at;
    if (at == lines.size())
      return groups;
    for (int i = at + 1; i + 1 < lines.size(); i += 2) {
      const int code = lines[i].trimmed().toInt();
      if (code == 0 || code == 9)
        break;
      if (!groups.contains(code))
        groups.insert(code, lines[i + 1].trimmed());
    }
    return groups;
  }

  QString errors;
};

TEST_F(InputEndToEnd, AScriptAnswersPointPromptsAndIsAskedAgainAfterABadAnswer)
{
  const QString drawing = Path("work/answers.dxf");
  ASSERT_TRUE(RunScript(QStringLiteral("SETVAR INSBASE @3,4\n"
                                       "SETVAR LIMMAX abc 20,30\n"
                                       // a transparent command inside the waiting point prompt
                                       "SETVAR LIMMIN 'SETVAR LTSCALE 2 @-1,-2\n"
                                       "_SAVE %1\n_EXIT\n")
                          .arg(drawing)))
    << errors.toStdString();
  QFile file(drawing);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString dxf = QString::fromUtf8(file.readAll());
  // Relative to the last point, which starts at the origin.
  const QMap<int, QString> insbase = GroupsAfter(dxf, QStringLiteral("$INSBASE"));
  EXPECT_EQ(insbase.value(10).toDouble(), 3.0);
  EXPECT_EQ(insbase.value(20).toDouble(), 4.0);
  // "abc" was refused and the next answer taken.
  const QMap<int, QString> limmax = GroupsAfter(dxf, QStringLiteral("$LIMMAX"));
  EXPECT_EQ(limmax.value(10).toDouble(), 20.0);
  EXPECT_EQ(limmax.value(20).toDouble(), 30.0);
  // The transparent command ran, and the point prompt then took its answer,
  // relative to the point given last (20,30).
  EXPECT_EQ(GroupsAfter(dxf, QStringLiteral("$LTSCALE")).value(40).toDouble(), 2.0);
  const QMap<int, QString> limmin = GroupsAfter(dxf, QStringLiteral("$LIMMIN"));
  EXPECT_EQ(limmin.value(10).toDouble(), 19.0);
  EXPECT_EQ(limmin.value(20).toDouble(), 28.0);
}

} // namespace
