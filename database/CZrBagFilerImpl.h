#pragma once

#include "database/OnceRegisteredRxMembers.h"
#include "platform/kernel/CZrBagFiler.h"

// The program's bag filer: one object's DXF fields as a chain of add-on
// result buffers whose type codes are the group codes, and back. Records,
// texts and chunks come from the add-on interface's one allocator, so the
// chain belongs to whoever takes it and frees it with the interface; releasing the filer frees
// nothing of it. One filer serves one write or one read of one object.
class CZrBagFilerImpl : public CZrBagFiler
{
    ORVEL_DECLARE_ONCE_REGISTERED_MEMBERS();
    // A new filer through the registered class; OdError(eNotInitializedYet)
    // before rxInit.
    static OdSmartPtr<CZrBagFilerImpl> createObject();

    CZrBagFilerImpl() = default;

    // Prepares the filer: version reported to the object, database, and the
    // chain to read (null to write).
    void Init(OdDbDatabase* database, int version, hrt_resbufW* chain) override;
    void SetIncludeDefaults(bool include) override { m_includeDefaults = include; }

    hrt_resbufW* resultChain() const override { return m_head; }

    int filerType() const override { return 3; }
    OdDbDatabase* database() const override { return m_database; }
    OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* pMaintVer = nullptr) const override;
    void seek(std::int64_t offset, OdDb::FilerSeekType seekType) override;
    int precision() const override { return -1; }
    void writeXDataStart() override;
    bool includesDefaultValues() const override { return m_includeDefaults; }
    // A data list names an entity's own colour, linetype, lineweight and the
    // like only where it has one: routines ask (assoc 62 ...) to tell. Read
    // back into an entity that exists, a group left out changes nothing.
    bool leavesOutDefaultGroups() const override { return !m_includeDefaults; }
    bool leavesOutDefaultExtrusion() const override { return false; }

    bool atEOF() override;
    bool atEndOfObject() override;
    bool atExtendedData() override;
    bool atSubclassData(const OdString& subClassName) override;
    int nextItem() override;
    void pushBackItem() override { m_pending = true; }

    OdString rdString() override;
    bool rdBool() override;
    std::int8_t rdInt8() override;
    std::int16_t rdInt16() override;
    std::int32_t rdInt32() override;
    std::int64_t rdInt64() override;
    std::uint8_t rdUInt8() override;
    std::uint16_t rdUInt16() override;
    std::uint32_t rdUInt32() override;
    std::uint64_t rdUInt64() override;
    OdDbHandle rdHandle() override;
    OdDbObjectId rdObjectId() override;
    double rdAngle() override;
    double rdDouble() override;
    OdGePoint2d rdPoint2d() override;
    OdGePoint3d rdPoint3d() override;
    OdGeVector2d rdVector2d() override;
    OdGeVector3d rdVector3d() override;
    OdGeVector3d rdScale3d() override;
    std::vector<std::uint8_t> rdBinaryChunk() override;

    void wrName(int groupCode, const OdString& value) override;
    void wrString(int groupCode, const OdString& value) override;
    void wrBool(int groupCode, bool value) override;
    void wrInt8(int groupCode, std::int8_t value) override;
    void wrUInt8(int groupCode, std::uint8_t value) override;
    void wrInt16(int groupCode, std::int16_t value) override;
    void wrUInt16(int groupCode, std::uint16_t value) override;
    void wrInt32(int groupCode, std::int32_t value) override;
    void wrUInt32(int groupCode, std::uint32_t value) override;
    void wrInt64(int groupCode, std::int64_t value) override;
    void wrUInt64(int groupCode, std::uint64_t value) override;
    void wrHandle(int groupCode, OdDbHandle value) override;
    void wrObjectId(int groupCode, OdDbObjectId value) override;
    void wrAngle(int groupCode, double value, int precision = kDfltPrec) override;
    void wrDouble(int groupCode, double value, int precision = kDfltPrec) override;
    void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec) override;
    void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) override;
    void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = kDfltPrec) override;
    void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec) override;
    void wrScale3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec) override;
    void wrBinaryChunk(int groupCode, const std::uint8_t* data, std::uint32_t size) override;

private:
    static OdRxObjectPtr pseudoConstructor();

    // Moves to the next record without consuming it (the four tests).
    void peek();
    // A new record after the current one, or null when none can be had.
    hrt_resbufW* append(int groupCode);
    void appendReals(int groupCode, double x, double y, double z);

    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_current = nullptr;
    OdDbDatabase* m_database = nullptr;
    int m_version = 29;
    bool m_includeDefaults = false;
    bool m_pending = false;
    std::int16_t m_code = kEndOfData;
};
using CZrBagFilerImplPtr = OdSmartPtr<CZrBagFilerImpl>;
