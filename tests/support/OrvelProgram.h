#pragma once

#include <QString>

// The program the end-to-end tests run: the one this build made.
inline QString OrvelProgramPath()
{
    return QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel");
}
