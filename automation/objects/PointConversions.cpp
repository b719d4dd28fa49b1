/*
 * Converts between points and the double arrays or text that callers pass in VARIANTs. The lenient
 * route starts in PointFromVariant, which prepares an origin and lets PointFromVariantAt follow
 * references and fill in what it finds, so missing coordinates stay 0. The strict routes share
 * StrictRead and ArrayFrom, which both index from 0, so an array written here can be read back
 * here.
 */
#include "automation/objects/PointConversions.h"

#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

// A VARIANT can refer to itself, so the recursion needs a limit. Depths 0 to 3 may follow a
// reference; one met at depth 4 is refused.
constexpr int kMaxReferenceDepth = 4;

// The number that begins the token, as the C library reads it under the C locale.
double LeadingNumber(const QString& token)
{
    // Created once and kept for later calls. Under a locale with a decimal comma, 1.5 would be
    // read as 1.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const QByteArray bytes = token.toLatin1();
    // Takes the longest numeric prefix, so 12mm gives 12 and a lone sign gives 0.
    return strtod_l(bytes.constData(), nullptr, cLocale);
}

// Succeeds as soon as x is there and stops at a second token that is empty or not like a number:
// "5,abc,7" gives x 5 and leaves y and z as they came in.
HRESULT PointFromText(BSTR text, OdGePoint3d* point)
{
    QString rest = QStringFromBSTR(text);
    const QString first = NextCoordinateToken(&rest);
    if (first.isEmpty())
        return E_INVALIDARG;
    point->x = LeadingNumber(first);
    const QString second = NextCoordinateToken(&rest);
    if (second.isEmpty())
        return S_OK;
    point->y = LeadingNumber(second);
    const QString third = NextCoordinateToken(&rest);
    if (!third.isEmpty())
        point->z = LeadingNumber(third);
    return S_OK;
}

HRESULT PointFromVariantAt(const VARIANT& value, OdGePoint3d* point, int depth)
{
    switch (value.vt) {
    case VT_BSTR:
        return PointFromText(value.bstrVal, point);
    case VT_ARRAY | VT_R8:
    case VT_ARRAY | VT_R8 | VT_BYREF: {
        const SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
        if (!array || SafeArrayGetDim(array) != 1)
            return E_INVALIDARG;
        int32_t lower = 0;
        SafeArrayGetLBound(array, 1, &lower);
        // The three indexes must be numbers the array can have: a lower bound
        // within two of the largest index would wrap round.
        if (lower > INT32_MAX - 2)
            return E_INVALIDARG;
        double* coordinates[3] = {&point->x, &point->y, &point->z};
        // Read from the array's own lower bound; a missing element leaves its coordinate 0.
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t index = lower + i;
            double element = 0;
            if (SUCCEEDED(SafeArrayGetElement(array, &index, &element)))
                *coordinates[i] = element;
        }
        return S_OK;
    }
    case VT_EMPTY:
        return S_OK;
    case VT_VARIANT | VT_BYREF:
        if (depth >= kMaxReferenceDepth || !value.pvarVal)
            return E_INVALIDARG;
        return PointFromVariantAt(*value.pvarVal, point, depth + 1);
    default:
        return E_INVALIDARG;
    }
}

// Reads elements 0 to count - 1 whatever the lower bound, so an array starting at 1 fails at once,
// and surplus elements are ignored. A failure at a later element leaves the earlier coordinates
// already written.
HRESULT StrictRead(const VARIANT& value, double* const* coordinates, int count)
{
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray)
        return E_INVALIDARG;
    for (int32_t i = 0; i < count; ++i) {
        const HRESULT hr = SafeArrayGetElement(value.parray, &i, coordinates[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The array replaces what the VARIANT held without clearing it, so pass an empty one; the caller
// then owns the array.
HRESULT ArrayFrom(const double* coordinates, int count, VARIANT* value)
{
    value->vt = VT_ARRAY | VT_R8;
    value->parray = SafeArrayCreateVector(VT_R8, 0, uint32_t(count));
    if (!value->parray)
        return E_FAIL;
    for (int32_t i = 0; i < count; ++i) {
        const HRESULT hr = SafeArrayPutElement(value->parray, &i, &coordinates[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

QString NextCoordinateToken(QString* rest)
{
    QString token;
    const qsizetype comma = rest->indexOf(u',');
    // The last token uses up the text, so a further call yields an empty token and ends the parse.
    if (comma < 0) {
        token = *rest;
        rest->clear();
    } else {
        token = rest->left(comma);
        *rest = rest->mid(comma + 1);
    }
    token = token.trimmed();
    // Letters are refused here because strtod would accept words such as inf and nan as numbers.
    if (!token.isEmpty() && !QStringLiteral("+-.0123456789").contains(token[0]))
        token.clear();
    return token;
}

HRESULT PointFromVariant(const VARIANT& value, OdGePoint3d* point)
{
    OdGePoint3d result(0, 0, 0);
    const HRESULT hr = PointFromVariantAt(value, &result, 0);
    // A failed text parse leaves the origin, as does any refused type.
    *point = FAILED(hr) ? OdGePoint3d(0, 0, 0) : result;
    return hr;
}

HRESULT Point3dFromDoubleArray(const VARIANT& value, double* x, double* y, double* z)
{
    double* coordinates[3] = {x, y, z};
    return StrictRead(value, coordinates, 3);
}

HRESULT Point2dFromDoubleArray(const VARIANT& value, double* x, double* y)
{
    double* coordinates[2] = {x, y};
    return StrictRead(value, coordinates, 2);
}

HRESULT DoubleArrayFromPoint3d(double x, double y, double z, VARIANT* value)
{
    const double coordinates[3] = {x, y, z};
    return ArrayFrom(coordinates, 3, value);
}

HRESULT DoubleArrayFromPoint2d(double x, double y, VARIANT* value)
{
    const double coordinates[2] = {x, y};
    return ArrayFrom(coordinates, 2, value);
}

HRESULT PointListFromDoubleArray(const VARIANT& value, std::vector<OdGePoint3d>* points)
{
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray)
        return E_INVALIDARG;
    // Emptied after the type check: a wrong type leaves the list untouched, while a failing
    // element leaves the points read before it.
    points->clear();
    int32_t lower = 0;
    int32_t upper = 0;
    HRESULT hr = SafeArrayGetLBound(value.parray, 1, &lower);
    if (SUCCEEDED(hr))
        hr = SafeArrayGetUBound(value.parray, 1, &upper);
    if (FAILED(hr))
        return hr;
    // Counted in 64 bits: bounds at both ends of the range would wrap round in 32.
    const int64_t count = (int64_t(upper) - int64_t(lower) + 1) / 3;
    // Whole triples count: 7 elements make 2 points and the seventh is dropped, and an empty array
    // makes none. With lower bound 1 the second point comes from indexes 4, 5 and 6.
    for (int64_t k = 0; k < count; ++k) {
        double c[3] = {};
        for (int64_t i = 0; i < 3; ++i) {
            // Never beyond the upper bound, so within 32 bits.
            const int32_t index = int32_t(int64_t(lower) + 3 * k + i);
            if (FAILED(hr = SafeArrayGetElement(value.parray, &index, &c[i])))
                return hr;
        }
        points->push_back(OdGePoint3d(c[0], c[1], c[2]));
    }
    return S_OK;
}
