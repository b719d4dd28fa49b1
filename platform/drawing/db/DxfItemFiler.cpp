/*
 * Files DXF groups to and from a list of items in memory, and moves single items through other
 * filers. Writing appends at the end wherever the read position stands. Reading needs nextItem()
 * first: it steps over an item and answers its code, and the rd methods then take the value of
 * that item, converting where its kind differs from the one asked for. The position counts items
 * consumed, so the item being read lies one before it.
 */
#include "platform/drawing/db/DxfItemFiler.h"

#include "platform/drawing/OdError.h"

void DxfItemFiler::release()
{
    // Stack objects are the rule; a heap filer handed out counted deletes
    // itself at the last release.
    if (--m_refs == 0)
        delete this;
}

OdDb::DwgVersion DxfItemFiler::dwgVersion(OdDb::MaintReleaseVer* pMaintVer) const
{
    if (pMaintVer)
        *pMaintVer = OdDb::kMRelease0;
    return m_version;
}

void DxfItemFiler::seek(std::int64_t offset, OdDb::FilerSeekType seekType)
{
    std::int64_t base = 0;
    if (seekType == OdDb::kSeekFromCurrent)
        base = static_cast<std::int64_t>(m_pos);
    else if (seekType == OdDb::kSeekFromEnd)
        base = static_cast<std::int64_t>(m_items.size());
    const std::int64_t target = base + offset;
    // A target equal to the size is allowed: with 3 items, offset 0 from the end gives 3, and the
    // following nextItem() answers kEndOfData. The position is left as it was when this throws.
    if (target < 0 || target > static_cast<std::int64_t>(m_items.size()))
        throw OdError(eInvalidInput);
    m_pos = static_cast<std::size_t>(target);
    m_pending = false;
}

int DxfItemFiler::nextItem()
{
    if (m_pending) {
        m_pending = false;
        return m_pos == 0 || m_pos > m_items.size() ? kEndOfData : m_items[m_pos - 1].code;
    }
    if (m_pos >= m_items.size()) {
        // One past the size marks that the end itself was answered. It makes item() throw instead
        // of giving the last item again, and lets pushBackItem() take back the end rather than an
        // item.
        m_pos = m_items.size() + 1;
        return kEndOfData;
    }
    return m_items[m_pos++].code;
}

void DxfItemFiler::pushBackItem()
{
    // With 3 items, reading the end leaves 4; pushing back gives 3, so the end is answered again
    // and the third item is not repeated.
    if (m_pos > m_items.size()) {
        m_pos = m_items.size();
        return;
    }
    if (m_pos > 0)
        --m_pos;
}

const DxfItem& DxfItemFiler::item() const
{
    if (m_pos == 0 || m_pos > m_items.size())
        throw OdError(eEndOfFile);
    return m_items[m_pos - 1];
}

OdString DxfItemFiler::rdString()
{
    const DxfItem& i = item();
    switch (i.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        return i.text;
    case DxfValueKind::Handle:
        return OdDbHandle(i.handle()).ascii();
    case DxfValueKind::Integer:
        return OdString(QString::number(i.integer));
    default:
        // Reals, and points by their X alone, get 17 significant digits, enough for the text to
        // read back as the same double.
        return OdString(QString::number(i.x, 'g', 17));
    }
}

const OdString* DxfItemFiler::heldText() const
{
    // Answers null where item() would throw, and for kinds whose text would have to be made. The
    // pointer leads into the list, so appending an item may leave it dangling.
    if (m_pos == 0 || m_pos > m_items.size())
        return nullptr;
    const DxfItem& i = m_items[m_pos - 1];
    return i.kind == DxfValueKind::Text || i.kind == DxfValueKind::Binary ? &i.text : nullptr;
}

std::int64_t DxfItemFiler::rdInt64()
{
    const DxfItem& i = item();
    if (i.kind == DxfValueKind::Real || i.kind == DxfValueKind::Point)
        return DxfItem::wholePartOf(i.x);
    // Text that is not wholly a number gives 0, as toLongLong does on failure.
    if (i.kind == DxfValueKind::Text)
        return i.text.toQString().toLongLong();
    return i.integer;
}

