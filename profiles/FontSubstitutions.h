#pragma once

#include <QString>

#include <functional>
#include <map>

// The fonts substituted so far in this run, so that each missing font is
// settled once: font name (compared without regard to case) to substitute
// (case kept). Never written anywhere; it lasts until the program ends.
// The host-application services own one and answer their font questions
// through it.
class FontSubstitutions
{
public:
    // The platform's own preferable-font look-up for a font kind (2 TrueType,
    // 1 SHX, 4 big font); empty when it knows none.
    using PreferableLookup = std::function<QString(const QString& fontName, int fontKind)>;
    // Where the line "Substituting [substitute] for [name]" goes.
    using Reporter = std::function<void(const QString& line)>;

    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    // True with the substitute when the name was settled before, or, when
    // allowed, when the platform knows a preferable font for it (which is not
    // remembered). An empty name is never found; the substitute is written only on success.
    bool FindRememberedFont(const QString& fontName, QString& substitute, bool allowPreferable,
                            const PreferableLookup& preferable = {}) const;
    // Remembers the substitute, replacing an earlier one, and reports a
    // substitute that is not empty. Answers the substitute.
    QString RememberSubstitution(const QString& fontName, const QString& substitute);

    bool IsEmpty() const { return m_table.empty(); }

private:
    std::map<QString, QString> m_table; // keyed by the upper-case name
    Reporter m_reporter;
};
