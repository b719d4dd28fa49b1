#pragma once

#include "platform/com/DispatchImpl.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// A call's argument at `index` converted to the type of `value`.
inline HRESULT ReadArgument(const DispatchCall& call, size_t index, QString* value)
{
    return call.Text(index, value);
}
inline HRESULT ReadArgument(const DispatchCall& call, size_t index, int32_t* value)
{
    return call.Int32(index, value);
}
inline HRESULT ReadArgument(const DispatchCall& call, size_t index, double* value)
{
    return call.Double(index, value);
}

// The call's arguments from `first` on, one for each of `values` in turn; the
// code of the first that does not convert, the ones after it left unread.
template <class... Values>
HRESULT ReadArguments(const DispatchCall& call, size_t first, Values*... values)
{
    HRESULT hr = S_OK;
    size_t index = first;
    ((hr = ReadArgument(call, index++, values), SUCCEEDED(hr)) && ...);
    return hr;
}
