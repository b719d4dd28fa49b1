/*
 * Reduces a three-part version text to numbers, and to a short text with a two-digit major and a
 * padded build.
 */
#include "services/ProgramVersion.h"

#include <QStringList>

bool ParseProductVersion(const QString& productVersion, int* major, int* minor, int* build)
{
    const QStringList parts = productVersion.split(u'.');
    if (productVersion.isEmpty() || parts.size() != 3)
        return false;
    if (major)
        *major = parts[0].right(2).toInt();
    if (minor)
        *minor = parts[1].toInt();
    if (build)
        *build = parts[2].toInt();
    return true;
}

QString VersionStringFrom(const QString& productVersion, const QString& compiledIn)
{
    // "2025.1.7" gives 25, 1 and 7, and so "25.1.007".
    int major = 0, minor = 0, build = 0;
    QString text = ParseProductVersion(productVersion, &major, &minor, &build)
                       ? QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build, 3, 10, QLatin1Char('0'))
                       : compiledIn;
    QStringList parts = text.split(u'.');
    // Only a compiled-in text can still carry a long year here: "2025.1.007" becomes "25.1.007",
    // while a text of another shape passes unchanged.
    if (parts.size() == 3 && parts[0].size() > 2) {
        parts[0] = parts[0].right(2);
        text = parts.join(u'.');
    }
    return text;
}
