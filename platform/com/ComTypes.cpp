/*
 * Implements the values that COM calls pass around: ids, length-prefixed strings, tagged variants
 * and arrays whose elements are themselves variants. Copying and clearing a variant go through the
 * string and array functions, and those array functions copy and clear their elements as variants
 * again, so ownership follows one set of rules at every depth. Conversion reads a source as a
 * double and stores it in the target type, and one table of number types serves conversion and
 * array access alike. Results are handed over as copies or with a reference added, which the
 * receiver must free or release.
 */
#include "platform/com/ComTypes.h"

#include "platform/com/ComObjects.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <type_traits>
#include <variant>

// ---- GUID

bool GUID::operator==(const GUID& other) const
{
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
           std::memcmp(data4, other.data4, sizeof data4) == 0;
}

bool GUID::operator<(const GUID& other) const
{
    // The fields are compared in the order they are printed, and the first difference decides,
    // which gives the strict ordering that sorted containers need.
    if (data1 != other.data1)
        return data1 < other.data1;
    if (data2 != other.data2)
        return data2 < other.data2;
    if (data3 != other.data3)
        return data3 < other.data3;
    return std::memcmp(data4, other.data4, sizeof data4) < 0;
}

QString GUID::ToString() const
{
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(data1, 8, 16, QChar(u'0'))
                       .arg(data2, 4, 16, QChar(u'0'))
                       .arg(data3, 4, 16, QChar(u'0'));
    for (int i = 0; i < 8; ++i) {
        // The dash after the second byte splits the last eight into the 4 and 12 digit groups of
        // the usual form, as in {00020400-0000-0000-C000-000000000046}.
        if (i == 2)
            text += u'-';
        text += QStringLiteral("%1").arg(data4[i], 2, 16, QChar(u'0'));
    }
    return (text + u'}').toUpper();
}

bool GUID::FromString(const QString& input, GUID* guid)
{
    // A character beyond Latin-1 reads as '?', which no id holds.
    const QByteArray text = input.trimmed().toLatin1();
    return Read(text.constData(), int(text.size()), guid);
}

// ---- BSTR

BSTR SysAllocStringLen(const char16_t* text, uint32_t length)
{
    // One block holds a 32-bit byte count, the characters and a closing zero, and the BSTR points
    // just past the count. Two characters take 4 + 3 * 2 = 10 bytes, with a stored count of 4.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    const uint32_t bytes = length * sizeof(char16_t);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    // Without a text the characters are zeroed, which gives the caller a buffer of the asked
    // length to fill.
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    uint32_t length = 0;
    // Counting stops at the first zero, so a text with zeros inside must go through
    // SysAllocStringLen with its length.
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocQString(const QString& text)
{
    // The length is passed along, so zeros inside the text survive, and an empty text gives an
    // allocated BSTR of length 0 rather than null.
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), uint32_t(text.size()));
}

void SysFreeString(BSTR text)
{
    // The allocation begins at the count in front of the characters, so that address is the one to
    // free. A pointer that did not come from SysAllocStringLen must not be passed.
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<char*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(char16_t);
}

QString QStringFromBSTR(BSTR text)
{
    return text ? QString(reinterpret_cast<const QChar*>(text), SysStringLen(text)) : QString();
}

// ---- VARIANT

CComVariant::CComVariant(IDispatch* object)
{
    vt = VT_DISPATCH;
    pdispVal = object;
    if (object)
        object->AddRef();
}

void VariantInit(VARIANT* value)
{
    // The old content is overwritten, not released, so this suits a fresh variant or one whose
    // content has been handed on; VariantClear is for a variant that still owns something.
    value->vt = VT_EMPTY;
    value->llVal = 0;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    // A by-reference variant only points at storage that belongs to someone else, so nothing is
    // released for it. Plain numbers own nothing either and are just reset.
    if (!(value->vt & VT_BYREF)) {
        if (value->vt & VT_ARRAY)
            SafeArrayDestroy(value->parray);
        else if (value->vt == VT_BSTR)
            SysFreeString(value->bstrVal);
        else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal)
            value->punkVal->Release();
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source)
{
    if (!destination || !source)
        return E_INVALIDARG;
    if (destination == source)
        return S_OK;
    // The copy is completed before the destination is cleared. A failed array copy therefore
    // leaves the destination as it was, and an object held by both sides gains its new reference
    // before losing the old one.
    VARIANT copy;
    copy.vt = source->vt;
    copy.llVal = source->llVal;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            // The raw copy above also took the source's array pointer; it is reset so that the two
            // variants do not end up owning the same array.
            copy.parray = nullptr;
            if (source->parray) {
                const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
                if (FAILED(hr))
                    return hr;
            }
        } else if (source->vt == VT_BSTR) {
            copy.bstrVal =
                source->bstrVal ? SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal)) : nullptr;
        } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    VariantClear(destination);
    *destination = copy;
    return S_OK;
}

