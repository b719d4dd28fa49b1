#pragma once

#include "platform/com/ComTypes.h"

#include <QString>

#include <vector>

// Arrays clients hand in: one dimension, walked from its lower bound.

// Each index of `array` in turn, lowest first; a failure to read the bounds,
// or of `each` for an index, ends the walk with its code.
template <class Each>
HRESULT ForEachArrayIndex(const SAFEARRAY* array, Each each)
{
    int32_t lower = 0;
    int32_t upper = -1;
    if (const HRESULT hr = SafeArrayGetLBound(array, 1, &lower); FAILED(hr))
        return hr;
    if (const HRESULT hr = SafeArrayGetUBound(array, 1, &upper); FAILED(hr))
        return hr;
    for (int32_t index = lower; index <= upper; ++index)
        if (const HRESULT hr = each(index); FAILED(hr))
            return hr;
    return S_OK;
}

// The texts of an array of BSTR, in order; a null text reads as the empty text.
HRESULT TextsOfArray(const SAFEARRAY* array, std::vector<QString>* texts);
