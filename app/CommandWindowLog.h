#pragma once

#include "platform/kernel/CZrString.h"

#include <QString>

#include <vector>

// The command-window log that LOGFILEMODE switches on: every finished history
// line is added, as plain text, to the log file. The file is the user's own
// (owner-only) and only ever grows by whole lines.
// `folder` empty means the program's log folder; `fileName` is reduced to its
// last component so that no drawing can point the log elsewhere.
// False when the file could not be written, with the reason (naming the
// folder or the file) in `reason` when one is given.
bool AppendCommandWindowLog(const QString& folder, const QString& fileName, const std::vector<CZrString>& htmlLines,
                            QString* reason = nullptr);
