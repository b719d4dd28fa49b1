#pragma once

#include "platform/drawing/OdResult.h"

#include <QString>

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

// The text of a -b script that turns the command log on, loads the add-on
// `addOn` and runs `lines`, then ends the program.
inline QString AddOnScriptText(const QString& addOn, const QString& lines)
{
    return QStringLiteral("SETVAR LOGFILEMODE 1\n(addon-load \"%1\")\n").arg(addOn) + lines + QStringLiteral("_EXIT\n");
}

// `text` with each result name in braces ("{kNormal}", "{kNone}", "{kError}",
// "{kCancel}") spelled as the number the add-on prints for it, so expected
// output names its results instead of repeating their codes.
inline QString WithResults(QString text)
{
    static const std::pair<const char*, int> kNames[] = {{"{kNormal}", OdRoadResult::kNormal},
                                                         {"{kNone}", OdRoadResult::kNone},
                                                         {"{kError}", OdRoadResult::kError},
                                                         {"{kCancel}", OdRoadResult::kCancel}};
    for (const auto& [name, code] : kNames)
        text.replace(QLatin1String(name), QString::number(code));
    return text;
}

// Expects each of `expected` (results named as WithResults reads them) in the
// command log `log`; a miss shows the piece it missed and the whole log.
inline void ExpectLogShows(const QString& log, std::initializer_list<const char*> expected)
{
    for (const char* piece : expected) {
        const QString wanted = WithResults(QString::fromLatin1(piece));
        EXPECT_TRUE(log.contains(wanted)) << wanted.toStdString() << "\n" << log.toStdString();
    }
}