namespace {

// Reads a whole number text under the C locale, whatever the process locale is.
bool ParseNumber(const QString& text, double* value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    errno = 0;
    const double number = strtod_l(bytes.constData(), &end, cLocale);
    // The whole text must be used up, so "12" passes while "12 px" is refused, as is a text that
    // reads as not-a-number.
    if (end != bytes.constData() + bytes.size() || std::isnan(number))
        return false;
    *value = number;
    return true;
}

QString FormatNumber(double value)
{
    // Whole numbers below 1e15 in size go through an integer, so negative zero prints as 0. The
    // rest keep 15 significant digits, which hides binary residue: 0.1 + 0.2 prints as 0.3.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Which member of a VARIANT holds a plain number of each type: the one table
// that reading, converting and copying numbers (arrays' elements too) go by.
using NumberMember =
    std::variant<int8_t VARIANT::*, uint8_t VARIANT::*, int16_t VARIANT::*, uint16_t VARIANT::*, int32_t VARIANT::*,
                 uint32_t VARIANT::*, int64_t VARIANT::*, uint64_t VARIANT::*, float VARIANT::*, double VARIANT::*>;
struct NumberType
{
    VARTYPE type;
    NumberMember member;
};
// Types with the same storage share a member, such as VT_I4 with VT_INT and VT_R8 with VT_DATE. A
// type listed here can be read and kept in arrays; VariantChangeType has its own list of targets
// and does not convert to VT_DATE or VT_ERROR.
const NumberType kNumberTypes[] = {
    {VT_I1, &VARIANT::cVal},      {VT_UI1, &VARIANT::bVal},    {VT_I2, &VARIANT::iVal},     {VT_UI2, &VARIANT::uiVal},
    {VT_BOOL, &VARIANT::boolVal}, {VT_I4, &VARIANT::lVal},     {VT_INT, &VARIANT::lVal},    {VT_UI4, &VARIANT::ulVal},
    {VT_UINT, &VARIANT::ulVal},   {VT_ERROR, &VARIANT::scode}, {VT_I8, &VARIANT::llVal},    {VT_UI8, &VARIANT::ullVal},
    {VT_R4, &VARIANT::fltVal},    {VT_R8, &VARIANT::dblVal},   {VT_DATE, &VARIANT::dblVal},
};

// Hands `use` the member of `value` that holds a number of `type`; false (and
// no call) for a type that is no plain number.
template <class Value, class Use>
bool WithNumberMember(Value& value, VARTYPE type, Use&& use)
{
    for (const NumberType& entry : kNumberTypes)
        if (entry.type == type) {
            // The visit calls `use` with the member's real type, so `use` must compile for every
            // type in NumberMember; the reference is const when `value` is.
            std::visit([&](auto member) { use(value.*member); }, entry.member);
            return true;
        }
    return false;
}

// Stores `number` in a member of type T. Whole numbers are rounded half to
// even, as Windows does; DISP_E_OVERFLOW for a number beyond T's range.
template <class T>
HRESULT StoreNumber(double number, T* member)
{
    if constexpr (std::is_floating_point_v<T>) {
        // Only finite numbers can overflow here: 1e39 is too big for a float, while infinity and
        // not-a-number are stored as they are.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<T>::max())
            return DISP_E_OVERFLOW;
        *member = T(number);
        return S_OK;
    } else {
        if (std::isnan(number))
            return DISP_E_TYPEMISMATCH;
        // Integer targets round half to even, as Windows does.
        const double rounded = std::nearbyint(number);
        // One past the largest value, 2^digits, is exact as a double where the
        // largest 64-bit values are not; the number goes to its type directly,
        // so the upper half of the unsigned range is kept too.
        const double pastLargest = std::ldexp(1.0, std::numeric_limits<T>::digits);
        // For uint8_t the limits are 0 and 256: 254.5 rounds to 254 and is stored, 255.5 rounds to
        // 256 and overflows, and -0.5 rounds to zero and is accepted.
        if (rounded < double(std::numeric_limits<T>::lowest()) || rounded >= pastLargest)
            return DISP_E_OVERFLOW;
        *member = T(rounded);
        return S_OK;
    }
}

// The source as a double; DISP_E_TYPEMISMATCH when it has no numeric reading.
HRESULT AsNumber(const VARIANT& source, double* value)
{
    switch (source.vt) {
    case VT_EMPTY:
        *value = 0;
        return S_OK;
    // Any non-zero stored value counts as true and reads as -1, so the raw member is not used as
    // it would be in the default case.
    case VT_BOOL:
        *value = source.boolVal ? -1 : 0;
        return S_OK;
    // An error code has an entry in the number table, so it must be refused here before the
    // default case would read it as a number.
    case VT_ERROR:
        return DISP_E_TYPEMISMATCH;
    case VT_BSTR: {
        const QString text = QStringFromBSTR(source.bstrVal);
        // A number is tried first, then the words. True and False match in any letter case, but
        // #TRUE# and #FALSE# only in capitals.
        if (ParseNumber(text, value))
            return S_OK;
        const QString word = text.trimmed();
        if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || word == QStringLiteral("#TRUE#")) {
            *value = -1;
            return S_OK;
        }
        if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || word == QStringLiteral("#FALSE#")) {
            *value = 0;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    default: {
        const auto read = [&](const auto& number) { *value = double(number); };
        return WithNumberMember(source, source.vt, read) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    }
}

} // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* input, uint16_t /*flags*/, VARTYPE type)
{
    if (!destination || !input)
        return E_INVALIDARG;
    // A reference is read through.
    VARIANT source;
    if (input->vt & VT_BYREF) {
        const VARTYPE base = input->vt & ~VT_BYREF;
        // The variant pointed at may be a reference too, so it goes through the whole function
        // again.
        if (base == VT_VARIANT)
            return VariantChangeType(destination, input->pvarVal, 0, type);
        source.vt = base;
        if (base & VT_ARRAY)
            source.parray = *input->pparray;
        else if (base == VT_BSTR)
            source.bstrVal = *input->pbstrVal;
        else if (base == VT_R8)
            source.dblVal = *static_cast<double*>(input->byref);
        else if (base == VT_I4)
            source.lVal = *static_cast<int32_t*>(input->byref);
        else if (base == VT_I2 || base == VT_BOOL)
            source.iVal = *static_cast<int16_t*>(input->byref);
        else
            return DISP_E_TYPEMISMATCH;
        CComVariant owned(source); // copy so the caller's referenced value stays theirs
        return VariantChangeType(destination, &owned, 0, type);
    } else {
        source = *input;
    }
    // The copy is taken before the destination is cleared, so input and destination may be the
    // same variant. VariantInit then empties the local without releasing, which leaves the
    // destination as the sole owner.
    if (source.vt == type) {
        CComVariant copy(source);
        VariantClear(destination);
        *destination = copy;
        VariantInit(&copy);
        return S_OK;
    }
    // The types differ by now, so NULL to NULL or an array to its own type has already succeeded
    // above.
    if ((type & VT_ARRAY) || (source.vt & VT_ARRAY) || source.vt == VT_NULL || source.vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;

    // The result is built apart and replaces the destination only on success; after a failure the
    // caller's old value is still there.
    VARIANT result;
    result.vt = type;
    double number = 0;
    HRESULT hr = S_OK;
    switch (type) {
    case VT_EMPTY:
        break;
    case VT_BSTR:
        // Booleans and empty values are taken before AsNumber, which would turn them into "-1" and
        // "0" instead of "True" or "False" and an empty string.
        if (source.vt == VT_BOOL)
            result.bstrVal = SysAllocQString(source.boolVal ? QStringLiteral("True") : QStringLiteral("False"));
        else if (source.vt == VT_EMPTY)
            result.bstrVal = SysAllocQString(QString());
        else if (SUCCEEDED(hr = AsNumber(source, &number)))
            result.bstrVal = SysAllocQString(FormatNumber(number));
        break;
    case VT_BOOL:
        // Any number but zero is true, so 0.5 gives VARIANT_TRUE and the text "0" gives
        // VARIANT_FALSE.
        if (SUCCEEDED(hr = AsNumber(source, &number)))
            result.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R4:
    case VT_R8:
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_INT:
    case VT_UI4:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
        // The lambda passes StoreNumber's outcome out through hr. The text "2.5" becomes 2 as
        // VT_I4, while "300" as VT_UI1 ends in DISP_E_OVERFLOW.
        if (SUCCEEDED(hr = AsNumber(source, &number)))
            WithNumberMember(result, type, [&](auto& member) { hr = StoreNumber(number, &member); });
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if ((source.vt == VT_DISPATCH || source.vt == VT_UNKNOWN) && source.punkVal) {
            // A successful QueryInterface has added a reference, and the result takes that one
            // over, so no AddRef follows.
            hr = source.punkVal->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                                reinterpret_cast<void**>(&result.punkVal));
        } else {
            hr = DISP_E_TYPEMISMATCH;
        }
        break;
    default:
        hr = DISP_E_BADVARTYPE;
    }
    if (FAILED(hr))
        return hr;
    VariantClear(destination);
    *destination = result;
    return S_OK;
}

// ---- SAFEARRAY

SAFEARRAY* SafeArrayCreate(VARTYPE type, uint32_t dimensions, const SAFEARRAYBOUND* bounds)
{
    if (dimensions == 0 || !bounds)
        return nullptr;
    auto* array = new SAFEARRAY;
    array->vt = type;
    // Elements lie in one flat list whose length is the product of the dimensions: 3 by 4 gives
    // 12, and a dimension of 0 gives an empty list.
    size_t count = 1;
    for (uint32_t i = 0; i < dimensions; ++i) {
        array->bounds.push_back(bounds[i]);
        count *= bounds[i].cElements;
    }
    array->elements.resize(count);
    for (VARIANT& element : array->elements) {
        // Elements carry the array's own type with zeroed content, so clearing them later knows
        // whether to free a string or release an object. In an array of variants each starts empty
        // and takes its type from what is put in.
        element.vt = type == VT_VARIANT ? VARTYPE(VT_EMPTY) : type;
        element.llVal = 0;
    }
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t count)
{
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    // A locked array is left whole and stays with the caller, who must unlock it before destroying
    // it.
    if (array->locks > 0)
        return HRESULT(0x8002000Du); // DISP_E_ARRAYISLOCKED
    for (VARIANT& element : array->elements)
        VariantClear(&element);
    delete array;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy)
{
    if (!source || !copy)
        return E_INVALIDARG;
    auto* array = new SAFEARRAY;
    array->vt = source->vt;
    array->bounds = source->bounds;
    array->elements.resize(source->elements.size());
    // Strings and nested arrays are duplicated and objects gain a reference, so either array can
    // be destroyed without harming the other. The source's lock count is not carried over.
    for (size_t i = 0; i < source->elements.size(); ++i)
        VariantCopy(&array->elements[i], &source->elements[i]);
    *copy = array;
    return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* array)
{
    return array ? uint32_t(array->bounds.size()) : 0;
}

namespace {

// One bound of an array's dimension (the first is 1), as `pick` reads it from
// the dimension's bounds.
HRESULT ReadBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound,
                  int32_t (*pick)(const SAFEARRAYBOUND& bounds))
{
    if (!array || !bound)
        return E_INVALIDARG;
    // Dimensions count from 1 here but from 0 in the list: with two of them, 1 and 2 are valid,
    // and 0 and 3 give DISP_E_BADINDEX.
    if (dimension < 1 || dimension > array->bounds.size())
        return DISP_E_BADINDEX;
    *bound = pick(array->bounds[dimension - 1]);
    return S_OK;
}

} // namespace

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound)
{
    return ReadBound(array, dimension, bound, [](const SAFEARRAYBOUND& b) { return b.lLbound; });
}

