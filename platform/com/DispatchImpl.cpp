/*
 * Turns late-bound IDispatch calls into calls of C++ handlers, guided by a table of members.
 * DispatchInvoke finds the member, checks the argument counts and lays the arguments out in a
 * DispatchCall, which it passes to the callback. The handler reads arguments through the coercing
 * getters and answers through the Return methods, which write straight into the result slot.
 * DispatchGetIDsOfNames resolves names against the same kind of table, so its ids are the ones
 * DispatchInvoke looks up. The loaded flag in DispatchTypeLibraryState is the one piece of state
 * kept between calls.
 */
#include "platform/com/DispatchImpl.h"

#include "platform/com/Enumerators.h"

#include "platform/com/ComRuntime.h"

HRESULT TextOfVariant(const VARIANT& value, QString* text)
{
    // A BSTR is read directly, which spares the temporary copy a conversion would make. Other
    // types, such as a VT_I4 of 5 that becomes "5", go through VariantChangeType.
    if (value.vt == VT_BSTR) {
        *text = QStringFromBSTR(value.bstrVal);
        return S_OK;
    }
    CComVariant converted;
    const HRESULT hr = VariantChangeType(&converted, &value, 0, VT_BSTR);
    if (SUCCEEDED(hr))
        *text = QStringFromBSTR(converted.bstrVal);
    return hr;
}

namespace {

// An argument coerced to one type, read from the member that type fills.
template <VARTYPE type, auto member, class Value>
HRESULT CoercedArgument(const VARIANT* argument, Value* value)
{
    CComVariant converted;
    const HRESULT hr = VariantChangeType(&converted, argument, 0, type);
    // On failure `*value` keeps what the caller had there, so the code has to be checked before
    // the value is used.
    if (SUCCEEDED(hr))
        *value = converted.*member;
    return hr;
}

} // namespace

HRESULT Int32OfVariant(const VARIANT& value, int32_t* number)
{
    return CoercedArgument<VT_I4, &VARIANT::lVal>(&value, number);
}

void SetVariantText(VARIANT* out, const QString& text)
{
    // Clearing releases a string or object already held, and it reads `vt` to do so: `out` must be
    // an initialized VARIANT.
    VariantClear(out);
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocQString(text);
}

void SetVariantInt32(VARIANT* out, int32_t value)
{
    VariantClear(out);
    out->vt = VT_I4;
    out->lVal = value;
}

