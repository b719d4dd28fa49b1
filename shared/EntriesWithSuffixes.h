#pragma once

#include <QDir>
#include <QStringList>

// The entries of `folder` (as entryList gives them for `filters` and `sort`) whose names end
// in one of `suffixes`, in any case: what name filters like "*.xml" give, compared as text.
// Name filters are compiled into patterns on every listing, and that alone brought the pattern
// engine into every start.
QStringList EntriesWithSuffixes(const QDir& folder, const QStringList& suffixes, QDir::Filters filters = QDir::NoFilter,
                                QDir::SortFlags sort = QDir::NoSort);
