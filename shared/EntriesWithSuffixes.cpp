/*
 * Takes the whole sorted listing and strikes out the names without a wanted suffix, so the order
 * stays; an empty suffix list gives an empty result.
 */
#include "shared/EntriesWithSuffixes.h"

QStringList EntriesWithSuffixes(const QDir& folder, const QStringList& suffixes, QDir::Filters filters,
                                QDir::SortFlags sort)
{
    QStringList entries = folder.entryList(filters, sort);
    entries.removeIf([&suffixes](const QString& name) {
        for (const QString& suffix : suffixes)
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                return false;
        return true;
    });
    return entries;
}
