/*
 * Builds, copies, edits and frees linked lists of typed records, converts them to and from
 * OdResBuf chains, and answers small questions of geometry, letter case and colour. The narrow and
 * wide forms of a list operation share one template and differ in the record type and the Hrt
 * functions they are given. Building, copying, allocating and freeing clear ERRNO first; the
 * converters, the list edits and the arithmetic leave it alone. The two converters build their
 * result aside and hand it over only once it is whole, and they turn an exception into HRT_ERROR.
 */
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTSelectionSets.h"
#include "addon_api/CHRTWrapper.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "addon_api/TypedArgumentReader.h"

#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/HrtResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies `list` into `*copy`; a caller that asks for no copy gets the code alone,
// and the copy made is freed.
template <class Record>
int32_t DuplicateListInto(const Record* list, Record** copy, int32_t (*duplicate)(const Record*, Record*&),
                          void (*freeList)(Record*))
{
    // Starts as null, so a duplication that fails before setting it still leaves a defined value
    // to store or to free.
    Record* result = nullptr;
    const int32_t code = duplicate(list, result);
    // `*copy` is written whatever the code says, so the caller's former pointer is replaced even
    // when the duplication fails.
    if (copy != nullptr)
        *copy = result;
    else
        freeList(result);
    return code;
}

} // namespace

void CZrAPIImpl::SetErrno(int)
{
    // An object attached to no document keeps no ERRNO.
}

// Reads the drawing's ELEVATION for BuildList, which hands it to the argument reader. No database,
// no value or an exception all give 0.0, so building a list never fails for want of an elevation.
double CZrAPIImpl::CurrentElevation()
{
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return 0.0;
    try {
        OdResBufPtr value = database->getSysVar(OdString(u"ELEVATION"));
        return value.isNull() ? 0.0 : value->getDouble();
    } catch (...) {
        return 0.0;
    }
}

// Shared body of the narrow and wide list builders. `first` is the type code already taken from
// the caller's arguments, and `arguments` has to stand just behind it. The reader's list is
// returned as it is, and ERRNO is touched again only for a code that the reader does not know.
template <class Record>
Record* CZrAPIImpl::BuildList(int32_t first, va_list arguments)
{
    ResetErrno();
    const TypedArgumentList<Record> read =
        ReadTypedArguments<Record>(first, arguments, CurrentElevation(), PlanePointForm::KeepPlane);
    // A list that cannot be made whole is no list; only a code no value can be
    // read for says why.
    if (read.fault == TypedArgumentFault::UnknownCode)
        SetErrno(AddOnErrno::kBadType);
    return read.list;
}

hrt_resbufA* CZrAPIImpl::BuildListVaA(int32_t first, va_list arguments)
{
    return BuildList<hrt_resbufA>(first, arguments);
}

hrt_resbufW* CZrAPIImpl::BuildListVaW(int32_t first, va_list arguments)
{
    return BuildList<hrt_resbufW>(first, arguments);
}

// The variadic form only opens the argument list and leaves the work to the va_list form. The
// result is kept in a local because va_end has to run in this same function before it returns.
hrt_resbufA* CZrAPIImpl::BuildListA(int32_t first, ...)
{
    va_list arguments;
    va_start(arguments, first);
    hrt_resbufA* list = BuildListVaA(first, arguments);
    va_end(arguments);
    return list;
}

hrt_resbufW* CZrAPIImpl::BuildListW(int32_t first, ...)
{
    va_list arguments;
    va_start(arguments, first);
    hrt_resbufW* list = BuildListVaW(first, arguments);
    va_end(arguments);
    return list;
}

hrt_resbufA* CZrAPIImpl::NewResBufA(int16_t type)
{
    ResetErrno();
    return HrtNewRecordA(type);
}

hrt_resbufW* CZrAPIImpl::NewResBufW(int16_t type)
{
    ResetErrno();
    return HrtNewRecordW(type);
}

