/*
 * Resolves requested file names to paths in stages, going on to the next stage only when the one
 * before gives no answer. FindFile looks in a cache, asks the platform unless the name is code,
 * completes the name or downloads it, then walks the folders through SearchFolders; a miss ends in
 * ReportMiss. Image and reference requests that come with a database use maps owned by the
 * drawings, and other requests use m_results. Downloads have a map of their own, which is
 * consulted even when the result cache is off. Folder locations, platform search, downloading and
 * message output all come from the context.
 */
#include "services/FileFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString absoluteNative(const QString& path)
{
    return native(QFileInfo(path).absoluteFilePath());
}

// An empty folder stays empty, since adding a separator would turn it into the root folder.
QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QDir::separator()) || folder.endsWith(u'/'))
        return folder;
    return folder + QDir::separator();
}

// QFileInfo gives "." as the path of a bare name, so "a.shx" and "./a.shx" both count as having no
// folder.
bool hasFolderPart(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return !folder.isEmpty() && folder != QStringLiteral(".");
}

// The folder-search form of "can this file be written": decided from the
// folder alone, so that a search never creates or opens a file that drawing
// data named.
bool folderAcceptsFile(const QString& path)
{
    if (QFile::exists(path))
        return true;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() && folder.isWritable();
}

} // namespace

FileFinder::FileFinder(FileFinderContext& context) : m_context(context) {}

// Defined here because the header only forward-declares QTemporaryDir, and the unique_ptr needs
// the complete type to delete it.
FileFinder::~FileFinder() = default;

