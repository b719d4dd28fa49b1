// End-to-end: lines keep their ends' heights apart from their ends in the
// plan; a drawing whose lines are raised or lowered at either end opens and
// saves with every height where it was, and the saved extents reach them.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString RaisedLinesDrawing()
{
    const auto line = [](const char* ends) {
        return QStringLiteral("0\nLINE\n8\n0\n%1").arg(QString::fromLatin1(ends));
    };
    return QStringLiteral("0\nSECTION\n2\nENTITIES\n") + line("10\n1\n20\n2\n30\n7.5\n11\n3\n21\n4\n31\n0\n") +
           line("10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n-0.125\n") +
           line("10\n5\n20\n6\n30\n0\n11\n7\n21\n8\n31\n0\n") + QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

// The (Z of the start, Z of the end) of each LINE of a DXF text, in order.
QList<QPair<double, double>> LineHeights(const QString& dxf)
{
    const QStringList lines = dxf.split(QLatin1Char('\n'));
    QList<QPair<double, double>> heights;
    bool inLine = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == u"0") {
            inLine = value == u"LINE";
            if (inLine)
                heights.append({0.0, 0.0});
        } else if (inLine && code == u"30") {
            heights.last().first = value.toDouble();
        } else if (inLine && code == u"31") {
            heights.last().second = value.toDouble();
        }
    }
    return heights;
}

class LineHeightsProgram : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(LineHeightsProgram, RaisedAndLoweredEndsSaveWhereTheyWere)
{
    const QString drawing = Write(QStringLiteral("work/raised.dxf"), RaisedLinesDrawing());
    const QString saved = Path(QStringLiteral("work/raised-saved.dxf"));
    ASSERT_TRUE(
        RunScriptOn(drawing, Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QList<QPair<double, double>> expected{{7.5, 0.0}, {0.0, -0.125}, {0.0, 0.0}};
    EXPECT_EQ(LineHeights(text), expected);
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$EXTMIN")), (QList<double>{1, 2, -0.125}));
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$EXTMAX")), (QList<double>{7, 8, 7.5}));
}

} // namespace
