// End-to-end: a switch of the layout worked in (SETVAR CTAB, SETVAR TILEMODE)
// is one step of undo in the real `orvel`. UNDO brings back the layout, the
// variables that go with it and the sheets' blocks as they were, REDO the
// switch again; a drawing saved after either keeps every sheet's entities on
// that sheet, as another program reads it.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

namespace {

// Two sheets that hold something each: a circle on Layout1, a line on Layout2.
const char* const kMakeSheets = "import sys, ezdxf\n"
                                "d = ezdxf.new('R2018')\n"
                                "d.layouts.new('Layout2').add_line((0, 0), (5, 5))\n"
                                "d.layouts.get('Layout1').add_circle((1, 1), 1)\n"
                                "d.modelspace().add_line((0, 0), (10, 5))\n"
                                "d.saveas(sys.argv[1])\n";

// Each layout with its block's name and what it holds besides viewports,
// strictly read, after the audit's error count.
const char* const kDescribeSheets = "import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "words = ['audit=%d' % len(d.audit().errors)]\n"
                                    "for name in ('Layout1', 'Layout2'):\n"
                                    "    l = d.layouts.get(name)\n"
                                    "    kinds = sorted(e.dxftype() for e in l if e.dxftype() != 'VIEWPORT')\n"
                                    "    words.append('%s:%s' % (name, '+'.join(kinds)))\n"
                                    "words.append('swap=%d' % ('*Paper_Space_swap' in d.blocks))\n"
                                    "print(' '.join(words))\n";

// The layout worked in, TILEMODE and CVPORT, on a line of its own after `label=`.
QString StateLine(const char* label)
{
    return QStringLiteral("(princ (strcat \"\\n%1=\" (getvar \"CTAB\") \",\" (itoa (getvar \"TILEMODE\")) \",\" "
                          "(itoa (getvar \"CVPORT\"))))\n")
        .arg(QLatin1String(label));
}

QString StateAfter(const QString& log, const char* label)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1=(.*)$").arg(QLatin1String(label)), QRegularExpression::MultilineOption)
            .match(log);
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<none>");
}

struct Switch
{
    const char* before; // what makes the layout current first
    const char* change; // the switch undone and redone
};

// Names each case by its script lines, not by the bytes of its pointers.
void PrintTo(const Switch& change, std::ostream* out)
{
    *out << '"' << change.before << change.change << '"';
}

class LayoutSwitchUndo : public ::testing::TestWithParam<Switch>, protected PrivateProgramHome
{};

TEST_P(LayoutSwitchUndo, BringsBackTheLayoutItsVariablesAndTheSheetsBlocks)
{
    const QString drawing = Path("work/sheets.dxf");
    if (PythonCodePrinted(QString::fromLatin1(kMakeSheets), {drawing}).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    const QString undone = Path("work/undone.dxf");
    const QString redone = Path("work/redone.dxf");
    const QString script = QStringLiteral("SETVAR LOGFILEMODE 1\n") + QLatin1String(GetParam().before) +
                           StateLine("before") + QLatin1String(GetParam().change) + StateLine("switched") +
                           QStringLiteral("_UNDO 1\n") + StateLine("undone") +
                           QStringLiteral("_SAVE %1\n").arg(undone) + QStringLiteral("_REDO\n") + StateLine("redone") +
                           QStringLiteral("_SAVE %1\n_EXIT\n").arg(redone);
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("switch.scr"), script)) << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_NE(StateAfter(log, "before"), StateAfter(log, "switched")) << log.toStdString();
    EXPECT_EQ(StateAfter(log, "undone"), StateAfter(log, "before")) << log.toStdString();
    EXPECT_EQ(StateAfter(log, "redone"), StateAfter(log, "switched")) << log.toStdString();
    for (const QString& saved : {undone, redone}) {
        SCOPED_TRACE(saved.toStdString());
        EXPECT_EQ(PythonCodePrinted(QString::fromLatin1(kDescribeSheets), {saved}).trimmed(),
                  QStringLiteral("audit=0 Layout1:CIRCLE Layout2:LINE swap=0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, LayoutSwitchUndo,
                         ::testing::Values(Switch{"", "SETVAR CTAB Layout2\n"}, Switch{"", "SETVAR TILEMODE 0\n"},
                                           Switch{"SETVAR CTAB Layout2\n", "SETVAR CTAB Layout1\n"},
                                           Switch{"SETVAR CTAB Layout2\n", "SETVAR TILEMODE 1\n"}));

} // namespace
