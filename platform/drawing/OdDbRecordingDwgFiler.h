#pragma once

#include "platform/drawing/OdDbDwgFiler.h"

#include <utility>
#include <variant>
#include <vector>

// A filer that keeps every value with its kind, in order: tests file an
// object out, look at what was written, and file it back in. A read whose
// kind differs from what was written throws OdError(eInvalidInput), and a
// read past the last item OdError(eEndOfFile), so a reader that disagrees
// with the writer is caught at once.
class OdDbRecordingDwgFiler : public OdDbDwgFiler
{
    ODRX_DECLARE_MEMBERS(OdDbRecordingDwgFiler);

public:
    enum class Kind
    {
        Address,
        Bool,
        Int8,
        UInt8,
        Int16,
        Int32,
        Int64,
        Double,
        String,
        Bytes,
        Point2d,
        Point3d,
        Vector3d,
        SoftPointerId,
        HardPointerId,
        SoftOwnershipId,
        HardOwnershipId,
        Handle
    };
    using Value = std::variant<std::int64_t, double, OdString, std::vector<std::uint8_t>, OdGePoint2d, OdGePoint3d,
                               OdGeVector3d, OdDbObjectId, OdDbHandle>;
    struct Item
    {
        Kind kind;
        Value value;
    };

    static OdSmartPtr<OdDbRecordingDwgFiler> createObject(FilerType type = kFileFiler, OdDbDatabase* db = nullptr);

    const std::vector<Item>& items() const { return m_items; }
    const std::vector<std::pair<OdDbObjectId, int>>& references() const { return m_references; }
    void setFilerType(FilerType type) { m_type = type; }
    // The version the filer reports (29 unless set), for writers that file
    // by version.
    void setDwgVersion(int version) { m_version = version; }
    int dwgVersion() const override { return m_version; }
    void setDatabase(OdDbDatabase* db) { m_db = db; }
    void clear();

    FilerType filerType() const override { return m_type; }
    OdDbDatabase* database() const override { return m_db; }
    // Positions count items.
    std::uint64_t tell() const override { return m_position; }
    void seek(std::int64_t offset, OdDb::FilerSeekType whence) override;

    OD_DWG_FILER_VALUE_OVERRIDES

    void addReference(const OdDbObjectId& id, int referenceType) override;

private:
    const Value& next(Kind kind);
    void put(Kind kind, Value value);

    std::vector<Item> m_items;
    std::vector<std::pair<OdDbObjectId, int>> m_references;
    std::size_t m_position = 0;
    FilerType m_type = kFileFiler;
    int m_version = 29;
    OdDbDatabase* m_db = nullptr;
};
using OdDbRecordingDwgFilerPtr = OdSmartPtr<OdDbRecordingDwgFiler>;
