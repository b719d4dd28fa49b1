/*
 * Keeps registry keys in memory in a map from upper-cased full path to key, and mirrors that map
 * in a text file. Lookups fold the path first, so case, doubled backslashes and short root names
 * make no difference. A change passes Writable(), alters the map and then calls Save(), which
 * rewrites the file from the map. Load() reverses Save(), so the escaping and the field layout
 * must stay in step between the two.
 */
#include "platform/win/RegistryStore.h"
#include "platform/win/PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Windows error numbers, which HRESULT_FROM_WIN32 turns into failing results: 5 becomes
// 0x80070005, negative as an HRESULT, so FAILED() holds.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorWriteFault = 29;

// Tabs, line ends and the escape character itself never appear raw in a line.
QString Escaped(const QString& text)
{
    QString out;
    for (QChar c : text) {
        // "=" and "#" are escaped too, because Load() finds the end of a name and its type by the
        // first raw one. A tab becomes "%09", padded so that two digits always follow the "%".
        if (c == u'%' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'=' || c == u'#')
            out += u'%' + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString Unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands.
        if (text[i] == u'%' && i + 2 < text.size()) {
            bool ok = false;
            const ushort code = text.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A root has no backslash and gives an empty string, which ends the loops that climb from a key to
// its root.
QString ParentOf(const QString& key)
{
    const qsizetype at = key.lastIndexOf(u'\\');
    return at < 0 ? QString() : key.left(at);
}

} // namespace

RegistryStore::RegistryStore(QString filePath) : m_path(std::move(filePath))
{
    Load();
}

// The organisation name must be set on the application before this runs, or the fallback folder
// name is used.
QString RegistryStore::DefaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/") +
           (QCoreApplication::organizationName().isEmpty() ? QStringLiteral("orvel")
                                                           : QCoreApplication::organizationName()) +
           QStringLiteral("/registry.ini");
}

QString RegistryStore::Normalised(const QString& key)
{
    QString path = key;
    // Repeated because one pass only halves a run: four backslashes become two, then one.
    while (path.contains(QStringLiteral("\\\\")))
        path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    while (path.endsWith(u'\\'))
        path.chop(1);
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    const qsizetype at = path.indexOf(u'\\');
    // Only the root is upper-cased and expanded; the rest keeps its case for display.
    // "hkcu\Software\" becomes "HKEY_CURRENT_USER\Software".
    const QString root = (at < 0 ? path : path.left(at)).toUpper();
    QString full = root == QStringLiteral("HKCR")   ? QStringLiteral("HKEY_CLASSES_ROOT")
                   : root == QStringLiteral("HKCU") ? QStringLiteral("HKEY_CURRENT_USER")
                   : root == QStringLiteral("HKLM") ? QStringLiteral("HKEY_LOCAL_MACHINE")
                   : root == QStringLiteral("HKU")  ? QStringLiteral("HKEY_USERS")
                                                    : root;
    return at < 0 ? full : full + path.mid(at);
}

bool RegistryStore::Load()
{
    m_keys.clear();
    QFile file(m_path);
    // False is returned only for a file that exists but cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return !file.exists();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
        if (line.isEmpty())
            continue;
        // Split before unescaping, so that an escaped tab inside a name or value does not start a
        // new field.
        const QStringList fields = line.split(u'\t');
        Key key;
        key.path = Normalised(Unescaped(fields.first()));
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const qsizetype eq = fields[i].indexOf(u'=');
            if (eq < 0)
                continue;
            // A value of another type than text is "name#type=hex bytes"; a
            // name never holds a raw "#".
            const QString left = fields[i].left(eq);
            const qsizetype hash = left.indexOf(u'#');
            bool typed = false;
            // "Count#4=01000000" gives the name "Count", type 4 and the bytes 01 00 00 00. A field
            // whose type is not a number is dropped.
            const uint32_t type = hash < 0 ? REG_SZ : left.mid(hash + 1).toUInt(&typed);
            if (hash >= 0 && typed)
                key.typed.insert(Unescaped(left.left(hash)),
                                 {type, QByteArray::fromHex(fields[i].mid(eq + 1).toLatin1())});
            else if (hash < 0)
                key.values.insert(Unescaped(left), Unescaped(fields[i].mid(eq + 1)));
        }
        // When two lines differ only in the case of their path, the later one replaces the
        // earlier.
        m_keys.insert(key.path.toUpper(), key);
    }
    return true;
}

