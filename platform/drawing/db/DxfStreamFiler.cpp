#include "platform/drawing/db/DxfStreamFiler.h"

#include "platform/drawing/db/DxfR12Format.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/SymbolRecordReference.h"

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
