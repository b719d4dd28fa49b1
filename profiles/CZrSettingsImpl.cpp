#include "profiles/CZrSettingsImpl.h"
#include "shared/PrivateFiles.h"

#include "profiles/ProfileFolders.h"
#include "profiles/ProfileMessages.h"
#include "platform/drawing/OdDxfCode.h"
#include "platform/kernel/CZrUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A write killed before it was whole leaves its temporary copy behind,
// "<file>." and six random letters and digits. A write holds a lock on its
// copy until the copy is renamed or the writer ends, however it ends: a copy
// nobody holds belongs to no write any more, and goes. One made in the last
// few seconds may be one whose writer has not taken its lock yet, and stays
// for a later start; a name whose six are lower-case letters alone
// ("<file>.backup") may be the user's, and stays.
void RemoveLeftoverCopies(const QString& path)
{
    constexpr qint64 kSettledAfterSeconds = 10;
    const QFileInfo target(path);
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-kSettledAfterSeconds);
    // The names are matched as text, as a name filter would match them (any
    // six characters, case aside): a filter compiles a pattern, and brought
    // the pattern library's code into every start for these few names.
    const QString prefix = target.fileName() + QLatin1Char('.');
    QDirIterator entries(target.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QFileInfo copy = entries.nextFileInfo();
        const QString name = copy.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QStringView random = QStringView(name).right(6);
        const bool drawn = std::all_of(random.begin(), random.end(),
                                       [](QChar c) { return c.isDigit() || (c.isLetter() && c.unicode() < 0x80); });
        const bool wordLike = std::all_of(random.begin(), random.end(), [](QChar c) { return c.isLower(); });
        if (!drawn || wordLike || copy.lastModified() >= settled)
            continue;
        const int descriptor =
            ::open(QFile::encodeName(copy.filePath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0)
            continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            QFile::remove(copy.filePath()); // removed while held: no write can take it meanwhile
        ::close(descriptor);
    }
}

QString NormalisePath(const QString& path)
{
    // Nearly every path is normal already: no "/" at either end, none doubled.
    const QStringView text(path);
    bool normal = !text.isEmpty() && text.front() != u'/' && text.back() != u'/';
    for (qsizetype i = 1; normal && i < text.size(); ++i)
        normal = !(text[i] == u'/' && text[i - 1] == u'/');
    if (normal || path.isEmpty())
        return path;
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Orders names as people number them: "Item2" before "Item10". Runs of digits
// compare by value, everything else without regard to case.
bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            qsizetype endB = j;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Compare by value without overflow: skip leading zeros, then length, then digits.
            qsizetype startA = i;
            while (startA + 1 < endA && a[startA] == QLatin1Char('0'))
                ++startA;
            qsizetype startB = j;
            while (startB + 1 < endB && b[startB] == QLatin1Char('0'))
                ++startB;
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB;
            const int digits = QStringView(a).mid(startA, lengthA).compare(QStringView(b).mid(startB, lengthB));
            if (digits != 0)
                return digits < 0;
            i = endA;
            j = endB;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

QString SettingsText(const char* text)
{
    return QCoreApplication::translate("CZrSettingsImpl", text);
}

} // namespace

QString JoinSettingsPath(const QString& group, const QString& key)
{
    if (group.isEmpty())
        return NormalisePath(key);
    if (key.isEmpty())
        return NormalisePath(group);
    return NormalisePath(group + QLatin1Char('/') + key);
}

CZrSettingsImpl::CZrSettingsImpl(int locationKind, const QString& name, bool copy, const ProfileFolders* folders,
                                 ProfileMessages* messages)
    : m_locationKind(locationKind), m_name(name), m_copy(copy), m_folders(folders), m_messages(messages)
{
    // Only an absolute path names a file: a profile folder name must never bind
    // to a file that happens to lie in the working folder.
    if (!m_name.isEmpty() && QFileInfo(m_name).isAbsolute() && QFileInfo(m_name).isFile())
        m_filePath = m_name;
    else if (m_folders) {
        m_filePath =
            m_folders->GetProfileFilePath(m_locationKind, ProfileFolders::MakeProfileFolderName(m_name), m_copy);
        if (m_filePath.isEmpty() && !m_name.isEmpty() && QFileInfo(m_name).isAbsolute())
            m_filePath = m_name;
    }
    Open();
}

