#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdString.h"

#include <QString>

#include <optional>

// One answer to a drawing command's prompt: a value, one of the prompt's
// keywords (its index in the keyword list), or nothing (Enter or Space).
// Esc is not an answer: it leaves the command as OdEdCancel.
template <class T>
struct Answer
{
    enum class Kind
    {
        Value,
        Keyword,
        Nothing
    };
    Kind kind = Kind::Nothing;
    T value{};
    int keyword = -1;

    bool hasValue() const { return kind == Kind::Value; }
    bool isNothing() const { return kind == Kind::Nothing; }
    bool isKeyword(int index) const { return kind == Kind::Keyword && keyword == index; }
};

// The prompts, each with its keywords ("Close Undo": the capitals are what is
// typed), an optional tracker and, for values, an optional default that an
// empty answer gives instead of nothing.
Answer<OdGePoint3d> AskPoint(OdDbUserIO& io, const QString& prompt, const QString& keywords = QString(),
                             OdEdPointTracker* tracker = nullptr);
Answer<double> AskDistance(OdDbUserIO& io, const QString& prompt, const QString& keywords = QString(),
                           OdEdRealTracker* tracker = nullptr, std::optional<double> fallback = std::nullopt,
                           bool positive = true);
// Radians, counter-clockwise from the X axis as the drawing's angle settings take it.
Answer<double> AskAngle(OdDbUserIO& io, const QString& prompt, const QString& keywords = QString(),
                        OdEdRealTracker* tracker = nullptr, std::optional<double> fallback = std::nullopt);
// An angle swept (an arc's included angle): signed, counter-clockwise when
// positive, not measured from ANGBASE.
Answer<double> AskSweep(OdDbUserIO& io, const QString& prompt, OdEdRealTracker* tracker = nullptr);
Answer<int> AskInteger(OdDbUserIO& io, const QString& prompt, std::optional<int> fallback = std::nullopt);
// A keyword prompt: the index of the chosen keyword, or the default's index
// (-1 without one) for an empty answer.
int AskKeyword(OdDbUserIO& io, const QString& prompt, const QString& keywords, int fallback = -1);
// A line of text, blanks and all; empty for an empty answer.
OdString AskText(OdDbUserIO& io, const QString& prompt);
// A word (a name): no blanks.
OdString AskWord(OdDbUserIO& io, const QString& prompt, const OdString& fallback = OdString());

// A number in the prompts' default brackets.
QString Shown(double value);