bool FileFinder::IsCodeFileName(const QString& name)
{
    static const QStringList codeSuffixes = {QStringLiteral("tx"),  QStringLiteral("so"),  QStringLiteral("dll"),
                                             QStringLiteral("arx"), QStringLiteral("rx"),  QStringLiteral("lsp"),
                                             QStringLiteral("mnl"), QStringLiteral("fas"), QStringLiteral("vlx")};
    // Only the text after the last dot is compared, so "Tools.old.LSP" counts as code.
    return codeSuffixes.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

bool FileFinder::IsSilentName(const QString& name)
{
    static const QStringList silent = {QStringLiteral("ACAD.RX"), QStringLiteral("STARTUP.RX"),
                                       QStringLiteral("ACAD.PAT"), QStringLiteral("ACADISO.PAT"),
                                       QStringLiteral("TXT.SHX")};
    QString file = name;
    // QFileInfo does not split at backslashes on Unix, so without this "fonts\txt.shx" would be
    // taken as one file name and never match.
    file.replace(u'\\', u'/');
    return silent.contains(QFileInfo(file).fileName().toUpper());
}

// Spellings of one path share an entry: "fonts/../Txt.shx" and "txt.shx" both become "TXT.SHX".
QString FileFinder::CacheKey(const QString& name)
{
    return native(QDir::cleanPath(name)).toUpper();
}

// Drops the folder, so "old/a.dwg" and "new/A.dwg" share one entry in a drawing's map. That is how
// LookUpDrawingCache can notice that a reference was given a new path.
QString FileFinder::DrawingKey(const QString& name)
{
    return QFileInfo(QDir::cleanPath(name)).fileName().toUpper();
}

QString FileFinder::LookUpDrawingCache(OdRxObject* database, const QString& name)
{
    std::map<QString, QString>* data = m_context.DrawingFindFileData(database);
    if (!data)
        return {};
    const QString key = DrawingKey(name);
    const auto found = data->find(key);
    if (found == data->end())
        return {};
    QString answer = found->second;
    // A file that really exists under the name asked for wins over the stored
    // one, so a reference re-pathed by the user is followed.
    if (!answer.isEmpty() && QFile::exists(name) && name.compare(answer, Qt::CaseInsensitive) != 0) {
        // The map is updated too, so later lookups start from the new path.
        found->second = name;
        answer = name;
    }
    // A stored path whose file has gone is a miss; the entry stays until a new result overwrites
    // it.
    if (!QFile::exists(answer))
        return {};
    return answer;
}

// Records the path for the requesting drawing and for the attach target, the same two places
// FindFile consults, so a later request can be answered from either.
void FileFinder::StoreInDrawingCaches(OdRxObject* database, const QString& name, const QString& path)
{
    const QString key = DrawingKey(name);
    if (auto* data = m_context.DrawingFindFileData(database))
        (*data)[key] = path;
    if (OdRxObject* host = m_context.AttachTarget())
        if (auto* data = m_context.DrawingFindFileData(host))
            (*data)[key] = path;
}

QString FileFinder::FindFile(const QString& requestedName, bool reportMissing, OdRxObject* database, int hint)
{
    if (requestedName.isEmpty())
        return {};
    // Names stored by drawings may carry backslashes; "/" is the separator
    // here. The miss message still names the request as it came.
    QString name = requestedName;
    name.replace(u'\\', u'/');

    const QString key = CacheKey(name);
    // Without a database there is no drawing map to use, so an image or reference request then
    // goes through m_results like the rest.
    const bool drawingBound = database && (hint == kFindEmbeddedImageFile || hint == kFindXRefDrawing);
    // Either sign is enough: "tools.lsp" requested as kFindAnyFile still gets the restricted
    // search for code.
    const bool isCode = hint == kFindApplicationFile || IsCodeFileName(name);

    if (m_cacheEnabled) {
        if (drawingBound) {
            QString answer = LookUpDrawingCache(database, name);
            if (answer.isEmpty())
                if (OdRxObject* host = m_context.AttachTarget())
                    answer = LookUpDrawingCache(host, name);
            if (!answer.isEmpty())
                return answer;
        } else if (const auto found = m_results.find(key); found != m_results.end()) {
            // Only a hit whose file still exists ends the search here. Remembered misses, deleted
            // files and fonts stored with an empty path are searched for again, so a file added
            // later is found.
            if (found->second.found && QFile::exists(found->second.foundPath))
                return found->second.foundPath;
        }
    }

    // The platform's search may look beside the drawing; code is only searched
    // in the program's and the profile's folders below.
    if (!isCode) {
        const QString platformPath = m_context.PlatformFindFile(name, database, hint);
        if (!platformPath.isEmpty()) {
            const QString result = absoluteNative(platformPath);
            if (drawingBound)
                StoreInDrawingCaches(database, name, result);
            else if (m_cacheEnabled)
                m_results[key] = CacheEntry{name, result, true, false};
            return result;
        }
    }

    // Extensions and download paths go into candidate only; name and key keep the request, so the
    // next identical request finds the same cache entry.
    QString candidate = name;
    const bool hasExtension = !QFileInfo(candidate).suffix().isEmpty();
    SearchKind kind = SearchKind::General;
    switch (hint) {
    case kFindAnyFile:
    case kFindEmbeddedImageFile:
        // If nothing is downloaded the name comes back unchanged and is searched for like any
        // other.
        candidate = DownloadStep(name, isCode);
        break;
    case kFindFontFile:
    case kFindCompiledShapeFile:
        // "simplex" becomes "simplex.SHX", while "simplex.shx" is left alone.
        if (!hasExtension)
            candidate += QStringLiteral(".SHX");
        kind = SearchKind::Font;
        break;
    case kFindTrueTypeFontFile:
        if (!hasExtension)
            candidate += QStringLiteral(".TTF");
        kind = SearchKind::Font;
        break;
    case kFindPatternFile:
        if (!hasExtension)
            candidate += QStringLiteral(".PAT");
        break;
    case kFindFontMapFile:
        if (!hasExtension)
            candidate += QStringLiteral(".FMP");
        kind = SearchKind::Font;
        break;
    default:
        break;
    }

    QString result = SearchFolders(candidate, kind, isCode);
    bool found = !result.isEmpty();
    if (!found) {
        if (hint == kFindFontFile || hint == kFindTrueTypeFontFile) {
            // Fonts fall back to the platform's substitution; a miss is no news.
            found = true;
        } else if (hint == kFindXRefDrawing) {
            // Last resort for references: the profile's reference path is used as one folder and
            // is not split at semicolons.
            const FileSearchLocations locations = m_context.SearchLocations();
            if (locations.hasProfile && !locations.xrefPath.isEmpty()) {
                const QString probe = withSeparator(locations.xrefPath) + candidate;
                if (QFile::exists(probe)) {
                    result = absoluteNative(probe);
                    found = true;
                }
            }
        }
    }

    if (found) {
        // A missed font arrives here with an empty result. It is stored as found and returned
        // empty, bypassing ReportMiss.
        if (!result.isEmpty())
            result = absoluteNative(result);
        if (!drawingBound && m_cacheEnabled)
            m_results[key] = CacheEntry{name, result, true, false};
        return result;
    }
    return ReportMiss(requestedName, key, reportMissing);
}

// Returns an empty path and decides whether to print. With the cache on, a first silent request
// for "a.pat" marks the entry, so a later request that wants a report prints nothing. With the
// cache off, the entry is overwritten and no earlier mark is consulted.
QString FileFinder::ReportMiss(const QString& name, const QString& key, bool reportMissing)
{
    bool suppressed = false;
    if (m_cacheEnabled) {
        auto entry = m_results.find(key);
        if (entry == m_results.end())
            entry = m_results.emplace(key, CacheEntry{key, QString(), false, reportMissing}).first;
        else if (entry->second.messageShown)
            suppressed = true;
        // The first miss marks the name, reported or not.
        entry->second.messageShown = true;
    } else {
        m_results[key] = CacheEntry{key, QString(), false, reportMissing};
    }

    if (reportMissing && !suppressed && !IsSilentName(name))
        m_context.WriteToCommandWindow(
            QCoreApplication::translate("CZrSystemServicesImpl", "\nFile not found - %1\n").arg(name));
    return {};
}

QString FileFinder::DownloadFolder() const
{
    return m_downloadFolder ? m_downloadFolder->path() : QString();
}

// Returns the local copy's path, or the name itself whenever nothing was fetched, so the caller
// needs no error handling. Only successes are remembered; a failed download may be tried again on
// the next request.
QString FileFinder::DownloadStep(const QString& name, bool isCode)
{
    if (const auto done = m_downloads.find(name); done != m_downloads.end())
        return done->second;
    // Downloaded code would run unchecked; only data is fetched.
    if (isCode || !name.contains(QStringLiteral("://")))
        return name;

    const QUrl url(name);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return name;
    // Taking only the last part of the URL's path leaves out the query and keeps the target
    // directly inside the download folder.
    const QString fileName = QFileInfo(url.path()).fileName();
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        return name;

    // Created for the first URL that gets this far. QTemporaryDir deletes the folder with its
    // contents when the finder is destroyed, so returned paths last no longer than the finder.
    if (!m_downloadFolder) {
        m_downloadFolder =
            std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("orvel-downloads-XXXXXX")));
        if (!m_downloadFolder->isValid()) {
            m_downloadFolder.reset();
            return name;
        }
    }
    const QString target = QDir(m_downloadFolder->path()).filePath(fileName);
    // Two URLs ending in the same file name must not share one local file.
    if (QFile::exists(target))
        return name;
    if (m_context.Download(name, target) < 0 || !QFile::exists(target))
        return name;
    m_downloads[name] = target;
    return target;
}