// Both duplicate forms pass DuplicateListInto the copy and free functions of their own record
// type; the two must match, since the free function is run on what the copy function made.
int32_t CZrAPIImpl::DuplicateListA(const hrt_resbufA* list, hrt_resbufA** copy)
{
    ResetErrno();
    return DuplicateListInto(list, copy, HrtDuplicateListA, HrtFreeListA);
}

int32_t CZrAPIImpl::DuplicateListW(const hrt_resbufW* list, hrt_resbufW** copy)
{
    ResetErrno();
    return DuplicateListInto(list, copy, HrtDuplicateListW, HrtFreeListW);
}

// The answer is HRT_NORM whatever the list was, so a caller learns nothing from it about the list.
int32_t CZrAPIImpl::FreeListA(hrt_resbufA* list)
{
    ResetErrno();
    HrtFreeListA(list);
    return HRT_NORM;
}

int32_t CZrAPIImpl::FreeListW(hrt_resbufW* list)
{
    ResetErrno();
    HrtFreeListW(list);
    return HRT_NORM;
}

char* CZrAPIImpl::AllocStringA(int32_t length)
{
    ResetErrno();
    return HrtAllocStringA(length);
}

char16_t* CZrAPIImpl::AllocStringW(int32_t length)
{
    ResetErrno();
    return HrtAllocStringW(length);
}

// Narrow strings, wide strings and raw blocks are all released through HrtFreeMemory; the
// character type plays no part in freeing.
void CZrAPIImpl::FreeStringA(char* text)
{
    ResetErrno();
    HrtFreeMemory(text);
}

void CZrAPIImpl::FreeStringW(char16_t* text)
{
    ResetErrno();
    HrtFreeMemory(text);
}

// A size of zero or less gives null without asking the allocator, which also keeps a negative
// number from turning into a huge std::size_t. An exception from odrxAlloc becomes null as well,
// so callers have one failure to test for.
void* CZrAPIImpl::AllocMemory(int32_t size)
{
    ResetErrno();
    if (size <= 0)
        return nullptr;
    try {
        return odrxAlloc(static_cast<std::size_t>(size));
    } catch (...) {
        return nullptr;
    }
}

void CZrAPIImpl::FreeMemory(void* block)
{
    ResetErrno();
    HrtFreeMemory(block);
}

int32_t CZrAPIImpl::GroupCodeType(int32_t code)
{
    ResetErrno();
    return HrtGroupCodeType(code);
}

// Unlinks and frees the first item with the code and stops there; later items with the same code
// stay. With codes 1, 40, 62, 40 and a request for 40, the list becomes 1, 62, 40. The answer is
// HRT_NORM whether or not something was removed.
int32_t CZrAPIImpl::RemoveItemByCode(hrt_resbufW** list, int16_t code)
{
    // A list without an item of the code is left as it is.
    if (list == nullptr)
        return HRT_NORM;
    hrt_resbufW* previous = nullptr;
    for (hrt_resbufW* item = *list; item != nullptr; previous = item, item = item->rbnext) {
        if (item->restype != code)
            continue;
        // Without a predecessor the item is the head, so the caller's own pointer has to move on;
        // otherwise it would point at the freed record.
        if (previous == nullptr)
            *list = item->rbnext;
        else
            previous->rbnext = item->rbnext;
        // Cut off from the rest first, because HrtFreeListW frees a whole list and would take the
        // items behind this one with it.
        item->rbnext = nullptr;
        HrtFreeListW(item);
        break;
    }
    return HRT_NORM;
}

