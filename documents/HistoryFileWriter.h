#pragma once

#include <QString>

// Replaces `path` with `text` as one complete new file; the old file stays when
// writing fails. Returns false then.
bool WriteHistoryFile(const QString& path, const QString& text);