CZrSettingsImpl::CZrSettingsImpl(QString filePath, ProfileMessages* messages)
    : m_name(filePath), m_messages(messages), m_filePath(std::move(filePath))
{
    Open();
}

std::unique_ptr<CZrSettingsImpl> CZrSettingsImpl::OnFile(const QString& filePath, ProfileMessages* messages)
{
    return std::unique_ptr<CZrSettingsImpl>(new CZrSettingsImpl(filePath, messages));
}

CZrSettingsImpl::~CZrSettingsImpl()
{
    if (HasPendingChanges() && !Sync())
        Report(SettingsText("The settings file %1 could not be written; the latest changes are lost.").arg(m_filePath));
}

void CZrSettingsImpl::Open()
{
    m_values.clear();
    if (!m_filePath.isEmpty())
        RemoveLeftoverCopies(m_filePath);
    QByteArray bytes;
    bool exists = false;
    if (!LoadBytes(bytes, exists)) {
        // Never matches a fingerprint, so no write replaces the file we could not read.
        m_known = FileFingerprint{true, -2, 0};
        return;
    }
    ParseBytes(bytes, exists, m_values);
}

bool CZrSettingsImpl::LoadBytes(QByteArray& bytes, bool& exists) const
{
    bytes.clear();
    exists = !m_filePath.isEmpty() && QFileInfo::exists(m_filePath);
    if (!exists)
        return true;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Report(SettingsText("The settings file %1 could not be opened for reading.").arg(m_filePath));
        return false;
    }
    bytes = file.readAll();
    return true;
}

CZrSettingsImpl::FileFingerprint CZrSettingsImpl::FingerprintOf(bool exists, const QByteArray& bytes)
{
    return exists ? FileFingerprint{true, bytes.size(), qHash(bytes)} : FileFingerprint{};
}

bool CZrSettingsImpl::ParseBytes(const QByteArray& bytes, bool exists, FoldedMap& into)
{
    into.clear();
    m_known = FingerprintOf(exists, bytes);
    if (bytes.isEmpty())
        return true; // a missing or empty file is an empty store
    SettingsKeyList keys;
    if (!ReadXmlFile(bytes, keys)) {
        SetAside();
        return false;
    }
    // The keys come in order, and their folded forms mostly in the same
    // order: each goes in after the one before unless it belongs elsewhere.
    auto hint = into.end();
    for (const auto& [key, value] : keys) {
        const QString path = NormalisePath(key); // elements without a name leave empty parts
        if (path.isEmpty())
            continue;
        auto [it, inserted] = TrySet(into, hint, path, value);
        hint = std::next(it);
    }
    return true;
}

void CZrSettingsImpl::SetAside()
{
    m_readFailed = true;
    QString aside = m_filePath + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_filePath + QStringLiteral(".unreadable%1").arg(n);
    if (QFile::rename(m_filePath, aside)) {
        m_setAsidePath = aside;
        m_known = FileFingerprint{};
        Report(SettingsText("The settings file %1 could not be read; it has been kept as %2.").arg(m_filePath, aside));
    } else {
        // The unreadable file may hold the user's only copy: never overwrite it.
        m_detached = true;
        Report(SettingsText("The settings file %1 could not be read and could not be set aside; it is left unchanged.")
                   .arg(m_filePath));
    }
}

