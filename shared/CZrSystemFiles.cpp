/*
 * Normalises folder texts and splits path lists by text alone, without touching the disk.
 */
#include "shared/CZrSystemFiles.h"

#include <QDir>
#include <QSet>

QString CZrSystemFiles::FolderForm(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char('/') || text[end - 1] == QLatin1Char('\\')))
        --end;
    if (end == 0)
        return {};
    return text.left(end) + QDir::separator();
}

QString CZrSystemFiles::FolderSetterForm(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString cleaned = QDir::cleanPath(text);
    // cleanPath drops a trailing slash except on the root, so "/a//b/" becomes "/a/b" and gains
    // one, while "/" stays unchanged.
    return cleaned.endsWith(QLatin1Char('/')) ? cleaned : cleaned + QLatin1Char('/');
}

QStringList CZrSystemFiles::SplitList(const QString& text)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the comparison is folded: "/A;/b;/a" gives "/A" and "/b", keeping first spelling
        // and order.
        const QString folded = part.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        result.append(part);
    }
    return result;
}