// Turns a record list into a chain of OdResBuf objects in the same order. An item whose value does
// not fit its code is dropped and the conversion goes on, while a value type outside the switch
// ends it with HRT_ERROR. `chain` is assigned only at the end, so a failure leaves the caller's
// chain as it was. An empty list gives a null chain and HRT_NORM.
int32_t CZrAPIImpl::ConvertToResBufChain(const hrt_resbufW* list, OdResBufPtr& chain)
{
    try {
        OdResBufPtr first;
        OdResBufPtr last;
        for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
            const int code = item->restype;
            // 999 is the DXF comment code; such an item carries no data for the chain.
            if (code == 999)
                continue;
            // Two classifications are needed: the value type tells which member of `resval` is
            // filled, and the DXF kind tells which value the new buffer takes for that code. Where
            // they disagree, `made` stays null and the item is skipped below.
            const int32_t valueType = HrtGroupCodeType(code);
            const OdDxfCode::Type kind = OdDxfCode::getType(code);
            OdResBufPtr made;
            switch (valueType) {
            // These codes are markers whose meaning lies in the code alone, so the buffer is made
            // without a value.
            case HRTRT_NONE:
            case HRTRT_VOID:
            case HRTRT_LB:
            case HRTRT_LE:
            case HRTRT_DOTE:
            case HRTRT_NIL:
            case HRTRT_T:
            case -3:
                made = OdResBuf::newRb(code);
                break;
            case HRTRT_REAL:
            case HRTRT_ANGLE:
            case HRTRT_ORINT:
                if (kind == OdDxfCode::Double || kind == OdDxfCode::Angle)
                    made = OdResBuf::newRb(code, item->resval.rreal);
                break;
            case HRTRT_POINT:
                // Only x and y are read here; a code classed as HRTRT_3DPOINT goes to its own case
                // further down, which keeps z.
                if (kind == OdDxfCode::Point)
                    made = OdResBuf::newRb(code, OdGePoint2d(item->resval.rpoint[0], item->resval.rpoint[1]));
                break;
            case HRTRT_SHORT:
                if (kind == OdDxfCode::Bool)
                    made = OdResBuf::newRb(code, item->resval.rint != 0);
                else if (kind == OdDxfCode::Integer8) {
                    // The byte is set through setInt8 after the buffer is made, as the value
                    // overloads used beside it are for other widths. Only the low eight bits
                    // survive: 300 is stored as 44.
                    made = OdResBuf::newRb(code);
                    made->setInt8(static_cast<std::int8_t>(item->resval.rint & 0xff));
                } else if (kind == OdDxfCode::Integer16)
                    made = OdResBuf::newRb(code, item->resval.rint);
                else if (kind == OdDxfCode::Integer32)
                    made = OdResBuf::newRb(code, static_cast<std::int32_t>(item->resval.rint));
                break;
            case HRTRT_STR:
                if (kind == OdDxfCode::Name || kind == OdDxfCode::String || kind == OdDxfCode::LayerName ||
                    kind == OdDxfCode::Handle)
                    made = OdResBuf::newRb(code, OdString(HrtWideToString(item->resval.rstring)));
                break;
            case HRTRT_ENAME: {
                OdDbObjectId id;
                // The range test relies on the id kinds standing together in the enumeration from
                // ObjectId to HardOwnershipId. A plain entity name is let through by its code. A
                // name that GetObjectId cannot resolve makes no buffer.
                if ((kind >= OdDxfCode::ObjectId && kind <= OdDxfCode::HardOwnershipId) || code == HRTRT_ENAME)
                    if (CZrAPI::GetObjectId(id, item->resval.rlname) == HRT_NORM)
                        made = OdResBuf::newRb(code, id);
                break;
            }
            case HRTRT_PICKS:
                // The set the registry holds under the name (none gives no
                // buffer), as a copy the buffer alone owns: the registry frees
                // its sets when their add-on or routine lets them go, and a
                // command may keep its answers for longer.
                if (CHRTSelectionSets* sets = GetSelectionSets())
                    if (auto* set = dynamic_cast<CZrSelectionSetImpl*>(sets->Find(item->resval.rlname))) {
                        OdSmartPtr<CZrSelectionSetImplPrivate> copy =
                            OdRxObjectImpl<CZrSelectionSetImplPrivate>::createObject(set->GetDocument(), false);
                        if (copy.isNull())
                            break;
                        copy->SetIdArray(set, false, true);
                        // The buffer gets the pick set code itself rather than the item's
                        // `restype`, and then holds the copy made above, not the registry's set.
                        made = OdResBuf::newRb(OdResBuf::kRtPickSet);
                        made->setPickSet(copy.get());
                    }
                break;
            case HRTRT_3DPOINT:
                if (kind == OdDxfCode::Point)
                    made = OdResBuf::newRb(
                        code, OdGePoint3d(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]));
                break;
            case HRTRT_LONG:
                if (kind == OdDxfCode::Integer32)
                    made = OdResBuf::newRb(code, item->resval.rlong);
                break;
            case HRTRT_BINARY:
                if (kind == OdDxfCode::BinaryChunk) {
                    OdBinaryData bytes;
                    // A null or empty chunk still makes a buffer, with no bytes in it, so the item
                    // keeps its place in the chain.
                    if (item->resval.rbinary.buf != nullptr && item->resval.rbinary.clen > 0)
                        bytes.assign(item->resval.rbinary.buf, item->resval.rbinary.buf + item->resval.rbinary.clen);
                    made = OdResBuf::newRb(1004, bytes);
                }
                break;
            // The buffers made so far are released by the smart pointers when this returns.
            default:
                return HRT_ERROR;
            }
            if (made.isNull())
                continue;
            // The first buffer made becomes the head, which need not come from the first item,
            // since earlier ones may have been skipped.
            if (last.isNull())
                first = made;
            else
                last->setNext(made.get());
            last = made;
        }
        chain = first;
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

