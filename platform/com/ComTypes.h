#pragma once

#include "platform/win/WinConstants.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

// The value side of the COM contract the automation objects are written in:
// result codes, GUIDs, BSTR, VARIANT and SAFEARRAY with Windows' numbers and
// Windows' conversion rules. Numbers are read and written under the C locale.

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using DISPID = int32_t;
using LCID = uint32_t;
using BSTR = char16_t*;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_HANDLE = HRESULT(0x80070006u);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = HRESULT(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = HRESULT(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006u);
inline constexpr HRESULT DISP_E_BADVARTYPE = HRESULT(0x80020008u);
inline constexpr HRESULT DISP_E_EXCEPTION = HRESULT(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = HRESULT(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = HRESULT(0x8002000Bu);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = HRESULT(0x8002000Eu);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = HRESULT(0x8002000Fu);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = HRESULT(0x8002801Du);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = HRESULT(0x8002802Bu);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200u);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = HRESULT(0x80040201u);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = HRESULT(0x80040202u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
inline constexpr HRESULT MK_E_UNAVAILABLE = HRESULT(0x800401E3u);
inline constexpr HRESULT CO_E_CLASSSTRING = HRESULT(0x800401F3u);

struct GUID
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const GUID& other) const;
    bool operator<(const GUID& other) const;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    QString ToString() const;
    // Braces are optional; false for any other text.
    static bool FromString(const QString& text, GUID* guid);
    // For compiled-in ids, with or without braces; aborts on a typing error.
    // Evaluated while compiling, so the ids held in constants cost the start
    // nothing.
    static constexpr GUID Parse(const char* text);
    // The one reading of an id's `length` characters, with or without braces;
    // false (and `guid` untouched) for any other text.
    static constexpr bool Read(const char* text, int length, GUID* guid);
};

namespace GuidText {
constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `count` hex digits from `at` on, which moves past them; -1 when
// one of them is no hex digit.
constexpr int64_t HexValue(const char* text, int& at, int count)
{
    int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigit(text[at++]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}
} // namespace GuidText

constexpr bool GUID::Read(const char* text, int length, GUID* guid)
{
    int at = 0;
    if (length == 38 && text[0] == '{' && text[37] == '}')
        at = 1;
    else if (length != 36)
        return false;
    if (text[at + 8] != '-' || text[at + 13] != '-' || text[at + 18] != '-' || text[at + 23] != '-')
        return false;
    GUID g;
    bool ok = true;
    const auto take = [&](int count) {
        const int64_t value = GuidText::HexValue(text, at, count);
        ok = ok && value >= 0;
        return value;
    };
    g.data1 = uint32_t(take(8));
    ++at;
    g.data2 = uint16_t(take(4));
    ++at;
    g.data3 = uint16_t(take(4));
    ++at;
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            ++at;
        g.data4[i] = uint8_t(take(2));
    }
    if (ok && guid)
        *guid = g;
    return ok;
}

constexpr GUID GUID::Parse(const char* text)
{
    int length = 0;
    while (text[length] != '\0')
        ++length;
    GUID g;
    if (!Read(text, length, &g))
        std::abort();
    return g;
}
using IID = GUID;
using CLSID = GUID;
inline constexpr GUID IID_NULL{};

// BSTR: UTF-16 text with a 4-byte byte-length prefix; null counts as empty.
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
BSTR SysAllocQString(const QString& text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);
QString QStringFromBSTR(BSTR text);

enum VARENUM : VARTYPE
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000
};

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;
struct VARIANT;

struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    union
    {
        int16_t iVal;
        int32_t lVal;
        float fltVal;
        double dblVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
        HRESULT scode;
        VARIANT_BOOL boolVal;
        int8_t cVal;
        uint8_t bVal;
        uint16_t uiVal;
        uint32_t ulVal;
        int64_t llVal;
        uint64_t ullVal;
        SAFEARRAY* parray;
        VARIANT* pvarVal;
        BSTR* pbstrVal;
        SAFEARRAY** pparray;
        void* byref;
    };
    VARIANT() : llVal(0) {}
};
using VARIANTARG = VARIANT;

inline constexpr HRESULT DISP_E_PARAMNOTFOUND_SCODE = DISP_E_PARAMNOTFOUND;

void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// Converts to one of the plain types EMPTY, I2, I4, R4, R8, BSTR, BOOL, ERROR,
// I1, UI1, UI2, UI4, I8, UI8, DISPATCH, UNKNOWN; texts are read under the C
// locale. DISP_E_TYPEMISMATCH for text that is no number, DISP_E_OVERFLOW for a
// number outside the target's range (Windows' codes). The destination may be the source.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE type);

// An owning VARIANT for C++ callers.
class CComVariant : public VARIANT
{
public:
    CComVariant() { vt = VT_EMPTY; }
    CComVariant(const CComVariant& other) : VARIANT() { VariantCopy(this, &other); }
    CComVariant(const VARIANT& other) : VARIANT() { VariantCopy(this, &other); }
    CComVariant(int32_t value)
    {
        vt = VT_I4;
        lVal = value;
    }
    CComVariant(int16_t value)
    {
        vt = VT_I2;
        iVal = value;
    }
    CComVariant(double value)
    {
        vt = VT_R8;
        dblVal = value;
    }
    CComVariant(bool value)
    {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    CComVariant(const QString& text)
    {
        vt = VT_BSTR;
        bstrVal = SysAllocQString(text);
    }
    CComVariant(const char16_t* text)
    {
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    explicit CComVariant(IDispatch* object);
    ~CComVariant() { VariantClear(this); }
    CComVariant& operator=(const CComVariant& other)
    {
        if (this != &other)
            VariantCopy(this, &other);
        return *this;
    }
    static CComVariant Missing()
    {
        CComVariant v;
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return v;
    }
};

struct SAFEARRAYBOUND
{
    uint32_t cElements = 0;
    int32_t lLbound = 0;
};

// Elements are kept as VARIANTs of the array's element type; the element
// functions convert at the edge, so the copy semantics are those of VARIANT.
struct SAFEARRAY
{
    VARTYPE vt = VT_EMPTY;
    std::vector<SAFEARRAYBOUND> bounds; // in declaration order (first dimension first)
    std::vector<VARIANT> elements;
    int locks = 0;
};

SAFEARRAY* SafeArrayCreate(VARTYPE type, uint32_t dimensions, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy);
uint32_t SafeArrayGetDim(const SAFEARRAY* array);
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* type);
// `value` points to the element type's C value (double*, BSTR*, VARIANT*, int32_t*, ...).
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const void* value);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
