#pragma once

#include "platform/com/ComTypes.h"

// The class library's error exception: what a host raises when a BSTR, an
// array or a text cannot be had, or an array holds the wrong kind of element.
struct CAtlException
{
    HRESULT hr;
};

[[noreturn]] inline void AtlThrow(HRESULT hr)
{
    throw CAtlException{hr};
}
