// One optional format module. None of the three formats is specified for
// this program, so every entry refuses: a read gives no drawing, a write
// writes nothing. The caller reports the failure in its own words.
#include "platform/kernel/FormatModuleEntries.h"

#define ORVEL_FORMAT_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(ORVEL_FORMAT_VKR)
ORVEL_FORMAT_EXPORT OdDbDatabase* VKRIO_READVKRFILE(const char16_t*, std::int32_t*)
{
    return nullptr;
}
ORVEL_FORMAT_EXPORT bool VKRIO_WRITEVKRFILE(OdDbDatabase*, const char16_t*, std::int32_t)
{
    return false;
}
#elif defined(ORVEL_FORMAT_DWF)
ORVEL_FORMAT_EXPORT OdDbDatabase* DWFIO_READDWFFILE(const char16_t*)
{
    return nullptr;
}
ORVEL_FORMAT_EXPORT bool DWFIO_WRITEDWFFILE(OdDbDatabase*, const char16_t*)
{
    return false;
}
#elif defined(ORVEL_FORMAT_SHP)
ORVEL_FORMAT_EXPORT OdDbDatabase* SHPIO_READSHPFILE(const char16_t*)
{
    return nullptr;
}
ORVEL_FORMAT_EXPORT bool SHPIO_WRITESHPFILE(OdDbDatabase*, const char16_t*)
{
    return false;
}
#endif