bool RegistryStore::KeyExists(const QString& key) const
{
    return m_keys.contains(Folded(key));
}

bool RegistryStore::Value(const QString& key, const QString& name, QString* value) const
{
    const auto it = m_keys.find(Folded(key));
    if (it == m_keys.end())
        return false;
    // The map is ordered by exact name, so ignoring case takes a scan instead of a lookup.
    for (auto v = it->values.begin(); v != it->values.end(); ++v) {
        if (v.key().compare(name, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = v.value();
            return true;
        }
    }
    return false;
}

QStringList RegistryStore::SubKeys(const QString& key) const
{
    const QString prefix = Folded(key) + u'\\';
    QStringList names;
    for (const Key& k : m_keys) {
        const QString folded = k.path.toUpper();
        // Direct children only: below "HKEY_CURRENT_USER\A", the key "HKEY_CURRENT_USER\A\B" is
        // listed as "B", while "HKEY_CURRENT_USER\A\B\C" is skipped.
        if (folded.startsWith(prefix) && !folded.mid(prefix.size()).contains(u'\\'))
            names << k.path.mid(prefix.size());
    }
    return names;
}

bool RegistryStore::RawValue(const QString& key, const QString& name, uint32_t* type, QByteArray* data) const
{
    QString text;
    if (Value(key, name, &text)) {
        if (type)
            *type = REG_SZ;
        if (data) {
            data->resize((text.size() + 1) * 2);
            // Runs one past the text to write the terminating zero, low byte first: "A" gives 41
            // 00 00 00.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                const ushort unit = i < text.size() ? text[i].unicode() : 0;
                (*data)[i * 2] = static_cast<char>(unit & 0xFF);
                (*data)[i * 2 + 1] = static_cast<char>(unit >> 8);
            }
        }
        return true;
    }
    const auto it = m_keys.find(Folded(key));
    if (it == m_keys.end())
        return false;
    for (auto v = it->typed.begin(); v != it->typed.end(); ++v) {
        if (v.key().compare(name, Qt::CaseInsensitive) == 0) {
            if (type)
                *type = v.value().first;
            if (data)
                *data = v.value().second;
            return true;
        }
    }
    return false;
}

// Adds the key and its missing parents in memory only; the caller saves. The reference points into
// m_keys, so it must not be used after that key is removed.
RegistryStore::Key& RegistryStore::MakeKey(const QString& key)
{
    for (QString path = Normalised(key); !path.isEmpty(); path = ParentOf(path)) {
        if (m_keys.contains(path.toUpper()))
            break;
        m_keys.insert(path.toUpper(), Key{path, {}, {}});
    }
    return m_keys[Folded(key)];
}

// Clears the name from both maps, whatever its case, so that a new value replaces an old one of
// another type or spelling. Each loop stops after erasing, as the erased iterator is no longer
// valid.
void RegistryStore::Forget(Key& target, const QString& name)
{
    for (auto v = target.values.begin(); v != target.values.end(); ++v) {
        if (v.key().compare(name, Qt::CaseInsensitive) == 0) {
            target.values.erase(v);
            break;
        }
    }
    for (auto v = target.typed.begin(); v != target.typed.end(); ++v) {
        if (v.key().compare(name, Qt::CaseInsensitive) == 0) {
            target.typed.erase(v);
            break;
        }
    }
}

