/*
 * Stands between an object and the DXF filer it writes to. Values and queries go straight to the
 * target, so the object meets the target's own version, precision and rules on defaults. A
 * subclass marker does more: it first sends out the kept groups that are due, then raises the
 * count they are measured against. The caller must call finish() after the object's last group,
 * because no later marker comes to push out the groups of the last subclass.
 */
#pragma once

#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/DxfWritingFiler.h"

#include <vector>

// Passes an object's writing on to another filer and puts the object's kept
// groups back in place: those of a subclass just before the next subclass
// marker, the rest at the end (finish()).
class KeptGroupsFiler : public DxfWritingFiler
{
public:
    // Both the target and the list of kept groups stay the caller's and must outlive this filer:
    // it holds a pointer to one and a reference to the other.
    KeptGroupsFiler(OdDbDxfFiler* target, const std::vector<KeptGroup>& kept) : m_target(target), m_kept(kept) {}

    // Counting references does nothing here, so a smart pointer to this filer neither keeps it
    // alive nor deletes it; its lifetime is its creator's business.
    void addRef() override {}
    void release() override {}
    void finish();

    int filerType() const override { return m_target->filerType(); }
    OdDbDatabase* database() const override { return m_target->database(); }
    OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* pMaintVer = nullptr) const override
    {
        return m_target->dwgVersion(pMaintVer);
    }
    int precision() const override { return m_target->precision(); }
    bool includesDefaultValues() const override { return m_target->includesDefaultValues(); }
    bool leavesOutDefaultGroups() const override { return m_target->leavesOutDefaultGroups(); }
    bool leavesOutDefaultExtrusion() const override { return m_target->leavesOutDefaultExtrusion(); }

    void wrSubclassMarker(const OdString& subClassName) override;
    const OdString& recordName(OdDbObjectId record) override { return m_target->recordName(record); }
    void wrName(int code, const OdString& value) override { m_target->wrName(code, value); }
    void wrString(int code, const OdString& value) override { m_target->wrString(code, value); }
    void wrBool(int code, bool value) override { m_target->wrBool(code, value); }
    void wrInt8(int code, std::int8_t value) override { m_target->wrInt8(code, value); }
    void wrUInt8(int code, std::uint8_t value) override { m_target->wrUInt8(code, value); }
    void wrInt16(int code, std::int16_t value) override { m_target->wrInt16(code, value); }
    void wrUInt16(int code, std::uint16_t value) override { m_target->wrUInt16(code, value); }
    void wrInt32(int code, std::int32_t value) override { m_target->wrInt32(code, value); }
    void wrUInt32(int code, std::uint32_t value) override { m_target->wrUInt32(code, value); }
    void wrInt64(int code, std::int64_t value) override { m_target->wrInt64(code, value); }
    void wrUInt64(int code, std::uint64_t value) override { m_target->wrUInt64(code, value); }
    void wrHandle(int code, OdDbHandle value) override { m_target->wrHandle(code, value); }
    void wrObjectId(int code, OdDbObjectId value) override { m_target->wrObjectId(code, value); }
    void wrAngle(int code, double value, int prec = kDfltPrec) override { m_target->wrAngle(code, value, prec); }
    void wrDouble(int code, double value, int prec = kDfltPrec) override { m_target->wrDouble(code, value, prec); }
    void wrPoint2d(int code, const OdGePoint2d& value, int prec = kDfltPrec) override
    {
        m_target->wrPoint2d(code, value, prec);
    }
    void wrPoint3d(int code, const OdGePoint3d& value, int prec = kDfltPrec) override
    {
        m_target->wrPoint3d(code, value, prec);
    }
    void wrVector2d(int code, const OdGeVector2d& value, int prec = kDfltPrec) override
    {
        m_target->wrVector2d(code, value, prec);
    }
    void wrVector3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) override
    {
        m_target->wrVector3d(code, value, prec);
    }
    void wrScale3d(int code, const OdGeVector3d& value, int prec = kDfltPrec) override
    {
        m_target->wrScale3d(code, value, prec);
    }
    void wrBinaryChunk(int code, const std::uint8_t* data, std::uint32_t size) override
    {
        m_target->wrBinaryChunk(code, data, size);
    }

private:
    // Writes, in list order, the groups not yet written whose afterMarker is at most `marker`.
    void flushUpTo(int marker);

    OdDbDxfFiler* m_target;
    const std::vector<KeptGroup>& m_kept;
    // One mark for each kept group, so that none is written twice. Its size comes from m_kept,
    // which must therefore stay declared above it.
    std::vector<bool> m_done = std::vector<bool>(m_kept.size(), false);
    // Subclass markers passed on so far; a group with afterMarker 0 goes out before the first.
    int m_markers = 0;
};
