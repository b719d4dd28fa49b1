/*
 * Builds, copies, converts and frees the linked records that cross the add-on boundary, in a wide
 * and a narrow form served by the same templates. Each record sits in a larger block whose trailer
 * points at a counted header, so records can be released one by one and the header goes with the
 * last of them. Appending reserves a zeroed record, then stores a copy of the value as the group
 * code's value type demands; freeing resolves the type the same way to know what the record owns.
 * Failed allocations are reported by return value after partly built work is undone.
 */
#include "platform/kernel/HrtResBuf.h"

#include "platform/drawing/OdAlloc.h"

#include <cstring>
#include <type_traits>

namespace {

// One per chain the builder grows; a record made alone has its own.
struct ResBufListHeader
{
    // Records still alive that point at this header; ReleaseBlock frees the header when this falls
    // to zero.
    int32_t count;
    void* first;
    // Lets an append skip the walk to the end. Null once that record has been released, and
    // AppendBlock then searches for the end.
    void* last;
};

// What the allocator hands out for a record: the public record followed by
// the trailer that lets the interface's free operation find the header.
struct WideBlock
{
    // Must stay the first member: BlockOf turns a record pointer into a block pointer by a plain
    // cast.
    hrt_resbufW record;
    ResBufListHeader* header;
    // Nonzero makes FreeList leave the record alone. AppendBlock zeroes it, so records built here
    // are freed normally.
    int16_t foreign;
    int16_t reserved;
};

#pragma pack(push, 2)
// Packing limits the header pointer's alignment to two bytes, so it follows the record without
// wider padding. Building and freeing must agree on that offset.
struct NarrowBlock
{
    hrt_resbufA record;
    ResBufListHeader* header;
};
#pragma pack(pop)

WideBlock* BlockOf(hrt_resbufW* record)
{
    return reinterpret_cast<WideBlock*>(record);
}
NarrowBlock* BlockOf(hrt_resbufA* record)
{
    return reinterpret_cast<NarrowBlock*>(record);
}

// Turns an exception from the allocator into null, so callers need one null check and can undo
// their work before returning.
void* Allocate(std::size_t bytes)
{
    try {
        return odrxAlloc(bytes);
    } catch (...) {
        return nullptr;
    }
}

// Adds a zeroed record to the end of the chain and returns it, or null with the chain unchanged. A
// null `head` starts a chain with a fresh header and is set to the new record; otherwise the
// record joins the header of the first one.
template <class Record, class Block>
Record* AppendBlock(Record*& head, int16_t type)
{
    ResBufListHeader* header = nullptr;
    bool madeHeader = false;
    if (head == nullptr) {
        header = static_cast<ResBufListHeader*>(Allocate(sizeof(ResBufListHeader)));
        if (header == nullptr)
            return nullptr;
        header->count = 0;
        header->first = nullptr;
        header->last = nullptr;
        madeHeader = true;
    } else {
        header = BlockOf(head)->header;
    }
    auto* block = static_cast<Block*>(Allocate(sizeof(Block)));
    if (block == nullptr) {
        // An existing header still belongs to the records of the chain, so only one made in this
        // call is dropped.
        if (madeHeader)
            odrxFree(header);
        return nullptr;
    }
    // Zeroing gives a null link, a zero foreign mark and null value pointers, so the record can be
    // linked or released before a value is stored.
    std::memset(static_cast<void*>(block), 0, sizeof(Block));
    block->header = header;
    ++header->count;
    Record* record = &block->record;
    if (header->last != nullptr)
        static_cast<Record*>(header->last)->rbnext = record;
    else if (head != nullptr) {
        // A chain whose header lost track of its end: link after the real last.
        Record* last = head;
        while (last->rbnext != nullptr)
            last = last->rbnext;
        last->rbnext = record;
    }
    if (header->first == nullptr)
        header->first = record;
    header->last = record;
    record->restype = type;
    if (head == nullptr)
        head = record;
    return record;
}

// Releases one record's share of its header and the record itself (not what
// its value owns).
template <class Record>
void ReleaseBlock(Record* record)
{
    ResBufListHeader* header = BlockOf(record)->header;
    if (header != nullptr) {
        // Clearing the ends keeps the header from pointing at freed memory while other records
        // still use it.
        if (header->last == record)
            header->last = nullptr;
        if (header->first == record)
            header->first = nullptr;
        if (--header->count <= 0)
            odrxFree(header);
    }
    odrxFree(record);
}

// Frees the text or chunk a record owns but leaves the pointer in place, so the record must be
// released right after. Ownership is read from restype, which must still give the value type the
// value was stored under.
template <class Record>
void FreeValue(Record* record)
{
    const int32_t valueType = HrtGroupCodeType(record->restype);
    if (HrtIsTextType(valueType)) {
        if (record->resval.rstring != nullptr)
            odrxFree(record->resval.rstring);
    } else if (valueType == HRTRT_BINARY) {
        if (record->resval.rbinary.buf != nullptr)
            odrxFree(record->resval.rbinary.buf);
    }
}

// Fills a zeroed record from `value`; answers 0, or -1 when a copy cannot be allocated.
// `valueType` decides how many bytes are read, so `value` must point at data of that kind. A null
// `value` is accepted and leaves a text null and a number zero.
template <class Record>
int StoreValue(Record* record, int32_t valueType, const void* value, int16_t chunkLength, double elevation)
{
    if (HrtIsTextType(valueType)) {
        using Char = std::remove_pointer_t<decltype(record->resval.rstring)>;
        const auto* text = static_cast<const Char*>(value);
        if (text == nullptr)
            return 0;
        Char* copy = nullptr;
        if constexpr (sizeof(Char) == 1)
            copy = HrtCopyStringA(text);
        else
            copy = HrtCopyStringW(text);
        if (copy == nullptr)
            return -1;
        record->resval.rstring = copy;
        return 0;
    }
    switch (valueType) {
    case HRTRT_BINARY: {
        // A negative length counts as zero. The extra byte holds a closing zero that clen does not
        // count: length 3 allocates 4 bytes, and length 0 still gives a one-byte buffer.
        const int length = chunkLength < 0 ? 0 : chunkLength;
        auto* bytes = static_cast<char*>(Allocate(static_cast<std::size_t>(length) + 1));
        if (bytes == nullptr)
            return -1;
        if (length > 0 && value != nullptr)
            std::memcpy(bytes, value, static_cast<std::size_t>(length));
        else if (length > 0)
            std::memset(bytes, 0, static_cast<std::size_t>(length));
        bytes[length] = 0;
        record->resval.rbinary.clen = static_cast<int16_t>(length);
        record->resval.rbinary.buf = bytes;
        return 0;
    }
    case HRTRT_REAL:
    case HRTRT_ENAME:
        if (value != nullptr)
            std::memcpy(&record->resval, value, 8);
        return 0;
    case HRTRT_SHORT:
        if (value != nullptr)
            std::memcpy(&record->resval.rint, value, sizeof(int16_t));
        return 0;
    case HRTRT_LONG:
        if (value != nullptr)
            std::memcpy(&record->resval.rlong, value, sizeof(int32_t));
        return 0;
    default:
        // The remaining types read a full 24 bytes, so the caller must supply that many even when
        // fewer carry meaning.
        if (value != nullptr)
            std::memcpy(&record->resval, value, 24);
        // Tests the record's own type, not the resolved one: group code 10 keeps the third
        // coordinate found in `value`, while HRTRT_POINT takes `elevation`.
        if (record->restype == HRTRT_POINT)
            record->resval.rpoint[2] = elevation;
        return 0;
    }
}

// Appends in two steps, AppendBlock then StoreValue, and undoes the first when the second fails.
template <class Record, class Block>
int AppendItem(Record*& head, int16_t type, const void* value, int16_t chunkLength, double elevation)
{
    Record* before = head;
    Record* record = AppendBlock<Record, Block>(head, type);
    if (record == nullptr)
        return -1;
    if (StoreValue(record, HrtGroupCodeType(type), value, chunkLength, elevation) != 0) {
        // Unlink the half-made record again so the chain is as it was.
        if (before == nullptr) {
            head = nullptr;
        } else {
            Record* last = before;
            while (last->rbnext != record)
                last = last->rbnext;
            last->rbnext = nullptr;
            // The next append links after whatever this names, so it must go back to the old end.
            BlockOf(before)->header->last = last;
        }
        ReleaseBlock(record);
        return -1;
    }
    return 0;
}

// The null head makes the append function create a header for this record alone, so it can be
// freed as a list of one.
template <class Record>
Record* NewRecord(int16_t type, Record* (*append)(Record*&, int16_t))
{
    Record* head = nullptr;
    Record* record = append(head, type);
    return record;
}

// Frees each record's value before the record itself. Headers go by their own counts, so one list
// may hold records of several headers, as the copies made by DuplicateList do.
template <class Record>
void FreeList(Record* list)
{
    while (list != nullptr) {
        Record* next = list->rbnext;
        if constexpr (std::is_same_v<Record, hrt_resbufW>) {
            if (BlockOf(list)->foreign != 0) {
                // A foreign record stays alive, so it must not keep a link to a record about to be
                // freed. In the list foreign F1, foreign F2, own A, F1 keeps its link to F2, F2's
                // link is cleared and A is freed.
                if (next != nullptr && BlockOf(next)->foreign == 0)
                    list->rbnext = nullptr;
                list = next;
                continue;
            }
        }
        FreeValue(list);
        ReleaseBlock(list);
        list = next;
    }
}

// Gives each copied record a header of its own and links the records by hand. `copy` is set only
// when the whole list is done; a failure frees the partial list and leaves it null.
template <class Record, class Block>
int32_t DuplicateList(const Record* list, Record*& copy)
{
    copy = nullptr;
    if (list == nullptr)
        return HRT_ERROR;
    Record* first = nullptr;
    Record* previous = nullptr;
    for (const Record* item = list; item != nullptr; item = item->rbnext) {
        Record* alone = nullptr;
        Record* record = AppendBlock<Record, Block>(alone, item->restype);
        if (record == nullptr) {
            FreeList(first);
            return HRT_NOMEM;
        }
        if (previous != nullptr)
            previous->rbnext = record;
        else
            first = record;
        previous = record;
        // For text and chunks this also copies the source's pointer. It has to be nulled before an
        // allocation can fail, or FreeList would free memory the source list owns.
        std::memcpy(&record->resval, &item->resval, sizeof(record->resval));
        const int32_t valueType = HrtGroupCodeType(item->restype);
        bool failed = false;
        if (HrtIsTextType(valueType)) {
            record->resval.rstring = nullptr;
            if (item->resval.rstring != nullptr) {
                if constexpr (std::is_same_v<Record, hrt_resbufW>)
                    record->resval.rstring = HrtCopyStringW(item->resval.rstring);
                else
                    record->resval.rstring = HrtCopyStringA(item->resval.rstring);
                failed = record->resval.rstring == nullptr;
            }
        } else if (valueType == HRTRT_BINARY) {
            record->resval.rbinary.buf = nullptr;
            const int length = item->resval.rbinary.clen;
            // An empty or missing chunk becomes length 0 with a null buffer, whereas StoreValue
            // allocates at least one byte.
            if (length <= 0 || item->resval.rbinary.buf == nullptr) {
                record->resval.rbinary.clen = 0;
            } else {
                auto* bytes = static_cast<char*>(Allocate(static_cast<std::size_t>(length) + 1));
                failed = bytes == nullptr;
                if (bytes != nullptr) {
                    std::memcpy(bytes, item->resval.rbinary.buf, static_cast<std::size_t>(length));
                    bytes[length] = 0;
                    record->resval.rbinary.buf = bytes;
                }
            }
        }
        if (failed) {
            FreeList(first);
            return HRT_NOMEM;
        }
    }
    copy = first;
    return HRT_NORM;
}

hrt_resbufW* AppendWide(hrt_resbufW*& head, int16_t type)
{
    return AppendBlock<hrt_resbufW, WideBlock>(head, type);
}
hrt_resbufA* AppendNarrow(hrt_resbufA*& head, int16_t type)
{
    return AppendBlock<hrt_resbufA, NarrowBlock>(head, type);
}

} // namespace

