// End-to-end under Xvfb: in the separate-windows mode the command window is a
// top-level window of its own. Every key typed there first offers itself to
// the main frame as a shortcut override; what is typed must still all reach
// the command line, however fast it comes.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/SeparateWindowsProfile.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <memory>

namespace {

class FloatingCommandWindow : public ProgramOnScreen
{
protected:
    bool SeparateWindows() { return FirstRunThenSeparateWindows(*this); }
    // Starts the program on `drawing` in the separate-windows mode and gives
    // the keyboard to its command window; the window's id, empty when none.
    QString FocusedCommandWindow(const QString& drawing)
    {
        StartOnDisplay({drawing});
        commands = WindowNamed(QStringLiteral("Command window$"));
        if (commands.isEmpty())
            return {};
        Tool("xdotool", {"windowfocus", "--sync", commands});
        return commands;
    }
    // The command log turned on from the command window. Each line is typed
    // there: a window the program shows or activates after the keyboard was
    // given (late, on a loaded machine) may take it or leave it nowhere, and
    // no window manager gives it back.
    bool TypeCommandLogOnThere()
    {
        return TypeCommandLogOn([this] { Tool("xdotool", {"windowfocus", commands}); });
    }
    QString commands;
    // A shortcut key of the user's own, written into the profile's main
    // customisation file.
    bool AddUsersShortcut(const QString& key, const QString& definition)
    {
        QDirIterator files(Path("config"), {QStringLiteral("menu.xml")}, QDir::Files, QDirIterator::Subdirectories);
        if (!files.hasNext())
            return false;
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // The user's key goes first among the shipped ones.
        if (!text.contains(QLatin1String("<shortcut_keys>")))
            return false;
        text.replace(QLatin1String("<shortcut_keys>"),
                     QStringLiteral("<shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"%1\" name=\"Mine\" "
                                    "accelerator=\"%2\"/>")
                         .arg(definition, key));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
    }
    void Type(const QString& text, const char* endKey = "Return")
    {
        Tool("xdotool", {"type", "--delay", "15", text});
        Tool("xdotool", {"key", endKey});
    }
    // The value a typed "SETVAR name" prompt showed, the last time it was asked.
    static QString ShownValue(const QString& log, const QString& name)
    {
        const QRegularExpression shown(QStringLiteral("Enter new value for %1 <(\\d+)>").arg(name));
        QString value;
        for (auto it = shown.globalMatch(log); it.hasNext();)
            value = it.next().captured(1);
        return value;
    }
};

TEST_F(FloatingCommandWindow, EveryCharacterTypedIntoItReachesTheCommandLine)
{
    const QString drawing = LineDrawing();
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_TRUE(SeparateWindows());
    ASSERT_FALSE(FocusedCommandWindow(drawing).isEmpty()) << "the command window has a window of its own";
    // A first line, typed again while a loaded machine is still opening the
    // drawing, shows the program ready for the keyboard.
    ASSERT_TRUE(TypeCommandLogOnThere()) << "nothing typed reached the command window";
    // Typed at speed, the lines only take effect when not one character goes
    // astray: a lost one leaves SETVAR waiting, and _EXIT then is no command.
    // F8 between them (a key of the frame's own) takes none away.
    Type("SETVAR PDMODE 3");
    Tool("xdotool", {"key", "F8"});
    const QStringList before = ShownWindows();
    Type("_EXIT");
    const bool ended = EndsAnsweringNo(before);
    EXPECT_TRUE(ended) << "the typed _EXIT never reached the command line; the command log ends:\n"
                       << CommandLog().right(1500).toStdString() << "\nthe program said:\n"
                       << Errors().right(1500).toStdString();
    if (ended) {
        EXPECT_EQ(program.exitCode(), 0);
        const QString log = CommandLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for PDMODE"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("_EXIT"))) << log.toStdString();
    }
}

// The function keys and the user's own shortcut keys act from the floating
// command window as they do from the main frame, and the lines typed after
// the function keys still run whole.
TEST_F(FloatingCommandWindow, FunctionKeysAndTheUsersKeysActThere)
{
    const QString drawing = LineDrawing();
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_TRUE(SeparateWindows());
    ASSERT_TRUE(AddUsersShortcut(QStringLiteral("F9"), QStringLiteral("ID_QUIT")));
    ASSERT_FALSE(FocusedCommandWindow(drawing).isEmpty()) << "the command window has a window of its own";
    ASSERT_TRUE(TypeCommandLogOnThere()) << "nothing typed reached the command window";
    TypeLine("SETVAR OSMODE 37");
    Tool("xdotool", {"key", "F8"});
    Tool("xdotool", {"key", "F3"});
    // Each prompt shows the variable's value; Esc leaves it as it is.
    for (const char* name : {"ORTHOMODE", "OSMODE"}) {
        TypeLine(QStringLiteral("SETVAR %1").arg(QLatin1String(name)));
        Tool("xdotool", {"key", "Escape"});
    }
    // The user's F9 ends the program.
    const QStringList before = ShownWindows();
    Tool("xdotool", {"key", "F9"});
    const bool ended = EndsAnsweringNo(before);
    const QString log = CommandLog();
    ASSERT_TRUE(ended) << "the user's F9 did not end the program\n" << log.right(2000).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ShownValue(log, "ORTHOMODE"), QStringLiteral("1")) << log.right(2000).toStdString();
    // F3 sets the bit that keeps the running object snaps but suspends them.
    EXPECT_EQ(ShownValue(log, "OSMODE"), QString::number(37 | 16384)) << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("&lt;Ortho On&gt;")) || log.contains(QStringLiteral("<Ortho On>")));
}

} // namespace
