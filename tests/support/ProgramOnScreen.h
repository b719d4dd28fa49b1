#pragma once

// A test of the real program on a virtual X server of its own: the server
// starts before each test (the test is skipped where Xvfb, xdotool or import
// is missing), a program still running in `program` is ended after it, and
// tools (xdotool, import) run against the test's display.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <functional>
#include <vector>

class ProgramOnScreen : public ::testing::Test, protected PrivateProgramHome
{
protected:
  void SetUp() override
  {
    if (const QString why = xvfb.StartForScreenTest(display); !why.isEmpty())
      GTEST_SKIP() << why.toStdString();
  }
  void TearDown() override
  {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
    }
    xvfb.Stop();
  }

  QString Tool(const QString& name, const QStringList& arguments) const
  {
    return VirtualDisplay::RunTool(display, ProgramEnvironment(true), name, arguments);
  }
  // Starts the program on `drawing` on the test's display, with `settings`
  // ("NAME=value") added to its environment, and waits for its main window:
  // sized 1200 by 900 and focused. The window's id; empty when none showed.
  // What the program shows next is waited for by what comes next: typed
  // lines by their echo in the command log, pictures by `PixelsWhen`.
  QString StartOnScreen(const QString& drawing, const QStringList& settings = {})
  {
    return StartOnScreenWith({drawing}, settings);
  }
  // The same with `arguments` after "-nologo" (switches, drawings).
  QString StartOnScreenWith(const QStringList& arguments, const QStringList& settings = {})
  {
    QProcessEnvironment environment = ProgramEnvironment(true);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display);
    for (const QString& setting : settings)
      environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(Path("work"));
    errors.clear();
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), QStringList{"-nologo"} + arguments);
    const QString window =
      Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Orvel"}).section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
      return window;
    Tool("xdotool", {"windowsize", "--sync", window, "1200", "900"});
    Tool("xdotool", {"windowfocus", "--sync", window});
    return window;
  }
  // The command log turned on from the keyboard once the program takes it.
  bool TypeCommandLogOn()
  {
    return PrivateProgramHome::TypeCommandLogOn([this](const QStringList& arguments) { return Tool("xdotool", arguments); });
  }
  // Types a line into the focused window and waits until the program took
  // it (see `TypeLineAndWait`); a line that ends the program is taken when
  // the program has ended. False when it never was.
  bool TypeLine(const QString& text)
  {
    return TypeLineAndWait([this](const QStringList& arguments) { return Tool("xdotool", arguments); }, text,
                           [this] { return Ended(program); });
  }
  // A screenshot of the whole screen, kept beside the build folder as `name`.
  // The shot is taken into the test's own folder and read there: tests
  // running side by side may keep shots under one name.
  QImage Screenshot(const QString& name)
  {
    const QString shot = Path(QStringLiteral("shot-") + name);
    // On a heavily loaded machine the grabber can fail and leave half a
    // file: a picture that does not read is taken again.
    QImage image;
    for (int attempt = 0; attempt < 3 && image.isNull(); ++attempt) {
      QFile::remove(shot);
      Tool("import", {"-window", "root", shot});
      image = QImage(shot);
    }
    const QString kept = QStringLiteral(ORVEL_BUILD_BIN_DIR "/../") + name;
    QFile::remove(kept);
    QFile::copy(shot, kept);
    return image;
  }
  // The screen's pixels that pass `test`, from a screenshot kept beside the
  // build folder as `name`. The shot is taken into the test's own folder and
  // read there: tests running side by side may keep shots under one name.
  template <class Test>
  std::vector<QPoint> Pixels(const QString& name, Test test)
  {
    const QImage image = Screenshot(name);
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (test(image.pixelColor(x, y)))
          found.emplace_back(x, y);
    return found;
  }

#ifdef ORVEL_SOURCE_DIR
  // A small drawing of `lines` lines from the repo's own generator; empty when it could not be made.
  QString LineDrawing(int lines = 20)
  {
    const QString file = Path(QStringLiteral("work/lines.dxf"));
    QProcess make;
    make.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVEL_SOURCE_DIR "/bench/large_drawing/make_line_drawing.py"),
                                                    QString::number(lines), file});
    return make.waitForFinished(30000) && make.exitCode() == 0 ? file : QString();
  }
#endif

  // What the program wrote to its error stream so far. The stream is read
  // as it comes, so a test that looks at it while the program runs reads it
  // here only.
  QString Errors()
  {
    program.waitForReadyRead(0);
    errors += QString::fromUtf8(program.readAllStandardError());
    return errors;
  }

  // The program's windows on the screen: its main window, and menus,
  // dialogs and tool windows while they are up.
  QStringList ShownWindows() const
  {
    return Tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // The top-left corner of a window on the screen; (0, 0) when it is not known.
  QPoint Origin(const QString& window) const
  {
    const QRegularExpression position(QStringLiteral("Position: (\\d+),(\\d+)"));
    const auto match = position.match(Tool("xdotool", {"getwindowgeometry", window}));
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint();
  }
  // Moves the pointer to `at` and clicks `button` there.
  void Click(const QPoint& at, const char* button = "1")
  {
    Tool("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    Tool("xdotool", {"click", button});
  }
  // The id of a visible window titled exactly `title`, once there is one;
  // empty when none came.
  QString VisibleWindow(const QString& title)
  {
    QString id;
    WaitUntil([&]() {
      id = Tool("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)})
             .section(QLatin1Char('\n'), 0, 0)
             .trimmed();
      return !id.isEmpty();
    });
    return id;
  }

  // Waits until the program shows `count` windows: a menu or dialog asked
  // for has come up (or gone). False when it never did.
  bool WaitForShownWindows(qsizetype count)
  {
    return WaitUntil([&] { return ShownWindows().size() == count; });
  }

  // The pixels that pass `test` in screenshots taken until `enough` (given
  // the pixels found) holds or the patient wait is over: what the program
  // draws in its own time is looked at once it is there. The last shot's.
  template <class Test, class Enough>
  std::vector<QPoint> PixelsWhen(const QString& name, Test test, Enough enough)
  {
    std::vector<QPoint> found;
    WaitUntil([&] {
      found = Pixels(name, test);
      return enough(found);
    });
    return found;
  }

  // Waits until a screenshot passes `test`; the last shot is kept as `name`.
  bool ScreenShows(const QString& name, const std::function<bool(const QImage&)>& test)
  {
    return WaitUntil([&]() {
      const QImage image = Screenshot(name);
      return !image.isNull() && test(image);
    });
  }

  VirtualDisplay xvfb;
  QString display;
  QProcess program;
  QString errors;
};
