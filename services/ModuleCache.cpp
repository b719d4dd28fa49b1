#include "services/ModuleCache.h"

#include "services/ModuleNames.h"

#include <QCoreApplication>

#include <utility>

ModuleCache::ModuleCache(ModuleLoadBackend& backend, QString programFolder)
    : m_backend(backend), m_programFolder(std::move(programFolder))
{}

QString ModuleCache::Folder() const
{
    // Empty: the program's folder as the running application knows it.
    if (!m_programFolder.isEmpty() || !QCoreApplication::instance())
        return m_programFolder;
    return QCoreApplication::applicationDirPath();
}

QString ModuleCache::Key(const QString& name) const
{
    return DecorateModuleName(name, Folder());
}

QString ModuleCache::LoadPath(const QString& key) const
{
    return AnchorModulePath(key, Folder());
}

void ModuleCache::Unload(OdRxModule* module)
{
    if (module) {
        m_entries.erase(Key(m_backend.ModuleFileName(module)));
        // The module may report its name in another form than the one it was
        // loaded under; no entry may outlive the module it points to.
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second == module)
                it = m_entries.erase(it);
            else
                ++it;
        }
    }
    m_backend.UnloadModuleFile(module);
}