bool CZrSettingsImpl::WriteFile(const FoldedMap& values)
{
    if (m_filePath.isEmpty())
        return false;
    std::vector<SettingsKeyRef> keys;
    keys.reserve(values.size());
    for (const auto& [folded, entry] : values)
        keys.push_back({&entry.path, &entry.value});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteXmlFile(buffer, std::move(keys)))
        return false;
    const QByteArray& bytes = buffer.data();
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || !MakePrivate(file))
        return false;
    // Held until the copy is whole and renamed, or the process ends: a later
    // start removes only copies no write holds.
    ::flock(file.handle(), LOCK_EX | LOCK_NB);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_known = FingerprintOf(true, bytes);
    return true;
}

bool CZrSettingsImpl::Sync()
{
    if (m_detached)
        return !HasPendingChanges();
    if (m_filePath.isEmpty())
        return !HasPendingChanges();

    QByteArray bytes;
    bool exists = false;
    if (!LoadBytes(bytes, exists))
        return !HasPendingChanges(); // a file we cannot read is never replaced
    const bool unchanged = FingerprintOf(exists, bytes) == m_known;

    if (unchanged) {
        // Nobody else wrote the file: what we hold is the file plus our own
        // changes, written as it stands.
        if (!HasPendingChanges())
            return true;
        if (!WriteFile(m_values))
            return ReportWriteFailure();
        m_writeFailureReported = false;
        m_pendingRemovals.clear();
        m_pendingSets.clear();
        return true;
    }

    FoldedMap merged;
    const bool readable = ParseBytes(bytes, exists, merged);
    if (!readable && m_detached)
        return false;
    if (!readable || bytes.isEmpty()) {
        // The file is gone, empty or was set aside (its content kept): there
        // is nothing to merge with, and what this store holds is all there is.
        merged = m_values;
    } else {
        for (const QString& removed : m_pendingRemovals)
            ApplyRemove(merged, removed);
        for (const auto& [folded, entry] : m_pendingSets)
            ApplySet(merged, entry.path, entry.value);
    }
    if (!HasPendingChanges()) {
        m_values = std::move(merged);
        return true;
    }
    if (!WriteFile(merged))
        return ReportWriteFailure();
    m_writeFailureReported = false;
    m_values = std::move(merged);
    m_pendingRemovals.clear();
    m_pendingSets.clear();
    return true;
}

bool CZrSettingsImpl::ReportWriteFailure()
{
    // Every later synchronisation tries again with the changes kept; the
    // user hears of it once, not at every change.
    if (!m_writeFailureReported)
        Report(SettingsText("The settings file %1 could not be written.").arg(m_filePath));
    m_writeFailureReported = true;
    return false;
}

void CZrSettingsImpl::Reopen()
{
    Sync();
    if (!m_detached)
        Open();
}

void CZrSettingsImpl::Detach()
{
    m_pendingRemovals.clear();
    m_pendingSets.clear();
    m_detached = true;
}

void CZrSettingsImpl::Report(const QString& text) const
{
    if (m_messages)
        m_messages->Report(text);
    else
        LoggingProfileMessages().Report(text);
}

QString CZrSettingsImpl::Fold(const QString& path)
{
    // Keys are nearly always ASCII, whose folding is A-Z to a-z: done here
    // without the Unicode tables, the same text as toCaseFolded gives.
    const char16_t* text = reinterpret_cast<const char16_t*>(path.constData());
    const qsizetype size = path.size();
    qsizetype firstUpper = -1;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] >= 0x80)
            return path.toCaseFolded();
        if (firstUpper < 0 && text[i] >= u'A' && text[i] <= u'Z')
            firstUpper = i;
    }
    if (firstUpper < 0)
        return path;
    QString folded(path);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = firstUpper; i < size; ++i) {
        if (out[i] >= u'A' && out[i] <= u'Z')
            out[i] = char16_t(out[i] + (u'a' - u'A'));
    }
    return folded;
}

void CZrSettingsImpl::ApplySet(FoldedMap& map, const QString& path, const QVariant& value)
{
    TrySet(map, map.end(), path, value);
}

