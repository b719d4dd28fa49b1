#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntityIdList.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <vector>

// The block's begin and end markers (BLOCK and ENDBLK): objects of their
// own with handles, filed in the BLOCKS section from their block's data.
class OdDbBlockBegin : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbBlockBegin);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    // The block's data it files belongs to the block record.
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
};
class OdDbBlockEnd : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbBlockEnd);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

// A block: its entities in order, its origin and, for a layout's block, the
// layout it belongs to.
class OdDbBlockTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbBlockTableRecord);

public:
    // Makes `entity` resident in the block's database, owned by the block.
    OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
    const OdDbEntityIdList& entityIds() const { return m_entities; }

    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& p);
    OdString comments() const { return m_comments; }
    void setComments(const OdString& text);
    OdString pathName() const { return m_pathName; }
    void setPathName(const OdString& path);
    bool isAnonymous() const { return (m_blockFlags & 1) != 0; }
    bool hasAttributeDefinitions() const { return (m_blockFlags & 2) != 0; }
    bool isFromExternalReference() const { return (m_blockFlags & 4) != 0; }
    bool isLayout() const { return !m_layoutId.isNull(); }
    std::int16_t blockFlags() const { return m_blockFlags; }
    void setBlockFlags(std::int16_t flags);
    OdDbObjectId getLayoutId() const { return m_layoutId; }
    void setLayoutId(OdDbObjectId layoutId);
    // The attached drawing of an external reference once the platform has
    // resolved it after reading its host; null while unresolved (a reference
    // that leads back to its host is never resolved).
    OdDbDatabase* xrefDatabase() const;
    void setXrefDatabase(OdDbDatabase* db);

    OdDbObjectId blockBeginId() const { return m_beginId; }
    OdDbObjectId blockEndId() const { return m_endId; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // Makes the begin and end markers when the block has none.
    void ensureMarkers();
    void subAddedToTable() override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    // A block goes with its entities (and comes back with them), so they no
    // longer hold what they refer to.
    void subErase(bool erasing) override;

private:
    friend class DxfFileReader;
    friend class OdDbBlockBegin;
    friend class OdDbDatabase;

    OdDbEntityIdList m_entities;
    OdGePoint3d m_origin{0, 0, 0};
    OdString m_comments;
    OdString m_pathName;
    std::int16_t m_blockFlags = 0;
    OdDbObjectId m_layoutId;
    OdDbObjectId m_beginId;
    OdDbObjectId m_endId;
    OdRxObjectPtr m_xrefDatabase;
};
using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;
