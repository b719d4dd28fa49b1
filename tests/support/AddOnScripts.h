#pragma once

#include <QString>

#include <initializer_list>

#include <gtest/gtest.h>

// The text of a -b script that turns the command log on, loads the add-on
// `addOn` and runs `lines`, then ends the program.
inline QString AddOnScriptText(const QString& addOn, const QString& lines)
{
    return QStringLiteral("SETVAR LOGFILEMODE 1\n(addon-load \"%1\")\n").arg(addOn) + lines + QStringLiteral("_EXIT\n");
}

// Expects each of `expected` in the command log `log`; a miss shows the piece
// it missed and the whole log.
inline void ExpectLogShows(const QString& log, std::initializer_list<const char*> expected)
{
    for (const char* piece : expected)
        EXPECT_TRUE(log.contains(QString::fromLatin1(piece))) << piece << "\n" << log.toStdString();
}
