#pragma once

#include <QString>

// Folders of one user that no other user may enter or plant files in: the
// temporary and automatic-save folders and the single-instance socket live
// there. Nothing here ever uses a predictable name in the shared /tmp.

// The user's runtime folder ($XDG_RUNTIME_DIR when it is set and private),
// else the user's cache folder; never empty.
QString UserRuntimeOrCacheFolder();
// The user's cache folder for this program (below $XDG_CACHE_HOME or ~/.cache).
QString UserCacheFolder();
// The user's state folder for this program (below $XDG_STATE_HOME or
// ~/.local/state): what outlives the session and the cache's clean-ups.
QString UserStateFolder();

// Makes `path` (with its parents) when missing, with permissions 0700, and
// checks it before use: a real folder, not a symbolic link, owned by this
// user and closed to others. A folder this user owns that others may enter is
// closed (0700). False, with the reason, when the folder cannot be used.
bool MakePrivateFolder(const QString& path, QString* reason = nullptr);

// A folder the user named for the program's files (automatic saves,
// temporary files): used when it is a real folder, not a symbolic link, owned
// by this user. Its permissions are the user's choice and stay as they are.
bool IsUsableUserFolder(const QString& path, QString* reason = nullptr);
