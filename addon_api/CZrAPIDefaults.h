#pragma once

#include "platform/kernel/CZrAPI.h"

// Every position of the interface with the answer it gives until its
// operation is built: ERRNO cleared where the operation clears it, then the
// operation's own failure (kError, null, false), never a success. The
// interface object derives from this and overrides what it builds.
class CZrAPIDefaults : public CZrAPI
{
public:
#define ZRAPI_OP(position, name, family, result, parameters, failure, resetsErrno) result name parameters override;
#include "platform/kernel/CZrAPIPositions.def"

protected:
    CZrAPIDefaults() = default;
    ~CZrAPIDefaults() = default;
};
