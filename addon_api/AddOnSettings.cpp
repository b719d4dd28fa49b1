// Small settings add-ons keep in APPDATA.INI. The file lives in the user's
// configuration folder: the program's folder is not writable on this
// platform's installations.
#include "addon_api/CHRTWrapper.h"

#include "platform/kernel/HrtResBuf.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace {

// Longest section and key names and file path the settings accept.
constexpr int kMaxName = 255;
constexpr int kMaxPath = 774;

QString SettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("APPDATA.INI"));
}

// "APPDATA/" + section + "/" + key: the section is everything before the last
// "/" (the prefix included). False for other paths and over-long names.
bool SplitPath(const char16_t* path, QString& section, QString& key)
{
    if (path == nullptr)
        return false;
    const QString text = QString::fromStdU16String(path);
    if (!text.startsWith(QStringLiteral("APPDATA/"), Qt::CaseInsensitive))
        return false;
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    section = text.left(slash);
    key = text.mid(slash + 1);
    return section.size() <= kMaxName && key.size() <= kMaxName && SettingsFile().size() <= kMaxPath;
}

} // namespace

int32_t CHRTWrapper::GetCfgA(const char* path, char* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    char16_t* wide = HrtAllocStringW(size);
    if (wide == nullptr)
        return HRT_ERROR;
    const int32_t result = GetCfgW(reinterpret_cast<const char16_t*>(HrtNarrowToString(path).utf16()), wide, size);
    const QByteArray narrow = HrtWideToString(wide).toUtf8().left(size - 1);
    std::memcpy(buffer, narrow.constData(), static_cast<size_t>(narrow.size()));
    buffer[narrow.size()] = 0;
    HrtFreeMemory(wide);
    return result;
}

int32_t CHRTWrapper::GetCfgW(const char16_t* path, char16_t* buffer, int32_t size)
{
    ResetErrno();
    QString section;
    QString key;
    if (buffer == nullptr || size < 1 || !SplitPath(path, section, key))
        return HRT_ERROR;
    return IniFile(SettingsFile()).GetString(section, key, QString(), buffer, size) > 0 ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::SetCfgA(const char* path, const char* value)
{
    const QString widePath = HrtNarrowToString(path);
    const QString wideValue = HrtNarrowToString(value);
    return SetCfgW(path ? reinterpret_cast<const char16_t*>(widePath.utf16()) : nullptr,
                   reinterpret_cast<const char16_t*>(wideValue.utf16()));
}

int32_t CHRTWrapper::SetCfgW(const char16_t* path, const char16_t* value)
{
    ResetErrno();
    QString section;
    QString key;
    if (!SplitPath(path, section, key))
        return HRT_ERROR;
    const QString file = SettingsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return IniFile(file).WriteString(section, key, value ? QString::fromStdU16String(value) : QString()) ? HRT_NORM
                                                                                                         : HRT_ERROR;
}
