#pragma once

#include <QString>

#include <map>

class OdRxModule;

// The platform's real loader and unloader, seen by the cache. The drawing
// platform's system services supply their base-class defaults; tests count.
class ModuleLoadBackend
{
public:
    virtual ~ModuleLoadBackend() = default;
    virtual OdRxModule* LoadModuleFile(const QString& decoratedName, bool silent) = 0;
    virtual void UnloadModuleFile(OdRxModule* module) = 0;
    virtual QString ModuleFileName(OdRxModule* module) = 0;
};

// One answer per decorated module name: a name loads once, and a failed load
// is remembered so that it is not retried until the process ends. Unloading
// forgets every entry of the module, so the name loads again afterwards.
class ModuleCache
{
public:
    // An empty folder stands for the running program's folder.
    explicit ModuleCache(ModuleLoadBackend& backend, QString programFolder = QString());

    // `aroundLoad` runs only when the platform is really asked (a cache miss).
    template <class AroundLoad>
    OdRxModule* Load(const QString& name, bool silent, AroundLoad&& aroundLoad)
    {
        const QString key = Key(name);
        if (const auto found = m_entries.find(key); found != m_entries.end())
            return found->second;
        OdRxModule* module = nullptr;
        aroundLoad(key, [&] { module = m_backend.LoadModuleFile(LoadPath(key), silent); });
        m_entries[key] = module;
        return module;
    }

    OdRxModule* Load(const QString& name, bool silent)
    {
        return Load(name, silent, [](const QString&, auto&& load) { load(); });
    }

    void Unload(OdRxModule* module);

    QString Key(const QString& name) const;
    bool Contains(const QString& name) const { return m_entries.count(Key(name)) != 0; }
    void Clear() { m_entries.clear(); }

private:
    QString LoadPath(const QString& key) const;
    QString Folder() const;

    ModuleLoadBackend& m_backend;
    QString m_programFolder;
    // Keys compare code unit by code unit: another spelling of one file is a
    // different name and is tried on its own.
    std::map<QString, OdRxModule*> m_entries;
};
