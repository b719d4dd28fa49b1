/*
 * Keeps the run's font decisions in one map: RememberSubstitution writes it, and
 * FindRememberedFont reads it first and only then asks the caller's look-up, whose answer is
 * returned but not stored.
 */
#include "profiles/FontSubstitutions.h"

#include <QCoreApplication>

bool FontSubstitutions::FindRememberedFont(const QString& fontName, QString& substitute, bool allowPreferable,
                                           const PreferableLookup& preferable) const
{
    if (fontName.isEmpty())
        return false;
    // RememberSubstitution folds case the same way; both must change together.
    const auto it = m_table.find(fontName.toUpper());
    if (it != m_table.end()) {
        // An empty remembered substitute also counts as found and ends the search.
        substitute = it->second;
        return true;
    }
    if (!allowPreferable || !preferable)
        return false;
    // The first kind with an answer wins: TrueType, SHX, then big font.
    for (int kind : {2, 1, 4}) {
        const QString found = preferable(fontName, kind);
        if (!found.isEmpty()) {
            substitute = found;
            return true;
        }
    }
    return false;
}

QString FontSubstitutions::RememberSubstitution(const QString& fontName, const QString& substitute)
{
    m_table[fontName.toUpper()] = substitute;
    if (m_reporter && !substitute.isEmpty())
        // The line goes to the command window, which shows HTML; names from
        // drawings are text.
        m_reporter(QCoreApplication::translate("CZrHostAppServices", "Substituting [%1] for [%2]")
                       .arg(substitute.toHtmlEscaped(), fontName.toHtmlEscaped()));
    return substitute;
}
