#pragma once

#include "platform/drawing/OdRxSystemServices.h"
#include "services/ModuleCache.h"

#include <functional>

class ServicesMainWindow;

// The drawing platform's system services as this program answers them: files
// and their times, message texts, the code page, decorated module names with
// a load-once cache, and platform warnings in the command window.
class CODASystemServices : public OdRxSystemServices, private ModuleLoadBackend
{
public:
    CODASystemServices();
    ~CODASystemServices() override;

    OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode access = Oda::kFileRead,
                              Oda::FileShareMode share = Oda::kShareDenyNo,
                              Oda::FileCreationDisposition disposition = Oda::kOpenExisting) override;
    bool accessFile(const OdString& fileName, int accessMode) override;
    std::int64_t getFileCTime(const OdString& fileName) override;
    std::int64_t getFileMTime(const OdString& fileName) override;
    std::int64_t getFileSize(const OdString& fileName) override;
    OdString formatMessage(unsigned int code, va_list* argList = nullptr) override;
    OdCodePageId systemCodePage() const override;
    OdRxModule* loadModule(const OdString& moduleFileName, bool silent = true) override;
    void unloadModule(OdRxModule* module) override;
    OdString findModule(const OdString& moduleFileName) override;
    void warning(const OdString& text) override;
    int reservedOperation1() override { return 3; }
    int reservedOperation2() override { return 3; }

    // Where "Loading ..." shows while a module loads; null hides nothing.
    void SetStatusTarget(std::function<ServicesMainWindow*()> target) { m_statusTarget = std::move(target); }

    // The text a platform warning becomes in the command window.
    static OdString RewordWarning(const OdString& text);

private:
    OdRxModule* LoadModuleFile(const QString& decoratedName, bool silent) override;
    void UnloadModuleFile(OdRxModule* module) override;
    QString ModuleFileName(OdRxModule* module) override;

    ModuleCache m_modules;
    std::function<ServicesMainWindow*()> m_statusTarget;
};
