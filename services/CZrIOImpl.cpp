/*
 * Reads and writes drawings in three file formats by handing the work to shared libraries that are
 * loaded on demand. A read or write asks Entry for a function address; Entry takes the file from
 * ModulePath, keeps the loaded library in m_modules and resolves the name in it. A null address
 * becomes a null drawing or false, so a missing library and a missing function look the same to
 * the caller. The Vkr methods call their entries directly because those also carry a version,
 * while DWF and SHP share one read and one write helper.
 */
#include "services/CZrIOImpl.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/FormatModuleEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

// Indexed by the value of Module, so the order must follow that enum: Module::Dwf is 1 and picks
// libZRDWFIO.so.
constexpr const char* kModuleFiles[] = {"libZRVKRIO.so", "libZRDWFIO.so", "libZRSHPIO.so"};

// The returned pointer points into `holder`, which must therefore outlive the call that uses it;
// this is why callers declare the string before calling the entry.
const char16_t* wideText(const CZrString& text, std::u16string& holder)
{
    const QString value = text.toQString();
    holder.assign(reinterpret_cast<const char16_t*>(value.utf16()), size_t(value.size()));
    return holder.c_str();
}

// Attaching adopts that reference without adding one. An ordinary wrap would leave the count one
// too high, and the drawing would not be freed.
OdDbDatabasePtr takeDrawing(OdDbDatabase* returned)
{
    // The module handed over one reference.
    return OdDbDatabasePtr(returned, kOdRxObjAttach);
}

} // namespace

CZrIOImpl::CZrIOImpl(const QString& moduleFolder) : m_folder(moduleFolder) {}

CZrIOImpl::~CZrIOImpl() = default;

QString CZrIOImpl::ModulePath(Module module) const
{
    // The program folder can be asked for only once an application object exists; without one the
    // path stays empty and Entry gives up.
    QString folder = m_folder;
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    // Never a bare name: the system's library search could find another file.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    return QDir(folder).absoluteFilePath(QString::fromLatin1(kModuleFiles[int(module)]));
}

bool CZrIOImpl::IsLoaded(Module module) const
{
    return m_modules[size_t(module)] != nullptr;
}

void* CZrIOImpl::Entry(Module module, const char* name)
{
    std::unique_ptr<QLibrary>& library = m_modules[size_t(module)];
    if (!library) {
        const QString path = ModulePath(module);
        if (path.isEmpty())
            return nullptr;
        // Held in a local until the load succeeds, because IsLoaded takes a filled slot to mean a
        // loaded library.
        auto loaded = std::make_unique<QLibrary>(path);
        if (!loaded->load())
            return nullptr;
        library = std::move(loaded);
    }
    return reinterpret_cast<void*>(library->resolve(name));
}

OdDbDatabasePtr CZrIOImpl::ReadVkrFile(const CZrString& path, CZrFileData::VkrVersion& version)
{
    auto entry = reinterpret_cast<VkrReadEntry>(Entry(Module::Vkr, kVkrReadEntryName));
    if (!entry)
        return OdDbDatabasePtr();
    std::u16string text;
    // The version travels both ways: the caller's value goes in and the module's comes back, even
    // with a null drawing. It stays untouched when the entry is missing.
    std::int32_t reported = version;
    OdDbDatabasePtr drawing = takeDrawing(entry(wideText(path, text), &reported));
    version = CZrFileData::VkrVersion(reported);
    return drawing;
}

bool CZrIOImpl::WriteVkrFile(OdDbDatabasePtr drawing, const CZrString& path, CZrFileData::VkrVersion version)
{
    auto entry = reinterpret_cast<VkrWriteEntry>(Entry(Module::Vkr, kVkrWriteEntryName));
    std::u16string text;
    return entry && entry(drawing.get(), wideText(path, text), version);
}

OdDbDatabasePtr CZrIOImpl::ReadThroughModule(Module module, const char* entryName, const CZrString& path)
{
    auto entry = reinterpret_cast<FormatReadEntry>(Entry(module, entryName));
    std::u16string text;
    return entry ? takeDrawing(entry(wideText(path, text))) : OdDbDatabasePtr();
}

bool CZrIOImpl::WriteThroughModule(Module module, const char* entryName, OdDbDatabasePtr drawing, const CZrString& path)
{
    auto entry = reinterpret_cast<FormatWriteEntry>(Entry(module, entryName));
    std::u16string text;
    return entry && entry(drawing.get(), wideText(path, text));
}

OdDbDatabasePtr CZrIOImpl::ReadDwfFile(const CZrString& path)
{
    return ReadThroughModule(Module::Dwf, kDwfReadEntryName, path);
}

bool CZrIOImpl::WriteDwfFile(OdDbDatabasePtr drawing, const CZrString& path)
{
    return WriteThroughModule(Module::Dwf, kDwfWriteEntryName, drawing, path);
}

OdDbDatabasePtr CZrIOImpl::ReadShpFile(const CZrString& path)
{
    return ReadThroughModule(Module::Shp, kShpReadEntryName, path);
}

bool CZrIOImpl::WriteShpFile(OdDbDatabasePtr drawing, const CZrString& path)
{
    return WriteThroughModule(Module::Shp, kShpWriteEntryName, drawing, path);
}

void CZrIOImpl::UnloadModules()
{
    for (std::unique_ptr<QLibrary>& library : m_modules) {
        // Destroying a QLibrary does not unload it, so the unload is explicit. Entry addresses are
        // not kept between calls, so a later operation simply loads the library again.
        if (library)
            library->unload();
        library.reset();
    }
}
