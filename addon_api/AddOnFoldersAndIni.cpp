// Where the installation and the current profile keep their files, the
// process environment, and the one ini file all add-ons of a profile share.
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTWrapper.h"

#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/win/IniFile.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

using addon_text::CopyToBuffer;
using addon_text::Text;
using addon_text::WideArgument;

namespace {

// The add-on header promises callers' folder buffers at least this many
// characters, the terminating zero included.
constexpr int kFolderBufferMinimum = 1040;

// Any link of this chain can be missing, so a null result is normal and callers have to handle it:
// folder keys then answer with empty lists or paths, and the ini calls behave as if the profile
// had no file.
CZrSystemFiles* CurrentSystemFiles()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSystemFiles() : nullptr;
}

// Works on forward slashes only, so it has to run before the path gets native separators. It lets
// callers append a "/" without looking at the end of the path: the folder "/" plus "/" gives "//",
// which comes back as "/".
QString SingleSeparators(QString path)
{
    static const QRegularExpression doubled(QStringLiteral("/{2,}"));
    return path.replace(doubled, QStringLiteral("/"));
}

// The value of a folder key (case does not matter); none for an unknown key.
std::optional<QString> FolderValueOf(const QString& key)
{
    const QString upper = key.toUpper();
    // Each key answers to two prefixes, and the whole text must match: "cadsys" and "WolbSys" both
    // pass for "SYS", while "CADSYSX" does not.
    const auto is = [&upper](const char* suffix) {
        const QString tail = QString::fromLatin1(suffix);
        return upper == QString(QStringLiteral("CAD") + tail) || upper == QString(QStringLiteral("WOLB") + tail);
    };
    CZrSystemFiles* files = CurrentSystemFiles();
    // Without system files the value is empty but still a value. A known key therefore succeeds
    // with an empty text, and only an unknown key gives nullopt.
    const auto list = [files](QStringList (CZrSystemFiles::*getter)() const) {
        return files ? (files->*getter)().join(u';') : QString();
    };
    const auto single = [files](QString (CZrSystemFiles::*getter)() const) {
        return files ? (files->*getter)() : QString();
    };
    QString value;
    if (is("SYS") || is("DEV") || is("CMD"))
        value = CZrUtils::applicationDirPath().toQString();
    else if (is("CFG"))
        value = list(&CZrSystemFiles::GetDriversPaths);
    else if (is("FONT"))
        value = list(&CZrSystemFiles::GetFontsPaths);
    else if (is("MNU")) {
        const QString menu = single(&CZrSystemFiles::GetMenuFile);
        // The key asks for the folder, not the file: "/a/b/main.mnu" gives "/a/b/" here, and the
        // trimming below makes it "/a/b". With no menu file set, the value stays empty.
        value = menu.isEmpty() ? QString() : SingleSeparators(QFileInfo(menu).absolutePath() + u'/');
    } else if (is("SUP") || is("DLG"))
        value = list(&CZrSystemFiles::GetSupportPaths);
    else if (is("TMP"))
        value = single(&CZrSystemFiles::GetTempPath);
    else if (is("HLP"))
        value = single(&CZrSystemFiles::GetHelpFile);
    else if (is("DWG"))
        value = list(&CZrSystemFiles::GetDrawingsPaths);
    else if (is("KEY"))
        value = SingleSeparators(single(&CZrSystemFiles::GetAliasPath) + QStringLiteral("/alias.xml"));
    else
        return std::nullopt;
    // Native separators, none at the end and none in front of a ";".
    value = QDir::toNativeSeparators(value);
    const QString separator = QDir::separator();
    // The size test keeps a lone separator, which is the root folder, from being trimmed to
    // nothing.
    while (value.size() > 1 && value.endsWith(separator))
        value.chop(1);
    // One pass is not enough when separators are doubled: "a//;b" becomes "a/;b" and only the next
    // pass gives "a;b". Every pass shortens the text, so the loop ends.
    while (value.contains(separator + u';'))
        value.replace(separator + u';', QStringLiteral(";"));
    return value;
}

// The add-on ini file of the current profile; empty while the profile has
// no folder of its own.
QString AddOnIniFile()
{
    // The file is named after the running application, so folder "/p" and application "X" give
    // "/p/Support/X.ini". An empty result tells the readers to use the caller's default and the
    // writers to fail.
    CZrSystemFiles* files = CurrentSystemFiles();
    const QString folder = files ? files->GetProfileDataFolder() : QString();
    if (folder.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(folder).filePath(
        QStringLiteral("Support/") + QCoreApplication::applicationName() + QStringLiteral(".ini")));
}

