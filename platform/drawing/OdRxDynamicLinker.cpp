#include "platform/drawing/OdRxDynamicLinker.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdRxSystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject)

namespace {

// The base name a module is known by: the file name without folder and
// extension, and without the version suffix.
std::u16string moduleKey(const OdString& name)
{
    QString base = QFileInfo(name.toQString()).fileName();
    // The suffix itself has points in it, so look for it before taking the
    // extension away.
    const QString suffix = OdString(kOdModuleVersionSuffix).toQString();
    const int at = base.lastIndexOf(suffix);
    if (at > 0) {
        base.truncate(at);
    } else {
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            base.truncate(dot);
    }
    return OdString(base).text();
}

std::map<std::u16string, OdBuiltInModuleFactory>& builtInModules()
{
    static std::map<std::u16string, OdBuiltInModuleFactory> table;
    return table;
}

struct LoadedModule
{
    OdRxModulePtr module;
    std::unique_ptr<QLibrary> library; // null for a built-in module
    // The key of the name the module was loaded under, made once: every
    // look-up by name compares with each loaded module's key.
    OdString keyedName;
    std::u16string key;

    // Whether the module, now named `name`, has that key; a module renamed
    // since its load is keyed afresh.
    bool IsKeyed(const OdString& name, const std::u16string& wanted) const
    {
        return name == keyedName ? key == wanted : moduleKey(name) == wanted;
    }
};

class DynamicLinkerImpl : public OdRxDynamicLinker
{
public:
    ~DynamicLinkerImpl() override
    {
        // Process exit: drop the objects before their code goes away; no
        // uninitApp here, as other singletons may already be gone.
        for (auto& entry : m_modules)
            entry.module.release();
    }

    OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent) override
    {
        OdRxModulePtr loaded = getModule(moduleFileName);
        if (!loaded.isNull())
            return loaded;
        if (OdRxSystemServices* services = odSystemServices())
            return OdRxModulePtr(services->loadModule(moduleFileName, silent));
        return OdRxModulePtr(odrxLoadModuleFile(moduleFileName, silent));
    }

    bool unloadModule(const OdString& moduleFileName) override
    {
        // A raw pointer: a reference held here would outlive the module's code.
        OdRxModule* module = getModule(moduleFileName).get();
        if (!module || !module->isValidToUnload())
            return false;
        if (OdRxSystemServices* services = odSystemServices())
            services->unloadModule(module);
        else
            odrxUnloadModuleObject(module);
        return true;
    }

    OdRxModulePtr getModule(const OdString& moduleFileName) const override
    {
        for (const auto& entry : m_modules)
            if (entry.module->moduleName() == moduleFileName)
                return entry.module;
        const std::u16string key = moduleKey(moduleFileName);
        for (const auto& entry : m_modules)
            if (entry.IsKeyed(entry.module->moduleName(), key))
                return entry.module;
        return OdRxModulePtr();
    }

    std::uint32_t numModules() const override { return static_cast<std::uint32_t>(m_modules.size()); }

    OdRxModulePtr getModule(std::uint32_t index) const override
    {
        if (index >= m_modules.size())
            throw OdError_InvalidIndex();
        return m_modules[index].module;
    }

    void unloadAll() override
    {
        while (!m_modules.empty()) {
            OdRxModule* last = m_modules.back().module.get();
            if (OdRxSystemServices* services = odSystemServices())
                services->unloadModule(last);
            else
                odrxUnloadModuleObject(last);
            // A services object that did not unload must not stall shut-down.
            if (!m_modules.empty() && m_modules.back().module.get() == last)
                odrxUnloadModuleObject(last);
        }
    }

