/*
 * Picks a free file name for a drawing's recovery copy by probing the disk, creating nothing, so a
 * caller must still claim the name itself.
 */
#include "services/CrashRecoveryName.h"

#include <QDir>
#include <QFileInfo>

QString CrashRecoveryFileName(const QString& drawingPath, const QStringList& drawingsFolders, const QDate& date)
{
    const QFileInfo info(drawingPath);
    QString folder;
    if (QFileInfo(info.absolutePath()).isDir())
        folder = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
    else if (!drawingsFolders.isEmpty())
        folder = drawingsFolders.first();
    // Covers both an empty folder list and an empty first entry.
    if (folder.isEmpty())
        return {};
    const QString base = info.completeBaseName();
    const QString suffix = info.completeSuffix();
    const QString day = date.toString(Qt::ISODate);
    // On 2024-03-05 plan.dwg gives plan_recover_2024-03-05.dwg, then plan_recover_0_2024-03-05.dwg
    // if that exists.
    QString candidate = folder + base + QStringLiteral("_recover_") + day + QLatin1Char('.') + suffix;
    for (int counter = 0; QFileInfo::exists(candidate); ++counter)
        candidate = folder + base + QStringLiteral("_recover_%1_").arg(counter) + day + QLatin1Char('.') + suffix;
    return candidate;
}
