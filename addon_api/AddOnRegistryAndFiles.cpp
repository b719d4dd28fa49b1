// Registry values and file work that add-ons ask of the shell instead of the
// operating system. Registry paths start with a root name; files an add-on
// names are found along the support paths, and relative destinations land
// in the folder the user last opened from.
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/win/RegistryStore.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSystemFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

using addon_text::CopyToBuffer;
using addon_text::NarrowList;
using addon_text::Text;
using addon_text::WideArgument;

namespace {

// Values with their registry types.
QString RegistryRoot(QString& path)
{
    // One leading backslash is dropped, so "\HKEY_USERS\X" and "HKEY_USERS\X" are the same path.
    if (path.startsWith(u'\\'))
        path.remove(0, 1);
    // Matches a root followed by a backslash, or the root alone, in any letter case, and cuts it
    // from the path. "hkey_current_user\Software\App" leaves "Software\App", while "HKEY_USERSX"
    // is not taken for HKEY_USERS.
    const auto take = [&path](const QString& root) {
        if (path.startsWith(root + u'\\', Qt::CaseInsensitive)) {
            path.remove(0, root.size() + 1);
            return true;
        }
        if (path.compare(root, Qt::CaseInsensitive) == 0) {
            path.clear();
            return true;
        }
        return false;
    };
    // The result is the spelling given here and not the caller's, which ReadOnly() relies on.
    for (const QString& root : {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_LOCAL_MACHINE"),
                                QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_USERS")}) {
        if (take(root))
            return root;
    }
    // Any other text names the root of the machine's keys.
    path.clear();
    // The path is now empty, so a bare "Software\App" does not become a key below this root. As
    // the root is read-only, writes and deletes with such a path are refused.
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}

// A path split into its root and the rest. The root is one of the four names RegistryRoot returns,
// and an empty subKey stands for the root itself.
struct RegistryKey
{
    QString root;
    QString subKey;
    // An empty subKey gives the root without a trailing backslash.
    QString Full() const { return subKey.isEmpty() ? root : root + u'\\' + subKey; }
    // The comparison minds letter case, which works because ParseRegistryPath fills root with
    // RegistryRoot's own spelling.
    bool ReadOnly() const { return root == QLatin1String("HKEY_LOCAL_MACHINE") || root == QLatin1String("HKEY_USERS"); }
    // Roots always exist; other keys once they were created.
    bool Exists(const RegistryStore& store) const { return subKey.isEmpty() || store.KeyExists(Full()); }
};

RegistryKey ParseRegistryPath(const char16_t* path)
{
    RegistryKey key;
    key.subKey = Text(path);
    // RegistryRoot shortens the string it is given, so subKey must hold the whole path before this
    // call and holds the remainder after it.
    key.root = RegistryRoot(key.subKey);
    return key;
}

// Little-endian integer of the first bytes, zero-filled when shorter.
template <class Integer>
Integer LeadingInteger(const QByteArray& data)
{
    unsigned char bytes[sizeof(Integer)] = {};
    // Copies no more than both sides hold: short data leaves the upper bytes zero, and bytes
    // beyond the integer's size are ignored.
    std::memcpy(bytes, data.constData(), std::min<size_t>(sizeof(Integer), static_cast<size_t>(data.size())));
    uint64_t value = 0;
    // Runs from the highest byte down, so the result does not depend on the machine's byte order.
    // The bytes 10 27 (hex) read as a 32-bit integer give 0x2710, which is 10000.
    for (size_t i = sizeof(Integer); i-- > 0;)
        value = (value << 8) | bytes[i];
    return static_cast<Integer>(value);
}

// Splits stored 16-bit text at its zero units. An empty string ends the list, so "A", 0, "B", 0, 0
// gives A and B, and anything after the double zero is ignored.
QStringList Utf16Strings(const QByteArray& data)
{
    QStringList strings;
    QString current;
    // A lone last byte cannot form a unit and is left out.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        // The bytes go through unsigned char because a negative char would spread ones over the
        // upper half: E9 00 has to give 00E9 and not FFE9.
        const char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
        if (unit != 0) {
            current += QChar(unit);
            continue;
        }
        if (current.isEmpty())
            return strings;
        strings << current;
        current.clear();
    }
    // Text stored without its closing zero still counts.
    if (!current.isEmpty())
        strings << current;
    return strings;
}

// The value as a list: its type as a 16-bit integer, then the value.
hrt_resbufW* RegistryValueList(uint32_t type, const QByteArray& data)
{
    hrt_resbufW* list = nullptr;
    const int16_t typeCode = static_cast<int16_t>(type);
    // HrtAppendItemW reports success as 0 and updates the list pointer it is handed. The type goes
    // first so that callers can tell how to read what follows.
    if (HrtAppendItemW(list, HRTRT_SHORT, &typeCode, 0, 0.0) != 0)
        return nullptr;
    int failed = 0;
    switch (type) {
    case REG_NONE:
    case REG_BINARY:
        // A chunk's length is a 16-bit count.
        if (data.size() > INT16_MAX)
            failed = 1;
        else
            failed = HrtAppendItemW(list, HRTRT_BINARY, data.constData(), static_cast<int16_t>(data.size()), 0.0);
        break;
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QStringList strings = Utf16Strings(data);
        // Only the text before the first zero counts. A value with no text gives an empty string,
        // so the list still has its second item.
        const QString text = strings.isEmpty() ? QString() : strings.first();
        failed = HrtAppendItemW(list, HRTRT_STR, text.utf16(), 0, 0.0);
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // The bytes as stored, without a swap for the big-endian type.
        const int32_t value = LeadingInteger<int32_t>(data);
        // For REG_DWORD_BIG_ENDIAN the bytes 00 00 00 01 therefore come out as 16777216.
        failed = HrtAppendItemW(list, HRTRT_LONG, &value, 0, 0.0);
        break;
    }
    case REG_MULTI_SZ:
        // Each string becomes an item of its own, and one failure is enough to reject the list. An
        // empty value leaves just the type item.
        for (const QString& text : Utf16Strings(data))
            failed |= HrtAppendItemW(list, HRTRT_STR, text.utf16(), 0, 0.0);
        break;
    case REG_QWORD: {
        // Handed over as decimal text, since the integer item used above takes 32 bits.
        const QString text = QString::number(LeadingInteger<int64_t>(data));
        failed = HrtAppendItemW(list, HRTRT_STR, text.utf16(), 0, 0.0);
        break;
    }
    default:
        // A type without a branch here gives no list at all, not a list with just its type.
        failed = 1;
        break;
    }
    if (failed != 0) {
        // Frees the items already made, the type among them, so a caller sees a whole list or
        // null.
        HrtFreeListW(list);
        return nullptr;
    }
    return list;
}