// Settles the special codes first, then folds 1000 to 2000 onto the table by the last three digits
// and searches the ranges. For example, 1040 becomes 40 and gives HRTRT_REAL, while 70 gives
// HRTRT_SHORT directly.
int32_t HrtGroupCodeType(int32_t code)
{
    if (code == 340)
        return HRTRT_ENAME;
    if (code >= -10 && code <= -1) {
        if (code == -1 || code == -2)
            return HRTRT_ENAME;
        if (code == -4 || code == -5 || code == -10)
            return HRTRT_STR;
        return code;
    }
    int32_t n = code;
    if (code >= 1000 && code <= 2000) {
        // Both must be caught before folding: 1004 would land on 4, a text, and 1071 on 71, a
        // short.
        if (code == 1004)
            return HRTRT_BINARY;
        if (code == 1071)
            return HRTRT_LONG;
        n = code % 1000;
    } else if (code < 0 || code > 1000) {
        return code;
    }
    struct Range
    {
        int from, to;
        int32_t type;
    };
    static constexpr Range kRanges[] = {
        {0, 9, HRTRT_STR},       {10, 19, HRTRT_3DPOINT},  {20, 49, HRTRT_REAL},      {50, 59, HRTRT_ANGLE},
        {60, 79, HRTRT_SHORT},   {90, 99, HRTRT_LONG},     {100, 109, HRTRT_STR},     {110, 139, HRTRT_3DPOINT},
        {140, 159, HRTRT_REAL},  {160, 179, HRTRT_SHORT},  {210, 239, HRTRT_3DPOINT}, {270, 299, HRTRT_SHORT},
        {300, 309, HRTRT_STR},   {310, 319, HRTRT_BINARY}, {320, 369, HRTRT_ENAME},   {370, 389, HRTRT_SHORT},
        {390, 399, HRTRT_ENAME}, {400, 409, HRTRT_SHORT},  {410, 419, HRTRT_STR},     {420, 427, HRTRT_LONG},
        {430, 437, HRTRT_STR},   {440, 447, HRTRT_LONG},   {450, 459, HRTRT_LONG},    {460, 469, HRTRT_REAL},
        {470, 479, HRTRT_STR},   {900, 909, HRTRT_STR},    {910, 919, HRTRT_3DPOINT}, {920, 949, HRTRT_REAL},
        {960, 979, HRTRT_SHORT}, {999, 999, HRTRT_STR},
    };
    for (const Range& range : kRanges)
        if (n >= range.from && n <= range.to)
            return range.type;
    // Gives back the code itself and not the folded `n`: 1080 falls in a gap and returns 1080, not
    // 80.
    return code;
}

