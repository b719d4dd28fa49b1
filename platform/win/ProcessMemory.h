#pragma once

#include <cstdint>
#include <optional>

// Memory figures of this process and the machine.
namespace ProcessMemory {

// Bytes the system can still hand out (MemAvailable), or nothing when unknown.
std::optional<uint64_t> available();
// Bytes mapped into this process (the sum of its mappings); 0 when unreadable.
uint64_t committed();

// Parsers, separated for tests.
std::optional<uint64_t> parseMemAvailable(const char* meminfo);
uint64_t sumMappings(const char* maps);

} // namespace ProcessMemory
