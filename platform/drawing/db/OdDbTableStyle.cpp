#include "platform/drawing/db/OdDbTableStyle.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbTableStyle, OdDbObject, "TABLESTYLE")

void OdDbTableStyle::setDescription(const OdString& text)
{
  assertWriteEnabled();
  m_description = text;
}

void OdDbTableStyle::setFlowDirection(std::int16_t flow)
{
  assertWriteEnabled();
  m_flow = flow;
}

void OdDbTableStyle::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbTableStyle"));
  filer->wrString(3, m_description);
  filer->wrInt16(70, m_flow);
  filer->wrInt16(71, 0);
  filer->wrDouble(40, m_horizontalMargin);
  filer->wrDouble(41, m_verticalMargin);
  filer->wrInt16(280, 0);
  filer->wrInt16(281, 0);
}

bool OdDbTableStyle::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  switch (code) {
  case 3: m_description = filer->rdString(); return true;
  case 70: m_flow = filer->rdInt16(); return true;
  case 40: m_horizontalMargin = filer->rdDouble(); return true;
  case 41: m_verticalMargin = filer->rdDouble(); return true;
  default: return OdDbObject::dxfInField(filer, code, subclass);
  }
}
