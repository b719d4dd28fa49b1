#pragma once

#include "platform/kernel/CZrIO.h"

#include <QString>

#include <array>
#include <memory>

class QLibrary;

// The loader of the optional format modules. Each operation loads its module
// on first use, by absolute path from the program folder only, looks the
// entry up by name and calls it; a module that failed to load is tried again
// next time, and one without the entry stays loaded.
class CZrIOImpl : public CZrIO
{
public:
    enum class Module
    {
        Vkr,
        Dwf,
        Shp
    };

    // An empty folder means the program's own folder.
    explicit CZrIOImpl(const QString& moduleFolder = QString());
    ~CZrIOImpl() override;

    OdSmartPtr<OdDbDatabase> ReadVkrFile(const CZrString& path, CZrFileData::VkrVersion& version) override;
    bool WriteVkrFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path,
                      CZrFileData::VkrVersion version) override;
    OdSmartPtr<OdDbDatabase> ReadDwfFile(const CZrString& path) override;
    bool WriteDwfFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path) override;
    OdSmartPtr<OdDbDatabase> ReadShpFile(const CZrString& path) override;
    bool WriteShpFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path) override;

    // Releases every loaded module, in the order vkr, DWF, SHP.
    void UnloadModules();
    bool IsLoaded(Module module) const;
    // The file a module is loaded from.
    QString ModulePath(Module module) const;

private:
    void* Entry(Module module, const char* name);
    // A drawing read or written through a module's entry that takes only the
    // path (and the drawing); null or false where the module or entry is missing.
    OdSmartPtr<OdDbDatabase> ReadThroughModule(Module module, const char* entryName, const CZrString& path);
    bool WriteThroughModule(Module module, const char* entryName, OdSmartPtr<OdDbDatabase> drawing,
                            const CZrString& path);

    QString m_folder;
    std::array<std::unique_ptr<QLibrary>, 3> m_modules;
};
