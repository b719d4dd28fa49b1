#pragma once

#include "platform/com/OleStorage.h"

#include <QByteArray>

// The storages behind this process's "Embed Source" clipboard entries. An
// entry carries only a random token; the table holds the storage (one
// reference) until it is cleared, and a token it never gave, or one given
// before the last clear, finds nothing.
namespace EmbedSourceTable {
// Holds `storage` and answers the token that names it.
QByteArray Hold(IStorage* storage);
// The storage of `token` with a reference added for the caller; null when none.
IStorage* Find(const QByteArray& token);
// Releases every storage held (the clipboard changed or the server goes).
void Clear();
} // namespace EmbedSourceTable
