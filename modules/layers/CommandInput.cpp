/*
 * Puts command-line questions to the user through the input engine and turns the answers into
 * points, texts, keyword indexes and name lists. A point request goes straight to the kernel's
 * interface, because it has to tell a point, a keyword and Enter apart; text and keyword requests
 * use the plain drawing interface. Nothing is kept between calls, so each request carries its own
 * prompt and keywords.
 */
#include "modules/layers/CommandInput.h"

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUserIO.h"

#include <vector>

namespace CommandInput {

namespace {

// The global and local halves of a keyword string ("A B_A B"); without an
// underscore both halves are the same words.
void SplitKeywords(const QString& keywords, std::vector<CZrString>& global, std::vector<CZrString>& local)
{
    // The split is at the first underscore, so a keyword cannot contain one. "Plot No_Plot No"
    // gives Plot and No in both lists, in the order written, and that order decides the index a
    // caller gets back.
    const qsizetype underscore = keywords.indexOf(QLatin1Char('_'));
    const QString localPart = underscore < 0 ? keywords : keywords.left(underscore);
    const QString globalPart = underscore < 0 ? keywords : keywords.mid(underscore + 1);
    for (const QString& word : localPart.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        local.emplace_back(word);
    for (const QString& word : globalPart.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        global.emplace_back(word);
}

// A prompt as the command line shows it: on a line of its own, its text
// taken as text and not as markup.
CZrString PromptLine(const QString& prompt)
{
    std::u16string line(u"\n");
    CZrString::AppendEncodedHTML(line, std::u16string_view(reinterpret_cast<const char16_t*>(prompt.utf16()),
                                                           static_cast<std::size_t>(prompt.size())));
    return CZrString(std::move(line));
}

} // namespace

PointAnswer AskPoint(OdDbUserIO& io, const QString& prompt, const QString& keywords, const OdGePoint3d* base,
                     OdGePoint3d& point, int& keyword)
{
    // The pointer form of the cast gives null when the interface is not the kernel's, which then
    // leaves as an OdError.
    auto* kernel = dynamic_cast<CZrUserIO*>(&io);
    if (kernel == nullptr)
        throw OdError(eNotInitializedYet);
    std::vector<CZrString> global;
    std::vector<CZrString> local;
    SplitKeywords(keywords, global, local);
    // The keywords are set before the request, as GetPoint itself is passed none.
    kernel->InitGet(0, global, local);
    const int code = kernel->GetPoint(PromptLine(prompt), nullptr, base, &point, nullptr, CZrString(), base != nullptr,
                                      nullptr, nullptr);
    if (code == OdRoadResult::kNormal)
        return PointAnswer::Point;
    if (code == OdRoadResult::kCancel)
        throw OdEdCancel();
    if (code != OdRoadResult::kKeywordOrEmpty)
        throw OdError(OdString(u"error in getPoint()"));
    // One result code covers both a keyword and Enter, so the input text is fetched to tell them
    // apart.
    CZrString text;
    kernel->GetInput(text);
    const QString typed = text.toQString();
    if (typed.isEmpty())
        return PointAnswer::Enter;
    // Only global names are compared, without regard to case and with or without a leading
    // underscore: for "Object Add_Object Add", both "ADD" and "_add" give index 1.
    for (std::size_t i = 0; i < global.size(); ++i) {
        const QString name = global[i].toQString();
        if (typed.compare(name, Qt::CaseInsensitive) == 0 ||
            typed.compare(QLatin1Char('_') + name, Qt::CaseInsensitive) == 0) {
            keyword = static_cast<int>(i);
            return PointAnswer::Keyword;
        }
    }
    // Text that matches no keyword counts as Enter, and `keyword` keeps the value the caller gave
    // it.
    return PointAnswer::Enter;
}

QString AskText(OdDbUserIO& io, const QString& prompt, const QString& defaultText)
{
    // The answer is trimmed before the test, so blanks alone also take the default, which is
    // returned just as the caller gave it.
    const QString answer = io.getString(OdString(prompt), 0, OdString(defaultText)).toQString().trimmed();
    return answer.isEmpty() ? defaultText : answer;
}

int AskKeyword(OdDbUserIO& io, const QString& prompt, const QString& keywords, int defaultIndex)
{
    return io.getKeyword(OdString(prompt), OdString(keywords), defaultIndex);
}

QStringList SplitNames(const QString& text)
{
    // "Walls, ,Doors" gives Walls and Doors. Each comma separates, so a name holding one cannot be
    // given.
    QStringList names;
    for (const QString& part : text.split(QLatin1Char(',')))
        if (const QString name = part.trimmed(); !name.isEmpty())
            names << name;
    return names;
}

} // namespace CommandInput
