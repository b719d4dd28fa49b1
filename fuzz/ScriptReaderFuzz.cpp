// The script reader on arbitrary file contents: a chain or a refusal, never a crash or a leak.
#include "documents/CZrScriptEngineImpl.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a path: an anonymous in-memory file stands behind it.
    static const int fd = ::memfd_create("script", 0);
    if (fd < 0)
        std::abort();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    OdResBufPtr chain;
    CZrScriptEngineImpl::ReadScript(CZrString(QString::fromStdString(path)), chain);
    return 0;
}
