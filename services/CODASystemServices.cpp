#include "services/CODASystemServices.h"

#include "platform/drawing/OdRxModule.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "services/PlatformMessages.h"
#include "services/ServicesMainWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <limits>

namespace {

// Seconds since 1970 as an unsigned 32-bit count widened to 64 bits; times it
// cannot express give the all-ones value, as stored files expect.
std::int64_t unsignedSeconds(const QDateTime& time)
{
    constexpr std::int64_t invalid = std::numeric_limits<std::uint32_t>::max();
    if (!time.isValid())
        return invalid;
    const qint64 seconds = time.toSecsSinceEpoch();
    if (seconds < 0 || seconds > invalid)
        return invalid;
    return seconds;
}

// Keeps the platform's assertion handler off while a module loads, and puts
// the previous one back on every way out.
class AssertHandlerOff
{
public:
    AssertHandlerOff() : m_previous(odSetAssertFunc(nullptr)) {}
    ~AssertHandlerOff() { odSetAssertFunc(m_previous); }
    AssertHandlerOff(const AssertHandlerOff&) = delete;
    AssertHandlerOff& operator=(const AssertHandlerOff&) = delete;

private:
    OdAssertFuncPtr m_previous;
};

// Shows "Loading <name>..." in the status bar for the length of a load.
class LoadingStatus
{
public:
    LoadingStatus(ServicesMainWindow* window, const QString& decoratedName) : m_window(window)
    {
        if (!m_window)
            return;
        m_kept = m_window->StatusMessage();
        m_window->SetStatusMessage(
            QCoreApplication::translate("CODASystemServices", "Loading %1...").arg(decoratedName));
    }
    ~LoadingStatus()
    {
        if (m_window)
            m_window->SetStatusMessage(m_kept);
    }
    LoadingStatus(const LoadingStatus&) = delete;
    LoadingStatus& operator=(const LoadingStatus&) = delete;

private:
    ServicesMainWindow* m_window;
    QString m_kept;
};

} // namespace

CODASystemServices::CODASystemServices() : m_modules(*this) {}

CODASystemServices::~CODASystemServices()
{
    // The platform owns its modules; forgetting them unloads nothing.
    m_modules.Clear();
}

OdStreamBufPtr CODASystemServices::createFile(const OdString& fileName, Oda::FileAccessMode access,
                                              Oda::FileShareMode share, Oda::FileCreationDisposition disposition)
{
    // The platform's file buffers already throw "No filename" for an empty
    // name before touching the disk and "Can't open file" for a failed open.
    return OdRxSystemServices::createFile(fileName, access, share, disposition);
}

bool CODASystemServices::accessFile(const OdString& fileName, int accessMode)
{
    const QFileInfo file(fileName.toQString());
    const bool read = (std::uint32_t(accessMode) & Oda::kFileRead) != 0;
    const bool write = (std::uint32_t(accessMode) & Oda::kFileWrite) != 0;
    if (!read && !write)
        return file.exists();
    // Decided without opening: a write test must not create the file.
    if (file.exists())
        return (!read || file.isReadable()) && (!write || file.isWritable()) && !file.isDir();
    if (read)
        return false;
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

std::int64_t CODASystemServices::getFileCTime(const OdString& fileName)
{
    const QFileInfo file(fileName.toQString());
    if (!file.exists())
        return -1;
    // Not every file system records a birth time; the status change time is
    // the nearest it keeps.
    const QDateTime born = file.birthTime();
    return unsignedSeconds(born.isValid() ? born : file.metadataChangeTime());
}

std::int64_t CODASystemServices::getFileMTime(const OdString& fileName)
{
    const QFileInfo file(fileName.toQString());
    return file.exists() ? unsignedSeconds(file.lastModified()) : -1;
}

std::int64_t CODASystemServices::getFileSize(const OdString& fileName)
{
    const QFileInfo file(fileName.toQString());
    return file.exists() ? file.size() : -1;
}

OdString CODASystemServices::formatMessage(unsigned int code, va_list* argList)
{
    return FormatPlatformMessage(code, argList).toOdString();
}

OdCodePageId CODASystemServices::systemCodePage() const
{
    if (CZrSystemServices* services = GetZrSystemServices())
        return services->GetSystemCodePage();
    return OdRxSystemServices::systemCodePage();
}

OdRxModule* CODASystemServices::loadModule(const OdString& moduleFileName, bool silent)
{
    return m_modules.Load(moduleFileName.toQString(), silent, [this](const QString& key, auto&& load) {
        const LoadingStatus status(m_statusTarget ? m_statusTarget() : nullptr, key);
        const AssertHandlerOff quiet;
        load();
    });
}

void CODASystemServices::unloadModule(OdRxModule* module)
{
    m_modules.Unload(module);
}

OdString CODASystemServices::findModule(const OdString& moduleFileName)
{
    return OdRxSystemServices::findModule(moduleFileName);
}

OdString CODASystemServices::RewordWarning(const OdString& text)
{
    QString reworded = text.toQString() + QStringLiteral("\n");
    reworded.remove(QStringLiteral("AcDb"));
    reworded.replace(QStringLiteral("AUDIT"), QStringLiteral("CHECK"));
    return OdString(reworded);
}

void CODASystemServices::warning(const OdString& text)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteLineToCommandWindow(CZrString(RewordWarning(text)), nullptr);
}

OdRxModule* CODASystemServices::LoadModuleFile(const QString& decoratedName, bool silent)
{
    return OdRxSystemServices::loadModule(OdString(decoratedName), silent);
}

void CODASystemServices::UnloadModuleFile(OdRxModule* module)
{
    OdRxSystemServices::unloadModule(module);
}

QString CODASystemServices::ModuleFileName(OdRxModule* module)
{
    return module ? module->moduleName().toQString() : QString();
}
