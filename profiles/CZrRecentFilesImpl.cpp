#include "profiles/CZrRecentFilesImpl.h"

#include "shared/CZrSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kGroup = QStringLiteral("Recent Files");

QString KeyOf(int position)
{
    return QStringLiteral("File %1").arg(position);
}

} // namespace

void CZrRecentFilesImpl::Clear()
{
    m_files.clear();
}

void CZrRecentFilesImpl::AddFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // A name relative to the working folder (a save under a typed name) is
    // kept with its full path: the list outlives this session and its folder.
    const QFileInfo file(path);
    const QString native = QDir::toNativeSeparators(file.isRelative() ? file.absoluteFilePath() : path);
    m_files.removeOne(native);
    // A stored list may be longer than the limit; it is kept, only a full list drops its oldest entry.
    if (m_files.size() == kMaximumEntries)
        m_files.removeLast();
    m_files.prepend(native);
}

QStringList CZrRecentFilesImpl::GetFiles() const
{
    return m_files;
}

void CZrRecentFilesImpl::LoadFromSettings(const CZrSettings& settings)
{
    m_files.clear();
    for (int position = 1;; ++position) {
        const QString file = settings.GetValue<QString>(kGroup, KeyOf(position));
        if (file.isEmpty())
            break;
        m_files.append(file);
    }
}

void CZrRecentFilesImpl::SaveToSettings(CZrSettings& settings) const
{
    // The whole group goes first: entries of an earlier, longer list must not
    // come back after the current ones, nor a cleared list after a restart.
    if (settings.HasGroup(kGroup))
        settings.RemoveGroup(kGroup);
    for (int i = 0; i < m_files.size(); ++i)
        settings.SetValue(kGroup, KeyOf(i + 1), m_files[i]);
}

void CZrRecentFilesImpl::DocumentCreated(bool hasDatabase, bool fileDataQuery, const QString& filePath)
{
    if (hasDatabase && !fileDataQuery)
        AddFile(filePath);
}

void CZrRecentFilesImpl::SaveComplete(bool databaseBelongsToOpenDocument, const QString& savedFileName)
{
    if (databaseBelongsToOpenDocument)
        AddFile(savedFileName);
}
