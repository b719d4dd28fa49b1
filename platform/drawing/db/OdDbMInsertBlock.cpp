/*
 * Extends a block reference with row and column counts and spacings, which it files as extra
 * groups after the reference's own. The base class measures and files the first copy; the code
 * here derives the extent of the whole grid from that one box.
 */
#include "platform/drawing/db/OdDbMInsertBlock.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, "INSERT")

void OdDbMInsertBlock::setColumns(std::int16_t columns)
{
    assertWriteEnabled(true);
    m_columns = columns;
}

void OdDbMInsertBlock::setRows(std::int16_t rows)
{
    assertWriteEnabled(true);
    m_rows = rows;
}

void OdDbMInsertBlock::setColumnSpacing(double spacing)
{
    assertWriteEnabled(true);
    m_columnSpacing = spacing;
}

void OdDbMInsertBlock::setRowSpacing(double spacing)
{
    assertWriteEnabled(true);
    m_rowSpacing = spacing;
}

// When the base class fails, its result is returned and extents is left untouched.
OdResult OdDbMInsertBlock::getGeomExtents(OdGeExtents3d& extents) const
{
    OdGeExtents3d first;
    const OdResult result = OdDbBlockReference::getGeomExtents(first);
    if (result != eOk)
        return result;
    // The copies lie along the reference's rotated X and Y axes.
    const OdGeMatrix3d transform = blockTransform();
    OdGeVector3d across = transform.transformVector(OdGeVector3d(1, 0, 0));
    OdGeVector3d up = transform.transformVector(OdGeVector3d(0, 1, 0));
    // Unit length takes the reference's scale out of the axes, so spacings count in drawing units:
    // a spacing of 10 stays 10 at scale 2. A zero axis is left alone and gives no offset.
    across = across.isZeroLength() ? across : across.normal();
    up = up.isZeroLength() ? up : up.normal();
    // The last of n copies lies n - 1 spacings away; a count of 1 or less gives no offset. With 3
    // columns 10 apart and 2 rows 5 apart, unrotated, the offsets are (20,0,0) and (0,5,0).
    const OdGeVector3d lastColumn = across * (m_columnSpacing * (m_columns > 1 ? m_columns - 1 : 0));
    const OdGeVector3d lastRow = up * (m_rowSpacing * (m_rows > 1 ? m_rows - 1 : 0));
    extents = first;
    // Moving the first box to the other three corners of the grid is enough, since the copies
    // between them lie inside. A negative spacing extends the box the other way.
    for (const OdGeVector3d& offset : {lastColumn, lastRow, lastColumn + lastRow}) {
        extents.addPoint(first.minPoint() + offset);
        extents.addPoint(first.maxPoint() + offset);
    }
    return eOk;
}

void OdDbMInsertBlock::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbBlockReference::dxfOutFields(filer);
    filer->wrInt16(70, m_columns);
    filer->wrInt16(71, m_rows);
    filer->wrDouble(44, m_columnSpacing);
    filer->wrDouble(45, m_rowSpacing);
}

// The grid's four codes are taken here before the base class sees them; other codes go on to it.
bool OdDbMInsertBlock::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 70:
        m_columns = filer->rdInt16();
        return true;
    case 71:
        m_rows = filer->rdInt16();
        return true;
    case 44:
        m_columnSpacing = filer->rdDouble();
        return true;
    case 45:
        m_rowSpacing = filer->rdDouble();
        return true;
    default:
        return OdDbBlockReference::dxfInField(filer, code, subclass);
    }
}