// This and the two case functions below know the ASCII ranges only and do not consult the locale;
// ToUpper and ToLower return a code outside their range unchanged. ToUpper of 98 ('b') is 98 - 97
// + 65 = 66 ('B').
int32_t CZrAPIImpl::IsDigit(int32_t code)
{
    return code >= '0' && code <= '9' ? 1 : 0;
}

int32_t CZrAPIImpl::ToUpper(int32_t code)
{
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

int32_t CZrAPIImpl::ToLower(int32_t code)
{
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

// Direction from one point to the other in the XY plane, in radians from 0 up to a full turn; z is
// ignored. Coincident points give 0.
double CZrAPIImpl::Angle(const hrt_point from, const hrt_point to)
{
    // Differences below 1e-10 count as none, so a direction that only
    // rounding tilts off an axis answers the axis' own angle.
    const double dx = to[0] - from[0];
    const double dy = to[1] - from[1];
    // The axes are settled before atan2: from (0, 0), the point (-1, 0) gives pi here, and (0, -2)
    // gives 3 * pi / 2 in the next test.
    if (std::abs(dy) < 1e-10)
        return dx >= 0 ? 0.0 : M_PI;
    if (std::abs(dx) < 1e-10)
        return dy >= 0 ? M_PI / 2 : 3 * M_PI / 2;
    // atan2 answers between -pi and pi, so the lower half plane needs a full turn added: a
    // difference of (1, -1) gives -pi / 4, returned as 7 * pi / 4.
    const double angle = std::fmod(std::atan2(dy, dx), 2 * M_PI);
    return angle < 0 ? angle + 2 * M_PI : angle;
}

// Unlike Angle, this takes z into account: from (0, 0, 0) to (2, 3, 6) is 7.
double CZrAPIImpl::Distance(const hrt_point a, const hrt_point b)
{
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

// Moves the point in the XY plane and keeps its z: (1, 2, 5) at angle pi / 2 and distance 3 gives
// (1, 5, 5) up to rounding. Both coordinates are computed before `out` is written, so `out` may be
// the same array as `point`.
void CZrAPIImpl::PolarPoint(const hrt_point point, double angle, double distance, hrt_point out)
{
    const double x = point[0] + distance * std::cos(angle);
    const double y = point[1] + distance * std::sin(angle);
    out[2] = point[2];
    out[0] = x;
    out[1] = y;
}

int32_t CZrAPIImpl::ColorIndexToRGB(int32_t index)
{
    // Only the palette's 256 entries have a colour; ByLayer and beyond do not.
    if ((index & 0xffff) > 255)
        return HRT_ERROR;
    const ODCOLORREF colour = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(index & 0xff));
    // Packed with red in the highest of three bytes: red 255, green 128, blue 0 gives 16711680 +
    // 32768 = 16744448.
    return ODGETRED(colour) * 65536 + ODGETGREEN(colour) * 256 + ODGETBLUE(colour);
}

// The converted strings are held in locals because the wide form gets pointers into them. The wide
// form ignores both texts and answers 65535.
int32_t CZrAPIImpl::ReservedPairA(const char* a, const char* b)
{
    const QString wideA = HrtNarrowToString(a);
    const QString wideB = HrtNarrowToString(b);
    return ReservedPairW(reinterpret_cast<const char16_t*>(wideA.utf16()),
                         reinterpret_cast<const char16_t*>(wideB.utf16()));
}

int32_t CZrAPIImpl::ReservedPairW(const char16_t*, const char16_t*)
{
    ResetErrno();
    return 65535;
}

int32_t CZrAPIImpl::ReservedEntityFunction(int32_t, int32_t)
{
    ResetErrno();
    return 0;
}

void CZrAPIImpl::Reserved263()
{
    ResetErrno();
}

int32_t CZrAPIImpl::TableReservedW(const char16_t*, int32_t)
{
    // The one reserved operation that leaves ERRNO as it is.
    return HRT_ERROR;
}

// Lets a caller pass no list pointer and still learn whether the chain converts; the records made
// are then freed here. After a failure `converted` is still null, so `*list` becomes null too.
int32_t CZrAPIImpl::ConvertFromResBufPtr(const OdResBufPtr& chain, hrt_resbufW** list, bool withExtendedData,
                                         bool insertMarker)
{
    hrt_resbufW* converted = nullptr;
    const int32_t result = ConvertFromResBufChain(chain.get(), &converted, withExtendedData, insertMarker);
    if (list != nullptr)
        *list = converted;
    else
        HrtFreeListW(converted);
    return result;
}

// The reverse of ConvertToResBufChain: appends one record for each buffer until the chain ends or
// extended data is not wanted. A null chain gives a null list and HRT_NORM. Here a kind without a
// case is an error, not a skipped item. On failure the records made so far are freed and `*list`
// stays null.
int32_t CZrAPIImpl::ConvertFromResBufChain(OdResBuf* chain, hrt_resbufW** list, bool withExtendedData,
                                           bool insertMarker)
{
    if (list == nullptr)
        return HRT_ERROR;
    *list = nullptr;
    hrt_resbufW* result = nullptr;
    bool markerAdded = false;
    try {
        for (OdResBufPtr buffer(chain); !buffer.isNull(); buffer = buffer->next()) {
            const int code = buffer->restype();
            // Codes 1001 to 1999 are extended data. When they are not wanted, the first one ends
            // the conversion with HRT_NORM, so nothing behind it is converted either. When a
            // marker is wanted, one -3 item goes in ahead of the first of them.
            if (code >= 1001 && code <= 1999) {
                if (!withExtendedData)
                    break;
                if (insertMarker && !markerAdded) {
                    // The marker's value is read as a whole value block: hand it a zeroed one.
                    const hrt_resbufW zero{};
                    if (HrtAppendItemW(result, -3, &zero.resval, 0, 0.0) != 0)
                        throw std::bad_alloc();
                    markerAdded = true;
                }
            }
            // A -3 buffer opens extended data by itself, so it ends the walk just as a code from
            // 1001 on does.
            if (code == -3 && !withExtendedData)
                break;
            int appended = 0;
            switch (OdDxfCode::getType(code)) {
            case OdDxfCode::Name:
            case OdDxfCode::String:
            case OdDxfCode::LayerName: {
                const OdString& text = buffer->getString();
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), text.c_str(), 0, 0.0);
                break;
            }
            case OdDxfCode::Handle: {
                // A handle travels as text in upper-case hexadecimal without a prefix: the value
                // 687 becomes "2AF".
                const QString hex = QString::number(buffer->getHandle().value(), 16).toUpper();
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), hex.utf16(), 0, 0.0);
                break;
            }
            case OdDxfCode::Bool:
            case OdDxfCode::Integer8:
            case OdDxfCode::Integer16: {
                const OdDxfCode::Type kind = OdDxfCode::getType(code);
                // The three small kinds are all brought to a 16-bit integer, because
                // HrtAppendItemW is given only an address and must find the same width behind it.
                const int16_t value = kind == OdDxfCode::Bool       ? (buffer->getBool() ? 1 : 0)
                                      : kind == OdDxfCode::Integer8 ? buffer->getInt8()
                                                                    : buffer->getInt16();
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), &value, 0, 0.0);
                break;
            }
            case OdDxfCode::Integer32: {
                const int32_t value = buffer->getInt32();
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), &value, 0, 0.0);
                break;
            }
            case OdDxfCode::Double:
            case OdDxfCode::Angle: {
                const double value = buffer->getDouble();
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), &value, 0, 0.0);
                break;
            }
            case OdDxfCode::Point: {
                const OdGePoint3d point = buffer->getPoint3d();
                double value[3] = {point.x, point.y, point.z};
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), value, 0, point.z);
                break;
            }
            case OdDxfCode::BinaryChunk: {
                const OdBinaryData& bytes = buffer->getBinaryChunk();
                // The length goes over as a 16-bit number, so it is held to 32767; without the
                // limit the cast could turn a larger size negative.
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), bytes.data(),
                                          static_cast<int16_t>(std::min<std::size_t>(bytes.size(), INT16_MAX)), 0.0);
                break;
            }
            case OdDxfCode::ObjectId:
            case OdDxfCode::SoftPointerId:
            case OdDxfCode::HardPointerId:
            case OdDxfCode::SoftOwnershipId:
            case OdDxfCode::HardOwnershipId: {
                // Zeroed first, so the record has a defined name even if none is written to it.
                hrt_name name = {0, 0};
                CZrAPI::GetADSName(name, buffer->getObjectId(GetDatabaseIfAny()));
                appended = HrtAppendItemW(result, static_cast<int16_t>(code), name, 0, 0.0);
                break;
            }
            default:
                HrtFreeListW(result);
                return HRT_ERROR;
            }
            // Thrown only to reach the handler below, which frees the partial list in one place.
            if (appended != 0)
                throw std::bad_alloc();
        }
    } catch (...) {
        HrtFreeListW(result);
        return HRT_ERROR;
    }
    *list = result;
    return HRT_NORM;
}

