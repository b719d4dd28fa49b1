#include "profiles/DefaultLocations.h"

#include "profiles/FileLocationServices.h"
#include "profiles/ProfileFolders.h"
#include "shared/EntriesWithSuffixes.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Whether the folder holds a file (a hidden one aside): the first entry
// answers, with no list of them all sorted and looked up (every start asks
// this of every folder). A linked file counts; a broken link does not.
bool HoldsAFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR* listing = ::opendir(path.constData());
    if (!listing)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        if (entry->d_type == DT_REG) {
            found = true;
            break;
        }
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status
            {};
            if (::stat((path + '/' + entry->d_name).constData(), &status) == 0 && S_ISREG(status.st_mode)) {
                found = true;
                break;
            }
        }
    }
    ::closedir(listing);
    return found;
}

// The names of the folders in `folder`, hidden and linked ones among them.
std::set<QString> FolderNamesIn(const QString& folder)
{
    std::set<QString> names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* listing = ::opendir(path.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status
            {};
            isFolder = ::stat((path + '/' + entry->d_name).constData(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            names.insert(QFile::decodeName(entry->d_name));
    }
    ::closedir(listing);
    return names;
}

// The newest time among the installation's folders of a seed: a file added
// to the installation changes the folder that holds it. The folders are told
// from the files by the kind the directory listing gives, so only folders are
// looked at (one folder of icons holds dozens of files). Hidden folders are
// left out and linked ones are not entered, as before.
void TakeNewerTime(const QByteArray& path, timespec& newest)
{
    struct stat status
    {};
    if (::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec) > std::pair(newest.tv_sec, newest.tv_nsec))
        newest = status.st_mtim;
}

void TakeNewestBelow(const QByteArray& folder, timespec& newest, int depth)
{
    DIR* listing = depth < 64 ? ::opendir(folder.constData()) : nullptr;
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue; // ".", ".." and hidden folders
        QByteArray path = folder;
        path += '/';
        path += entry->d_name;
        unsigned char kind = entry->d_type;
        if (kind == DT_UNKNOWN) {
            struct stat status
            {};
            if (::lstat(path.constData(), &status) != 0)
                continue;
            kind = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
        }
        if (kind == DT_DIR) {
            TakeNewerTime(path, newest);
            TakeNewestBelow(path, newest, depth + 1);
        } else if (kind == DT_LNK)
            TakeNewerTime(path, newest); // a linked folder counts, its contents do not
    }
    ::closedir(listing);
}

timespec NewestFolderTime(const QString& folder)
{
    timespec newest{};
    const QByteArray top = QFile::encodeName(folder);
    TakeNewerTime(top, newest);
    TakeNewestBelow(top, newest, 0);
    return newest;
}

// A user's folder seeded from the installation carries the installation's
// newest folder time as its own: a folder of folders (the customisation's, a
// folder per language) is seeded again, its missing files copied, only when
// that no longer holds, because the installation changed or the user made or
// removed something in the folder, so a start does not walk the whole tree
// to find nothing to copy. A folder with files of its own is the user's, and
// then the installation's folders are not looked at at all. The answer is the
// time to mark the folder with once seeded; none when it needs no seed.
std::optional<timespec> SeedTime(const QString& folder, const QString& from)
{
    if (HoldsAFile(folder))
        return std::nullopt;
    const timespec installed = NewestFolderTime(from);
    struct stat status
    {};
    if (::stat(QFile::encodeName(folder).constData(), &status) == 0 && status.st_mtim.tv_sec == installed.tv_sec &&
        status.st_mtim.tv_nsec == installed.tv_nsec)
        return std::nullopt;
    return installed;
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
            if (const std::optional<timespec> installed = SeedTime(result, from)) {
                CopyFolderContents(from, result);
                MarkSeeded(result, *installed);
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
    // Most such folders (the print styles', the line styles'...) hold no
    // folder at all: then every language has the folder itself, and no
    // language's folder is named or looked for.
    const std::set<QString> subfolders = FolderNamesIn(main);
    if (subfolders.empty()) {
        std::fill(answers.begin(), answers.end(), WithSeparator(main));
        return answers;
    }
    const QString mainClean = QDir::cleanPath(main) + QLatin1Char('/');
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
        const QString clean = QDir::cleanPath(main + name);
        QString candidate = QDir::toNativeSeparators(clean + QLatin1Char('/'));
        auto [known, fresh] = exists.try_emplace(candidate, false);
        if (fresh) {
            // A folder right in the folder is known from its listing.
            const QStringView inner = QStringView(clean).mid(mainClean.size());
            if (clean.startsWith(mainClean) && !inner.isEmpty() && !inner.contains(QLatin1Char('/')))
                known->second = subfolders.count(inner.toString()) != 0;
            else
                known->second = QDir(candidate).exists();
        }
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
