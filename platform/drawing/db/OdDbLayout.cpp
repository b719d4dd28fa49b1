/*
 * Changes a layout's fields and carries them to and from DXF. Each setter calls assertWriteEnabled
 * before it touches a field, so the object has to be open for write. Writing puts out the plot
 * settings first and the layout's own section after them. Reading comes one group at a time
 * through dxfInField, which stores the groups it knows under the layout's marker and hands the
 * others to the base class.
 */
#include "platform/drawing/db/OdDbLayout.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings, "LAYOUT")

void OdDbLayout::setLayoutName(const OdString& name)
{
    assertWriteEnabled();
    m_name = name;
}
void OdDbLayout::setTabOrder(int order)
{
    assertWriteEnabled();
    m_tabOrder = order;
}
void OdDbLayout::setBlockTableRecordId(OdDbObjectId blockId)
{
    assertWriteEnabled();
    m_blockId = blockId;
}
// Decided by the block, not by the layout's name; a layout without a database answers false.
bool OdDbLayout::modelType() const
{
    OdDbDatabase* db = database();
    return db && m_blockId == db->getModelSpaceId();
}
void OdDbLayout::setActiveViewportId(OdDbObjectId id)
{
    assertWriteEnabled();
    m_lastActiveViewportId = id;
}
void OdDbLayout::setLimits(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint)
{
    assertWriteEnabled();
    m_limMin = minPoint;
    m_limMax = maxPoint;
}
void OdDbLayout::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbPlotSettings::dxfOutFields(filer);
    writeLayoutFields(filer);
}

void OdDbLayout::writeLayoutFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbLayout"));
    filer->wrString(1, m_name);
    filer->wrInt16(70, m_layoutFlags);
    // Filed as 16 bits, so a tab order above 32767 would not come back unchanged.
    filer->wrInt16(71, static_cast<std::int16_t>(m_tabOrder));
    filer->wrPoint2d(10, m_limMin);
    filer->wrPoint2d(11, m_limMax);
    filer->wrPoint3d(12, m_insBase);
    filer->wrPoint3d(14, m_extMin);
    filer->wrPoint3d(15, m_extMax);
    // The layout has no fields for groups 146, 13, 16, 17 and 76: they are filed with fixed
    // values, and dxfInField passes them on to the base class.
    filer->wrDouble(146, 0.0);
    filer->wrPoint3d(13, OdGePoint3d(0, 0, 0));
    filer->wrPoint3d(16, OdGePoint3d(1, 0, 0));
    filer->wrPoint3d(17, OdGePoint3d(0, 1, 0));
    filer->wrInt16(76, 0);
    filer->wrObjectId(330, m_blockId);
    if (!m_lastActiveViewportId.isNull())
        filer->wrObjectId(331, m_lastActiveViewportId);
}

bool OdDbLayout::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // The marker is checked before the code because group codes repeat between sections: a 1 or 70
    // under another marker must not overwrite the layout's name or flags.
    const bool layout = subclass == OdString(u"AcDbLayout");
    if (layout) {
        switch (code) {
        case 1:
            m_name = filer->rdString();
            return true;
        case 70:
            m_layoutFlags = filer->rdInt16();
            return true;
        case 71:
            m_tabOrder = filer->rdInt16();
            return true;
        case 10:
            m_limMin = filer->rdPoint2d();
            return true;
        case 11:
            m_limMax = filer->rdPoint2d();
            return true;
        case 12:
            m_insBase = filer->rdPoint3d();
            return true;
        case 14:
            m_extMin = filer->rdPoint3d();
            return true;
        case 15:
            m_extMax = filer->rdPoint3d();
            return true;
        case 330:
            m_blockId = filer->rdObjectId();
            return true;
        case 331:
            m_lastActiveViewportId = filer->rdObjectId();
            return true;
        default:
            return OdDbPlotSettings::dxfInField(filer, code, subclass);
        }
    }
    return OdDbPlotSettings::dxfInField(filer, code, subclass);
}
