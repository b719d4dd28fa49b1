#pragma once

#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

// Pieces of a DXF drawing written out as text, for tests that start the
// program on a drawing of their own.

// A table record or an entity: its type line and its groups (code, value, ...).
inline QString DxfEntry(const QString& type, const QStringList& groups)
{
    return QStringLiteral("0\n") + type + QLatin1Char('\n') + groups.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A symbol table holding `entries`.
inline QString DxfTable(const QString& name, const QString& entries)
{
    return QStringLiteral("0\nTABLE\n2\n") + name + QLatin1Char('\n') + entries + QStringLiteral("0\nENDTAB\n");
}

// One group of a DXF text: its code and its trimmed value.
using DxfTextGroup = QPair<int, QString>;

// The groups of a DXF text in order.
inline QList<DxfTextGroup> DxfGroupsIn(const QString& dxf)
{
    const QStringList lines = dxf.split(QLatin1Char('\n'));
    QList<DxfTextGroup> groups;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.append({lines[i].trimmed().toInt(), lines[i + 1].trimmed()});
    return groups;
}
// The groups of a DXF file in order; none when it cannot be read.
inline QList<DxfTextGroup> DxfFileGroups(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? DxfGroupsIn(QString::fromUtf8(file.readAll())) : QList<DxfTextGroup>();
}

// The values of the groups `code` of the entries of `type` in a DXF file the
// program wrote, in file order.
inline QStringList DxfGroupsOf(const QString& path, const QString& type, int code)
{
    QStringList values;
    QString current;
    for (const auto& [group, value] : DxfFileGroups(path)) {
        if (group == 0)
            current = value;
        else if (group == code && current == type)
            values.append(value);
    }
    return values;
}

// A drawing whose ENTITIES section holds `entities` (entries as DxfEntry or
// DxfLine write them) and nothing else.
inline QString DxfDrawingOf(const QString& entities)
{
    return QStringLiteral("0\nSECTION\n2\nENTITIES\n") + entities + QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

// A LINE on layer 0 from (x1, y1) to (x2, y2), in colour `colour`; by layer
// (256) it carries no colour group.
inline QString DxfLine(double x1, double y1, double x2, double y2, int colour = 256)
{
    const QString colourGroup = colour == 256 ? QString() : QStringLiteral("62\n%1\n").arg(colour);
    return QStringLiteral("0\nLINE\n8\n0\n") + colourGroup +
           QStringLiteral("10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n").arg(x1).arg(y1).arg(x2).arg(y2);
}

// The screen tests' drawing: a red line from (0, 0) to (100, 0) and, where
// `colourAbove` is not 0, a line of that colour from (0, 60) to (100, 60).
inline QString RedLineText(int colourAbove = 0)
{
    return DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) +
                        (colourAbove == 0 ? QString() : DxfLine(0, 60, 100, 60, colourAbove)));
}

// A LINE in a DXF file the program wrote: its colour (62; 256, by layer,
// when it has none) and its start and end (10, 20, 11, 21; not a number
// where the file left one out, so that no check takes it for a zero).
struct DxfFileLine
{
    static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    int colour = 256;
    std::vector<double> ends{kMissing, kMissing, kMissing, kMissing};
};

// Every LINE of a DXF file in file order; none when it cannot be read.
inline std::vector<DxfFileLine> DxfFileLines(const QString& path)
{
    std::vector<DxfFileLine> lines;
    bool inLine = false;
    for (const auto& [code, value] : DxfFileGroups(path)) {
        if (code == 0) {
            inLine = value == QLatin1String("LINE");
            if (inLine)
                lines.emplace_back();
        } else if (inLine && code == 62) {
            lines.back().colour = value.toInt();
        } else if (inLine) {
            constexpr int kEndCodes[] = {10, 20, 11, 21};
            for (std::size_t i = 0; i < std::size(kEndCodes); ++i)
                if (code == kEndCodes[i])
                    lines.back().ends[i] = value.toDouble();
        }
    }
    return lines;
}

// The start and end of the first LINE of `colour` in a DXF file; empty when
// there is none.
inline std::vector<double> DxfLineEnds(const QString& path, int colour)
{
    for (const DxfFileLine& line : DxfFileLines(path))
        if (line.colour == colour)
            return line.ends;
    return {};
}

// The values of the groups that follow the line `marker` (a header
// variable's name, an entity's type, a table record's name) in a DXF text,
// up to the next group 0 or 9; the first value of each code.
inline QMap<int, QString> DxfGroupsAfter(const QString& dxf, const QString& marker)
{
    QMap<int, QString> groups;
    const QStringList lines = dxf.split(QLatin1Char('\n'));
    qsizetype at = 0;
    while (at < lines.size() && lines[at].trimmed() != marker)
        ++at;
    for (qsizetype i = at + 1; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        if (code == 0 || code == 9)
            break;
        if (!groups.contains(code))
            groups.insert(code, lines[i + 1].trimmed());
    }
    return groups;
}
