#pragma once

// A test of the real program on a virtual X server of its own (see
// ScreenTest): the program started here runs in `program` and is ended after
// the test; lines are typed into it and its drawings looked at on the screen.
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ThreadStacks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class ProgramHomeTest : public ::testing::Test, protected PrivateProgramHome
{};

// `Fixture` is a test fixture with a private program home, ProgramHomeTest
// where the test needs nothing more.
template <class Fixture>
class ProgramOnScreenOf : public ScreenTest<Fixture>
{
protected:
    using ScreenTest<Fixture>::Tool;
    using ScreenTest<Fixture>::MainWindow;
    using ScreenTest<Fixture>::OnTheDisplay;

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        ScreenTest<Fixture>::TearDown();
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
        StartOnDisplay(arguments, settings);
        // Looked for without xdotool's own endless wait, so that a program
        // that ended before showing its window is seen at once.
        WaitUntil([&] { return this->Ended(program) || !this->ShownWindowNamed(QStringLiteral("Orvel")).isEmpty(); });
        const QString window = this->Ended(program) ? QString() : MainWindow();
        if (window.isEmpty())
            ReportNoMainWindow();
        return window;
    }
    // Says what was there instead of the main window (see ReportProgramState).
    void ReportNoMainWindow() { ReportProgramState("no main window", QStringLiteral("no-main-window.png")); }
    // Fails the test with `what` went wrong and what the program was doing:
    // whether it still ran or how it ended, what it wrote to its error
    // stream, the titles of the windows shown and of the one with the
    // keyboard, a shot of the screen kept as `shot`, and, for a program that
    // still runs, where its threads wait.
    void ReportProgramState(const std::string& what, const QString& shot)
    {
        const auto title = [&](const QString& id) {
            return QStringLiteral("\"%1\"").arg(Tool("xdotool", {"getwindowname", id}).trimmed());
        };
        QString shown;
        for (const QString& id :
             Tool("xdotool", {"search", "--onlyvisible", "--name", "."}).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            shown += QLatin1Char(' ') + title(id);
        const QString focused = Tool("xdotool", {"getwindowfocus"}).trimmed();
        this->Screenshot(shot);
        const bool ended = this->Ended(program);
        if (ended)
            program.waitForFinished();
        ADD_FAILURE() << what << "; the program "
                      << (ended ? QStringLiteral("ended (%1, code %2)")
                                      .arg(program.exitStatus() == QProcess::NormalExit ? "normally" : "by a signal")
                                      .arg(program.exitCode())
                                      .toStdString()
                                : std::string("still runs"))
                      << "; windows shown:" << shown.toStdString() << "; the keyboard's: "
                      << (focused.isEmpty() ? QStringLiteral("none") : title(focused)).toStdString()
                      << "; its errors:\n"
                      << Errors().toStdString() << "(screenshot " << shot.toStdString() << ")"
                      << (ended ? std::string()
                                : "\nwhere its threads are:\n" + ThreadStacksOf(program.processId()).toStdString());
    }
    // Starts the program with `arguments` after "-nologo" on the test's
    // display and leaves what it shows to the test.
    void StartOnDisplay(const QStringList& arguments, const QStringList& settings = {})
    {
        program.setProcessEnvironment(this->WithSettings(EnvironmentOnTheDisplay(), settings));
        program.setWorkingDirectory(this->Path("work"));
        errors.clear();
        program.start(OrvelProgramPath(), QStringList{"-nologo"} + arguments);
    }
    // The environment of a program run with the private home that shows its
    // windows on the test's display.
    QProcessEnvironment EnvironmentOnTheDisplay() const
    {
        return VirtualDisplay::ShowingOn(this->ProgramEnvironment(true), this->display);
    }
    // The command log turned on from the keyboard once the program takes it
    // (see PrivateProgramHome::TypeCommandLogOn); when it never did, the test
    // fails saying what the program was doing.
    bool TypeCommandLogOn(const std::function<void()>& beforeEachAttempt = {})
    {
        const bool typed = this->PrivateProgramHome::TypeCommandLogOn(
            [this](const QStringList& arguments) { return Tool("xdotool", arguments); }, beforeEachAttempt);
        if (!typed)
            ReportProgramState("no typed line reached the command line", QStringLiteral("nothing-typed.png"));
        return typed;
    }
    // Starts the program on `drawing` (see StartOnScreen) and turns its
    // command log on from the keyboard: lines typed next are taken in turn
    // and what the program says is read from `CommandLog`. The main window's
    // id; empty, with the test failed saying which, when no main window
    // showed or no typed line reached the command line.
    QString StartForTyping(const QString& drawing, const QStringList& settings = {})
    {
        return StartForTypingWith({drawing}, settings);
    }
    // The same with `arguments` after "-nologo" (none: the program starts on
    // a new drawing).
    QString StartForTypingWith(const QStringList& arguments, const QStringList& settings = {})
    {
        const QString window = StartOnScreenWith(arguments, settings);
        if (window.isEmpty()) {
            ADD_FAILURE() << "no main window";
            return {};
        }
        if (!TypeCommandLogOn()) {
            ADD_FAILURE() << "nothing typed reached the command line";
            return {};
        }
        return window;
    }
    // Types _EXIT and waits until the program has ended; false when it had
    // not within the patient wait. A changed drawing asks first whether its
    // changes are saved: each such question (a box titled with the program's
    // name alone) is answered No, leaving the drawing's file as it was.
    bool TypeExitAndWait(int milliseconds = kPatientMs)
    {
        if (this->CommandLog().isEmpty() && !TypeCommandLogOn())
            return false;
        const QStringList before = ShownWindows();
        Tool("xdotool", {"type", "--delay", "30", "_EXIT"});
        this->Key(QStringLiteral("Return"));
        return EndsAnsweringNo(before, milliseconds);
    }
    // Waits until the program ends after an _EXIT already typed, answering No
    // to each question whether a changed drawing is saved.
    bool EndsAnsweringNo(const QStringList& before, int milliseconds = kPatientMs)
    {
        const bool ended = WaitUntil(
            [&] {
                if (this->Ended(program))
                    return true;
                AnswerNo(before);
                return false;
            },
            milliseconds);
        return ended && (program.state() == QProcess::NotRunning || program.waitForFinished(milliseconds));
    }
    // Answers No to each question shown now (a box titled "Orvel" not among
    // `before`, the windows shown before the command that asks); whether
    // there was one.
    bool AnswerNo(const QStringList& before)
    {
        bool answered = false;
        for (const QString& box :
             Tool("xdotool", {"search", "--onlyvisible", "--name", "^Orvel$"}).split(QLatin1Char('\n'))) {
            if (box.isEmpty() || before.contains(box))
                continue;
            Tool("xdotool", {"windowfocus", "--sync", box});
            this->Key(QStringLiteral("n"));
            // The next question, if any, is another box.
            WaitUntil([&] { return !ShownWindows().contains(box); }, 3000);
            answered = true;
        }
        return answered;
    }
    // Types a line into the focused window and waits until the program took
    // it (see `TypeLineAndWait`); a line that ends the program is taken when
    // the program has ended. False when it never was.
    bool TypeLine(const QString& text)
    {
        return this->TypeLineAndWait([this](const QStringList& arguments) { return Tool("xdotool", arguments); }, text,
                                     [this] { return this->Ended(program); });
    }
    // Types a line that prints something and waits for what `printed` finds
    // in the log after it (its first capture, or the whole match): the typed
    // line is logged once it is taken, and what it prints only follows.
    // Empty when nothing it finds came.
    QString TypeLineAndReadPrinted(const QString& text, const QRegularExpression& printed)
    {
        const qsizetype before = this->CommandLog().size();
        if (!TypeLine(text))
            return {};
        QString found;
        WaitUntil([&] {
            const QRegularExpressionMatch match = printed.match(this->CommandLog().mid(before));
            if (match.hasMatch())
                found = match.captured(match.lastCapturedIndex() > 0 ? 1 : 0);
            return match.hasMatch();
        });
        return found;
    }
    // Types an OPEN of `path` and waits until the program ran it: the answer
    // to the file prompt is finished into the log by the idle prompt of the
    // drawing that asked, once the OPEN is over and the other drawing shows.
    // False when it never was.
    bool TypeOpenLine(const QString& path) { return TypeLine(QStringLiteral("_OPEN ") + path); }
    // Writes the drawing of RedLineText (a red line from (0, 0) to (100, 0),
    // and one of `colourAbove` 60 higher unless it is 0) into the working
    // folder as `name`; its path.
    QString RedLineDrawing(const QString& name, int colourAbove = 0)
    {
        return this->Write(QStringLiteral("work/") + name, RedLineText(colourAbove));
    }

#ifdef ORVEL_SOURCE_DIR
    // A small drawing of `lines` lines from the repo's own generator; empty when it could not be made.
    QString LineDrawing(int lines = 20)
    {
        const QString file = this->Path(QStringLiteral("work/lines.dxf"));
        QProcess make;
        make.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ORVEL_SOURCE_DIR "/bench/large_drawing/make_line_drawing.py"),
                    QString::number(lines), file});
        return make.waitForFinished(120000) && make.exitCode() == 0 ? file : QString();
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

    // Clicks `button` where the pointer is and waits for the menu it opens;
    // the keys that follow go to the menu. False when none opened. The menu is
    // a window that was not shown before the click: counting windows would
    // miss it when the click also hides a tool tip the resting pointer raised.
    bool ClickForMenu(const QString& button)
    {
        const QStringList before = ShownWindows();
        Tool("xdotool", {"click", button});
        return WaitUntil([&] {
            const QStringList shown = ShownWindows();
            return std::any_of(shown.begin(), shown.end(),
                               [&](const QString& window) { return !before.contains(window); });
        });
    }

    // Waits until a screenshot passes `test`; the last shot is kept as `name`.
    bool ScreenShows(const QString& name, const std::function<bool(const QImage&)>& test)
    {
        bool shown = false;
        this->ScreenshotWhen(name, [&](const QImage& image) { return shown = !image.isNull() && test(image); });
        return shown;
    }

    QProcess program;
    QString errors;
};

using ProgramOnScreen = ProgramOnScreenOf<ProgramHomeTest>;