// A lower bound of 1 with 3 elements gives 3. An empty dimension gives one less than its lower
// bound, so a loop from lower to upper does not run.
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dimension, int32_t* bound)
{
    // In 64 bits: an array may end at the top of the index range.
    return ReadBound(array, dimension, bound,
                     [](const SAFEARRAYBOUND& b) { return int32_t(int64_t(b.lLbound) + int64_t(b.cElements) - 1); });
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* type)
{
    if (!array || !type)
        return E_INVALIDARG;
    *type = array->vt;
    return S_OK;
}

namespace {

// The position of an element; the first index is that of the first dimension.
bool ElementPosition(const SAFEARRAY* array, const int32_t* indices, size_t* position)
{
    // The first dimension varies fastest. With bounds 0 to 2 and 1 to 4, the indices (2, 3) have
    // offsets 2 and 2 and strides 1 and 3, which gives position 2 + 6 = 8. `indices` must hold one
    // entry per dimension.
    size_t at = 0;
    size_t stride = 1;
    for (size_t d = 0; d < array->bounds.size(); ++d) {
        const SAFEARRAYBOUND& b = array->bounds[d];
        // The subtraction is done in 64 bits, so a large index with a negative lower bound cannot
        // wrap round into the valid range.
        const int64_t offset = int64_t(indices[d]) - b.lLbound;
        if (offset < 0 || offset >= int64_t(b.cElements))
            return false;
        at += size_t(offset) * stride;
        stride *= b.cElements;
    }
    *position = at;
    return true;
}

} // namespace

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, void* value)
{
    if (!array || !indices || !value)
        return E_INVALIDARG;
    size_t at = 0;
    if (!ElementPosition(array, indices, &at))
        return DISP_E_BADINDEX;
    const VARIANT& element = array->elements[at];
    // The array's type decides what `value` must point at: a VARIANT, a BSTR, an interface pointer
    // or a number of exactly that type. The caller owns what comes back.
    switch (array->vt) {
    case VT_VARIANT: {
        auto* out = static_cast<VARIANT*>(value);
        // VariantCopy clears its destination first, so the caller's possibly uninitialised variant
        // is made empty beforehand. Content it already owned would not be released.
        VariantInit(out);
        return VariantCopy(out, &element);
    }
    case VT_BSTR:
        *static_cast<BSTR*>(value) =
            element.bstrVal ? SysAllocStringLen(element.bstrVal, SysStringLen(element.bstrVal)) : nullptr;
        return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        *static_cast<IUnknown**>(value) = element.punkVal;
        if (element.punkVal)
            element.punkVal->AddRef();
        return S_OK;
    default: {
        const auto copyOut = [&](const auto& number) {
            *static_cast<std::remove_cvref_t<decltype(number)>*>(value) = number;
        };
        return WithNumberMember(element, array->vt, copyOut) ? S_OK : DISP_E_BADVARTYPE;
    }
    }
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const void* value)
{
    if (!array || !indices)
        return E_INVALIDARG;
    size_t at = 0;
    if (!ElementPosition(array, indices, &at))
        return DISP_E_BADINDEX;
    // Locking blocks storing and destroying, while SafeArrayGetElement still reads a locked array.
    if (array->locks > 0)
        return HRESULT(0x8002000Du);
    VARIANT& element = array->elements[at];
    switch (array->vt) {
    case VT_VARIANT:
        return VariantCopy(&element, static_cast<const VARIANT*>(value));
    case VT_BSTR: {
        // As with Windows, the BSTR itself is passed, not its address.
        const BSTR text = static_cast<BSTR>(const_cast<void*>(value));
        SysFreeString(element.bstrVal);
        // The element keeps its own copy, so the caller still has to free the string it passed;
        // null stores a null string.
        element.bstrVal = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        auto* object = static_cast<IUnknown*>(const_cast<void*>(value));
        // The new object gains its reference before the old one is released, so putting back the
        // object already held cannot destroy it.
        if (object)
            object->AddRef();
        if (element.punkVal)
            element.punkVal->Release();
        element.punkVal = object;
        return S_OK;
    }
    default: {
        // The member's type sets how many bytes are read, so `value` must point at a number of the
        // array's type; it may not be null here.
        const auto copyIn = [&](auto& number) {
            number = *static_cast<const std::remove_cvref_t<decltype(number)>*>(value);
        };
        return WithNumberMember(element, array->vt, copyIn) ? S_OK : DISP_E_BADVARTYPE;
    }
    }
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // Locks are counted, so the array stays locked until each one has been matched by an unlock.
    ++array->locks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // An unlock without a lock is refused, as the count must not fall below zero.
    if (array->locks == 0)
        return E_UNEXPECTED;
    --array->locks;
    return S_OK;
}

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    // Division by zero shares the value -1 with overflow, and a true result of -1 looks the same
    // to the caller.
    if (denominator == 0)
        return -1;
    // Rounded half away from zero, as Windows does; -1 when the result does not
    // fit.
    const long double exact = (long double)number * numerator / denominator;
    // The product was formed in floating point, so it may pass the 32-bit range as long as the
    // quotient fits: 2000000000 * 3 / 4 gives 1500000000. 5 * 3 / 2 is 7.5 and gives 8; -5 * 3 / 2
    // gives -8.
    const long double rounded = std::round(exact);
    if (rounded > INT32_MAX || rounded < INT32_MIN)
        return -1;
    return int32_t(rounded);
}
