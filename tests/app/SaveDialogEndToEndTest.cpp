// End-to-end under Xvfb: with file dialogs on (FILEDIA 1), _SAVE asks for the
// drawing's name in a save dialog, which takes a name no file has yet and
// offers the drawing's own name; _OPEN asks in an open dialog, which lists
// drawings first.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QFile>

namespace {

class SaveDialog : public ProgramOnScreen
{
protected:
    // A one-line drawing without a header (a file the program writes has one),
    // open and ready for typing with file dialogs on.
    QString OpenPlan()
    {
        const QString drawing =
            Write(QStringLiteral("work/plan.dxf"),
                  "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n40\n21\n30\n31\n0\n"
                  "0\nENDSEC\n0\nEOF\n");
        if (StartForTyping(drawing).isEmpty())
            return {};
        TypeLine("SETVAR FILEDIA 1");
        return drawing;
    }

    // Types SAVE without waiting for its line in the log: the line is logged
    // with its answer, once the dialog has closed.
    void TypeSave()
    {
        Tool("xdotool", {"type", "--delay", "30", "_SAVE"});
        Tool("xdotool", {"key", "Return"});
    }

    // The window that took the keyboard and was not among `before`; empty
    // when none came.
    QString FocusedNewWindow(const QStringList& before)
    {
        QString focused;
        if (!WaitUntil([&] {
                focused = Tool("xdotool", {"getwindowfocus"});
                return !before.contains(focused) && ShownWindows().contains(focused);
            }))
            return {};
        return focused;
    }
};

TEST_F(SaveDialog, ANewNameTypedInTheDialogIsWhereTheDrawingIsSaved)
{
    ASSERT_FALSE(OpenPlan().isEmpty());
    const QStringList before = ShownWindows();
    TypeSave();
    const QString saved = Path(QStringLiteral("work/plan-copy.dxf"));
    ASSERT_FALSE(QFile::exists(saved));
    // The dialog comes up with the keyboard, its name field first.
    ASSERT_FALSE(FocusedNewWindow(before).isEmpty()) << "no dialog took the keyboard";
    Tool("xdotool", {"key", "ctrl+a"});
    Tool("xdotool", {"type", "--delay", "30", saved});
    Tool("xdotool", {"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().toStdString();
    EXPECT_TRUE(TypeExitAndWait()) << "_EXIT must end the program";
}

TEST_F(SaveDialog, TheDialogOffersTheDrawingsOwnNameSoReturnSavesItInPlace)
{
    const QString drawing = OpenPlan();
    ASSERT_FALSE(drawing.isEmpty());
    QStringList before = ShownWindows();
    TypeSave();
    const QString dialog = FocusedNewWindow(before);
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog took the keyboard";
    // Titled by the prompt; the name field holds the drawing's name, which
    // Return takes, and the dialog asks before it replaces the file.
    EXPECT_EQ(Tool("xdotool", {"getwindowname", dialog}), QStringLiteral("Save drawing as"));
    before << dialog;
    Tool("xdotool", {"key", "Return"});
    ASSERT_FALSE(FocusedNewWindow(before).isEmpty()) << "the dialog did not ask before replacing the drawing";
    Tool("xdotool", {"key", "alt+y"});
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(Path("work/plan.bak")); })) << CommandLog().toStdString();
    QFile saved(drawing);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("HEADER"));
    EXPECT_TRUE(TypeExitAndWait()) << "_EXIT must end the program";
}

TEST_F(SaveDialog, ADrawingsNameTypedWithoutItsExtensionInTheOpenDialogOpensIt)
{
    ASSERT_FALSE(OpenPlan().isEmpty());
    Write(QStringLiteral("work/detail.dxf"),
          "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n0\nENDSEC\n0\nEOF\n");
    const QStringList before = ShownWindows();
    Tool("xdotool", {"type", "--delay", "30", "_OPEN"});
    Tool("xdotool", {"key", "Return"});
    const QString dialog = FocusedNewWindow(before);
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog took the keyboard";
    Tool("xdotool", {"type", "--delay", "30", Path(QStringLiteral("work/detail"))});
    Tool("xdotool", {"key", "Return"});
    // The main window's title names the drawing it shows.
    EXPECT_FALSE(VisibleWindow(QStringLiteral("Orvel - \\[detail\\.dxf\\]")).isEmpty()) << CommandLog().toStdString();
    EXPECT_TRUE(TypeExitAndWait()) << "_EXIT must end the program";
}

} // namespace
