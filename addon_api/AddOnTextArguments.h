#pragma once

// Texts, buffers and lists at the add-on boundary, shared by the operations
// of both widths: narrow arguments and lists made wide (a null text stays
// null), results copied into a caller's buffer cut to fit with a terminating
// zero, lists of names, and wide result lists made narrow.
#include "platform/kernel/HrtResBuf.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace addon_text {

// A narrow argument as the wide form takes it.
class WideArgument
{
public:
    explicit WideArgument(const char* narrow) : m_null(narrow == nullptr), m_text(HrtNarrowToString(narrow)) {}
    const char16_t* get() const { return m_null ? nullptr : reinterpret_cast<const char16_t*>(m_text.utf16()); }

private:
    bool m_null;
    QString m_text;
};

inline QString Text(const char16_t* text)
{
    return HrtWideToString(text);
}

// At most size - 1 characters and a zero; nothing when there is no room.
inline void CopyToBuffer(const QString& text, char16_t* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return;
    const qsizetype count = std::min<qsizetype>(text.size(), size - 1);
    std::memcpy(buffer, text.utf16(), static_cast<size_t>(count) * sizeof(char16_t));
    buffer[count] = 0;
}

// The UTF-8 form cut to at most size - 1 bytes without splitting a
// character, and a zero.
inline void CopyToBuffer(const QString& text, char* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return;
    const QByteArray bytes = text.toUtf8();
    qsizetype count = std::min<qsizetype>(bytes.size(), size - 1);
    while (count > 0 && count < bytes.size() && (static_cast<unsigned char>(bytes[count]) & 0xC0) == 0x80)
        --count;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(count));
    buffer[count] = 0;
}

// A list of type-5005 items, one per name; null for none or when memory runs out.
inline hrt_resbufW* NameList(const QStringList& names)
{
    hrt_resbufW* head = nullptr;
    for (const QString& name : names) {
        if (HrtAppendItemW(head, HRTRT_STR, name.utf16(), 0, 0.0) != 0) {
            HrtFreeListW(head);
            return nullptr;
        }
    }
    return head;
}

// Links `items` after the last record of the caller's list (or makes them
// the list), so nothing the caller held is cut off.
template <class Record>
void AppendAfterLast(Record** list, Record* items)
{
    if (*list == nullptr) {
        *list = items;
        return;
    }
    Record* last = *list;
    while (last->rbnext != nullptr)
        last = last->rbnext;
    last->rbnext = items;
}

// A narrow list made wide for `call` (the wide form) and freed after it; a
// list that cannot be made wide (memory ran out) answers `failed` without the
// call. A null list is passed on as null.
template <class Call>
int32_t WithWideList(const hrt_resbufA* list, int32_t failed, Call call)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    if (list != nullptr && wide == nullptr)
        return failed;
    const int32_t result = call(wide);
    HrtFreeListW(wide);
    return result;
}

// A wide result list as its narrow form; the wide list is freed.
inline hrt_resbufA* NarrowList(hrt_resbufW* wide)
{
    hrt_resbufA* narrow = wide ? HrtConvertListToA(wide) : nullptr;
    HrtFreeListW(wide);
    return narrow;
}

} // namespace addon_text
