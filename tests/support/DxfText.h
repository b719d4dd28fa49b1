#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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
