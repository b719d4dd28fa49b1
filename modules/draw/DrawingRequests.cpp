/*
 * Puts the drawing commands' questions to the user and returns the replies. Point, distance,
 * angle, sweep and integer requests run through one wrapper, which turns the exceptions for a
 * keyword and for empty input into kinds of Answer, so that a command branches on the result
 * instead of catching. Keyword and text requests return what the input call gives, without that
 * wrapping.
 */
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdEdRequestTrackers.h"

namespace {

OdString Text(const QString& text)
{
    return OdString(text);
}

// Runs one request, turning its keyword and empty answers into the answer's kinds.
template <class T, class Ask>
Answer<T> Answered(Ask ask)
{
    // Starts as Nothing and becomes Value only once ask() has returned. Exceptions other than the
    // two caught below pass on to the caller.
    Answer<T> answer;
    try {
        answer.value = ask();
        answer.kind = Answer<T>::Kind::Value;
    } catch (const OdEdKeyword& keyword) {
        answer.kind = Answer<T>::Kind::Keyword;
        answer.keyword = keyword.keywordIndex();
    } catch (const OdEdEmptyInput&) {
        answer.kind = Answer<T>::Kind::Nothing;
    }
    return answer;
}

} // namespace

Answer<OdGePoint3d> AskPoint(OdDbUserIO& io, const QString& prompt, const QString& keywords, OdEdPointTracker* tracker)
{
    return Answered<OdGePoint3d>(
        [&] { return io.getPoint(Text(prompt), OdEd::kInpThrowEmpty, nullptr, Text(keywords), tracker); });
}

Answer<double> AskDistance(OdDbUserIO& io, const QString& prompt, const QString& keywords, OdEdRealTracker* tracker,
                           std::optional<double> fallback, bool positive)
{
    // With a fallback, empty input must not throw, so that the default can come back as a Value:
    // 2.5 with positive set leaves just kInpNonNeg and kInpNonZero. Without one, kInpThrowEmpty is
    // set and the 0.0 from value_or is a mere filler.
    const int flags = (fallback ? 0 : OdEd::kInpThrowEmpty) | (positive ? OdEd::kInpNonNeg | OdEd::kInpNonZero : 0);
    return Answered<double>(
        [&] { return io.getDist(Text(prompt), flags, fallback.value_or(0.0), Text(keywords), tracker); });
}

Answer<double> AskAngle(OdDbUserIO& io, const QString& prompt, const QString& keywords, OdEdRealTracker* tracker,
                        std::optional<double> fallback)
{
    const int flags = fallback ? 0 : OdEd::kInpThrowEmpty;
    return Answered<double>(
        [&] { return io.getAngle(Text(prompt), flags, fallback.value_or(0.0), Text(keywords), tracker); });
}

Answer<double> AskSweep(OdDbUserIO& io, const QString& prompt, OdEdRealTracker* tracker)
{
    return Answered<double>(
        [&] { return io.getAngle(Text(prompt), OdEd::kInpThrowEmpty | OdEd::kInpSweep, 0.0, OdString(), tracker); });
}

Answer<int> AskInteger(OdDbUserIO& io, const QString& prompt, std::optional<int> fallback)
{
    const int flags = fallback ? 0 : OdEd::kInpThrowEmpty;
    return Answered<int>([&] { return io.getInt(Text(prompt), flags, fallback.value_or(0)); });
}

int AskKeyword(OdDbUserIO& io, const QString& prompt, const QString& keywords, int fallback)
{
    return io.getKeyword(Text(prompt), Text(keywords), fallback);
}

OdString AskText(OdDbUserIO& io, const QString& prompt)
{
    return io.getString(Text(prompt), OdEd::kGstAllowSpaces);
}

OdString AskWord(OdDbUserIO& io, const QString& prompt, const OdString& fallback)
{
    return io.getString(Text(prompt), 0, fallback);
}

QString Shown(double value)
{
    // Fixed notation with four decimals: 2.5 gives 2.5000.
    return QString::number(value, 'f', 4);
}
