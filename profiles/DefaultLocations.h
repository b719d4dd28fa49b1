#pragma once

#include <QString>

#include <vector>

class FileLocationServices;
class ProfileFolders;

// The per-user folders that the default file locations are built from. Each
// lies in this release's per-user version folder; all answers end with "/".
// Without a per-user version folder the answers are empty: there is then no
// per-user default to offer.

// The subfolder, made when missing and, when `seed` is set and it holds no
// file, filled from the seed folder beside the program (nothing is overwritten).
// An empty subfolder gives the version folder itself.
QString GetDefaultUserFolder(const ProfileFolders& folders, const FileLocationServices& services,
                             const QString& subfolder, const QString& seedFolder, bool seed, bool previousVersion);

// For each language from `first` to `last` (at index language - first): the
// subfolder's folder for the language (else English), or the subfolder itself
// when neither exists; empty when the subfolder is missing.
std::vector<QString> GetLocalisedUserFolders(const ProfileFolders& folders, const FileLocationServices& services,
                                             const QString& subfolder, int first, int last, bool previousVersion);

// The first "*.chm" or "*.hlp" file in the folder (in its language folder
// unless the language is -1); empty when there is none.
QString FindHelpFile(const FileLocationServices& services, const QString& folder, int language);

// Copies the source folder into the destination, subfolders included, and
// keeps every file that exists there already. Folder names are taken whole.
void CopyFolderContents(const QString& source, const QString& destination);