    OdRxModule* load(const OdString& name, bool silent)
    {
        OdRxModulePtr existing = getModule(name);
        if (!existing.isNull())
            return existing.get();

        LoadedModule entry;
        const auto builtIn = builtInModules().find(moduleKey(name));
        if (builtIn != builtInModules().end()) {
            entry.module = builtIn->second();
        } else {
            entry.library = openLibrary(name, silent);
            if (!entry.library)
                return nullptr;
            auto entryPoint = reinterpret_cast<OdModuleEntryPoint>(entry.library->resolve(OD_MODULE_ENTRY_POINT));
            if (!entryPoint) {
                warn(silent, OdString(u"Module has no entry point: ") + name);
                entry.library->unload();
                return nullptr;
            }
            entry.module = OdRxModulePtr(entryPoint(), kOdRxObjAttach);
        }
        if (entry.module.isNull()) {
            warn(silent, OdString(u"Module could not be created: ") + name);
            return nullptr;
        }
        entry.module->setModuleName(name);
        entry.keyedName = name;
        entry.key = moduleKey(name);
        OdRxModule* module = entry.module.get();
        m_modules.push_back(std::move(entry));
        try {
            module->initApp();
        } catch (...) {
            forget(module);
            throw;
        }
        return module;
    }

    void unload(OdRxModule* module)
    {
        const auto it = find(module);
        if (it == m_modules.end())
            return;
        module->uninitApp();
        forget(module);
    }

private:
    std::vector<LoadedModule>::iterator find(OdRxModule* module)
    {
        for (auto it = m_modules.begin(); it != m_modules.end(); ++it)
            if (it->module.get() == module)
                return it;
        return m_modules.end();
    }

    void forget(OdRxModule* module)
    {
        const auto it = find(module);
        if (it == m_modules.end())
            return;
        LoadedModule entry = std::move(*it);
        m_modules.erase(it);
        // The object's code lives in the library. While anyone else still holds
        // the object, the code stays mapped (the library is dropped without
        // being unloaded); only the last holder lets it go.
        const bool othersHoldIt = entry.module->numRefs() > 1;
        entry.module.release();
        if (entry.library && !othersHoldIt)
            entry.library->unload();
    }

    static void warn(bool silent, const OdString& text)
    {
        if (silent)
            return;
        if (OdRxSystemServices* services = odSystemServices())
            services->warning(text);
    }

    static std::unique_ptr<QLibrary> openLibrary(const OdString& name, bool silent)
    {
        QString path = name.toQString();
        if (!QDir::isAbsolutePath(path)) {
            // Never a search path or the working folder: only the program's folder.
            OdString resolved = odSystemServices() ? odSystemServices()->findModule(name) : OdString();
            path = resolved.toQString();
            if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
                warn(silent, OdString(u"Module not found: ") + name);
                return nullptr;
            }
        }
        // A name that ends in a point has an empty extension: drop the point.
        if (path.endsWith(QLatin1Char('.')))
            path.chop(1);
        if (!QFileInfo(path).isFile()) {
            warn(silent, OdString(u"Module not found: ") + OdString(path));
            return nullptr;
        }
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load()) {
            warn(silent, OdString(u"Module could not be loaded: ") + OdString(library->errorString()));
            return nullptr;
        }
        return library;
    }

    std::vector<LoadedModule> m_modules;
};

DynamicLinkerImpl& linker()
{
    static OdStaticRxObject<DynamicLinkerImpl> instance;
    return instance;
}

} // namespace

OdRxDynamicLinker* odrxDynamicLinker()
{
    return &linker();
}

void odrxRegisterBuiltInModule(const OdString& baseName, OdBuiltInModuleFactory factory)
{
    if (!factory)
        throw OdError(eInvalidInput);
    builtInModules()[moduleKey(baseName)] = factory;
}

void odrxUnregisterBuiltInModule(const OdString& baseName)
{
    builtInModules().erase(moduleKey(baseName));
}

bool odrxHasBuiltInModule(const OdString& baseName)
{
    return builtInModules().count(moduleKey(baseName)) != 0;
}

OdRxModule* odrxLoadModuleFile(const OdString& moduleFileName, bool silent)
{
    if (moduleFileName.isEmpty())
        return nullptr;
    return linker().load(moduleFileName, silent);
}

void odrxUnloadModuleObject(OdRxModule* module)
{
    if (module)
        linker().unload(module);
}