std::pair<CZrSettingsImpl::FoldedMap::iterator, bool>
CZrSettingsImpl::TrySet(FoldedMap& map, FoldedMap::iterator hint, const QString& path, const QVariant& value)
{
    // The first spelling of a key stays; the value is the latest.
    QString folded = Fold(path);
    const std::size_t before = map.size();
    auto it = map.try_emplace(hint, std::move(folded), Entry{path, value});
    const bool inserted = map.size() != before;
    if (!inserted)
        it->second.value = value;
    return {it, inserted};
}

void CZrSettingsImpl::ApplyRemove(FoldedMap& map, const QString& path)
{
    if (path.isEmpty()) {
        map.clear();
        return;
    }
    const QString folded = Fold(path);
    map.erase(folded);
    const QString prefix = folded + QLatin1Char('/');
    auto it = map.lower_bound(prefix);
    while (it != map.end() && it->first.startsWith(prefix))
        it = map.erase(it);
}

bool CZrSettingsImpl::HasGroup(const QString& groupPath) const
{
    const QString path = NormalisePath(groupPath);
    if (path.isEmpty())
        return false;
    const QString prefix = Fold(path) + QLatin1Char('/');
    auto it = m_values.lower_bound(prefix);
    return it != m_values.end() && it->first.startsWith(prefix);
}

bool CZrSettingsImpl::HasKey(const QString& group, const QString& key) const
{
    return m_values.count(Fold(JoinSettingsPath(group, key))) != 0;
}

QStringList CZrSettingsImpl::ChildNames(const QString& group, bool groups) const
{
    const QString path = NormalisePath(group);
    const QString prefix = path.isEmpty() ? QString() : Fold(path) + QLatin1Char('/');
    QStringList names;
    QString lastFolded;
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.startsWith(prefix); ++it) {
        const QString rest = it->second.path.mid(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if ((slash >= 0) != groups)
            continue;
        const QString name = groups ? rest.left(slash) : rest;
        const QString folded = Fold(name);
        if (folded == lastFolded)
            continue; // keys of one group lie together in the folded order
        lastFolded = folded;
        names.append(name);
    }
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    return names;
}

QStringList CZrSettingsImpl::GetChildGroups(const QString& group) const
{
    return ChildNames(group, true);
}

QStringList CZrSettingsImpl::GetChildKeys(const QString& group) const
{
    return ChildNames(group, false);
}

int CZrSettingsImpl::GetValueKind(const QString& group, const QString& key) const
{
    switch (GetVariant(group, key).metaType().id()) {
    case QMetaType::Int:
        return kInt32;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return kInt64;
    case QMetaType::Double:
        return kDouble;
    case QMetaType::QString:
        return kText;
    case QMetaType::QByteArray:
        return kBytes;
    default:
        return kNone;
    }
}

void CZrSettingsImpl::RemoveKey(const QString& group, const QString& key)
{
    const QString path = JoinSettingsPath(group, key);
    ApplyRemove(m_values, path);
    // Values set earlier below the path are gone with it; so are removals it covers.
    ApplyRemove(m_pendingSets, path);
    const QString folded = Fold(path);
    if (folded.isEmpty())
        m_pendingRemovals.clear();
    else {
        const QString prefix = folded + QLatin1Char('/');
        for (auto it = m_pendingRemovals.lower_bound(prefix); it != m_pendingRemovals.end() && it->startsWith(prefix);)
            it = m_pendingRemovals.erase(it);
    }
    m_pendingRemovals.insert(folded);
}

void CZrSettingsImpl::RemoveGroup(const QString& group)
{
    RemoveKey(group, QString());
}

bool CZrSettingsImpl::IsEmpty() const
{
    return m_values.empty();
}