HRESULT RegistryStore::SetRawValue(const QString& key, const QString& name, uint32_t type, const QByteArray& data)
{
    if (type == REG_SZ) {
        QString text;
        // Stops before an odd last byte. The bytes 41 00 42 00 00 00 give "AB".
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            const ushort unit = static_cast<uchar>(data[i]) | (static_cast<uchar>(data[i + 1]) << 8);
            if (unit == 0)
                break;
            text += QChar(unit);
        }
        // SetValue() makes the Writable() check for this branch.
        return SetValue(key, name, text);
    }
    if (const HRESULT hr = Writable(key); FAILED(hr))
        return hr;
    Key& target = MakeKey(key);
    Forget(target, name);
    target.typed.insert(name, {type, data});
    return Save();
}

HRESULT RegistryStore::Writable(const QString& key) const
{
    const QString folded = Folded(key);
    if (folded.startsWith(QStringLiteral("HKEY_CLASSES_ROOT")) ||
        folded.startsWith(QStringLiteral("HKEY_CURRENT_USER")))
        return S_OK;
    return HRESULT_FROM_WIN32(kErrorAccessDenied);
}

HRESULT RegistryStore::CreateKey(const QString& key)
{
    if (const HRESULT hr = Writable(key); FAILED(hr))
        return hr;
    // Creating a key that already exists succeeds without rewriting the file.
    bool changed = false;
    for (QString path = Normalised(key); !path.isEmpty(); path = ParentOf(path)) {
        if (m_keys.contains(path.toUpper()))
            break;
        m_keys.insert(path.toUpper(), Key{path, {}, {}});
        changed = true;
    }
    return changed ? Save() : S_OK;
}

HRESULT RegistryStore::SetValue(const QString& key, const QString& name, const QString& value)
{
    if (const HRESULT hr = Writable(key); FAILED(hr))
        return hr;
    Key& target = MakeKey(key);
    Forget(target, name);
    target.values.insert(name, value);
    return Save();
}

HRESULT RegistryStore::DeleteKey(const QString& key)
{
    if (const HRESULT hr = Writable(key); FAILED(hr))
        return hr;
    const QString folded = Folded(key);
    if (!m_keys.contains(folded))
        return HRESULT_FROM_WIN32(kErrorFileNotFound);
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        // The added backslash keeps siblings: deleting "...\A" removes "...\A\B" but not "...\AB".
        if (it.key() == folded || it.key().startsWith(folded + u'\\'))
            it = m_keys.erase(it);
        else
            ++it;
    }
    return Save();
}

HRESULT RegistryStore::DeleteValue(const QString& key, const QString& name)
{
    if (const HRESULT hr = Writable(key); FAILED(hr))
        return hr;
    const auto it = m_keys.find(Folded(key));
    if (it == m_keys.end())
        return HRESULT_FROM_WIN32(kErrorFileNotFound);
    // With null outputs this only tests whether the name exists, as text or as another type.
    if (!RawValue(key, name, nullptr, nullptr))
        return HRESULT_FROM_WIN32(kErrorFileNotFound);
    Forget(*it, name);
    return Save();
}

HRESULT RegistryStore::Save() const
{
    MakePrivateFolder(QFileInfo(m_path).absolutePath()); // a failure shows as the write's
    QSaveFile file(m_path);
    // Permissions are narrowed before any content is written, so the values are never readable by
    // other users meanwhile.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return HRESULT_FROM_WIN32(kErrorWriteFault);
    for (const Key& key : m_keys) {
        QString line = Escaped(key.path);
        for (auto v = key.values.begin(); v != key.values.end(); ++v)
            line += u'\t' + Escaped(v.key()) + u'=' + Escaped(v.value());
        for (auto v = key.typed.begin(); v != key.typed.end(); ++v)
            line += u'\t' + Escaped(v.key()) + u'#' + QString::number(v.value().first) + u'=' +
                    QString::fromLatin1(v.value().second.toHex());
        file.write(line.toUtf8() + '\n');
    }
    // QSaveFile remembers a failed write, so commit() reports it here and leaves the old file in
    // place.
    return file.commit() ? S_OK : HRESULT_FROM_WIN32(kErrorWriteFault);
}
