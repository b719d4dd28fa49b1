// End to end under a virtual X server, with the keys a user presses: the
// shipped shortcut keys run their commands (Ctrl+S saves the named drawing in
// place and says so; Ctrl+Z and Ctrl+Y undo and redo, over the command line's
// own use of Ctrl+Z; Ctrl+1 the properties palette; Delete erases the
// selection), F1 opens the program's own help page in the desktop's browser,
// and a close request from the window manager asks whether to save a changed
// drawing: Cancel keeps the program and its drawing, Yes saves and ends.
// Skipped where Xvfb, xdotool, import or the X protocol library is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QUrl>

namespace {

using UserKeysOnScreen = ProgramOnScreen;

TEST_F(UserKeysOnScreen, ShortcutKeysHelpAndTheQuestionBeforeClosing)
{
#ifndef ORVEL_WINDOW_CLOSE_REQUEST
    GTEST_SKIP() << "no X protocol library to send a close request with";
#else
    // The desktop's opener stands in for the browser: it notes what it was given.
    const QString opened = Path(QStringLiteral("work/opened.txt"));
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("bin")));
    const QString opener =
        Write(QStringLiteral("bin/xdg-open"), QStringLiteral("#!/bin/sh\necho \"$1\" >> %1\n").arg(opened));
    QFile(opener).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = Path(QStringLiteral("bin")) + QLatin1Char(':') + qEnvironmentVariable("PATH");

    const QString drawing = RedLineDrawing(QStringLiteral("keys.dxf"));
    const QString window = StartForTyping(drawing, {QStringLiteral("PATH=") + path});
    ASSERT_FALSE(window.isEmpty());
    const auto logShows = [this](const QString& text) {
        return WaitUntil([&] { return CommandLog().contains(text); });
    };

    // Ctrl+S saves the drawing where it lies, without a question, and says so.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR USERI1 3")));
    Key(QStringLiteral("ctrl+s"));
    EXPECT_TRUE(logShows(QStringLiteral("Saved %1.").arg(drawing))) << CommandLog().toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("3"));

    // Ctrl+Z and Ctrl+Y, typed while the command line has the keyboard.
    Key(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(logShows(QStringLiteral("_UNDO"))) << CommandLog().toStdString();
    Key(QStringLiteral("ctrl+y"));
    EXPECT_TRUE(logShows(QStringLiteral("_REDO"))) << CommandLog().toStdString();
    Key(QStringLiteral("ctrl+1"));
    EXPECT_TRUE(logShows(QStringLiteral("_PROPERTIES"))) << CommandLog().toStdString();

    // Delete erases what is selected.
    ASSERT_TRUE(TypeLine(QStringLiteral("_PSELECT ALL")));
    Key(QStringLiteral("Return"));
    const qsizetype selected = CommandLog().size();
    Key(QStringLiteral("Delete"));
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().mid(selected).contains(QStringLiteral("1 erased")); }))
        << CommandLog().toStdString();

    // F1 hands the program's own help page to the desktop's opener.
    // The opener's shell makes its note before it writes the line: the note
    // is read once its line has ended.
    Key(QStringLiteral("F1"));
    QByteArray noted;
    EXPECT_TRUE(WaitUntil([&] {
        QFile note(opened);
        noted = note.open(QIODevice::ReadOnly) ? note.readAll() : QByteArray();
        return noted.contains('\n');
    })) << "F1 opened nothing";
    const QString page = QUrl(QString::fromUtf8(noted).trimmed().section(QLatin1Char('\n'), 0, 0)).toLocalFile();
    QFile help(page);
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString text = QString::fromUtf8(help.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("QSAVE")) && text.contains(QLatin1String("What prompts accept")));

    // A close request from the window manager, sent as soon as a typed
    // command is taken, asks about the changed drawing; Cancel keeps it all.
    // The request goes to the test's display, once: the first is heard.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR USERI1 8")));
    const auto askToClose = [&] {
        const qsizetype shown = ShownWindows().size();
        return Tool(QStringLiteral(ORVEL_WINDOW_CLOSE_REQUEST), {window}) == QLatin1String("sent") &&
               WaitUntil([&] { return ShownWindows().size() > shown; });
    };
    ASSERT_TRUE(askToClose()) << "the close request asked nothing";
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("windowfocus"), QStringLiteral("--sync"), VisibleWindow(QStringLiteral("Orvel"))});
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitForShownWindows(1));
    EXPECT_FALSE(Ended(program)) << "Cancel ended the program";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR USERI2 5"))) << "the program no longer takes typing";
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("3"));

    // Yes saves the drawing in its file, and the program ends.
    ASSERT_TRUE(askToClose()) << "the second close request asked nothing";
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("windowfocus"), QStringLiteral("--sync"), VisibleWindow(QStringLiteral("Orvel"))});
    Key(QStringLiteral("y"));
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "Yes did not end the program";
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("8"));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI2")), QStringLiteral("5"));
#endif
}

} // namespace
