// End-to-end: what the real `orvel` does for a document as it starts and
// for the user's own folders: a customisation group's LISP file beside its
// file defines commands a script runs, the last script runs again, help says
// when none is installed, and a folder the user named for automatic saves
// keeps the permissions the user gave it.
#include "tests/support/PrivateModes.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

class DocumentStartup : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The user's main customisation file, as a new profile starts from it.
    QString MainCustomisationFolder() const { return Path("config/Orvel/1.0.0/UI/english"); }
};

TEST_F(DocumentStartup, TheMainGroupsLispFileDefinesACommandAScriptRuns)
{
    // Placed before the first start: the user's folder is seeded around it.
    QDir().mkpath(MainCustomisationFolder());
    Write(QStringLiteral("config/Orvel/1.0.0/UI/english/menu.mnl"),
          QStringLiteral("(defun C:MNLPROOF () (setvar \"LTSCALE\" 4.25))\n"));
    const QString drawing = Path("work/mnl.dxf");
    ASSERT_TRUE(
        RunScript(Write(QStringLiteral("work/mnl.scr"), QStringLiteral("MNLPROOF\n_SAVE %1\n_EXIT\n").arg(drawing))));
    ASSERT_TRUE(QFile::exists(MainCustomisationFolder() + QStringLiteral("/menu.xml")));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")), QStringLiteral("4.25"));
}

TEST_F(DocumentStartup, TheLastScriptRunsAgainAndHelpNamesTheProgramsOwnPage)
{
    // Each run of the counting script adds one to USERI1.
    const QString counting =
        Write(QStringLiteral("work/count.scr"), QStringLiteral("(setvar \"USERI1\" (1+ (getvar \"USERI1\")))\n"));
    const QString drawing = Path("work/again.dxf");
    const QString script = Write(
        QStringLiteral("work/again.scr"),
        QStringLiteral("SETVAR LOGFILEMODE 1\n_LOADSCRIPT %1\nRUNLASTSCRIPT\nRUNLASTSCRIPT\nHELP\n_SAVE %2\n_EXIT\n")
            .arg(counting, drawing));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("3"));
    // Where nobody sees a window, HELP writes the page and names it.
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("The help page is "))) << CommandLog().toStdString();
}

TEST_F(DocumentStartup, AnAutomaticSaveFolderTheUserNamedKeepsItsPermissions)
{
    const QString saves = Path("work/saves");
    QDir().mkpath(saves);
    ASSERT_EQ(::chmod(QFile::encodeName(saves).constData(), 0750), 0);
    ASSERT_TRUE(
        RunScript(Write(QStringLiteral("work/set.scr"), QStringLiteral("SETVAR SAVEFILEPATH %1\n_EXIT\n").arg(saves))));
    // The second start reads the folder back from the profile and checks it.
    ASSERT_TRUE(RunScript(Write(
        QStringLiteral("work/keep.scr"),
        QStringLiteral("SETVAR LOGFILEMODE 1\n(princ (strcat \"path=\" (getvar \"SAVEFILEPATH\") \"|\"))\n_EXIT\n"))));
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("path=%1/|").arg(saves))) << CommandLog().toStdString();
    EXPECT_EQ(ModeOf(saves), 0750);
}

} // namespace
