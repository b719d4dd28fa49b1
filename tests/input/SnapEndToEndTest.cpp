// End-to-end: the real program answers a script's point prompts with object
// snaps and point modifiers on the lines of an opened drawing.
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

class SnapEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
  bool RunScript(const QString& text)
  {
    const QString script = Path("work/snaps.scr");
    WriteAll(script, text.toUtf8());
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment());
    process.setWorkingDirectory(Path("work"));
    process.start(OrvelProgramPath(), {"-nologo", "-b", script});
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return false;
    }
    errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }
  // The X, Y and Z of a point header variable in a written drawing.
  static QList<double> HeaderPoint(const QString& dxf, const QString& name)
  {
    const QStringList lines = dxf.split(QLatin1Char('\n'));
    QList<double> xyz;
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].trimmed() == name) {
        for (int j = i + 1; j + 1 < lines.size() && xyz.size() < 3; j += 2)
          xyz << lines[j + 1].trimmed().toDouble();
        break;
      }
    return xyz;
  }
  static QByteArray Line(double x1, double y1, double x2, double y2)
  {
    return QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .toLatin1();
  }

  QString errors;
};

TEST_F(SnapEndToEnd, AScriptSnapsToEndsIntersectionsAndMidpoints)
{
  const QString drawing = Path("work/lines.dxf");
  WriteAll(drawing, "0\nSECTION\n2\nENTITIES\n" + Line(0, 0, 10, 0) + Line(40, 5, 40, 20) + "0\nENDSEC\n0\nEOF\n");
  const QString saved = Path("work/snapped.dxf");
  ASSERT_TRUE(RunScript(QStringLiteral("_OPEN %1\n"
                                       // the end of the first line nearest the pick
                                       "SETVAR INSBASE END 9,0.1\n"
                                       // nothing there: the message, and the prompt asks again
                                       "SETVAR LIMMIN END 200,200 3,4\n"
                                       // two lines that meet only when extended
                                       "SETVAR LIMMAX INT 5,0 40,10\n"
                                       "_SAVE %2\n_EXIT\n")
                          .arg(drawing, saved)))
    << errors.toStdString();
  const QString dxf = QString::fromUtf8(ReadAll(saved));
  EXPECT_EQ(HeaderPoint(dxf, "$INSBASE"), (QList<double>{10, 0, 0}));
  EXPECT_EQ(HeaderPoint(dxf, "$LIMMIN").mid(0, 2), (QList<double>{3, 4}));
  EXPECT_EQ(HeaderPoint(dxf, "$LIMMAX").mid(0, 2), (QList<double>{40, 0}));
}

TEST_F(SnapEndToEnd, AScriptUsesFiltersFromAndTheMidpointOfTwoPoints)
{
  const QString saved = Path("work/modifiers.dxf");
  ASSERT_TRUE(RunScript(QStringLiteral("SETVAR INSBASE MTP 0,0,0 10,20,30\n"
                                       "SETVAR LIMMIN FRO 10,10 @5,0\n"
                                       "SETVAR LIMMAX .X 1,2 4,5\n"
                                       "_SAVE %1\n_EXIT\n")
                          .arg(saved)))
    << errors.toStdString();
  const QString dxf = QString::fromUtf8(ReadAll(saved));
  EXPECT_EQ(HeaderPoint(dxf, "$INSBASE"), (QList<double>{5, 10, 15}));
  EXPECT_EQ(HeaderPoint(dxf, "$LIMMIN").mid(0, 2), (QList<double>{15, 10}));
  EXPECT_EQ(HeaderPoint(dxf, "$LIMMAX").mid(0, 2), (QList<double>{1, 5}));
}

} // namespace