// ---- files

OdDbHostAppServices* HostServices()
{
    // Null when the services are not there or their host object is not of this class; callers must
    // test for it.
    CZrSystemServices* services = GetZrSystemServices();
    return services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

// A file the add-on reads, found along the support paths; empty when not found.
QString ResolvedFile(const char16_t* name)
{
    OdDbHostAppServices* host = HostServices();
    const QString text = Text(name);
    if (name == nullptr || text.isEmpty() || host == nullptr)
        return {};
    // The search decides which file is meant, so a bare name can lead to a file in a support
    // folder and not in the current one. This also holds for the calls that delete and rename.
    const QString found = host->findFile(OdString(text)).toQString();
    return found.isEmpty() ? QString() : QDir::toNativeSeparators(found);
}

// Where relative destinations go: LASTOPENFOLDER, else the first drawings
// folder of the current profile; empty when neither is known.
QString BaseFolder()
{
    // Each step allows for the service, host or profile before it being absent and moves on to the
    // next choice.
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    const QString last = host ? host->getLASTOPENFOLDER().toQString() : QString();
    if (!last.isEmpty())
        return last;
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    const QStringList drawings = profile ? profile->GetSystemFiles()->GetDrawingsPaths() : QStringList();
    return drawings.isEmpty() ? QString() : drawings.first();
}

// The destination as given when its folder part is absolute, else inside the
// base folder; empty when a relative destination has no base folder.
QString PlacedDestination(const char16_t* name)
{
    const QString text = Text(name);
    if (text.isEmpty())
        return {};
    // The folder part of a bare "out.txt" is ".", which is relative, so the name goes to the base
    // folder. With the base "C:/Work" it becomes "C:\Work\out.txt" on Windows.
    if (!QFileInfo(text).dir().isRelative())
        return QDir::toNativeSeparators(text);
    const QString base = BaseFolder();
    // This only joins text: the folder is neither checked nor created.
    return base.isEmpty() ? QString() : QDir::toNativeSeparators(QDir(base).filePath(text));
}

// The destination's bytes followed by the source's, replacing the
// destination only once the whole is written.
bool AppendFile(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    QByteArray whole;
    QFile existing(target);
    // A target that does not exist is no error; the result is then a plain copy of the source.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        whole = existing.readAll();
    }
    whole += from.readAll();
    // QSaveFile writes to a temporary file, and commit() puts it in the target's place. Returning
    // before that leaves the target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(whole) != whole.size())
        return false;
    // The written file is a new one, so the old target's permissions have to be carried over to
    // it.
    if (existing.exists())
        out.setPermissions(existing.permissions());
    return out.commit();
}

