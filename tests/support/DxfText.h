#pragma once

#include <QFile>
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

// The values of the groups `code` of the entries of `type` in a DXF file the
// program wrote, in file order.
inline QStringList DxfGroupsOf(const QString& path, const QString& type, int code)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    QStringList values;
    QString current;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int group = lines[i].trimmed().toInt();
        const QString value = lines[i + 1].trimmed();
        if (group == 0)
            current = value;
        else if (group == code && current == type)
            values.append(value);
    }
    return values;
}
