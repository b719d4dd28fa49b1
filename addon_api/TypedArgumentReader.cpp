/*
 * Turns a C variable argument list into a chain of result-buffer records, narrow or wide depending
 * on the record type. The public template works on a copy of the list, and the loop behind it
 * takes one code at a time, asks for its value type, pulls a value of that type and appends a
 * record. The value type decides how many bytes are read, so one wrong step would misread
 * everything after it. A fault frees the whole chain, so callers get either a complete list or
 * none.
 */
#include "addon_api/TypedArgumentReader.h"

#include <cstring>
#include <type_traits>

namespace {

// The branch is chosen at compile time because each free function takes its own record type.
// Clearing the pointer is what makes a faulted result carry a null list.
template <class Record>
void FreeRecords(Record*& list)
{
    if constexpr (std::is_same_v<Record, hrt_resbufW>)
        HrtFreeListW(list);
    else
        HrtFreeListA(list);
    list = nullptr;
}

template <class Record>
int AppendRecord(Record*& list, int32_t type, const void* value, int16_t length, double elevation)
{
    if constexpr (std::is_same_v<Record, hrt_resbufW>)
        return HrtAppendItemW(list, static_cast<int16_t>(type), value, length, elevation);
    else
        return HrtAppendItemA(list, static_cast<int16_t>(type), value, length, elevation);
}

template <class Record>
const void* NextText(va_list arguments)
{
    if constexpr (std::is_same_v<Record, hrt_resbufW>)
        return va_arg(arguments, const char16_t*);
    else
        return va_arg(arguments, const char*);
}

template <class Record>
TypedArgumentList<Record> ReadFrom(int32_t first, va_list arguments, double elevation, PlanePointForm points)
{
    TypedArgumentList<Record> read;
    int depth = 0;
    for (int32_t code = first; code != 0; code = va_arg(arguments, int32_t)) {
        const int32_t valueType = HrtGroupCodeType(code);
        // A code without a value type ends the list just as 0 does: no fault is set and the
        // records read so far are kept.
        if (valueType == HRTRT_NONE)
            break;
        hrt_valueW value{};
        // Numbers, points and names travel through the local value; texts and binary data point
        // straight at the caller's memory instead.
        const void* pointer = &value;
        int16_t length = 0;
        int32_t itemType = valueType;
        int32_t itemCode = code;
        switch (valueType) {
        case HRTRT_REAL:
        case HRTRT_ANGLE:
            value.rreal = va_arg(arguments, double);
            break;
        case HRTRT_POINT:
        case HRTRT_ORINT:
        case HRTRT_3DPOINT: {
            const double* given = va_arg(arguments, const double*);
            // A null pointer skips the copy, yet its argument is consumed, so the following codes
            // stay in step. Otherwise the array must be as long as rpoint, even for a plane point.
            if (given != nullptr)
                std::memcpy(value.rpoint, given, sizeof(value.rpoint));
            if (valueType == HRTRT_POINT && points == PlanePointForm::RaiseToSpace) {
                value.rpoint[2] = elevation;
                itemType = HRTRT_3DPOINT;
                itemCode = HRTRT_3DPOINT;
            }
            break;
        }
        case HRTRT_SHORT:
            // A short is promoted to int when passed through "...", so it must be read as int and
            // then cut down.
            value.rint = static_cast<int16_t>(va_arg(arguments, int));
            break;
        case HRTRT_STR:
            // Texts are copied whole, however long.
            pointer = NextText<Record>(arguments);
            break;
        case HRTRT_DXF0:
            // Code 0 would end the argument list, so a text meant for group 0 arrives under this
            // code and gets its real 0 here.
            pointer = NextText<Record>(arguments);
            itemType = HRTRT_STR;
            itemCode = 0;
            break;
        case HRTRT_ENAME:
        case HRTRT_PICKS: {
            const int32_t* given = va_arg(arguments, const int32_t*);
            if (given != nullptr)
                std::memcpy(value.rlname, given, sizeof(value.rlname));
            break;
        }
        case HRTRT_LONG:
            value.rlong = va_arg(arguments, int32_t);
            break;
        case HRTRT_LB:
        case HRTRT_LE:
            depth += valueType == HRTRT_LB ? 1 : -1;
            break;
        // These codes stand alone: no argument is taken, and the next int is the next code.
        case HRTRT_VOID:
        case HRTRT_DOTE:
        case HRTRT_NIL:
        case HRTRT_T:
        case -3:
            break;
        case HRTRT_BINARY:
            length = static_cast<int16_t>(va_arg(arguments, int));
            pointer = va_arg(arguments, const void*);
            break;
        default:
            // Nothing after an unreadable code can be read either: nothing of
            // the list survives.
            FreeRecords(read.list);
            read.fault = TypedArgumentFault::UnknownCode;
            return read;
        }
        if (AppendRecord(read.list, itemType, pointer, length, elevation) != 0) {
            FreeRecords(read.list);
            read.fault = TypedArgumentFault::NoMemory;
            return read;
        }
        // The item was appended under its value type so that the value is stored properly; now the
        // last record gets the caller's own code. An HRTRT_DXF0 text, for example, is appended as
        // HRTRT_STR and ends with restype 0.
        Record* last = read.list;
        while (last->rbnext != nullptr)
            last = last->rbnext;
        last->restype = static_cast<int16_t>(itemCode);
    }
    // Two list begins and one end leave depth at 1, hence unbalanced, but the list is still
    // returned. The fault exits leave this flag at its default true, so check the fault first.
    read.balanced = depth == 0;
    return read;
}

} // namespace

template <class Record>
TypedArgumentList<Record> ReadTypedArguments(int32_t first, va_list arguments, double elevation, PlanePointForm points)
{
    va_list copy;
    va_copy(copy, arguments);
    TypedArgumentList<Record> read = ReadFrom<Record>(first, copy, elevation, points);
    va_end(copy);
    return read;
}

// The template body is visible only here, so these two record types are the ones other sources can
// link against.
template TypedArgumentList<hrt_resbufA> ReadTypedArguments<hrt_resbufA>(int32_t, va_list, double, PlanePointForm);
template TypedArgumentList<hrt_resbufW> ReadTypedArguments<hrt_resbufW>(int32_t, va_list, double, PlanePointForm);