// The counter of the temporary names tried in this run; it never goes back.
uint32_t NextTemporaryNumber()
{
    // The number lives as long as the process and is shared by every pattern and folder, so a name
    // that turned out to be taken is not tried again on the next call.
    static uint32_t counter = 1;
    return counter++;
}

// Bounds the search in MakeTempFileNameW so that it ends even if name after name is taken.
constexpr int kMostTemporaryTries = 100000;

} // namespace

// ---- registry

int32_t CHRTWrapper::RegDeleteA(const char* key, const char* value)
{
    // The widened arguments are temporaries that live until the end of this statement, so their
    // pointers hold for the whole wide call. The other narrow forms rely on the same thing.
    return RegDeleteW(WideArgument(key).get(), WideArgument(value).get());
}

// With a value name it deletes that value, and with a null one the key itself. HRT_NORM means the
// key exists and is open to changes, not that something was removed: a key kept for its sub-keys
// returns it too.
int32_t CHRTWrapper::RegDeleteW(const char16_t* key, const char16_t* value)
{
    ResetErrno();
    if (key == nullptr)
        return HRT_ERROR;
    const RegistryKey parsed = ParseRegistryPath(key);
    RegistryStore store;
    // Deleting needs the key open with full access: the machine's and the
    // users' keys are only ever read.
    if (parsed.ReadOnly() || !parsed.Exists(store))
        return HRT_ERROR;
    if (value != nullptr) {
        store.DeleteValue(parsed.Full(), Text(value));
    } else if (!parsed.subKey.isEmpty() && store.SubKeys(parsed.Full()).isEmpty()) {
        // As the system does, a key that still has sub-keys stays.
        store.DeleteKey(parsed.Full());
    }
    return HRT_NORM;
}

hrt_resbufA* CHRTWrapper::RegEnumKeysA(const char* key, int32_t unused)
{
    return NarrowList(RegEnumKeysW(WideArgument(key).get(), unused));
}

hrt_resbufW* CHRTWrapper::RegEnumKeysW(const char16_t* key, int32_t)
{
    ResetErrno();
    if (key == nullptr)
        return nullptr;
    const RegistryKey parsed = ParseRegistryPath(key);
    RegistryStore store;
    // A missing key gives null before the store is asked for its sub-keys.
    if (!parsed.Exists(store))
        return nullptr;
    return addon_text::NameList(store.SubKeys(parsed.Full()));
}

hrt_resbufA* CHRTWrapper::RegGetValueA(const char* key, const char* value)
{
    return NarrowList(RegGetValueW(WideArgument(key).get(), WideArgument(value).get()));
}

hrt_resbufW* CHRTWrapper::RegGetValueW(const char16_t* key, const char16_t* value)
{
    ResetErrno();
    if (key == nullptr)
        return nullptr;
    const RegistryKey parsed = ParseRegistryPath(key);
    RegistryStore store;
    uint32_t type = REG_NONE;
    QByteArray data;
    // The key is checked first, and type and data are used only after RawValue has filled them.
    if (!parsed.Exists(store) || !store.RawValue(parsed.Full(), Text(value), &type, &data))
        return nullptr;
    return RegistryValueList(type, data);
}

int32_t CHRTWrapper::RegSetValueA(const char* key, const char* value, const char* text)
{
    return RegSetValueW(WideArgument(key).get(), WideArgument(value).get(), WideArgument(text).get());
}

