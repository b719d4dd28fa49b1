#include "platform/drawing/db/OdDbText.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbText, OdDbEntity, "TEXT")

void OdDbText::setPosition(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_position = p;
}
void OdDbText::setAlignmentPoint(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_alignment = p;
}
void OdDbText::setHeight(double h)
{
  if (!(h > 0.0) || !std::isfinite(h))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_height = h;
}
void OdDbText::setWidthFactor(double f)
{
  if (!(f > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_widthFactor = f;
}
void OdDbText::setRotation(double angle)
{
  assertWriteEnabled();
  m_rotation.setRadians(angle);
}
void OdDbText::setOblique(double angle)
{
  assertWriteEnabled();
  m_oblique.setRadians(angle);
}
void OdDbText::setTextString(const OdString& text)
{
  assertWriteEnabled();
  m_text = text;
}
void OdDbText::setTextStyle(OdDbObjectId styleId)
{
  assertWriteEnabled();
  m_styleId = styleId;
}
void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode)
{
  assertWriteEnabled();
  m_hmode = mode;
}
void OdDbText::setVerticalMode(OdDb::TextVertMode mode)
{
  assertWriteEnabled();
  m_vmode = mode;
}
void OdDbText::setThickness(double t)
{
  assertWriteEnabled();
  m_thickness = t;
}
void OdDbText::setNormal(const OdGeVector3d& n)
{
  assertWriteEnabled();
  m_normal = n;
}

double OdDbText::textWidth() const
{
  return m_height * 0.6 * m_text.getLength() * m_widthFactor;
}

void OdDbText::adjustAlignment(OdDbDatabase*)
{
  if (isDefaultAlignment())
    return;
  assertWriteEnabled();
  double dx = 0.0;
  switch (m_hmode) {
  case OdDb::kTextCenter:
  case OdDb::kTextMid: dx = -textWidth() / 2.0; break;
  case OdDb::kTextRight: dx = -textWidth(); break;
  default: break;
  }
  double dy = 0.0;
  if (m_hmode == OdDb::kTextMid || m_vmode == OdDb::kTextVertMid)
    dy = -m_height / 2.0;
  else if (m_vmode == OdDb::kTextTop)
    dy = -m_height;
  const double c = std::cos(m_rotation.radians()), s = std::sin(m_rotation.radians());
  m_position = OdGePoint3d(m_alignment.x + dx * c - dy * s, m_alignment.y + dx * s + dy * c, m_alignment.z);
}

OdResult OdDbText::getGeomExtents(OdGeExtents3d& extents) const
{
  const double w = textWidth();
  const double c = std::cos(m_rotation.radians()), s = std::sin(m_rotation.radians());
  extents = OdGeExtents3d();
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, m_height}, {0, m_height}};
  for (const auto& k : corners)
    extents.addPoint(OdGePoint3d(m_position.x + k[0] * c - k[1] * s, m_position.y + k[0] * s + k[1] * c, m_position.z));
  return eOk;
}

OdResult OdDbText::transformBy(const OdGeMatrix3d& transform)
{
  assertWriteEnabled();
  const OdGeVector3d dir = transform.transformVector(OdGeVector3d(std::cos(m_rotation.radians()), std::sin(m_rotation.radians()), 0));
  const OdGeVector3d up = transform.transformVector(OdGeVector3d(-std::sin(m_rotation.radians()), std::cos(m_rotation.radians()), 0));
  m_position = transform.transformPoint(m_position);
  m_alignment = transform.transformPoint(m_alignment);
  if (!dir.isZeroLength() && !up.isZeroLength()) {
    m_rotation.setRadians(std::atan2(dir.y, dir.x));
    m_widthFactor *= dir.length() / up.length();
    m_height *= up.length();
  }
  return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const
{
  dxfOutTextFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbText"));
  filer->wrInt16(73, static_cast<std::int16_t>(m_vmode));
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const
{
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbText"));
  filer->wrDouble(39, m_thickness);
  filer->wrPoint3d(10, m_position);
  filer->wrDouble(40, m_height);
  filer->wrString(1, m_text);
  filer->wrAngle(50, m_rotation.degrees());
  filer->wrDouble(41, m_widthFactor);
  filer->wrAngle(51, m_oblique.degrees());
  OdSmartPtr<OdDbSymbolTableRecord> style = OdDbSymbolTableRecord::cast(m_styleId.openObject(OdDb::kForRead, true));
  filer->wrName(7, style.isNull() ? OdString(u"Standard") : style->getName());
  filer->wrInt16(71, m_generation);
  filer->wrInt16(72, static_cast<std::int16_t>(m_hmode));
  filer->wrPoint3d(11, m_alignment);
  filer->wrVector3d(210, m_normal);
}

bool OdDbText::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  switch (code) {
  case 39: m_thickness = filer->rdDouble(); return true;
  case 10: m_position = filer->rdPoint3d(); return true;
  case 40: m_height = filer->rdDouble(); return true;
  case 1: m_text = filer->rdString(); return true;
  case 50: m_rotation.setDegrees(filer->rdAngle()); return true;
  case 41: m_widthFactor = filer->rdDouble(); return true;
  case 51: m_oblique.setDegrees(filer->rdAngle()); return true;
  case 7: {
    const OdString name = filer->rdString();
    OdDbDatabase* db = filer->database();
    m_styleId = db ? db->getSymbolTableRecordId(db->getTextStyleTableId(), name) : OdDbObjectId();
    return true;
  }
  case 71: m_generation = filer->rdInt16(); return true;
  case 72: m_hmode = static_cast<OdDb::TextHorzMode>(filer->rdInt16()); return true;
  case 11: m_alignment = filer->rdPoint3d(); return true;
  case 210: m_normal = filer->rdVector3d(); return true;
  case 73: m_vmode = static_cast<OdDb::TextVertMode>(filer->rdInt16()); return true;
  default: return OdDbEntity::dxfInField(filer, code, subclass);
  }
}

void OdDbText::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
  OdDbEntity::subCollectReferences(ids);
  if (!m_styleId.isNull())
    ids.push_back(m_styleId);
}

OdResult OdDbText::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                          const OdGeMatrix3d&, OdGePoint3dArray& points) const
{
  if (mode == OdDb::kOsModeIns)
    points.push_back(position());
  return eOk;
}