// How a looked-up environment value must fit the caller's buffer.
enum class EnvFit
{
    // Handed to CopyToBuffer without a length check beforehand.
    Cut,
    // Measured first and refused with kValueTooLong when it does not fit, because a shortened path
    // would name a different folder.
    Whole
};

// The environment lookup of GetEnvA and GetEnvW: a value from the named
// ini file, a folder key, or the process environment.
int32_t LookUpEnvironment(const char16_t* name, const char16_t* section, const char16_t* file, QString* value,
                          EnvFit* fit)
{
    // The sources are tried in a fixed order: the named ini file, the folder keys, then the
    // process environment. A process variable that has the name of a folder key, such as CADSYS,
    // is therefore hidden by the key.
    if (name == nullptr || name[0] == 0)
        return HRT_ERROR;
    // The ini file is used only when both section and file are given; one without the other is
    // ignored. Once both are given the answer is final, with no fallback to the folder keys or the
    // environment.
    if (section != nullptr && file != nullptr) {
        if (section[0] == 0 || file[0] == 0)
            return HRT_ERROR;
        *value = IniFile(Text(file)).GetString(Text(section), Text(name), QString());
        *fit = EnvFit::Cut;
        // The default passed above is empty, so a missing key and a key with an empty value cannot
        // be told apart and both are errors.
        return value->isEmpty() ? HRT_ERROR : HRT_NORM;
    }
    if (const std::optional<QString> folder = FolderValueOf(Text(name))) {
        *value = *folder;
        *fit = EnvFit::Whole;
        return HRT_NORM;
    }
    const QString variable = Text(name);
    // Asked separately because a variable that is set but empty counts as found, while one that is
    // not set is an error.
    if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
        return HRT_ERROR;
    *value = qEnvironmentVariable(variable.toLocal8Bit().constData());
    *fit = EnvFit::Cut;
    return HRT_NORM;
}

} // namespace

// ---- folders

int32_t CHRTWrapper::GetFolderByKeyA(const char* key, char* buffer)
{
    ResetErrno();
    if (key == nullptr || buffer == nullptr)
        return HRT_ERROR;
    const std::optional<QString> value = FolderValueOf(HrtNarrowToString(key));
    if (!value)
        return HRT_ERROR;
    const QByteArray bytes = value->toUtf8();
    // Counted in UTF-8 bytes, not characters, with one kept for the terminating zero: 1039 bytes
    // fit and 1040 are refused. A letter such as "é" takes two of them.
    if (bytes.size() > kFolderBufferMinimum - 1) {
        SetErrno(AddOnErrno::kValueTooLong);
        return HRT_ERROR;
    }
    CopyToBuffer(*value, buffer, kFolderBufferMinimum);
    return HRT_NORM;
}

// No buffer size is passed in, so the length is checked against the promised minimum alone. A
// caller's smaller buffer would be overrun.
int32_t CHRTWrapper::GetFolderByKeyW(const char16_t* key, char16_t* buffer)
{
    ResetErrno();
    if (key == nullptr || buffer == nullptr)
        return HRT_ERROR;
    const std::optional<QString> value = FolderValueOf(Text(key));
    if (!value)
        return HRT_ERROR;
    // The wide form counts UTF-16 units, so a path with accented letters can fit here and still be
    // too long for the narrow form.
    if (value->size() > kFolderBufferMinimum - 1) {
        SetErrno(AddOnErrno::kValueTooLong);
        return HRT_ERROR;
    }
    CopyToBuffer(*value, buffer, kFolderBufferMinimum);
    return HRT_NORM;
}

// ---- environment

int32_t CHRTWrapper::GetEnvA(const char* name, const char* section, const char* file, int32_t size, char* buffer)
{
    ResetErrno();
    // Even an empty value needs room for its terminating zero.
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    QString value;
    EnvFit fit = EnvFit::Cut;
    // The converted arguments are temporaries that live until the end of this statement. The
    // lookup hands back its own QString, so nothing points into them afterwards.
    const int32_t result = LookUpEnvironment(WideArgument(name).get(), WideArgument(section).get(),
                                             WideArgument(file).get(), &value, &fit);
    if (result != HRT_NORM)
        return result;
    // With a size of 10, a folder value of 9 bytes fits and one of 10 is refused, leaving the
    // buffer as it was.
    if (fit == EnvFit::Whole && value.toUtf8().size() > size - 1) {
        SetErrno(AddOnErrno::kValueTooLong);
        return HRT_ERROR;
    }
    CopyToBuffer(value, buffer, size);
    return HRT_NORM;
}