// Tries the name as passed, then the current drawing's folder, then the folder list; the first hit
// wins, so the order of these steps is the order of priority.
QString FileFinder::SearchFolders(const QString& candidate, SearchKind kind, bool isCode)
{
    // A relative name "as passed" is a name in the working folder: not for code.
    if ((!isCode || QDir::isAbsolutePath(candidate)) && QFile::exists(candidate)) {
        // For fonts, a folder that happens to bear the requested name is not a hit.
        if (!(kind == SearchKind::Font && QFileInfo(candidate).isDir()))
            return QFileInfo(candidate).absoluteFilePath();
    }

    // Relative names go on regardless, since "sub/a.shx" may still exist below one of the folders
    // searched later.
    if (hasFolderPart(candidate) && !folderAcceptsFile(candidate)) {
        // A named folder that does not exist: nothing else can hold that path.
        if (QDir::isAbsolutePath(candidate) || candidate.startsWith(u'\\'))
            return {};
    }

    if (!isCode) {
        const QString drawingFolder = m_context.CurrentDrawingFolder();
        if (!drawingFolder.isEmpty()) {
            const QString probe = withSeparator(drawingFolder) + candidate;
            if (QFile::exists(probe))
                return probe;
        }
    }

    QStringList folders;
    const FileSearchLocations locations = m_context.SearchLocations();
    if (locations.hasProfile) {
        folders << locations.templateDwgPath << locations.plotStyleTablesPath << locations.supportPaths
                << locations.linetypesPath << locations.multilineStylePath << m_context.ProgramFolder();
    }
    // Without a profile, the list holds just the working folder for data and just the program
    // folder for code.
    if (!isCode)
        folders << m_context.WorkingFolder();
    else if (!locations.hasProfile)
        folders << m_context.ProgramFolder();
    // Appended last, so a font of the same name in a support folder takes precedence.
    if (kind == SearchKind::Font && locations.hasProfile)
        folders << locations.fontsPaths;

    for (const QString& entry : std::as_const(folders)) {
        // One entry may name several folders: "/a;/b" is searched as /a and then /b.
        for (const QString& piece : entry.split(u';')) {
            // An empty entry names no folder; taken as one it would look in
            // the working folder, where code is never looked for.
            if (piece.isEmpty())
                continue;
            const QString probe = withSeparator(piece) + candidate;
            if (!QFile::exists(probe))
                continue;
            if (kind == SearchKind::Font && QFileInfo(probe).isDir())
                continue;
            return probe;
        }
    }
    return {};
}

// Kind 1 lists shape fonts, 2 TrueType families and 0 both; other values give an empty list. A
// file name present in two font folders is listed twice.
QStringList FileFinder::GetFontNames(int kind)
{
    QStringList names;
    if (kind == 0 || kind == 1) {
        const FileSearchLocations locations = m_context.SearchLocations();
        for (const QString& folder : locations.fontsPaths) {
            const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.shx")}, QDir::Files, QDir::Name);
            for (const QFileInfo& file : files)
                names << file.fileName();
        }
    }
    if (kind == 0 || kind == 2)
        names << m_context.TrueTypeFamilyNames();
    return names;
}

// An existing file is accepted by its presence alone, without being opened. Otherwise the answer
// comes from really creating the file, so a missing folder or denied permission gives false.
bool FileFinder::CanWriteFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFile::exists(path))
        return true;
    // Exclusive creation: never opens something that appeared meanwhile (a
    // device, a link), and removes only the file it made itself.
    const QByteArray local = QFile::encodeName(path);
    // A dangling link passes the existence test above as missing, but O_EXCL makes the creation
    // fail on it.
    const int fd = ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(local.constData());
    return true;
}
