/*
 * Gets two memory figures in bytes from /proc: what the system can still hand out, and how much
 * address space this process has mapped. available() and committed() fetch the text;
 * parseMemAvailable and sumMappings turn it into numbers without touching a file.
 */
#include "platform/win/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads a small /proc file without allocating through operator new, because
// the out-of-memory path calls this while allocations are failing.
bool readSmallFile(const char* path, char* buffer, size_t size)
{
    FILE* file = std::fopen(path, "re");
    if (!file)
        return false;
    // One byte is kept back for the terminator that the string searches rely on; a longer file is
    // cut short.
    const size_t n = std::fread(buffer, 1, size - 1, file);
    std::fclose(file);
    buffer[n] = '\0';
    return n > 0;
}

} // namespace

namespace ProcessMemory {

std::optional<uint64_t> parseMemAvailable(const char* meminfo)
{
    if (!meminfo)
        return std::nullopt;
    const char* line = std::strstr(meminfo, "MemAvailable:");
    if (!line)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long kib = std::strtoull(line + std::strlen("MemAvailable:"), &end, 10);
    // No digits were read. Otherwise a figure of 2048 kB becomes 2097152 bytes.
    if (end == line + std::strlen("MemAvailable:"))
        return std::nullopt;
    return uint64_t(kib) * 1024u;
}

uint64_t sumMappings(const char* maps)
{
    uint64_t total = 0;
    const char* p = maps;
    while (p && *p) {
        char* end = nullptr;
        const unsigned long long from = std::strtoull(p, &end, 16);
        // A line starting 1000-3000, in hexadecimal, adds 0x2000, or 8192 bytes, whatever its
        // permissions.
        if (end && *end == '-') {
            const unsigned long long to = std::strtoull(end + 1, &end, 16);
            if (to > from)
                total += to - from;
        }
        p = std::strchr(p, '\n');
        if (p)
            ++p;
    }
    return total;
}

std::optional<uint64_t> available()
{
    char buffer[8192];
    if (!readSmallFile("/proc/meminfo", buffer, sizeof buffer))
        return std::nullopt;
    return parseMemAvailable(buffer);
}

uint64_t committed()
{
    // The text grows with the number of mappings, so unlike available() this needs working
    // allocation.
    std::string text;
    FILE* file = std::fopen("/proc/self/maps", "re");
    if (!file)
        return 0;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    std::fclose(file);
    return sumMappings(text.c_str());
}

} // namespace ProcessMemory