bool CZrSettingsImpl::HasChildGroup(const QString& group, const QString& childName) const
{
    const QString child = NormalisePath(childName);
    return !child.isEmpty() && HasGroup(JoinSettingsPath(group, child));
}

QVariant CZrSettingsImpl::GetVariant(const QString& group, const QString& key) const
{
    auto it = m_values.find(Fold(JoinSettingsPath(group, key)));
    return it == m_values.end() ? QVariant() : it->second.value;
}

void CZrSettingsImpl::SetVariant(const QString& group, const QString& key, const QVariant& value)
{
    const QString path = JoinSettingsPath(group, key);
    if (path.isEmpty())
        return;
    // Setting a key to the value it holds changes nothing, and is not written
    // over what another program sharing the file put there since it was read
    // (a profile is saved whole, every key set again).
    const auto held = m_values.find(Fold(path));
    if (held != m_values.end() && held->second.value == value && held->second.value.metaType() == value.metaType())
        return;
    ApplySet(m_values, path, value);
    ApplySet(m_pendingSets, path, value);
}

void CZrSettingsImpl::CopyGroupFrom(const CZrSettingsImpl& other, const QString& group)
{
    const QString path = NormalisePath(group);
    const QString prefix = path.isEmpty() ? QString() : Fold(path) + QLatin1Char('/');
    for (auto it = other.m_values.lower_bound(prefix); it != other.m_values.end() && it->first.startsWith(prefix); ++it)
        SetVariant(QString(), it->second.path, it->second.value);
}

SettingsKeyMap CZrSettingsImpl::ToKeyMap() const
{
    SettingsKeyMap map;
    for (const auto& [folded, entry] : m_values)
        map.insert(entry.path, entry.value);
    return map;
}

namespace {

constexpr int kInt64Code = 160;
constexpr int kBinaryChunkCode = 310;

} // namespace

OdResBufPtr CZrSettingsImpl::GetResBuf(const QString& group, const QString& key, int requestedKind) const
{
    const QVariant value = GetVariant(group, key);
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<std::int32_t>(value.toInt()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return OdResBuf::newRb(kInt64Code, static_cast<std::int64_t>(value.toLongLong()));
    case QMetaType::Double:
        return OdResBuf::newRb(OdResBuf::kRtDouble, value.toDouble());
    case QMetaType::QString:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString(value.toString()));
    case QMetaType::QByteArray:
        return OdResBuf::newRb(kBinaryChunkCode, CZrUtils::ConvertToBinaryData(value.toByteArray()));
    default:
        break;
    }
    switch (requestedKind) {
    case kInt32:
        return OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(0));
    case kInt64:
        return OdResBuf::newRb(kInt64Code, std::int64_t(0));
    case kDouble:
        return OdResBuf::newRb(OdResBuf::kRtDouble, 0.0);
    case kText:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString());
    case kBytes:
        return OdResBuf::newRb(kBinaryChunkCode, OdBinaryData());
    default:
        return OdResBuf::newRb(OdResBuf::kRtNone);
    }
}

void CZrSettingsImpl::SetResBuf(const QString& group, const QString& key, OdResBufPtr buffer)
{
    if (buffer.isNull())
        return;
    switch (OdDxfCode::_getType(buffer->restype())) {
    case OdDxfCode::String:
        SetVariant(group, key, buffer->getString().toQString());
        break;
    case OdDxfCode::Bool:
        SetVariant(group, key, buffer->getBool() ? 1 : 0);
        break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
        SetVariant(group, key, static_cast<int>(buffer->getInt32()));
        break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        SetVariant(group, key, buffer->getDouble());
        break;
    case OdDxfCode::BinaryChunk:
        SetVariant(group, key, CZrUtils::ConvertToByteArray(buffer->getBinaryChunk()));
        break;
    case OdDxfCode::Integer64:
        SetVariant(group, key, static_cast<qlonglong>(buffer->getInt64()));
        break;
    default:
        break; // names, points, handles and ids have no stored form
    }
}
