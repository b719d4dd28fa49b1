// A hatch's data is accepted only where every count matches what follows it;
// hatches other writers write (every edge kind, with and without fit data and
// weights, patterns with dashes, seed points) are accepted as they come.
#include "platform/drawing/db/DxfHatchData.h"
#include "platform/drawing/db/DxfItemReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The items of a HATCH's groups, given as "code value" pairs in one string.
DxfItemList itemsOf(const QString& groups)
{
    QByteArray text;
    const QStringList words = groups.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        text += words[i].toUtf8() + '\n' + words[i + 1].toUtf8() + '\n';
    DxfItemReader reader(text);
    DxfItemList items;
    while (!reader.groups().atEnd())
        items.push_back(reader.next());
    return items;
}

const QString kHead = QStringLiteral("100 AcDbEntity 8 0 100 AcDbHatch 10 0 20 0 30 0 2 SOLID 70 1 71 0 ");
const QString kPolylinePath =
    QStringLiteral("92 3 72 1 73 1 93 3 10 0 20 0 42 0 10 10 20 0 42 0.5 10 10 20 10 42 0 97 0 ");
const QString kEdges = QStringLiteral("92 1 93 4 72 1 10 0 20 0 11 1 21 0 "
                                      "72 2 10 1 20 1 40 1 50 0 51 90 73 1 "
                                      "72 3 10 2 20 2 11 1 21 0 40 0.5 50 0 51 180 73 1 "
                                      "72 4 94 2 73 1 74 0 95 6 96 3 40 0 40 0 40 0 40 1 40 1 40 1 "
                                      "10 0 20 0 42 1 10 1 20 1 42 2 10 2 20 0 42 1 97 2 11 0 21 0 11 2 21 0 "
                                      "12 1 22 0 13 1 23 0 97 1 330 2F ");
const QString kPattern = QStringLiteral("75 0 76 1 52 0 41 1 77 0 78 2 53 45 43 0 44 0 45 -1 46 1 79 0 "
                                        "53 0 43 0 44 0 45 0 46 1 79 2 49 0.5 49 -0.25 98 1 10 1 20 1 ");

TEST(DxfHatchData, CountsThatMatchTheirDataAreAccepted)
{
    const QString accepted[] = {
        kHead + "91 1 " + kPolylinePath + kPattern,
        kHead + "91 2 " + kPolylinePath + kEdges + kPattern,
        // Weights after all control points; a spline without fit data; no seeds.
        kHead + "91 1 92 0 93 1 72 4 94 1 73 1 74 0 95 4 96 2 40 0 40 0 40 1 40 1 10 0 20 0 10 1 20 1 "
                "42 1 42 1 97 0 97 0 75 0 76 1 98 0 ",
        // A polyline without bulges whose writer gives each vertex one anyway.
        kHead + "91 1 92 2 72 0 73 1 93 2 10 0 20 0 42 0 10 1 20 1 42 0 97 0 75 0 76 1 ",
        kHead + "91 0 75 0 76 1 98 0 ",
    };
    for (const QString& groups : accepted)
        EXPECT_TRUE(DxfHatchData::countsAgree(itemsOf(groups))) << groups.toStdString();
}

TEST(DxfHatchData, CountsThatContradictTheirDataAreRefused)
{
    const struct
    {
        const char* what;
        QString groups;
    } refused[] = {
        {"more paths than given", kHead + "91 2 " + kPolylinePath + kPattern},
        {"more vertices than given", kHead + "91 1 " + QString(kPolylinePath).replace("93 3", "93 4") + kPattern},
        {"more edges than given", kHead + "91 1 " + QString(kEdges).replace("93 4", "93 5") + kPattern},
        {"an edge of no known kind", kHead + "91 1 " + QString(kEdges).replace("72 1 10", "72 9 10") + kPattern},
        {"more knots than given", kHead + "91 1 " + QString(kEdges).replace("95 6", "95 7") + kPattern},
        {"more boundary objects than given",
         kHead + "91 1 " + QString(kEdges).replace("97 1 330", "97 3 330") + kPattern},
        {"more pattern lines than given", kHead + "91 1 " + kPolylinePath + QString(kPattern).replace("78 2", "78 3")},
        {"more dashes than given", kHead + "91 1 " + kPolylinePath + QString(kPattern).replace("79 2", "79 3")},
        {"more seeds than given", kHead + "91 1 " + kPolylinePath + QString(kPattern).replace("98 1", "98 2")},
        {"a count below zero", kHead + "91 -1 75 0 76 1 "},
        {"a count far beyond the entity", kHead + "91 1 92 2 72 0 73 1 93 2000000000 10 0 20 0 97 0 "},
        {"no paths at all", kHead + "75 0 76 1 "},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(DxfHatchData::countsAgree(itemsOf(c.groups))) << c.what;
}

} // namespace