void SetVariantBool(VARIANT* out, bool value)
{
    VariantClear(out);
    out->vt = VT_BOOL;
    // Automation's true is VARIANT_TRUE, which has all bits set, so a plain 1 would not compare
    // equal to it.
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Like the other getters, this does not check `index`; it must be below the member's declared
// parameter count, which is the size DispatchInvoke gives `args`.
HRESULT DispatchCall::Text(size_t index, QString* text) const
{
    return TextOfVariant(*args[index], text);
}

HRESULT DispatchCall::Int32(size_t index, int32_t* value) const
{
    return Int32OfVariant(*args[index], value);
}

HRESULT DispatchCall::Bool(size_t index, VARIANT_BOOL* value) const
{
    return CoercedArgument<VT_BOOL, &VARIANT::boolVal>(args[index], value);
}

HRESULT DispatchCall::Double(size_t index, double* value) const
{
    return CoercedArgument<VT_R8, &VARIANT::dblVal>(args[index], value);
}

HRESULT DispatchCall::Object(size_t index, IDispatch** object) const
{
    // Objects are matched by exact type, not coerced: a VT_UNKNOWN is a type mismatch. Success may
    // still hand out a null pointer if the argument holds one.
    const VARIANT& v = *args[index];
    if (v.vt == VT_DISPATCH) {
        *object = v.pdispVal;
        return S_OK;
    }
    if (v.vt == (VT_DISPATCH | VT_BYREF)) {
        *object = *static_cast<IDispatch**>(v.byref);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

void DispatchCall::ReturnText(const QString& text)
{
    SetVariantText(result, text);
}

void DispatchCall::ReturnInt32(int32_t value)
{
    SetVariantInt32(result, value);
}

void DispatchCall::ReturnDouble(double value)
{
    VariantClear(result);
    result->vt = VT_R8;
    result->dblVal = value;
}

void DispatchCall::ReturnBool(bool value)
{
    SetVariantBool(result, value);
}

void DispatchCall::ReturnObject(IDispatch* object)
{
    VariantClear(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    // The result owns a reference of its own, released when the receiver clears the VARIANT. A
    // null object is returned as an empty VT_DISPATCH.
    if (object)
        object->AddRef();
}

HRESULT DispatchCall::ReturnEnumeration(const std::vector<IDispatch*>& objects)
{
    IUnknown* enumerator = nullptr;
    const HRESULT hr = CreateDispatchEnumerator(objects, &enumerator);
    if (FAILED(hr))
        return hr;
    // The reference made with the enumerator moves into the result, so there is no Release here. A
    // failure above leaves the result untouched.
    ReturnUnknown(enumerator);
    return S_OK;
}

void DispatchCall::ReturnUnknown(IUnknown* object)
{
    VariantClear(result);
    result->vt = VT_UNKNOWN;
    result->punkVal = object;
}

HRESULT DispatchCall::ReturnTexts(const QStringList& texts)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, uint32_t(texts.size()));
    if (!array)
        return E_FAIL;
    for (int32_t i = 0; i < int32_t(texts.size()); ++i) {
        BSTR text = SysAllocQString(texts[i]);
        const HRESULT hr = SafeArrayPutElement(array, &i, text); // copies the text
        SysFreeString(text);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
    }
    // The result is replaced only now, when the array is complete, so a failure midway leaves it
    // as it was.
    VariantClear(result);
    result->vt = VT_ARRAY | VT_BSTR;
    result->parray = array;
    return S_OK;
}

void DispatchCall::SetOutText(size_t index, const QString& text)
{
    if (index >= args.size())
        return;
    VARIANT& out = *args[index];
    if (out.vt == (VT_BSTR | VT_BYREF) && out.pbstrVal) {
        // The caller's slot owns its string, so the old one is freed before the new one takes its
        // place.
        SysFreeString(*out.pbstrVal);
        *out.pbstrVal = SysAllocQString(text);
    } else if (out.vt == (VT_VARIANT | VT_BYREF) && out.pvarVal) {
        CComVariant value(text);
        VariantCopy(out.pvarVal, &value);
    }
}

HRESULT DispatchTypeLibraryState()
{
    // Kept once loaded, until the module ends, as the class library keeps its type information.
    static bool loaded = false;
    if (loaded)
        return S_OK;
    const HRESULT hr =
        LoadRegTypeLib(TypeLibrary::kLibraryId, TypeLibrary::kMajor, TypeLibrary::kMinor, TypeLibrary::kLocale);
    // Only success is remembered: after a failure the next call tries the load again.
    loaded = SUCCEEDED(hr);
    return hr;
}

HRESULT DispatchGetIDsOfNames(const DispatchInterface* table, const char16_t* const* names, uint32_t count, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    if (!table || count == 0)
        return DISP_E_UNKNOWNNAME;
    ids[0] = table->IdOfName(QString::fromUtf16(names[0]));
    // Argument names are not in the table: each answers DISPID_UNKNOWN.
    for (uint32_t i = 1; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // Asking for argument names fails the call as a whole, yet `ids[0]` still carries the member's
    // id if it was found.
    return (ids[0] == DISPID_UNKNOWN || count > 1) ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchInvoke(const DispatchInterface* table, DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                       uint32_t* argumentError,
                       const std::function<HRESULT(const DispatchMember&, DispatchCall&)>& call)
{
    if (!table)
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    if (!params)
        params = &none;
    const DispatchMember* member = nullptr;
    // Both put flavours look up the one PROPERTYPUT entry. A caller may set several flags at once,
    // and the order is put, then method, then get: METHOD with PROPERTYGET reaches a getter only
    // if no method has that id.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        member = table->Find(id, DISPATCH_PROPERTYPUT);
    if (!member && (flags & DISPATCH_METHOD))
        member = table->Find(id, DISPATCH_METHOD);
    if (!member && (flags & DISPATCH_PROPERTYGET))
        member = table->Find(id, DISPATCH_PROPERTYGET);
    if (!member)
        return DISP_E_MEMBERNOTFOUND; // an unknown id and a kind the member lacks answer alike
    // Named arguments other than a put's value are not supported, as in the class library.
    const bool put = member->kind == DISPATCH_PROPERTYPUT;
    if (params->cNamedArgs > (put ? 1u : 0u) ||
        (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_PARAMNOTFOUND;
    if (params->cArgs > member->params)
        return DISP_E_BADPARAMCOUNT;
    // With 3 declared parameters, 1 of them optional, 2 arguments pass (2 + 1 = 3) and 1 is
    // refused (1 + 1 < 3).
    if (params->cArgs + member->optional < member->params)
        return DISP_E_PARAMNOTOPTIONAL;

    DispatchCall dispatchCall;
    dispatchCall.member = member;
    // Sized once and not resized afterwards, because `args` keeps pointers to these elements.
    std::vector<VARIANT> missing(member->params - params->cArgs);
    for (VARIANT& m : missing) {
        m.vt = VT_ERROR;
        m.scode = DISP_E_PARAMNOTFOUND;
    }
    // Positional arguments arrive last first; an omitted trailing one is VT_ERROR.
    for (uint32_t i = 0; i < member->params; ++i) {
        if (i < params->cArgs)
            dispatchCall.args.push_back(&params->rgvarg[params->cArgs - 1 - i]);
        else
            dispatchCall.args.push_back(&missing[i - params->cArgs]);
    }
    // Example: 3 declared parameters and a put with an index and a value. The loop gives index,
    // value, missing; the swap makes it index, missing, value.
    if (put && params->cArgs > 0 && member->params > params->cArgs) {
        // The value of a put is always the last declared argument.
        std::swap(dispatchCall.args[params->cArgs - 1], dispatchCall.args.back());
    }
    // Handlers can write a result without a null check, since `scratch` takes it when the caller
    // passed none. The caller's VARIANT is initialized, not cleared, so its earlier content is not
    // released.
    dispatchCall.result = result ? result : &dispatchCall.scratch;
    if (result)
        VariantInit(result);
    (void)argumentError;
    const HRESULT hr = call(*member, dispatchCall);
    VariantClear(&dispatchCall.scratch);
    return hr;
}
