#pragma once

class QFileDevice;

// The files that hold the user's history, paths, variables or credentials are
// the user's alone, whatever the umask (their folders: MakePrivateFolder in
// platform/win/PrivateFolders.h).

// Gives an open file (a QSaveFile before its commit included) mode 0600.
bool MakePrivate(QFileDevice& file);
