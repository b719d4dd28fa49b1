// End-to-end: the messages of the editing and block commands that count
// entities agree with the count, one and more, through the real program on
// the fixture of cells, read from the command log.
#include "tests/modules/modify/EditedCells.h"

#include <gtest/gtest.h>

namespace {

class CountMessages : public ::testing::Test, protected EditedCells
{};

TEST_F(CountMessages, OneEntityIsSingularAndMoreArePlural)
{
    const QString script = QStringLiteral(
        // Cell 6: the circle erased alone, then the three lines of the cross at once.
        "_ERASE\n6220,25\n\n"
        "_ERASE\nW\n5990,-30\n6110,90\n\n"
        // Cell 7: the circle moved alone, then the circle and the square together.
        "_MOVE\n7220,25\n\n0,0\n0,10\n"
        "_MOVE\n7220,35\n7325,0\n\n0,0\n0,10\n"
        // Cell 8: a block of the circle alone; the square's right side stretched.
        "-BLOCK\nONE\n8200,25\n8220,25\n\n"
        "_STRETCH\n_C\n8340,-10\n8360,60\n8350,25\n8370,25\n"
        // Cell 19: a line made a polyline takes in the one line at its end.
        "_PEDIT\n19050,0\n_Y\n_J\n19100,25\n\n\n");
    QString errors;
    ASSERT_FALSE(RunOnCells(QStringLiteral("counts"), script, &errors).isEmpty()) << errors.toStdString();
    const QString log = CommandLog();
    for (const char* said : {"1 entity erased.", "3 entities erased.", "1 entity moved.", "2 entities moved.",
                             "Block ONE defined with 1 entity.", "1 entity stretched.", "1 segment added to polyline"})
        EXPECT_TRUE(log.contains(QLatin1String(said))) << said << "\n" << log.toStdString();
    for (const char* wrong : {"1 entities", "1 segments", "1 lines"})
        EXPECT_FALSE(log.contains(QLatin1String(wrong))) << wrong;
}

} // namespace
