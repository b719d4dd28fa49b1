#pragma once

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
