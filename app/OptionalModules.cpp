/*
 * Wraps two optional shared libraries so that callers need not check whether they are present.
 * Load() keeps a QLibrary from the program folder, and each forwarded call asks the module's
 * export for its object afresh through CallExport, which yields null when the library is missing
 * or not loaded. Uninitialize() has to come before Unload(), because the module's object is
 * reachable only while its library is loaded.
 */
#include "app/OptionalModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString ProgramFolderOr(const QString& folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

template <class T>
T* CallExport(QLibrary* library, const char* name)
{
    // The QLibrary object outlives Unload(), so a null check alone would not do: resolve() would
    // load the library again by itself.
    if (!library || !library->isLoaded())
        return nullptr;
    using Export = T* (*)();
    auto function = reinterpret_cast<Export>(library->resolve(name));
    return function ? function() : nullptr;
}

} // namespace

std::unique_ptr<QLibrary> LoadLibraryIfExists(const QString& moduleName, const QString& programFolder)
{
    // Drops the last extension and keeps the case: "ZRARX.DLL" gives "ZRARX", and the path ends in
    // "libZRARX.so".
    QString base = QFileInfo(moduleName).completeBaseName();
    const QString path =
        QDir(ProgramFolderOr(programFolder)).filePath(QStringLiteral("lib") + base + QStringLiteral(".so"));
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return nullptr;
    return library;
}

CZrExtendedApiModule::CZrExtendedApiModule(QString programFolder) : m_programFolder(std::move(programFolder)) {}

CZrExtendedApiModule::~CZrExtendedApiModule() = default;

bool CZrExtendedApiModule::Load()
{
    m_library = LoadLibraryIfExists(QStringLiteral("ZRARX.DLL"), m_programFolder);
    return m_library != nullptr;
}

void CZrExtendedApiModule::Unload()
{
    if (m_library)
        m_library->unload();
}

CZrARX* CZrExtendedApiModule::GetExtendedApi() const
{
    return CallExport<CZrARX>(m_library.get(), "GetZrARX");
}

void CZrExtendedApiModule::Initialize()
{
    if (CZrARX* api = GetExtendedApi()) {
        api->Initialize();
        // Set only when the module's object was there to be initialised, so IsInitialized() stays
        // false without the library.
        SetInitialized(true);
    }
}

void CZrExtendedApiModule::Uninitialize()
{
    if (CZrARX* api = GetExtendedApi()) {
        api->Uninitialize();
        SetInitialized(false);
    }
}

CZrMFCUIImpl::CZrMFCUIImpl(QString programFolder) : m_programFolder(std::move(programFolder)) {}

// Deleting a QLibrary does not unload the module; that takes an Unload() call first.
CZrMFCUIImpl::~CZrMFCUIImpl() = default;

bool CZrMFCUIImpl::Load()
{
    m_library = LoadLibraryIfExists(QStringLiteral("ZRMFCUI.DLL"), m_programFolder);
    return m_library != nullptr;
}

void CZrMFCUIImpl::Unload()
{
    if (m_library)
        m_library->unload();
}

CZrMFCUIApp* CZrMFCUIImpl::GetMFCUIApp()
{
    return CallExport<CZrMFCUIApp>(m_library.get(), "GetZrMFCUI");
}

bool CZrMFCUIImpl::IsActive()
{
    CZrMFCUIApp* app = GetMFCUIApp();
    return app && app->IsActive();
}

void CZrMFCUIImpl::Initialize()
{
    if (CZrMFCUIApp* app = GetMFCUIApp())
        app->Initialize();
}

void CZrMFCUIImpl::Uninitialize()
{
    if (CZrMFCUIApp* app = GetMFCUIApp())
        app->Uninitialize();
}

void CZrMFCUIImpl::Forward5(int32_t value)
{
    if (CZrMFCUIApp* app = GetMFCUIApp())
        app->Forward5(value);
}

int32_t CZrMFCUIImpl::Forward6(int32_t value)
{
    CZrMFCUIApp* app = GetMFCUIApp();
    return app ? app->Forward6(value) : 0;
}

int32_t CZrMFCUIImpl::Forward7(int32_t value)
{
    CZrMFCUIApp* app = GetMFCUIApp();
    return app ? app->Forward7(value) : 0;
}

int32_t CZrMFCUIImpl::Forward8(int32_t value)
{
    CZrMFCUIApp* app = GetMFCUIApp();
    // A missing module also gives 0, so the result alone does not show whether the module
    // answered.
    return app ? app->Forward8(value) : 0;
}
