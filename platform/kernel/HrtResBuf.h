#pragma once

// The records of the add-on interface and the one allocator behind them.
// Every record, list header, text and chunk that crosses the add-on boundary
// comes from the drawing platform's allocator (odrxAlloc), so the shell and
// an add-on can free each other's lists through the interface's own free
// operations. The kernel's converters and the interface object both build
// through these functions; nothing else allocates records.

#include "platform/kernel/CZrAPI.h"

#include <QString>

// The value type of a group code (5001 real, 5005 text, ...); a value-type
// code gives itself, a code with no value type gives itself too.
int32_t HrtGroupCodeType(int32_t code);
// Whether a value type is stored as a text pointer that copying copies and
// freeing frees.
bool HrtIsTextType(int32_t valueType);

// n + 1 bytes / 2n + 2 bytes with the first unit zero; null when n < 0 or on
// allocation failure.
char* HrtAllocStringA(int32_t length);
char16_t* HrtAllocStringW(int32_t length);
void HrtFreeMemory(void* block);
// Copies of a text in memory of the string allocator; null for a null text
// or when the copy cannot be allocated.
char16_t* HrtCopyStringW(const char16_t* text);
char* HrtCopyStringA(const char* text);
char16_t* HrtCopyStringW(const QString& text);

// The list builder: appends one record of `type` to the chain that `head`
// starts (a new chain when null), storing the value by the type's value
// type. `elevation` fills the third coordinate of a 2D point. 0, or -1 when
// memory runs out (the chain is then as it was).
int HrtAppendItemW(hrt_resbufW*& head, int16_t type, const void* value, int16_t chunkLength, double elevation);
int HrtAppendItemA(hrt_resbufA*& head, int16_t type, const void* value, int16_t chunkLength, double elevation);
// One record with all public fields zero and its type set, with a header of
// its own; null when memory runs out.
hrt_resbufW* HrtNewRecordW(int16_t type);
hrt_resbufA* HrtNewRecordA(int16_t type);
// Frees every record of a list and what it owns; a wide record marked
// foreign is left alone.
void HrtFreeListW(hrt_resbufW* list);
void HrtFreeListA(hrt_resbufA* list);
// A copy of a list: kNormal, kError for a null list, kNoBuffer when memory runs out
// (the out list is then null and nothing is leaked).
int32_t HrtDuplicateListW(const hrt_resbufW* list, hrt_resbufW*& copy);
int32_t HrtDuplicateListA(const hrt_resbufA* list, hrt_resbufA*& copy);
// Whole-list conversions between the widths; null for a null list or when
// memory runs out.
hrt_resbufW* HrtConvertListToW(const hrt_resbufA* list);
hrt_resbufA* HrtConvertListToA(const hrt_resbufW* list);

// Narrow text of the add-on boundary (UTF-8) to wide text; null gives "".
QString HrtNarrowToString(const char* text);
QString HrtWideToString(const char16_t* text);
