#pragma once

class QFileDevice;
class QString;

// The files that hold the user's history, paths, variables or credentials are
// the user's alone, whatever the umask (their folders: MakePrivateFolder in
// platform/win/PrivateFolders.h).

// Gives an open file (a QSaveFile before its commit included) mode 0600.
bool MakePrivate(QFileDevice& file);
// Makes the folders of `path` that are missing, each 0700; folders that exist
// stay as they are (they may be the user's own). False when one could not be made.
bool MakeMissingFolders(const QString& path);
