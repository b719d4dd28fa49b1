// End-to-end under a virtual X server: the viewports of a sheet answer the
// mouse in the real program. Working in model space through one floating
// viewport, a click in the other makes that one current; a double click on
// the sheet's paper goes back to the paper, and one in a viewport seen from
// the paper works in model space through it. Skipped where Xvfb, xdotool or
// import is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <vector>

namespace {

// A floating viewport on the sheet: its centre and size on the paper, and
// the model space it shows.
QByteArray Viewport(int number, double x, double y)
{
  return QStringLiteral("0\nVIEWPORT\n8\n0\n67\n1\n10\n%1\n20\n%2\n30\n0\n40\n80\n41\n60\n68\n2\n69\n%3\n"
                        "12\n5\n22\n2.5\n45\n30\n90\n32864\n")
    .arg(x)
    .arg(y)
    .arg(number)
    .toLatin1();
}

class ViewportClicks : public ProgramOnScreen
{
protected:
  void Click(const QPoint& at, bool twice)
  {
    Tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(250);
    if (twice)
      Tool("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    else
      Tool("xdotool", {"click", "1"});
    QThread::msleep(900);
  }
  // The heavy blue frame of the viewport model space is worked in through.
  QRect CurrentFrame()
  {
    const std::vector<QPoint> blue = Pixels(QStringLiteral("viewport-clicks-shot.png"), [](const QColor& c) {
      return c.red() < 40 && c.green() > 70 && c.green() < 110 && c.blue() > 220;
    });
    QRect box;
    for (const QPoint& p : blue)
      box = box.united(QRect(p, QSize(1, 1)));
    return blue.size() > 40 ? box : QRect();
  }
};

TEST_F(ViewportClicks, AClickSwitchesViewportsAndDoubleClicksEnterAndLeaveModelSpace)
{
  // The outside library's drawing with two floating viewports on its sheet,
  // side by side 100 paper units apart.
  QFile fixture(QStringLiteral(INPUT_TEST_DATA "/dxf/outside_library_r2010.dxf"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  QByteArray text = fixture.readAll();
  const qsizetype entities = text.indexOf("ENTITIES");
  ASSERT_GT(entities, 0);
  const qsizetype end = text.indexOf("ENDSEC", entities);
  const qsizetype lineStart = text.lastIndexOf("\n  0", end);
  ASSERT_GT(lineStart, entities);
  text.insert(lineStart + 1, Viewport(2, 60, 100) + Viewport(3, 160, 100));
  const QString input = Write(QStringLiteral("work/sheet.dxf"), QString::fromUtf8(text));

  const QString window = StartOnScreen(input);
  ASSERT_FALSE(window.isEmpty()) << "no main window";
  TypeLine("SETVAR LOGFILEMODE 1");
  TypeLine("SETVAR FILEDIA 0");
  TypeLine("_.SHEET_CONTROL _ACTIVATE Layout1");
  TypeLine("._MODELMODE");

  // The first viewport is worked in: its frame gives where the other is.
  const QRect first = CurrentFrame();
  ASSERT_TRUE(first.isValid()) << "no viewport is worked in after MODELMODE";
  const double pixelsPerUnit = first.width() / 80.0;
  const QPoint second = first.center() + QPoint(int(100 * pixelsPerUnit), 0);
  const QPoint paper = first.center() + QPoint(int(50 * pixelsPerUnit), int(45 * pixelsPerUnit));

  struct Step
  {
    const char* what;
    QPoint at;
    bool twice;
    const char* cvport;
  };
  const Step steps[] = {
    {"a click in the other viewport", second, false, "3"},
    {"a double click on the paper", paper, true, "1"},
    {"a double click in the first viewport", first.center(), true, "2"},
  };
  for (const Step& step : steps) {
    Click(step.at, step.twice);
    // The variable's prompt shows its value; Esc leaves it as it is.
    TypeLine("SETVAR CVPORT");
    Tool("xdotool", {"key", "Escape"});
    QThread::msleep(400);
  }
  const QRect last = CurrentFrame();
  TypeLine("_EXIT");
  ASSERT_TRUE(program.waitForFinished(30000)) << CommandLog().right(2000).toStdString();
  const QString log = CommandLog();
  // The typed prompts, left by Esc (the double clicks' own end in a value).
  const QRegularExpression shown(QStringLiteral("Enter new value for CVPORT <(\\d+)>:[ \\t]*$"),
                                 QRegularExpression::MultilineOption);
  QStringList values;
  for (auto it = shown.globalMatch(log); it.hasNext();)
    values << it.next().captured(1);
  ASSERT_EQ(values.size(), qsizetype(std::size(steps))) << log.right(2000).toStdString();
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(values[qsizetype(i)], QString::fromLatin1(steps[i].cvport)) << steps[i].what;
  EXPECT_LT((last.center() - first.center()).manhattanLength(), 6) << "the first viewport's frame is not shown again";
}

} // namespace
