#include "profiles/DefaultLocations.h"

#include "profiles/FileLocationServices.h"
#include "profiles/ProfileFolders.h"
#include "shared/EntriesWithSuffixes.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Whether the folder holds a file: the first entry answers, with no list of
// them all sorted and looked up (every start asks this of every folder).
bool HoldsAFile(const QString& folder)
{
    return QDirIterator(folder, QDir::Files).hasNext();
}

// The newest time among the installation's folders of a seed: a file added
// to the installation changes the folder that holds it.
timespec NewestFolderTime(const QString& folder)
{
    timespec newest{};
    const auto take = [&newest](const QString& path) {
        struct stat status
        {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
            std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec) > std::pair(newest.tv_sec, newest.tv_nsec))
            newest = status.st_mtim;
    };
    take(folder);
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        take(folders.next());
    return newest;
}

// A user's folder seeded from the installation carries the installation's
// newest folder time as its own: a folder of folders (the customisation's, a
// folder per language) is seeded again, its missing files copied, only when
// that no longer holds, because the installation changed or the user made or
// removed something in the folder, so a start does not walk the whole tree
// to find nothing to copy. A folder with files of its own is the user's.
bool NeedsSeed(const QString& folder, const timespec& installed)
{
    if (HoldsAFile(folder))
        return false;
    struct stat status
    {};
    return ::stat(QFile::encodeName(folder).constData(), &status) != 0 || status.st_mtim.tv_sec != installed.tv_sec ||
           status.st_mtim.tv_nsec != installed.tv_nsec;
}

void MarkSeeded(const QString& folder, const timespec& installed)
{
    const timespec times[2] = {{0, UTIME_OMIT}, installed};
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
}

} // namespace

QString GetDefaultUserFolder(const ProfileFolders& folders, const FileLocationServices& services,
                             const QString& subfolder, const QString& seedFolder, bool seed, bool previousVersion)
{
    const QString version = folders.GetUserAppDataPath(0, true, true, previousVersion);
    if (version.isEmpty())
        return {};
    const QString result = QDir::toNativeSeparators(WithSeparator(version) + subfolder);
    if (!subfolder.isEmpty())
        MakeMissingFolders(result); // a failure leaves the text as the default all the same
    if (seed && !seedFolder.isEmpty()) {
        const QString from = QDir::cleanPath(services.ProgramFolder() + QLatin1Char('/') + seedFolder);
        if (QFileInfo::exists(from)) {
            const timespec installed = NewestFolderTime(from);
            if (NeedsSeed(result, installed)) {
                CopyFolderContents(from, result);
                MarkSeeded(result, installed);
            }
        }
    }
    return WithSeparator(result);
}

std::vector<QString> GetLocalisedUserFolders(const ProfileFolders& folders, const FileLocationServices& services,
                                             const QString& subfolder, int first, int last, bool previousVersion)
{
    std::vector<QString> answers(size_t(std::max(0, last - first + 1)));
    const QString version = folders.GetUserAppDataPath(0, true, true, previousVersion);
    if (version.isEmpty())
        return answers;
    const QString main = QDir::toNativeSeparators(WithSeparator(version) + subfolder);
    if (!QDir(main).exists())
        return answers;
    // Every language falls back on English: each language's folder is named
    // and looked at once, however many languages fall back on it.
    std::map<int, QString> folderOf; // empty where the language has none
    std::map<QString, bool> exists;
    auto existing = [&](int number) -> const QString& {
        auto [at, added] = folderOf.try_emplace(number);
        if (!added)
            return at->second;
        const QString name = services.LanguageFolderName(number);
        if (name.isEmpty())
            return at->second;
        QString candidate = QDir::toNativeSeparators(QDir::cleanPath(main + name) + QLatin1Char('/'));
        auto [known, fresh] = exists.try_emplace(candidate, false);
        if (fresh)
            known->second = QDir(candidate).exists();
        if (known->second)
            at->second = std::move(candidate);
        return at->second;
    };
    for (int language = first; language <= last; ++language) {
        QString& answer = answers[size_t(language - first)];
        answer = WithSeparator(main);
        for (int number : {language, 2}) {
            if (const QString& folder = existing(number); !folder.isEmpty()) {
                answer = folder;
                break;
            }
        }
    }
    return answers;
}

QString FindHelpFile(const FileLocationServices& services, const QString& folder, int language)
{
    QString path = folder;
    if (language != -1) {
        const QString name = services.LanguageFolderName(language);
        if (name.isEmpty())
            return {};
        path += name;
    }
    const QDir dir(QDir::toNativeSeparators(path));
    if (path.isEmpty() || !dir.exists())
        return {};
    const QStringList names = EntriesWithSuffixes(dir, {QStringLiteral(".chm"), QStringLiteral(".hlp")},
                                                  QDir::Files | QDir::NoSymLinks, QDir::Name);
    if (names.isEmpty())
        return {};
    return QDir::toNativeSeparators(dir.absolutePath() + QLatin1Char('/') + names.front());
}

void CopyFolderContents(const QString& source, const QString& destination)
{
    const QDir from(source);
    if (!from.exists())
        return;
    // The copies are the user's alone, as everything the program writes for
    // the user is, whatever the shipped files' modes.
    MakeMissingFolders(destination);
    QDir to(destination);
    for (const QFileInfo& sub : from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The whole name: "a.b" is a folder name, not a name with an extension.
        const QString name = sub.fileName();
        MakeMissingFolders(to.filePath(name));
        CopyFolderContents(sub.canonicalFilePath(), QDir(to.canonicalPath()).filePath(name));
    }
    for (const QFileInfo& file : from.entryInfoList(QDir::Files)) {
        const QString target = to.filePath(file.fileName());
        if (!QFileInfo::exists(target) && QFile::copy(file.filePath(), target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
