#pragma once

#include <cstdint>

// File modes of the platform's file operations; the values are those the
// callers store and pass, so they never change. Share modes are accepted
// and ignored.
namespace Oda {

enum FileAccessMode : std::uint32_t
{
    kFileRead = 0x80000000u,
    kFileWrite = 0x40000000u
};

enum FileShareMode : std::uint32_t
{
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40
};

enum FileCreationDisposition : std::uint32_t
{
    kCreateNew = 1,
    kCreateAlways = 2,
    kOpenExisting = 3,
    kOpenAlways = 4,
    kTruncateExisting = 5
};

} // namespace Oda
