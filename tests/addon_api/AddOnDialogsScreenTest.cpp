// End-to-end under a virtual X server: the probe add-on opens the real
// program's file dialog and colour dialog, a user types into them with
// xdotool, and the add-on's answers come back through the command log.
// Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/AddOnScripts.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

class AddOnDialogsOnScreen : public ProgramOnScreen
{
protected:
    // Starts the program on an empty drawing with the probe loaded; false
    // when its window did not show.
    bool Start()
    {
        const QString input =
            Write(QStringLiteral("work/empty.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
        mainWindow = StartForTyping(input);
        if (mainWindow.isEmpty())
            return false;
        TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));
        return true;
    }

    // Once the dialogs before it are gone, types `line` into the command line
    // without waiting for it to finish: it opens a modal dialog. Then waits
    // for the window titled `title` to have the keyboard; its id, empty when
    // it did not show.
    QString Open(const QString& line, const QString& title)
    {
        if (!WaitForShownWindows(1))
            return {};
        Tool("xdotool", {"type", "--delay", "30", line});
        Tool("xdotool", {"key", "Return"});
        const QString dialog = Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"})
                                   .section(QLatin1Char('\n'), 0, 0);
        if (!dialog.isEmpty()) {
            Tool("xdotool", {"windowfocus", "--sync", dialog});
            WaitUntil([&] { return Tool("xdotool", {"getwindowfocus"}) == dialog; });
        }
        return dialog;
    }

    // Keys for the focused window, taken in order.
    void Keys(const QStringList& keys)
    {
        for (const QString& key : keys)
            Tool("xdotool", {"key", key});
    }

    // Replaces the file dialog's name with `name` and accepts it.
    void TypeFileName(const QString& name)
    {
        Keys({"ctrl+a"});
        Tool("xdotool", {"type", "--delay", "30", name});
        Keys({"Return"});
    }

    // Ends the program after printing `names`, each as "name=value" on its
    // own line; the command log.
    QString Finish(const QStringList& names)
    {
        EXPECT_TRUE(WaitForShownWindows(1)) << "a dialog stays";
        Tool("xdotool", {"windowfocus", "--sync", mainWindow});
        for (const QString& name : names)
            TypeLine(QStringLiteral("(progn (princ \"\\n%1=\") (prin1 %1) (princ))").arg(name));
        EXPECT_TRUE(TypeExitAndWait());
        return CommandLog();
    }

    static QString Value(const QString& log, const QString& name)
    {
        const QRegularExpression pattern(QStringLiteral("\\n") + QRegularExpression::escape(name) +
                                         QStringLiteral("=([^\\n]*)"));
        const QRegularExpressionMatch match = pattern.match(log);
        return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<missing>");
    }

    QString mainWindow;
};

TEST_F(AddOnDialogsOnScreen, TheFileDialogChecksTheTypedFileAgainstTheAddOnsExtensions)
{
    const QString files = Path("files");
    QDir().mkpath(files);
    Write(QStringLiteral("files/notes.txt"), QStringLiteral("notes\n"));
    Write(QStringLiteral("files/plan.dwg"), QStringLiteral("not really a drawing\n"));
    ASSERT_TRUE(Start()) << "no main window";
    const QString plan = files + QStringLiteral("/plan.dwg");

    // Opening (flag 0x10) a text file where drawings were asked for: the
    // warning names the default's base name, and the add-on gets kError.
    ASSERT_FALSE(Open(QStringLiteral("(setq wrong (probe-doc 270 \"%1\" \"dwg\" 16))").arg(plan), "Probe").isEmpty())
        << "no file dialog";
    Pixels("addon-file-dialog.png", [](const QColor&) { return false; });
    TypeFileName("notes.txt");
    const QString warning =
        Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^WARNING$"}).section(QLatin1Char('\n'), 0, 0);
    EXPECT_FALSE(warning.isEmpty()) << "no warning for the wrong type";
    Pixels("addon-file-warning.png", [](const QColor&) { return false; });
    if (!warning.isEmpty()) {
        Tool("xdotool", {"windowfocus", "--sync", warning});
        Keys({"Return"});
    }

    // With 0x04 the extension is not checked.
    ASSERT_FALSE(Open(QStringLiteral("(setq any (probe-doc 270 \"%1\" \"dwg\" 20))").arg(plan), "Probe").isEmpty());
    TypeFileName("notes.txt");
    // Saving (0x01) under a name without a suffix gives the default's.
    ASSERT_FALSE(Open(QStringLiteral("(setq saved (probe-doc 270 \"%1\" \"dwg\" 1))").arg(plan), "Probe").isEmpty());
    TypeFileName("newplan");
    // A cancelled dialog gives its own result.
    ASSERT_FALSE(
        Open(QStringLiteral("(setq cancelled (probe-doc 270 \"%1\" \"dwg\" 16))").arg(plan), "Probe").isEmpty());
    Keys({"Escape"});

    const QString log = Finish({"wrong", "any", "saved", "cancelled"});
    EXPECT_EQ(Value(log, "wrong"), WithResults("{kError}"));
    EXPECT_EQ(Value(log, "any"), QStringLiteral("\"%1/notes.txt\"").arg(files));
    EXPECT_EQ(Value(log, "saved"), QStringLiteral("\"%1/newplan.dwg\"").arg(files));
    EXPECT_EQ(Value(log, "cancelled"), WithResults("{kCancel}"));
}

TEST_F(AddOnDialogsOnScreen, TheColourDialogAnswersTheChosenIndexByLayerOrNothingWhenCancelled)
{
    ASSERT_TRUE(Start()) << "no main window";
    // The dialog starts at the add-on's index, selected in the typed field:
    // another number typed over it is the answer.
    ASSERT_FALSE(Open("(setq next (probe-doc 326 5 0))", "Select Color").isEmpty()) << "no colour dialog";
    Pixels("addon-colour-dialog.png", [](const QColor&) { return false; });
    Keys({"6", "Return"});
    // ByLayer is offered by name.
    ASSERT_FALSE(Open("(setq layer (probe-doc 326 5 0))", "Select Color").isEmpty());
    Keys({"b", "y", "l", "a", "y", "e", "r", "Return"});
    ASSERT_FALSE(Open("(setq cancelled (probe-doc 326 5 0))", "Select Color").isEmpty());
    Keys({"Escape"});

    const QString log = Finish({"next", "layer", "cancelled"});
    // (result index): -7 is the probe's value the dialog leaves alone.
    EXPECT_EQ(Value(log, "next"), WithResults("({kNormal}.0 6.0)"));
    EXPECT_EQ(Value(log, "layer"), WithResults("({kNormal}.0 256.0)"));
    EXPECT_EQ(Value(log, "cancelled"), WithResults("({kError}.0 -7.0)"));
}

} // namespace
