/*
 * Keeps a table style in two forms, typed fields and the list of groups as read. Reading fills the
 * list and then copies the first 3, 70, 40 and 41 from it into the fields. Writing uses the list
 * whenever it has entries and the typed fields otherwise, which is why each setter changes both
 * forms.
 */
#include "platform/drawing/db/OdDbTableStyle.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbTableStyle, OdDbObject, "TABLESTYLE")

namespace {
// Replaces the first group of that code in the filed groups.
template <class Fn>
void patchFiled(DxfItemList& filed, int code, Fn apply)
{
    // Stopping at the first match picks the same group that dxfInFields takes for the typed field;
    // later groups with that code stay as read.
    for (DxfItem& item : filed) {
        if (item.code == code) {
            apply(item);
            return;
        }
    }
}
} // namespace

void OdDbTableStyle::setDescription(const OdString& text)
{
    assertWriteEnabled();
    m_description = text;
    patchFiled(m_filed, 3, [&](DxfItem& i) { i.text = text; });
}

void OdDbTableStyle::setFlowDirection(std::int16_t flow)
{
    assertWriteEnabled();
    m_flow = flow;
    patchFiled(m_filed, 70, [&](DxfItem& i) { i.integer = flow; });
}

OdResult OdDbTableStyle::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = dxfInKeptGroups(filer, m_filed);
    if (res != eOk)
        return res;
    // The typed fields are the first of their codes.
    bool seen3 = false, seen70 = false, seen40 = false, seen41 = false;
    // If 40 is filed as 0.06 and again as 0.18, the margin becomes 0.06 and the second stays in
    // the list only.
    for (const DxfItem& item : m_filed) {
        if (item.code == 3 && !seen3) {
            m_description = item.text;
            seen3 = true;
        } else if (item.code == 70 && !seen70) {
            m_flow = static_cast<std::int16_t>(item.integer);
            seen70 = true;
        } else if (item.code == 40 && !seen40) {
            m_horizontalMargin = item.x;
            seen40 = true;
        } else if (item.code == 41 && !seen41) {
            m_verticalMargin = item.x;
            seen41 = true;
        }
    }
    return eOk;
}

void OdDbTableStyle::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    // The list starts with its own subclass marker, so writing the typed fields as well would file
    // them twice.
    if (!m_filed.empty()) {
        for (const DxfItem& item : m_filed)
            dxfWriteItem(filer, item);
        return;
    }
    filer->wrSubclassMarker(OdString(u"AcDbTableStyle"));
    filer->wrString(3, m_description);
    filer->wrInt16(70, m_flow);
    // 71, 280 and 281 have no typed field, so a style without kept groups files 0 for them.
    filer->wrInt16(71, 0);
    filer->wrDouble(40, m_horizontalMargin);
    filer->wrDouble(41, m_verticalMargin);
    filer->wrInt16(280, 0);
    filer->wrInt16(281, 0);
}

bool OdDbTableStyle::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 3:
        m_description = filer->rdString();
        return true;
    case 70:
        m_flow = filer->rdInt16();
        return true;
    case 40:
        m_horizontalMargin = filer->rdDouble();
        return true;
    case 41:
        m_verticalMargin = filer->rdDouble();
        return true;
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}