OdDbHandle DxfItemFiler::rdHandle()
{
    const DxfItem& i = item();
    if (i.kind == DxfValueKind::Text)
        return OdDbHandle(i.text);
    return OdDbHandle(i.handle());
}

double DxfItemFiler::rdDouble()
{
    const DxfItem& i = item();
    if (i.kind == DxfValueKind::Integer || i.kind == DxfValueKind::Handle)
        return static_cast<double>(i.integer);
    return i.x;
}

OdGePoint3d DxfItemFiler::rdPoint3d()
{
    const DxfItem& i = item();
    return OdGePoint3d(i.x, i.y, i.z);
}

void DxfItemFiler::wrString(int groupCode, const OdString& value)
{
    m_items.push_back(DxfItem::makeText(groupCode, value));
}

void DxfItemFiler::wrInt64(int groupCode, std::int64_t value)
{
    m_items.push_back(DxfItem::makeInt(groupCode, value));
}

void DxfItemFiler::wrHandle(int groupCode, OdDbHandle value)
{
    m_items.push_back(DxfItem::makeHandle(groupCode, value.value()));
}

void DxfItemFiler::wrDouble(int groupCode, double value, int)
{
    // The precision is ignored in this and the point writers: the list keeps the full double, and
    // rounding is left to whoever writes text.
    m_items.push_back(DxfItem::makeReal(groupCode, value));
}

void DxfItemFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int)
{
    // Marked as 2D so that dxfWriteItem later writes two coordinates and not a third of zero.
    m_items.push_back(DxfItem::makePoint(groupCode, value.x, value.y, 0.0, false));
}

void DxfItemFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int)
{
    m_items.push_back(DxfItem::makePoint(groupCode, value.x, value.y, value.z, true));
}

DxfItem dxfReadItem(OdDbDxfFiler* filer, int code)
{
    // Items read from items keep everything, two-coordinate points too.
    if (auto* items = dynamic_cast<DxfItemFiler*>(filer))
        return items->current();
    DxfItem item;
    item.code = static_cast<std::int16_t>(code);
    item.kind = dxfValueKind(code);
    switch (item.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        item.text = filer->rdString();
        break;
    case DxfValueKind::Integer:
        item.integer = filer->rdInt64();
        break;
    case DxfValueKind::Handle:
        item.integer = static_cast<std::int64_t>(filer->rdHandle().value());
        break;
    case DxfValueKind::Real:
    case DxfValueKind::Point:
        // The kind from the code is Real even for a point's X, so this test picks the point: code
        // 10 reads three coordinates, code 40 one real. Such a point is marked 3D, as rdPoint3d()
        // does not tell whether a Z was there.
        if (dxfIsPointCode(code)) {
            const OdGePoint3d p = filer->rdPoint3d();
            item = DxfItem::makePoint(code, p.x, p.y, p.z);
        } else {
            item.x = filer->rdDouble();
        }
        break;
    }
    return item;
}

void dxfWriteItem(OdDbDxfFiler* filer, const DxfItem& item)
{
    // The item's kind picks the operation, not its code, so a name held as Text under a reference
    // code goes out as a string.
    switch (item.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        filer->wrString(item.code, item.text);
        break;
    case DxfValueKind::Integer:
        filer->wrInt64(item.code, item.integer);
        break;
    case DxfValueKind::Handle:
        filer->wrHandle(item.code, OdDbHandle(item.handle()));
        break;
    case DxfValueKind::Real:
        filer->wrDouble(item.code, item.x);
        break;
    case DxfValueKind::Point:
        if (item.is3d)
            filer->wrPoint3d(item.code, OdGePoint3d(item.x, item.y, item.z));
        else
            filer->wrPoint2d(item.code, OdGePoint2d(item.x, item.y));
        break;
    }
}
