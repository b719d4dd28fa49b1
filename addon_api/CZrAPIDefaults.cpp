/*
 * Gives each position of the interface a body that clears ERRNO where its entry asks for it and
 * returns the entry's failure value, by expanding one macro over the shared list of positions.
 */
#include "addon_api/CZrAPIDefaults.h"

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif

// The .def included below is expanded with this definition, so a new entry there gains its body
// here without an edit; `position` and `family` are unused.
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno)                                     \
    result CZrAPIDefaults::name parameters                                                                             \
    {                                                                                                                  \
        if (resetsErrno)                                                                                               \
            ResetErrno();                                                                                              \
        return failure;                                                                                                \
    }
#include "platform/kernel/CZrAPIPositions.def"
