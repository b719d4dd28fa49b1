#pragma once

#include "profiles/XmlSettingsFormat.h"
#include "shared/CZrSettings.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class ProfileFolders;
class ProfileMessages;

// A settings store bound to one file in the "xml" settings format.
//
// The store keeps the file's keys in memory under their case-folded paths, so
// keys compare without regard to case while the file keeps the case they were
// written with. Changes stay in memory until the store synchronises (Sync,
// Reopen, destruction). Synchronising reads the file again, applies this
// store's own changes in the order they were made, and replaces the file with a
// complete new one, so several stores on one file merge their changes.
//
// A file that cannot be read is renamed aside (".unreadable" added), reported
// once, and the store starts empty; ReadFailed() tells the owner, which may
// fall back to a baseline.
class CZrSettingsImpl final : public CZrSettings
{
public:
    // locationKind: 0 the "Profiles" folder, 1 the release folder; name: a
    // profile folder name, empty for the fixed profile, or the path of an
    // existing file, which is then used as it is.
    CZrSettingsImpl(int locationKind, const QString& name, bool copy, const ProfileFolders* folders,
                    ProfileMessages* messages);
    // A store on the given file, whether it exists or not.
    static std::unique_ptr<CZrSettingsImpl> OnFile(const QString& filePath, ProfileMessages* messages);
    ~CZrSettingsImpl() override;

    CZrSettingsImpl(const CZrSettingsImpl&) = delete;
    CZrSettingsImpl& operator=(const CZrSettingsImpl&) = delete;

    int GetLocationKind() const { return m_locationKind; }
    const QString& GetName() const { return m_name; }
    bool IsCopy() const { return m_copy; }
    // The file the store is bound to; empty when none could be resolved.
    const QString& GetFilePath() const { return m_filePath; }

    bool HasGroup(const QString& groupPath) const override;
    bool HasKey(const QString& group, const QString& key) const override;
    QStringList GetChildGroups(const QString& group) const override;
    QStringList GetChildKeys(const QString& group) const override;
    int GetValueKind(const QString& group, const QString& key) const override;
    void RemoveKey(const QString& group, const QString& key) override;
    void RemoveGroup(const QString& group) override;
    bool IsEmpty() const override;
    bool HasChildGroup(const QString& group, const QString& childName) const override;
    QVariant GetVariant(const QString& group, const QString& key) const override;
    OdResBufPtr GetResBuf(const QString& group, const QString& key, int requestedKind) const override;
    void SetResBuf(const QString& group, const QString& key, OdResBufPtr buffer) override;
    void SetVariant(const QString& group, const QString& key, const QVariant& value) override;

    // Writes pending changes (merged with the file as it is now), or, with
    // none, takes up changes other stores made to the file. False when the
    // file could not be written; the changes then stay pending.
    bool Sync();
    // Writes pending changes and reads the file anew.
    void Reopen();
    // Drops pending changes and never writes again: for a store whose files
    // are being removed.
    void Detach();
    bool HasPendingChanges() const { return !m_pendingRemovals.empty() || !m_pendingSets.empty(); }

    // True once the file could not be read and was set aside.
    bool ReadFailed() const { return m_readFailed; }
    const QString& GetSetAsidePath() const { return m_setAsidePath; }

    // Copies every key below the group (all keys for an empty group) from the other store.
    void CopyGroupFrom(const CZrSettingsImpl& other, const QString& group);
    // All keys in the form the format functions take.
    SettingsKeyMap ToKeyMap() const;

private:
    struct Entry
    {
        QString path; // as first written
        QVariant value;
    };
    using FoldedMap = std::map<QString, Entry>;

    // Tells whether the file changed since this store last read or wrote it.
    struct FileFingerprint
    {
        bool exists = false;
        qint64 size = -1;
        size_t hash = 0;
        bool operator==(const FileFingerprint&) const = default;
    };

    CZrSettingsImpl(QString filePath, ProfileMessages* messages);
    void Open();
    bool LoadBytes(QByteArray& bytes, bool& exists) const;
    bool ParseBytes(const QByteArray& bytes, bool exists, FoldedMap& into);
    static FileFingerprint FingerprintOf(bool exists, const QByteArray& bytes);
    bool WriteFile(const FoldedMap& values);
    void SetAside();
    void Report(const QString& text) const;
    static void ApplySet(FoldedMap& map, const QString& path, const QVariant& value);
    // ApplySet with a guess where the key belongs (any position is correct).
    static std::pair<FoldedMap::iterator, bool> TrySet(FoldedMap& map, FoldedMap::iterator hint, const QString& path,
                                                       const QVariant& value);
    bool ReportWriteFailure();
    static void ApplyRemove(FoldedMap& map, const QString& path);
    static QString Fold(const QString& path);
    QStringList ChildNames(const QString& group, bool groups) const;

    int m_locationKind = 0;
    QString m_name;
    bool m_copy = false;
    const ProfileFolders* m_folders = nullptr;
    ProfileMessages* m_messages = nullptr;
    QString m_filePath;
    FoldedMap m_values;
    // This store's changes since it last synchronised, kept so that they can
    // be laid over the file as it is then: paths removed (with everything
    // below them) go first, then the values set since. Bounded by the number
    // of distinct keys, however often a key is set.
    std::set<QString> m_pendingRemovals; // folded paths
    FoldedMap m_pendingSets;
    FileFingerprint m_known; // the file as this store last read or wrote it
    bool m_readFailed = false;
    bool m_detached = false;
    bool m_writeFailureReported = false; // until the next write succeeds
    QString m_setAsidePath;
};

// Group and key joined into one path; the "/" only when both are non-empty.
QString JoinSettingsPath(const QString& group, const QString& key);
