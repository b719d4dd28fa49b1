#pragma once

// The real program opening a drawing made by the independent DXF library,
// moving what a selection takes by a grip move, and saving it, for the tests
// that then read the saved file back in that library.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

class GripMoveProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs python3 with `code` in the work folder; what it printed, or a null
    // string when it failed.
    QString Python(const QString& code, const QStringList& arguments = {}) const
    {
        return PythonCodePrinted(code, arguments, Path("work"));
    }

    // Opens work/`drawing`, selects with `selection` (what PSELECT is
    // answered), moves the selection from `from` to `to` with a grip move and
    // saves it as work/moved.dxf; the saved file's path, or an empty one with
    // the run's error output in `errors` when the run failed.
    QString MovedAndSaved(const QString& drawing, const QString& selection, QString* errors,
                          const QString& from = QStringLiteral("0,0"), const QString& to = QStringLiteral("100,50"))
    {
        const QString saved = Path("work/moved.dxf");
        const QString script = Script(
            QStringLiteral("move.scr"),
            QStringLiteral("_PSELECT %1\n\n._GRIP_MOVE %2 %3\n_SAVE %4\n_EXIT\n").arg(selection, from, to, saved));
        return RunScriptOn(Path("work/") + drawing, script, {}, errors) ? saved : QString();
    }

    // Reads `saved` back with `compare` (a script given the file and a shift,
    // printing SAME or DIFFERENT for each entity against the drawing made
    // before, then COUNT and ERRORS): each of the `count` entities lies 100,50
    // from where it was, none where it was, and the file reads back strictly.
    void ExpectEachMovedBy100And50(const char* compare, const QString& saved, int count) const
    {
        const QString unmoved = Python(QString::fromUtf8(compare), {saved, "0", "0"});
        EXPECT_EQ(unmoved.count(QStringLiteral("DIFFERENT")), count) << unmoved.toStdString();
        const QString compared = Python(QString::fromUtf8(compare), {saved, "100", "50"});
        EXPECT_TRUE(compared.contains(QStringLiteral("ERRORS 0"))) << compared.toStdString();
        EXPECT_TRUE(compared.contains(QStringLiteral("COUNT %1 %1").arg(count))) << compared.toStdString();
        EXPECT_EQ(compared.count(QStringLiteral("SAME")), count) << compared.toStdString();
    }
};