// Expects a result of HrtGroupCodeType, not a raw group code. Storing, copying and freeing share
// this test, so they agree on which records own a text.
bool HrtIsTextType(int32_t valueType)
{
    return valueType == HRTRT_STR || valueType == HRTRT_POINTER;
}

char* HrtAllocStringA(int32_t length)
{
    if (length < 0)
        return nullptr;
    auto* text = static_cast<char*>(Allocate(static_cast<std::size_t>(length) + 1));
    if (text != nullptr)
        text[0] = 0;
    return text;
}

char16_t* HrtAllocStringW(int32_t length)
{
    if (length < 0)
        return nullptr;
    auto* text = static_cast<char16_t*>(Allocate(2 * static_cast<std::size_t>(length) + 2));
    if (text != nullptr)
        text[0] = 0;
    return text;
}

void HrtFreeMemory(void* block)
{
    if (block != nullptr)
        odrxFree(block);
}

char16_t* HrtCopyStringW(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    // Keeps the length within what the allocator's int32_t parameter can hold.
    if (length > 0x7ffffffe)
        return nullptr;
    char16_t* copy = HrtAllocStringW(static_cast<int32_t>(length));
    if (copy != nullptr)
        std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    return copy;
}

char* HrtCopyStringA(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    if (length > 0x7ffffffe)
        return nullptr;
    char* copy = HrtAllocStringA(static_cast<int32_t>(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// Takes the length from the string, so zero units inside it are copied too, and a null QString
// gives an empty text rather than null.
char16_t* HrtCopyStringW(const QString& text)
{
    char16_t* copy = HrtAllocStringW(static_cast<int32_t>(text.size()));
    if (copy != nullptr) {
        std::memcpy(copy, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
        copy[text.size()] = 0;
    }
    return copy;
}

int HrtAppendItemW(hrt_resbufW*& head, int16_t type, const void* value, int16_t chunkLength, double elevation)
{
    return AppendItem<hrt_resbufW, WideBlock>(head, type, value, chunkLength, elevation);
}

int HrtAppendItemA(hrt_resbufA*& head, int16_t type, const void* value, int16_t chunkLength, double elevation)
{
    return AppendItem<hrt_resbufA, NarrowBlock>(head, type, value, chunkLength, elevation);
}

hrt_resbufW* HrtNewRecordW(int16_t type)
{
    return NewRecord<hrt_resbufW>(type, &AppendWide);
}
hrt_resbufA* HrtNewRecordA(int16_t type)
{
    return NewRecord<hrt_resbufA>(type, &AppendNarrow);
}

void HrtFreeListW(hrt_resbufW* list)
{
    FreeList(list);
}
void HrtFreeListA(hrt_resbufA* list)
{
    FreeList(list);
}

int32_t HrtDuplicateListW(const hrt_resbufW* list, hrt_resbufW*& copy)
{
    return DuplicateList<hrt_resbufW, WideBlock>(list, copy);
}

int32_t HrtDuplicateListA(const hrt_resbufA* list, hrt_resbufA*& copy)
{
    return DuplicateList<hrt_resbufA, NarrowBlock>(list, copy);
}

QString HrtNarrowToString(const char* text)
{
    return text == nullptr ? QString() : QString::fromUtf8(text);
}

QString HrtWideToString(const char16_t* text)
{
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

// Rebuilds the list through the builder, so the result owns its texts and chunks and the source
// stays untouched.
hrt_resbufW* HrtConvertListToW(const hrt_resbufA* list)
{
    hrt_resbufW* result = nullptr;
    for (const hrt_resbufA* item = list; item != nullptr; item = item->rbnext) {
        const int32_t valueType = HrtGroupCodeType(item->restype);
        int failed = 0;
        if (HrtIsTextType(valueType)) {
            const QString text = HrtNarrowToString(item->resval.rstring);
            // Testing the source pointer keeps a null text null instead of turning it into an
            // empty one. The builder copies the units while `text` is still alive.
            failed = HrtAppendItemW(result, item->restype, item->resval.rstring ? text.utf16() : nullptr, 0, 0.0);
        } else if (valueType == HRTRT_BINARY) {
            failed = HrtAppendItemW(result, item->restype, item->resval.rbinary.buf, item->resval.rbinary.clen, 0.0);
        } else {
            hrt_valueW value{};
            std::memcpy(&value, &item->resval, sizeof(value));
            // StoreValue overwrites the third coordinate of an HRTRT_POINT with the elevation, so
            // the source's own coordinate is passed to preserve it.
            failed = HrtAppendItemW(result, item->restype, &value, 0, item->resval.rpoint[2]);
        }
        if (failed != 0) {
            HrtFreeListW(result);
            return nullptr;
        }
    }
    return result;
}

// Mirrors HrtConvertListToW, encoding the texts as UTF-8, so a text's length in units can change.
hrt_resbufA* HrtConvertListToA(const hrt_resbufW* list)
{
    hrt_resbufA* result = nullptr;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        const int32_t valueType = HrtGroupCodeType(item->restype);
        int failed = 0;
        if (HrtIsTextType(valueType)) {
            const QByteArray text = HrtWideToString(item->resval.rstring).toUtf8();
            failed = HrtAppendItemA(result, item->restype, item->resval.rstring ? text.constData() : nullptr, 0, 0.0);
        } else if (valueType == HRTRT_BINARY) {
            failed = HrtAppendItemA(result, item->restype, item->resval.rbinary.buf, item->resval.rbinary.clen, 0.0);
        } else {
            hrt_valueA value{};
            std::memcpy(&value, &item->resval, sizeof(value));
            failed = HrtAppendItemA(result, item->restype, &value, 0, item->resval.rpoint[2]);
        }
        if (failed != 0) {
            HrtFreeListA(result);
            return nullptr;
        }
    }
    return result;
}
