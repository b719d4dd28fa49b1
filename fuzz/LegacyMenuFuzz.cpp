// The older menu and palette formats on arbitrary file contents, converted into
// a group as an imported menu file is: converted or refused, never a crash.
// The first byte picks the converter.
#include "customisation/CZrMenuFileConverter.h"
#include "customisation/CZrPaletteFileConverter.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "fuzz/OffscreenApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureOffscreenApplication();
    if (size == 0)
        return 0;
    // The converters read a file: an anonymous in-memory one stands behind the path.
    static const int fd = ::memfd_create("menu", 0);
    if (fd < 0)
        std::abort();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
        std::abort();
    static const QString path = QString::fromStdString("/proc/self/fd/" + std::to_string(fd));
    CZrUIImpl root;
    std::unique_ptr<CZrUIGroupImpl> group(static_cast<CZrUIGroupImpl*>(root.CreateGroup({}, {})));
    if (data[0] & 1)
        CZrPaletteFileConverter().Convert(path, *group);
    else
        CZrMenuFileConverter(*group).Convert(path);
    return 0;
}
