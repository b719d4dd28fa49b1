/*
 * Keeps a paper-space viewport's placement and view, and files them as DXF groups in one of two
 * ways. A viewport that was read from a drawing replays the groups kept in m_filed with the
 * current field values patched in; one created in memory has an empty m_filed and writes a fixed
 * set of groups. Setters change only the typed fields, so the patching on output is what brings
 * their changes into a replayed viewport. The setters call assertWriteEnabled before they touch a
 * field.
 */
#include "platform/drawing/db/OdDbViewport.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <set>

#include <numbers>

ODDB_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, "VIEWPORT")

void OdDbViewport::setNumber(std::int16_t n)
{
    assertWriteEnabled();
    m_number = n;
}
void OdDbViewport::setCenterPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_center = p;
}
void OdDbViewport::setWidth(double w)
{
    assertWriteEnabled();
    m_width = w;
}
void OdDbViewport::setHeight(double h)
{
    assertWriteEnabled();
    m_height = h;
}
void OdDbViewport::setViewCenter(const OdGePoint2d& p)
{
    assertWriteEnabled();
    m_viewCenter = p;
}
void OdDbViewport::setViewHeight(double h)
{
    assertWriteEnabled();
    m_viewHeight = h;
}
void OdDbViewport::setViewDirection(const OdGeVector3d& v)
{
    assertWriteEnabled();
    m_viewDirection = v;
}
void OdDbViewport::setViewTarget(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_target = p;
}
void OdDbViewport::setTwistAngle(double a)
{
    assertWriteEnabled();
    // The angle comes in as radians, while group 51 is filed in degrees; m_twist converts between
    // the two.
    m_twist.setRadians(a);
}

OdDbViewportPtr oddbOverallViewport(const OdGePoint2d& paperLimits)
{
    // The number is not set here because a new viewport already has number 1, the overall one. For
    // limits of 420 by 297 the centre is (210, 148.5) and both the height and the view height are
    // 297, which gives the scale of one to one.
    OdDbViewportPtr overall = OdDbViewport::createObject();
    overall->setCenterPoint(OdGePoint3d(paperLimits.x / 2, paperLimits.y / 2, 0));
    overall->setWidth(paperLimits.x);
    overall->setHeight(paperLimits.y);
    overall->setViewCenter(OdGePoint2d(paperLimits.x / 2, paperLimits.y / 2));
    overall->setViewHeight(paperLimits.y);
    return overall;
}

OdResult OdDbViewport::getGeomExtents(OdGeExtents3d& extents) const
{
    // The half size has no z part, so both corners lie at the centre's z. The default 12 by 9 at
    // the origin spans (-6, -4.5) to (6, 4.5).
    const OdGeVector3d half(m_width / 2, m_height / 2, 0);
    extents = OdGeExtents3d(m_center - half, m_center + half);
    return eOk;
}

OdResult OdDbViewport::dxfInFields(OdDbDxfFiler* filer)
{
    // Passing m_filed along keeps the groups of the AcDbViewport section for dxfOutFields to
    // replay.
    return dxfInFieldsKeeping(filer, OdString(u"AcDbViewport"), m_filed);
}

void OdDbViewport::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbViewport"));
    // Replaying in the filed order preserves groups that have no typed member here.
    if (!m_filed.empty()) {
        std::set<int> patched;
        // Each item is taken by value: the patches below go into the copy, and m_filed stays as it
        // was read.
        for (DxfItem item : m_filed) {
            // Only the first group of a code is the typed field.
            if (patched.insert(item.code).second) {
                // insert reports true only the first time a code turns up, so a second group 40,
                // for example, skips this switch and goes out with its filed value.
                switch (item.code) {
                case 10:
                    item.x = m_center.x, item.y = m_center.y, item.z = m_center.z;
                    break;
                case 40:
                    item.x = m_width;
                    break;
                case 41:
                    item.x = m_height;
                    break;
                case 69:
                    item.integer = m_number;
                    break;
                case 12:
                    // The view centre is a 2D point, so only x and y are replaced.
                    item.x = m_viewCenter.x, item.y = m_viewCenter.y;
                    break;
                case 16:
                    item.x = m_viewDirection.x, item.y = m_viewDirection.y, item.z = m_viewDirection.z;
                    break;
                case 17:
                    item.x = m_target.x, item.y = m_target.y, item.z = m_target.z;
                    break;
                case 45:
                    item.x = m_viewHeight;
                    break;
                case 51:
                    item.x = m_twist.degrees();
                    break;
                case 90:
                    item.integer = m_status;
                    break;
                // Codes without a typed field, such as 68 or 72, are written just as they were
                // filed.
                default:
                    break;
                }
            }
            dxfWriteItem(filer, item);
        }
        // Without this return the fixed set below would file the same groups a second time.
        return;
    }
    filer->wrPoint3d(10, m_center);
    filer->wrDouble(40, m_width);
    filer->wrDouble(41, m_height);
    // Group 68 is derived from the number: viewport 1 writes 1, and any other, say 5, writes 2.
    filer->wrInt16(68, m_number == 1 ? 1 : 2);
    filer->wrInt16(69, m_number);
    filer->wrPoint2d(12, m_viewCenter);
    // Groups written with constants from here on have no member behind them, and dxfInField leaves
    // their codes to the base class.
    filer->wrPoint2d(13, OdGePoint2d(0, 0));
    filer->wrPoint2d(14, OdGePoint2d(0.5, 0.5));
    filer->wrPoint2d(15, OdGePoint2d(0.5, 0.5));
    filer->wrVector3d(16, m_viewDirection);
    filer->wrPoint3d(17, m_target);
    filer->wrDouble(42, 50.0);
    filer->wrDouble(43, 0.0);
    filer->wrDouble(44, 0.0);
    filer->wrDouble(45, m_viewHeight);
    filer->wrAngle(50, 0.0);
    filer->wrAngle(51, m_twist.degrees());
    filer->wrInt16(72, 1000);
    filer->wrInt32(90, m_status);
    filer->wrString(1, OdString());
    filer->wrInt16(281, 0);
    filer->wrInt16(71, 1);
    filer->wrInt16(74, 0);
}

bool OdDbViewport::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_center = filer->rdPoint3d();
        return true;
    case 40:
        m_width = filer->rdDouble();
        return true;
    case 41:
        m_height = filer->rdDouble();
        return true;
    case 69:
        m_number = filer->rdInt16();
        return true;
    case 12:
        m_viewCenter = filer->rdPoint2d();
        return true;
    case 16:
        m_viewDirection = filer->rdVector3d();
        return true;
    case 17:
        m_target = filer->rdPoint3d();
        return true;
    case 45:
        m_viewHeight = filer->rdDouble();
        return true;
    case 51:
        // rdAngle delivers degrees as filed, the counterpart of the degrees() call used for
        // writing group 51.
        m_twist.setDegrees(filer->rdAngle());
        return true;
    case 90:
        m_status = filer->rdInt32();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
