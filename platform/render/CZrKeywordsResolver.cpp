/*
 * Matches typed text against the keywords of a request and builds the prompt texts that list them.
 * SetKeywords fills two parallel lists, global and local; an index found in one is used in the
 * other, so their lengths must stay equal. FindKeyword picks a list by the leading underscore and
 * lets MatchQuality grade each keyword. GetKeywordsFromPrompt goes the other way, from a bracketed
 * prompt to a keyword array, and touches no stored state.
 */
#include "platform/render/CZrKeywordsResolver.h"

#include <QString>
#include <QStringList>

namespace {

// The words a prompt shows for the keywords: each local keyword up to any
// comma.
QStringList ShownWords(const std::vector<CZrString>& locals)
{
    QStringList words;
    for (const CZrString& local : locals) {
        const QString word = local.toQString();
        const int comma = word.indexOf(QLatin1Char(','));
        words << (comma >= 0 ? word.left(comma) : word);
    }
    return words;
}

// How one written keyword accepts a typed text: 2 spelled in full, 1 an
// accepted abbreviation, 0 not at all.
int MatchQuality(const QString& written, const QString& typed)
{
    // Without this, an empty text would equal the empty part after a trailing comma and count as
    // spelled in full. A lone "_" also arrives here as empty.
    if (typed.isEmpty())
        return 0;
    const int comma = written.indexOf(QLatin1Char(','));
    const QString word = comma >= 0 ? written.left(comma) : written;
    // Everything after the first comma is one spelling, further commas included.
    if (comma >= 0 && typed.compare(written.mid(comma + 1), Qt::CaseInsensitive) == 0)
        return 2;
    if (typed.compare(word, Qt::CaseInsensitive) == 0)
        return 2;
    // Digits and signs are not small letters, so they lengthen the required start: "3Point" needs
    // "3P".
    int shortest = 0;
    while (shortest < word.size() && !word[shortest].isLower())
        ++shortest;
    if (shortest == 0) {
        // A keyword whose capitals lie inside it ("eXit") is selected by
        // those capitals alone, as its writer marked it, or spelled in full.
        QString capitals;
        for (const QChar letter : word)
            if (letter.isUpper())
                capitals += letter;
        if (!capitals.isEmpty() && typed.compare(capitals, Qt::CaseInsensitive) == 0)
            return 1;
        // The full spelling has already returned 2, so from here on nothing shorter than the whole
        // word gets through.
        shortest = int(word.size());
    }
    // For "CRossline" the shortest length is 2: "C" is refused here, "CRX" by the prefix test
    // below, and "cro" is accepted.
    if (typed.size() < shortest || typed.size() > word.size())
        return 0;
    return word.startsWith(typed, Qt::CaseInsensitive) ? 1 : 0;
}

QString WithoutUnderscores(QString text)
{
    return text.remove(QLatin1Char('_'));
}

} // namespace

void CZrKeywordsResolver::SetKeywords(const CZrKeywordArray& keywords)
{
    m_global.clear();
    m_local.clear();
    for (const auto& [global, local] : keywords) {
        m_global.push_back(global);
        m_local.push_back(local);
    }
}

void CZrKeywordsResolver::SetKeywords(const std::vector<CZrString>& global, const std::vector<CZrString>& local)
{
    m_global = global;
    m_local = local;
    // FindKeyword reads the local list at global indexes, so a shorter local list is padded and a
    // longer one cut.
    m_local.resize(m_global.size());
}

// With no candidate or several, `matched` keeps the caller's value, so the size of `candidates`
// must be checked before it is used.
void CZrKeywordsResolver::FindKeyword(const CZrString& text, CZrString& matched,
                                      std::vector<std::int32_t>& candidates) const
{
    candidates.clear();
    // Most answers are read with no keywords offered: nothing can match.
    if (m_global.empty())
        return;
    const QString typed = text.toQString();
    const bool global = typed.startsWith(QLatin1Char('_'));
    const QString wanted = global ? WithoutUnderscores(typed) : typed;
    std::vector<std::int32_t> full;
    for (size_t i = 0; i < m_global.size(); ++i) {
        const QString written = global ? WithoutUnderscores(m_global[i].toQString()) : m_local[i].toQString();
        const int quality = MatchQuality(written, wanted);
        if (quality == 2)
            full.push_back(std::int32_t(i));
        if (quality > 0)
            candidates.push_back(std::int32_t(i));
    }
    // Typing "line" against "Line" and "LineType" grades them 2 and 1, and only "Line" remains.
    // Two full matches settle nothing, and the whole list stays ambiguous.
    if (full.size() == 1)
        candidates = full;
    if (candidates.size() == 1) {
        // The global form is reported even when the local one was typed, with its underscores
        // kept.
        QString keyword = m_global[size_t(candidates[0])].toQString();
        const int comma = keyword.indexOf(QLatin1Char(','));
        if (comma >= 0)
            keyword = keyword.left(comma);
        matched = CZrString(keyword);
    }
}

CZrString CZrKeywordsResolver::GetKeywordsPrompt(const CZrString& promptText) const
{
    // Without keywords even a given prompt text is dropped.
    if (m_global.empty())
        return CZrString();
    if (!promptText.isEmpty())
        return promptText;
    return CZrString(QLatin1Char('[') + ShownWords(m_local).join(QLatin1Char('/')) + QLatin1Char(']'));
}

CZrString CZrKeywordsResolver::GetKeywordsPromptInclOr(const CZrString& promptText) const
{
    if (m_global.empty())
        return CZrString();
    if (!promptText.isEmpty())
        return promptText;
    return CZrString(ShownWords(m_local).join(QStringLiteral(" or ")));
}

CZrString CZrKeywordsResolver::GetLocalKeyword(int index) const
{
    if (index < 0 || size_t(index) >= m_local.size())
        return CZrString();
    // Blanks around the word go first, as a leading one would count into the run of capitals.
    QString word = m_local[size_t(index)].toQString().trimmed();
    if (const int comma = word.indexOf(QLatin1Char(',')); comma >= 0)
        word = word.left(comma);
    int shortest = 0;
    while (shortest < word.size() && !word[shortest].isLower())
        ++shortest;
    return CZrString(shortest == 0 ? word : word.left(shortest));
}

CZrKeywordArray CZrKeywordsResolver::GetKeywordsFromPrompt(const CZrString& prompt, bool withLocal)
{
    CZrKeywordArray keywords;
    const QString text = prompt.toQString();
    // The last bracket pair counts, so earlier brackets in the message are ignored. In "Save
    // [Yes/No]" they stand at 5 and 12, which leaves the 6 characters between them.
    const int open = text.lastIndexOf(QLatin1Char('['));
    const int close = text.lastIndexOf(QLatin1Char(']'));
    if (open < 0 || close < open)
        return keywords;
    for (const QString& word : text.mid(open + 1, close - open - 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString local = word.trimmed();
        // The added underscore gives "_Yes" beside "Yes"; FindKeyword removes it again when
        // comparing global forms.
        keywords.push_back(CZrString(withLocal ? QString(QLatin1Char('_') + local) : local), CZrString(local));
    }
    return keywords;
}