int32_t CHRTWrapper::GetEnvW(const char16_t* name, const char16_t* section, const char16_t* file, int32_t size,
                             char16_t* buffer)
{
    ResetErrno();
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    QString value;
    EnvFit fit = EnvFit::Cut;
    const int32_t result = LookUpEnvironment(name, section, file, &value, &fit);
    if (result != HRT_NORM)
        return result;
    if (fit == EnvFit::Whole && value.size() > size - 1) {
        SetErrno(AddOnErrno::kValueTooLong);
        return HRT_ERROR;
    }
    CopyToBuffer(value, buffer, size);
    return HRT_NORM;
}

int32_t CHRTWrapper::SetEnvA(const char* name, const char* value)
{
    // ERRNO is reset by the wide form, which does all the checking; the temporaries stay alive
    // until it returns.
    return SetEnvW(WideArgument(name).get(), WideArgument(value).get());
}

int32_t CHRTWrapper::SetEnvW(const char16_t* name, const char16_t* value)
{
    ResetErrno();
    if (name == nullptr || name[0] == 0 || value == nullptr)
        return HRT_ERROR;
    const QByteArray variable = Text(name).toLocal8Bit();
    // The environment keeps entries as name=value, so a name that contains "=" would be ambiguous.
    if (variable.contains('='))
        return HRT_ERROR;
    // An empty value removes the variable.
    const bool done =
        value[0] == 0 ? qunsetenv(variable.constData()) : qputenv(variable.constData(), Text(value).toLocal8Bit());
    return done ? HRT_NORM : HRT_ERROR;
}

// ---- the add-on ini file

int32_t CHRTWrapper::GetAppIniStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      int32_t size)
{
    ResetErrno();
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    const QString file = AddOnIniFile();
    // Without an ini file the default takes the same way into the buffer as a stored value would.
    const QString value = file.isEmpty() ? HrtNarrowToString(defaultValue)
                                         : IniFile(file).GetString(HrtNarrowToString(section), HrtNarrowToString(key),
                                                                   HrtNarrowToString(defaultValue));
    CopyToBuffer(value, buffer, size);
    // Success means that some text arrived. A key stored with an empty value, or an empty default,
    // gives HRT_ERROR although nothing failed.
    return buffer[0] != 0 ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::GetAppIniStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                      char16_t* buffer, int32_t size)
{
    ResetErrno();
    if (buffer == nullptr || size < 1)
        return HRT_ERROR;
    const QString file = AddOnIniFile();
    if (file.isEmpty()) {
        CopyToBuffer(Text(defaultValue), buffer, size);
        return buffer[0] != 0 ? HRT_NORM : HRT_ERROR;
    }
    // A result of zero counts as an error, in line with the branch above, where an empty text is
    // one.
    return IniFile(file).GetString(Text(section), Text(key), Text(defaultValue), buffer, size) != 0 ? HRT_NORM
                                                                                                    : HRT_ERROR;
}

int32_t CHRTWrapper::GetAppIniIntA(const char* section, const char* key, int32_t defaultValue)
{
    return GetAppIniIntW(WideArgument(section).get(), WideArgument(key).get(), defaultValue);
}

int32_t CHRTWrapper::GetAppIniIntW(const char16_t* section, const char16_t* key, int32_t defaultValue)
{
    ResetErrno();
    const QString file = AddOnIniFile();
    // There is no separate error result: a caller cannot tell a stored number from its own
    // default.
    return file.isEmpty() ? defaultValue : IniFile(file).GetInt(Text(section), Text(key), defaultValue);
}

int32_t CHRTWrapper::SetAppIniStringA(const char* section, const char* key, const char* value)
{
    return SetAppIniStringW(WideArgument(section).get(), WideArgument(key).get(), WideArgument(value).get());
}

int32_t CHRTWrapper::SetAppIniStringW(const char16_t* section, const char16_t* key, const char16_t* value)
{
    ResetErrno();
    const QString file = AddOnIniFile();
    // Unlike the readers, which can fall back to a default, a write has nowhere to go without a
    // file and must report it.
    if (file.isEmpty() || section == nullptr || key == nullptr || value == nullptr)
        return HRT_ERROR;
    return IniFile(file).WriteString(Text(section), Text(key), Text(value)) ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::SetAppIniIntA(const char* section, const char* key, int32_t value)
{
    return SetAppIniIntW(WideArgument(section).get(), WideArgument(key).get(), value);
}

int32_t CHRTWrapper::SetAppIniIntW(const char16_t* section, const char16_t* key, int32_t value)
{
    ResetErrno();
    const QString text = QString::number(value);
    // The pointer leads into the text's own storage, so the QString has to be a named local that
    // outlives the call.
    return SetAppIniStringW(section, key, reinterpret_cast<const char16_t*>(text.utf16()));
}
