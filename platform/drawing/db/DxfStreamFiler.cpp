#include "platform/drawing/db/DxfStreamFiler.h"

#include "platform/drawing/db/DxfR12Format.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

DxfStreamFiler::DxfStreamFiler(OdDbDatabase* db, OdDb::DwgVersion version, int precision, const OdString& codePage)
    : m_db(db), m_writer(precision), m_version(version), m_escapes(version < OdDb::vAC21),
      m_codePage(m_escapes && db ? DxfCodePage::named(codePage.isEmpty() ? db->getDWGCODEPAGE() : codePage) : nullptr),
      m_r12(version < OdDb::vAC13)
{}

OdDb::DwgVersion DxfStreamFiler::dwgVersion(OdDb::MaintReleaseVer* pMaintVer) const
{
    if (pMaintVer)
        *pMaintVer = OdDb::kMRelease0;
    return m_version;
}

bool DxfStreamFiler::writes(int groupCode) const
{
    return !m_r12 || (!m_inApplicationGroup &&
                      (DxfR12::keepsGroup(groupCode) || (m_r12DimensionStyles && (groupCode == 5 || groupCode == 48))));
}

const OdString& DxfStreamFiler::recordName(OdDbObjectId record)
{
    if (m_lastRecordName && record == m_lastRecord)
        return *m_lastRecordName;
    // A map's entries stay where they are as it grows.
    auto [entry, added] = m_recordNames.try_emplace(record);
    if (added)
        entry->second = symbolRecordName(record);
    m_lastRecord = record;
    m_lastRecordName = &entry->second;
    return entry->second;
}

void DxfStreamFiler::wrString(int groupCode, const OdString& value)
{
    if (m_r12 && groupCode == 102) {
        // "{NAME" opens an application group and "}" closes it.
        m_inApplicationGroup = !value.isEmpty() && value.text()[0] == u'{';
        return;
    }
    if (writes(groupCode))
        writeText(groupCode, value);
}

void DxfStreamFiler::writeOnce(int groupCode, const OdString& value, bool utf8)
{
    if (utf8)
        m_writer.writeText(groupCode, value.text(), false);
    else
        wrString(groupCode, value);
}

void DxfStreamFiler::writeRepeated(int groupCode, const OdString& value, bool utf8)
{
    const std::u16string& text = value.text();
    const char16_t* where = text.data();
    // One place per text and code, looked up without a search: the markers
    // and names come from a few strings that live through the write.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(where) + static_cast<std::uint64_t>(groupCode);
    RepeatedLine& slot = m_repeated[(key * 0x9E3779B97F4A7C15u) >> (64 - kRepeatedLineBits)];
    // The same place and the same text: a string made again where an earlier
    // one was holds what it holds now, which the text tells.
    if (slot.where == where && slot.code == groupCode && slot.value.size() == text.size() &&
        std::memcmp(slot.value.data(), where, text.size() * sizeof(char16_t)) == 0) {
        m_writer.writeLine(slot.line);
        return;
    }
    // Only what is written the same in every version is kept: ASCII without
    // a line break, no application group's brace, nothing of R12's, which
    // leaves groups out.
    const bool plain = !m_r12 && groupCode != 102 && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c < 0x80 && c != u'\r' && c != u'\n';
    });
    const std::size_t start = m_writer.size();
    writeOnce(groupCode, value, utf8);
    if (plain) {
        slot.where = where;
        slot.code = groupCode;
        slot.value = text;
        slot.line.assign(m_writer.data() + start, m_writer.size() - start);
    }
}

void DxfStreamFiler::wrInt64(int groupCode, std::int64_t value)
{
    if (writes(groupCode))
        m_writer.writeInt(groupCode, value);
}

void DxfStreamFiler::wrHandle(int groupCode, OdDbHandle value)
{
    if (m_r12 && (groupCode == 5 || groupCode == 105)) {
        if (m_r12Handles && !m_inApplicationGroup)
            m_writer.writeHandle(groupCode, value.value());
        return;
    }
    if (writes(groupCode))
        m_writer.writeHandle(groupCode, value.value());
}

void DxfStreamFiler::wrObjectId(int groupCode, OdDbObjectId value)
{
    // Nothing is made or erased while a drawing is written: an id found
    // valid stays so, with its handle.
    if (value.isNull() || (value != m_lastId && !value.isValid()))
        return;
    if (value != m_lastId) {
        m_lastId = value;
        m_lastIdHandle = value.getHandle();
    }
    wrHandle(groupCode, m_lastIdHandle);
}

void DxfStreamFiler::wrDouble(int groupCode, double value, int)
{
    if (writes(groupCode))
        m_writer.writeDouble(groupCode, value);
}

void DxfStreamFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int)
{
    if (writes(groupCode))
        m_writer.writePoint2d(groupCode, value.x, value.y);
}

void DxfStreamFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int)
{
    if (writes(groupCode))
        m_writer.writePoint(groupCode, value.x, value.y, value.z);
}
