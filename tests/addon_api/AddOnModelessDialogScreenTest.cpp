// End-to-end under a virtual X server: the probe add-on opens its modeless
// dialog beside the real program's drawing. Keys typed into it reach it while
// the program's event loop runs (its default button takes the text), the
// command line still takes commands beside it, and closing the drawing closes
// the dialog. Beside it, a selection callback that throws brings up the
// program's message box, which the user closes. Skipped where Xvfb, xdotool
// or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

namespace {

class AddOnModelessDialogOnScreen : public ProgramOnScreen
{};

TEST_F(AddOnModelessDialogOnScreen, KeysReachTheDialogBesideTheDrawingAndItClosesWithTheDrawing)
{
    const QString empty = QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const QString first = Write(QStringLiteral("work/first.dxf"), empty);
    const QString second = Write(QStringLiteral("work/second.dxf"), empty);
    const QString mainWindow = StartForTyping(first);
    ASSERT_FALSE(mainWindow.isEmpty());
    TypeLine("SETVAR FILEDIA 0");
    TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));
    ASSERT_TRUE(TypeOpenLine(second));
    TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));
    TypeLine("(probe-dialog-open)");
    const QString dialog = Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Probe modeless dialog"})
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(dialog.isEmpty()) << CommandLog().right(2000).toStdString();
    Tool("xdotool", {"windowactivate", "--sync", dialog});
    Tool("xdotool", {"windowfocus", "--sync", dialog});
    // Into the dialog's own field: the command log never sees it; the line
    // typed at the command line next comes after it.
    Tool("xdotool", {"type", "--delay", "30", "typed beside"});
    Tool("xdotool", {"key", "Return"});

    // Back at the command line, with the dialog still open.
    Tool("xdotool", {"windowactivate", "--sync", mainWindow});
    Tool("xdotool", {"windowfocus", "--sync", mainWindow});
    TypeLine("(progn (princ \"beside=\") (princ (probe-dialog)))");
    // A selection callback that throws: the selection stands, and a message
    // box says the hook failed.
    TypeLine("(probe-make 0 \"LINE\" 10 0 0 0 11 5 5 0)");
    TypeLine("(probe-selcallback 2)");
    TypeLine("(progn (princ \"failing=\") (princ (probe-ss 182 (probe-ssget \"_X\"))))");
    const QString box = Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^HRT_Error$"})
                            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << CommandLog().right(2000).toStdString();
    Tool("xdotool", {"windowactivate", "--sync", box});
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] {
        return Tool("xdotool", {"search", "--onlyvisible", "--name", "^HRT_Error$"}).isEmpty();
    })) << "the message box stays";
    Tool("xdotool", {"windowfocus", "--sync", mainWindow});
    TypeLine("(progn (princ \"failed=\") (princ (probe-selcallback)))");
    // The second drawing was changed: closing it asks whether it is saved.
    const QStringList beforeClose = ShownWindows();
    TypeLine("_CLOSE");
    ASSERT_TRUE(WaitUntil([&] { return AnswerNo(beforeClose); })) << CommandLog().right(2000).toStdString();
    // The first drawing's command line still holds what was typed to open the
    // second; Esc clears it.
    Tool("xdotool", {"key", "Escape", "Escape"});
    TypeLine("(progn (princ \"after=\") (princ (car (probe-dialog))))");
    const QString stillShown =
        Tool("xdotool", {"search", "--onlyvisible", "--name", "^Probe modeless dialog"}).trimmed();
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("beside=\\(1 0 \\d+ typed beside\\)"))))
        << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("failing=1"))) << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("failed=(1 -1 0)"))) << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("after=0"))) << log.right(2000).toStdString();
    EXPECT_TRUE(stillShown.isEmpty()) << "the dialog outlived its drawing";
}

} // namespace
