#pragma once

#include <cstdint>

class OdDbDatabase;

// The entries of the optional format modules, looked up by these names.
// Paths are the UTF-16 text of the program's strings, ended by a zero unit.
// A read entry answers a drawing that carries one reference for the caller,
// or null; a write entry answers whether the file was written.
extern "C" {
using VkrReadEntry = OdDbDatabase* (*)(const char16_t* path, std::int32_t* version);
using VkrWriteEntry = bool (*)(OdDbDatabase* drawing, const char16_t* path, std::int32_t version);
using FormatReadEntry = OdDbDatabase* (*)(const char16_t* path);
using FormatWriteEntry = bool (*)(OdDbDatabase* drawing, const char16_t* path);
}

inline constexpr char kVkrReadEntryName[] = "VKRIO_READVKRFILE";
inline constexpr char kVkrWriteEntryName[] = "VKRIO_WRITEVKRFILE";
inline constexpr char kDwfReadEntryName[] = "DWFIO_READDWFFILE";
inline constexpr char kDwfWriteEntryName[] = "DWFIO_WRITEDWFFILE";
inline constexpr char kShpReadEntryName[] = "SHPIO_READSHPFILE";
inline constexpr char kShpWriteEntryName[] = "SHPIO_WRITESHPFILE";
