#include "platform/drawing/db/OdDbAttribute.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "ATTRIB")

void OdDbAttribute::setTag(const OdString& tag)
{
  assertWriteEnabled();
  m_tag = tag;
}

void OdDbAttribute::setFlags(std::int16_t flags)
{
  assertWriteEnabled();
  m_flags = flags;
}

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* filer) const
{
  dxfOutTextFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbAttribute"));
  filer->wrString(2, m_tag);
  filer->wrInt16(70, m_flags);
  if (m_fieldLength != 0)
    filer->wrInt16(73, m_fieldLength);
  filer->wrInt16(74, static_cast<std::int16_t>(verticalMode()));
}

bool OdDbAttribute::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  // In an attribute the vertical mode is 74 and 73 the field length, in
  // files with subclass markers and without alike.
  switch (code) {
  case 2: m_tag = filer->rdString(); return true;
  case 70: m_flags = filer->rdInt16(); return true;
  case 73: m_fieldLength = filer->rdInt16(); return true;
  case 74: setVerticalModeFromFile(filer->rdInt16()); return true;
  default: return OdDbText::dxfInField(filer, code, subclass);
  }
}