// Puts a new record at the head of the list, so `*list` must be null or a valid list on entry. If
// no record can be made, the list is left alone.
int32_t CZrAPIImpl::PrependPointItem(hrt_resbufW** list, int16_t type, const double* value)
{
    if (list == nullptr)
        return HRT_ERROR;
    hrt_resbufW* item = HrtNewRecordW(type);
    if (item == nullptr)
        return HRT_ERROR;
    // 24 bytes are three doubles, so `value` has to supply x, y and z. Without a value the record
    // keeps what HrtNewRecordW gave it.
    if (value != nullptr)
        std::memcpy(item->resval.rpoint, value, 24);
    item->rbnext = *list;
    *list = item;
    return HRT_NORM;
}

// Turns the list's type item, group code 0, into an entity name item with code -1, in place. A
// list without such an item is returned unchanged with GetResBuf's code.
int32_t CZrAPIImpl::ReplaceTypeWithEntityName(hrt_resbufW* list, const hrt_name name)
{
    hrt_resbufW* found = nullptr;
    const int32_t result = CZrAPI::GetResBuf(list, 0, found);
    if (result != HRT_NORM)
        return result;
    // The type string has to go before the name is written: both lie in the same value block, and
    // the pointer would be lost.
    HrtFreeMemory(found->resval.rstring);
    found->restype = -1;
    // No name gives the pair (0, 0).
    found->resval.rlname[0] = name ? name[0] : 0;
    found->resval.rlname[1] = name ? name[1] : 0;
    return HRT_NORM;
}
