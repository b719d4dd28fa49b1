#pragma once

#include "shared/CZrRecentFiles.h"

class CZrSettings;

// The recently opened or saved drawings, most recent first, kept in the fixed
// profile under the group "Recent Files" as "File 1", "File 2", ...
class CZrRecentFilesImpl final : public CZrRecentFiles
{
public:
    static constexpr int kMaximumEntries = 10;

    void Clear() override;
    // Puts an existing file at the front; a path already listed moves there.
    void AddFile(const QString& path) override;
    QStringList GetFiles() const override;

    void LoadFromSettings(const CZrSettings& settings);
    void SaveToSettings(CZrSettings& settings) const;

    // What the document manager and the editor report: a document was created
    // on a file (new drawings have no file yet), or a database was saved. Only
    // databases of open documents count.
    void DocumentCreated(bool hasDatabase, bool fileDataQuery, const QString& filePath);
    void SaveComplete(bool databaseBelongsToOpenDocument, const QString& savedFileName);

private:
    QStringList m_files;
};
