#pragma once

#include "platform/win/WinConstants.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// A per-user stand-in for the system registry: one text file, one line per key
// with its full path from its root, followed by the key's text values. Every
// change replaces the whole file, so an interrupted write never leaves half a
// registry. Roots are "HKEY_CLASSES_ROOT" (this user's own class registrations),
// "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" and "HKEY_USERS"; the last two are
// only ever read. Text values (REG_SZ) are kept as text; values of the other
// types keep their type and their bytes as the system stores them.
class RegistryStore
{
public:
    // The default file lies in the user's configuration folder; tests pass their own.
    explicit RegistryStore(QString filePath = DefaultFilePath());

    static QString DefaultFilePath();
    const QString& FilePath() const { return m_path; }

    // Re-reads the file; a missing file is an empty registry.
    bool Load();

    bool KeyExists(const QString& key) const;
    // The value of a key; an empty name is the key's default value.
    bool Value(const QString& key, const QString& name, QString* value) const;
    QStringList SubKeys(const QString& key) const;
    // Any value with its REG_* type and bytes (a text value: UTF-16 with its
    // terminating zero); false when the key or value is missing.
    bool RawValue(const QString& key, const QString& name, uint32_t* type, QByteArray* data) const;

    // Creates the key and its parents.
    HRESULT CreateKey(const QString& key);
    HRESULT SetValue(const QString& key, const QString& name, const QString& value);
    // A value of any type; REG_SZ bytes are read as UTF-16 up to the first zero.
    HRESULT SetRawValue(const QString& key, const QString& name, uint32_t type, const QByteArray& data);
    // Removes the key with all its subkeys.
    HRESULT DeleteKey(const QString& key);
    HRESULT DeleteValue(const QString& key, const QString& name);

    static QString Normalised(const QString& key);

private:
    HRESULT Writable(const QString& key) const;
    HRESULT Save() const;
    static QString Folded(const QString& key) { return Normalised(key).toUpper(); }

    struct Key
    {
        QString path;                                     // as first written
        QMap<QString, QString> values;                    // name -> value, "" for the default
        QMap<QString, QPair<uint32_t, QByteArray>> typed; // name -> values of other types
    };
    Key& MakeKey(const QString& key);
    static void Forget(Key& target, const QString& name);
    QString m_path;
    QMap<QString, Key> m_keys; // folded path -> key
};
