#include "platform/kernel/CZrUtils.h"

#include "platform/kernel/ZrKernel.h"

#include <mutex>

namespace {

// The folders the program hands to the kernel at start-up; read from any thread.
struct KernelPaths
{
    std::mutex lock;
    CZrString applicationDir;
    CZrString applicationFile;
    CZrString workingDir;
};

KernelPaths& paths()
{
    static KernelPaths instance;
    return instance;
}

void store(CZrString KernelPaths::*field, const CZrString& value)
{
    std::lock_guard guard(paths().lock);
    paths().*field = value;
}

CZrString load(CZrString KernelPaths::*field)
{
    std::lock_guard guard(paths().lock);
    return paths().*field;
}

} // namespace

void SetApplicationDirPath(const CZrString& path)
{
    store(&KernelPaths::applicationDir, path);
}

void SetApplicationFilePath(const CZrString& path)
{
    store(&KernelPaths::applicationFile, path);
}

void SetWorkingDirPath(const CZrString& path)
{
    store(&KernelPaths::workingDir, path);
}

CZrString CZrUtils::applicationDirPath()
{
    return load(&KernelPaths::applicationDir);
}

CZrString CZrUtils::applicationFilePath()
{
    return load(&KernelPaths::applicationFile);
}

CZrString CZrUtils::workingDirPath()
{
    return load(&KernelPaths::workingDir);
}

CZrString CZrUtils::quoteString(const CZrString& text, bool forRichText)
{
    CZrString body(text);
    if (forRichText)
        body.EncodeHTML();
    return CZrString(u"*") + body + CZrString(u"*");
}

CZrString CZrUtils::ConvertFromArray(const std::vector<CZrString>& items, const CZrString& separator)
{
    CZrString joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            joined += separator;
        joined += items[i];
    }
    return joined;
}

CZrString CZrUtils::ConvertFromArray(const QStringList& items, const CZrString& separator)
{
    return CZrString(items.join(separator.toQString()));
}

int16_t CZrUtils::ConvertToOSMODE(int mode)
{
    if (mode >= 1 && mode <= 14)
        return int16_t(1 << (mode - 1));
    if (mode == 15)
        return kOsnapSuppressBit;
    return 0;
}
