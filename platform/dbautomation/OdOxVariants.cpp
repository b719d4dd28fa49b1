/*
 * Converts between the variants of an automation call and the program's numbers, points and
 * objects. The argument readers check type and count and return E_INVALIDARG for what does not
 * fit, and the return functions build an array and hand it to the call's result. Points go through
 * the functions for lists of doubles in both directions.
 */
#include "platform/dbautomation/OdOxVariants.h"

#include <cmath>

HRESULT OxDoublesArgument(const DispatchCall& call, size_t index, std::vector<double>* numbers)
{
    const VARIANT* value = &call.Arg(index);
    // Some clients pass the array inside a variant by reference; one such level is unwrapped.
    if (value->vt == (VT_VARIANT | VT_BYREF) && value->pvarVal)
        value = value->pvarVal;
    if (!(value->vt & VT_ARRAY) || !value->parray || SafeArrayGetDim(value->parray) != 1)
        return E_INVALIDARG;
    // Only the array bit is removed, so an array passed by reference keeps its other bit and fails
    // the next test.
    const VARTYPE element = VARTYPE(value->vt & ~VT_ARRAY);
    if (element != VT_R8 && element != VT_VARIANT)
        return E_INVALIDARG;
    numbers->clear();
    for (const VARIANT& item : value->parray->elements) {
        VARIANT typed = item;
        // Items of a plain double array take their type from the array, so the copy is labelled
        // before it is converted.
        if (element != VT_VARIANT)
            typed.vt = element;
        CComVariant number;
        // A refusal here leaves the numbers read so far in the list, so callers must not use it
        // after an error.
        if (FAILED(VariantChangeType(&number, &typed, 0, VT_R8)) || !std::isfinite(number.dblVal))
            return E_INVALIDARG;
        numbers->push_back(number.dblVal);
    }
    return S_OK;
}

HRESULT OxPointArgument(const DispatchCall& call, size_t index, OdGePoint3d* point)
{
    std::vector<double> numbers;
    if (FAILED(OxDoublesArgument(call, index, &numbers)) || numbers.size() < 2 || numbers.size() > 3)
        return E_INVALIDARG;
    *point = OdGePoint3d(numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0.0);
    return S_OK;
}

HRESULT OxNumberArgument(const DispatchCall& call, size_t index, double* number)
{
    const VARIANT& value = call.Arg(index);
    // Refused before the conversion, so that the text "5" or an omitted argument does not pass for
    // a number.
    if (value.vt == VT_ERROR || value.vt == VT_EMPTY || value.vt == VT_BSTR || value.vt == VT_DISPATCH)
        return E_INVALIDARG;
    if (const HRESULT hr = call.Double(index, number); FAILED(hr))
        return hr;
    return std::isfinite(*number) ? S_OK : E_INVALIDARG;
}

void OxReturnDoubles(DispatchCall& call, const std::vector<double>& numbers)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, uint32_t(numbers.size()));
    for (int32_t i = 0; array && i < int32_t(numbers.size()); ++i)
        SafeArrayPutElement(array, &i, &numbers[size_t(i)]);
    VariantClear(call.Out());
    call.Out()->vt = VT_ARRAY | VT_R8;
    call.Out()->parray = array;
}

void OxReturnPoint(DispatchCall& call, const OdGePoint3d& point)
{
    OxReturnDoubles(call, {point.x, point.y, point.z});
}

void OxReturnObjects(DispatchCall& call, const std::vector<IDispatch*>& objects)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, uint32_t(objects.size()));
    for (int32_t i = 0; array && i < int32_t(objects.size()); ++i) {
        VARIANT item;
        VariantInit(&item);
        // The item only borrows the pointer, so it is not cleared afterwards.
        item.vt = VT_DISPATCH;
        item.pdispVal = objects[size_t(i)];
        SafeArrayPutElement(array, &i, &item); // copies, adding the array's reference
    }
    VariantClear(call.Out());
    call.Out()->vt = VT_ARRAY | VT_VARIANT;
    call.Out()->parray = array;
}
