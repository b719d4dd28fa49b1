#pragma once

#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

// A DXF filer over a list of items in memory: writing appends, reading walks
// the list. Undo images, clones and the file reader's per-object lists use
// it. Ids are filed as handles of `database`.
class DxfItemFiler : public OdDbDxfFiler
{
public:
    DxfItemFiler() = default;
    DxfItemFiler(OdDbDatabase* database, DxfItemList items = {}) : m_db(database), m_items(std::move(items)) {}

    void addRef() override { ++m_refs; }
    void release() override;

    void setDatabase(OdDbDatabase* db) { m_db = db; }
    void setVersion(OdDb::DwgVersion version) { m_version = version; }
    const DxfItemList& items() const { return m_items; }
    DxfItemList takeItems() { return std::move(m_items); }
    void rewindItems()
    {
        m_pos = 0;
        m_pending = false;
    }
    // The item last answered by nextItem().
    const DxfItem& current() const { return m_items[m_pos - 1]; }

    // 0 for memory images (they carry what files keep elsewhere), 1 when
    // the items come from a file.
    int filerType() const override { return m_filerType; }
    void setFilerType(int type) { m_filerType = type; }
    OdDbDatabase* database() const override { return m_db; }
    OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* pMaintVer = nullptr) const override;
    void seek(std::int64_t offset, OdDb::FilerSeekType seekType) override;
    std::uint64_t tell() const override { return m_pos; }

    int nextItem() override;
    void pushBackItem() override;

    OdString rdString() override;
    const OdString* heldText() const override;
    std::int64_t rdInt64() override;
    OdDbHandle rdHandle() override;
    double rdDouble() override;
    OdGePoint3d rdPoint3d() override;

    void wrString(int groupCode, const OdString& value) override;
    void wrInt64(int groupCode, std::int64_t value) override;
    void wrHandle(int groupCode, OdDbHandle value) override;
    void wrDouble(int groupCode, double value, int precision = kDfltPrec) override;
    void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec) override;
    void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) override;

    void append(const DxfItem& item) { m_items.push_back(item); }

private:
    const DxfItem& item() const;

    int m_refs = 1;
    int m_filerType = 0;
    OdDbDatabase* m_db = nullptr;
    OdDb::DwgVersion m_version = OdDb::kDHL_CURRENT;
    DxfItemList m_items;
    std::size_t m_pos = 0; // items consumed
    bool m_pending = false;
};

// The value of the group that filer->nextItem() just answered as `code`.
DxfItem dxfReadItem(OdDbDxfFiler* filer, int code);
// Writes one item through a filer's typed operations.
void dxfWriteItem(OdDbDxfFiler* filer, const DxfItem& item);
