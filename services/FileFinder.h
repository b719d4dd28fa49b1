#pragma once

#include "services/FileFinderContext.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QTemporaryDir;

// Kinds of file a search is for, as the drawing platform numbers them.
enum FindFileHintCode : int
{
    kFindAnyFile = 0,
    kFindFontFile = 1,
    kFindCompiledShapeFile = 2,
    kFindTrueTypeFontFile = 3,
    kFindEmbeddedImageFile = 4,
    kFindXRefDrawing = 5,
    kFindPatternFile = 6,
    kFindApplicationFile = 7,
    kFindFontMapFile = 8,
};

// Turns a file name and a kind of file into an absolute path, or an empty
// text: result caches first, then the platform's own search, then the
// profile's folders. A miss the caller wants reported prints
// "\nFile not found - %1\n" once per name while the cache is on.
//
// Code (modules, add-on applications, LISP files) is never looked for in the
// working folder or a drawing's folder and never downloaded: a file planted
// beside a drawing must not run.
class FileFinder
{
public:
    explicit FileFinder(FileFinderContext& context);
    ~FileFinder();

    QString FindFile(const QString& name, bool reportMissing, OdRxObject* database, int hint);
    QStringList GetFontNames(int kind);
    static bool CanWriteFile(const QString& path);

    void SetCacheEnabled(bool enabled) { m_cacheEnabled = enabled; }
    bool CacheEnabled() const { return m_cacheEnabled; }

    // Whether a file name names code that the program would load or run.
    static bool IsCodeFileName(const QString& name);
    static bool IsSilentName(const QString& name);
    // The private folder downloads go to; empty before the first download.
    QString DownloadFolder() const;

private:
    struct CacheEntry
    {
        QString requestedName;
        QString foundPath;
        bool found = false;
        bool messageShown = false;
    };
    enum class SearchKind
    {
        General,
        Font
    };

    static QString CacheKey(const QString& name);
    static QString DrawingKey(const QString& name);
    QString LookUpDrawingCache(OdRxObject* database, const QString& name);
    void StoreInDrawingCaches(OdRxObject* database, const QString& name, const QString& path);
    QString DownloadStep(const QString& name, bool isCode);
    QString SearchFolders(const QString& candidate, SearchKind kind, bool isCode);
    QString ReportMiss(const QString& name, const QString& key, bool reportMissing);

    FileFinderContext& m_context;
    bool m_cacheEnabled = true;
    std::map<QString, CacheEntry> m_results;
    std::map<QString, QString> m_downloads;
    std::unique_ptr<QTemporaryDir> m_downloadFolder;
};