// Unlike deletion and reading, setting does not need the key to exist: it is created on the way.
int32_t CHRTWrapper::RegSetValueW(const char16_t* key, const char16_t* value, const char16_t* text)
{
    ResetErrno();
    if (key == nullptr)
        return HRT_ERROR;
    const RegistryKey parsed = ParseRegistryPath(key);
    // Tested before anything is created, so a refused call leaves the store unchanged.
    if (parsed.ReadOnly())
        return HRT_ERROR;
    RegistryStore store;
    // A root has no sub-key to create, so its value is set directly.
    if (!parsed.subKey.isEmpty() && FAILED(store.CreateKey(parsed.Full())))
        return HRT_ERROR;
    store.SetValue(parsed.Full(), Text(value), Text(text));
    return HRT_NORM;
}

// ---- files

int32_t CHRTWrapper::DeleteFileA(const char* file)
{
    return DeleteFileW(WideArgument(file).get());
}

// The name goes through the support path search first; a name the search does not find is an
// error, as is a failed removal.
int32_t CHRTWrapper::DeleteFileW(const char16_t* file)
{
    ResetErrno();
    const QString found = ResolvedFile(file);
    if (found.isEmpty())
        return HRT_ERROR;
    return QFile::remove(found) ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::CopyFileA(const char* source, const char* target, int32_t append, int32_t* size)
{
    return CopyFileW(WideArgument(source).get(), WideArgument(target).get(), append, size);
}

int32_t CHRTWrapper::CopyFileW(const char16_t* source, const char16_t* target, int32_t append, int32_t* size)
{
    ResetErrno();
    if (source == nullptr || target == nullptr)
        return HRT_ERROR;
    // The two names are resolved differently: the source must be found by the search, while the
    // target is only placed and need not exist.
    const QString from = ResolvedFile(source);
    const QString to = PlacedDestination(target);
    if (from.isEmpty() || to.isEmpty())
        return HRT_ERROR;
    if (append != 0) {
        if (!AppendFile(from, to))
            return HRT_ERROR;
        // When appending, the size reported is the source's and not the grown target's: adding 100
        // bytes to a file of 300 gives 100. A plain copy reports the size of the finished target.
        if (size)
            *size = static_cast<int32_t>(QFileInfo(from).size());
        return HRT_NORM;
    }
    // QFile::copy does not overwrite, so a target that already exists makes the call fail. The
    // caller's size is then left untouched.
    if (!QFile::copy(from, to))
        return HRT_ERROR;
    if (size)
        *size = static_cast<int32_t>(QFileInfo(to).size());
    return HRT_NORM;
}

int32_t CHRTWrapper::RenameFileA(const char* from, const char* to)
{
    return RenameFileW(WideArgument(from).get(), WideArgument(to).get());
}

int32_t CHRTWrapper::RenameFileW(const char16_t* from, const char16_t* to)
{
    ResetErrno();
    if (from == nullptr || to == nullptr)
        return HRT_ERROR;
    const QString oldName = ResolvedFile(from);
    const QString newName = PlacedDestination(to);
    if (oldName.isEmpty() || newName.isEmpty())
        return HRT_ERROR;
    // QFile::rename does not replace a file that already has the new name; the call then returns
    // HRT_ERROR.
    return QFile::rename(oldName, newName) ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::GetFileSizeA(const char* file, int32_t* size)
{
    return GetFileSizeW(WideArgument(file).get(), size);
}

// A file that is not found counts as size 0 and still returns HRT_NORM, so callers cannot tell it
// from an empty file. HRT_ERROR is kept for null arguments.
int32_t CHRTWrapper::GetFileSizeW(const char16_t* file, int32_t* size)
{
    ResetErrno();
    if (file == nullptr || size == nullptr)
        return HRT_ERROR;
    const QString found = ResolvedFile(file);
    *size = found.isEmpty() ? 0 : static_cast<int32_t>(QFileInfo(found).size());
    return HRT_NORM;
}

int32_t CHRTWrapper::GetFileDateA(const char* file, int32_t* year, int32_t* month, int32_t* dayOfWeek, int32_t* day,
                                  int32_t* hour, int32_t* minute, int32_t* second, int32_t* millisecond)
{
    return GetFileDateW(WideArgument(file).get(), year, month, dayOfWeek, day, hour, minute, second, millisecond);
}

int32_t CHRTWrapper::GetFileDateW(const char16_t* file, int32_t* year, int32_t* month, int32_t* dayOfWeek, int32_t* day,
                                  int32_t* hour, int32_t* minute, int32_t* second, int32_t* millisecond)
{
    ResetErrno();
    const QString found = ResolvedFile(file);
    if (found.isEmpty() || !QFileInfo::exists(found))
        return HRT_ERROR;
    // The time of last change in local time. It is read once, so all the parts below belong to the
    // same moment.
    const QDateTime changed = QFileInfo(found).lastModified();
    const QDate date = changed.date();
    const QTime time = changed.time();
    // Each output may be null, so a caller can ask for just the parts it needs.
    const auto put = [](int32_t* out, int value) {
        if (out)
            *out = value;
    };
    put(year, date.year());
    put(month, date.month());
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns 7 into 0 and leaves the other days
    // alone, so Wednesday stays 3.
    put(dayOfWeek, date.dayOfWeek() % 7); // Sunday 0
    put(day, date.day());
    put(hour, time.hour());
    put(minute, time.minute());
    put(second, time.second());
    put(millisecond, time.msec());
    return HRT_NORM;
}

int32_t CHRTWrapper::IsDirectoryA(const char* path)
{
    return IsDirectoryW(WideArgument(path).get());
}

// The answer is in the return code: HRT_NORM for a folder, HRT_ERROR for a file, an unknown name
// or a null path.
int32_t CHRTWrapper::IsDirectoryW(const char16_t* path)
{
    ResetErrno();
    // The file search finds files only; a folder named as it stands is taken as it is.
    QString found = ResolvedFile(path);
    if (found.isEmpty() && path != nullptr && path[0] != 0 && QFileInfo(Text(path)).isDir())
        found = Text(path);
    return !found.isEmpty() && QFileInfo(found).isDir() ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::ListDirectoryA(const char* folder, const char* pattern, int32_t mode, hrt_resbufA** list)
{
    if (list == nullptr)
        return HRT_ERROR;
    hrt_resbufW* wide = nullptr;
    const int32_t result = ListDirectoryW(WideArgument(folder).get(), WideArgument(pattern).get(), mode, &wide);
    // The caller's pointer is written only when there is a wide list, so it keeps its old value
    // otherwise.
    if (wide != nullptr)
        *list = NarrowList(wide);
    return result;
}

int32_t CHRTWrapper::ListDirectoryW(const char16_t* folder, const char16_t* pattern, int32_t mode, hrt_resbufW** list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    // Hidden entries included, symbolic links left out; "." and ".." come
    // with the folders.
    QDir::Filters filters;
    // The mode picks folders (-1), folders and files (0) or files (1).
    switch (mode) {
    case -1:
        filters = QDir::Dirs | QDir::Hidden | QDir::NoSymLinks;
        break;
    case 0:
        filters = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks;
        break;
    case 1:
        filters = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
        break;
    default:
        // Any other mode counts as success but leaves *list untouched, so callers should set it to
        // null beforehand.
        return HRT_NORM;
    }
    // A null folder means the current directory of the process, and a null pattern matches every
    // name.
    const QString where = folder ? Text(folder) : QDir::currentPath();
    const QString match = pattern ? Text(pattern) : QStringLiteral("*");
    QDir directory(where);
    // The pattern is applied to folder names as well as file names.
    directory.setNameFilters({match});
    directory.setFilter(filters);
    // Names come in whatever order the file system gives, so callers must not rely on one.
    directory.setSorting(QDir::Unsorted);
    hrt_resbufW* names = addon_text::NameList(directory.entryList());
    if (names != nullptr)
        *list = names;
    return HRT_NORM;
}

namespace {

// Serves both the narrow and the wide calls; the member pointer picks the part of the path wanted.
template <class Char>
int32_t PathPart(const char16_t* path, Char* buffer, int32_t size, QString (QFileInfo::*part)() const)
{
    if (path == nullptr || buffer == nullptr || size < 1)
        return HRT_ERROR;
    // These parts are cut from the text alone, so the file need not exist. "C:/a/plan.tar.gz"
    // gives the path "C:/a", the base name "plan" and the suffix "gz"; the "tar" in the middle is
    // in none of them.
    CopyToBuffer((QFileInfo(Text(path)).*part)(), buffer, size);
    return HRT_NORM;
}

} // namespace

int32_t CHRTWrapper::GetFilePathA(const char* path, char* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(WideArgument(path).get(), buffer, size, &QFileInfo::path);
}

int32_t CHRTWrapper::GetFilePathW(const char16_t* path, char16_t* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(path, buffer, size, &QFileInfo::path);
}

int32_t CHRTWrapper::GetFileBaseNameA(const char* path, char* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(WideArgument(path).get(), buffer, size, &QFileInfo::baseName);
}

int32_t CHRTWrapper::GetFileBaseNameW(const char16_t* path, char16_t* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(path, buffer, size, &QFileInfo::baseName);
}

int32_t CHRTWrapper::GetFileSuffixA(const char* path, char* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(WideArgument(path).get(), buffer, size, &QFileInfo::suffix);
}

int32_t CHRTWrapper::GetFileSuffixW(const char16_t* path, char16_t* buffer, int32_t size)
{
    ResetErrno();
    return PathPart(path, buffer, size, &QFileInfo::suffix);
}

int32_t CHRTWrapper::MakeTempFileNameA(const char* pattern, const char* folder, const char* extension, char* buffer,
                                       int32_t size)
{
    // Checked here because the wide call below gets a buffer of its own and could not notice that
    // this one is unusable.
    if (buffer == nullptr || size < 1) {
        ResetErrno();
        return HRT_ERROR;
    }
    // The wide name is whole before it is cut to the narrow buffer.
    std::u16string wide(4096, u'\0');
    const int32_t result =
        MakeTempFileNameW(WideArgument(pattern).get(), WideArgument(folder).get(), WideArgument(extension).get(),
                          wide.data(), static_cast<int32_t>(wide.size()));
    // On failure the caller's buffer keeps its contents.
    if (result == HRT_NORM)
        CopyToBuffer(Text(wide.c_str()), buffer, size);
    return result;
}

// Builds head, number and tail and returns the first such name that is not in use. The file is not
// created, so the name is free only at the moment of the check.
int32_t CHRTWrapper::MakeTempFileNameW(const char16_t* pattern, const char16_t* folder, const char16_t* extension,
                                       char16_t* buffer, int32_t size)
{
    ResetErrno();
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    // The name is joined from its texts with the counter formatted alone, so
    // a "%" anywhere in the add-on's texts stays a plain character.
    const QString separator = QStringLiteral("/");
    QString head;
    QString tail;
    // Without a pattern, the folder and extension arguments are ignored too.
    if (pattern == nullptr) {
        head = QDir::tempPath() + separator + QStringLiteral("$VL~~");
    } else {
        const QFileInfo given(Text(pattern));
        // An absolute pattern brings its own folder; otherwise the folder argument counts, and
        // after it the system's temporary folder. A relative pattern loses its folder part:
        // "sub/log.txt" with folder "C:/T" gives the head "C:/T/log".
        const QString where = given.isAbsolute() ? given.absolutePath() : folder ? Text(folder) : QDir::tempPath();
        head = where + separator + given.baseName();
        // The pattern's own suffix wins over the extension argument. The argument is added as it
        // stands, so it must bring its own dot: ".tmp" gives "log001.tmp", but "tmp" gives
        // "log001tmp".
        if (!given.suffix().isEmpty())
            tail = u'.' + given.suffix();
        else if (extension != nullptr)
            tail = Text(extension);
    }
    for (int tries = 0; tries < kMostTemporaryTries; ++tries) {
        // Numbers are padded to three digits but not cut: 7 becomes "007" and 1234 stays "1234".
        const QString name = head + QString::number(NextTemporaryNumber()).rightJustified(3, u'0') + tail;
        const QFileInfo candidate(name);
        // exists() follows links and is false for one whose target is gone, so the second test is
        // needed to treat such a name as taken.
        if (candidate.exists() || candidate.isSymLink())
            continue;
        CopyToBuffer(QDir::toNativeSeparators(candidate.absoluteFilePath()), buffer, size);
        return HRT_NORM;
    }
    // Every name tried was taken; the buffer has not been written to.
    return HRT_ERROR;
}
