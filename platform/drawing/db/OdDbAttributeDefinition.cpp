#include "platform/drawing/db/OdDbAttributeDefinition.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, "ATTDEF")

void OdDbAttributeDefinition::setTag(const OdString& tag)
{
  assertWriteEnabled();
  m_tag = tag;
}

void OdDbAttributeDefinition::setPrompt(const OdString& prompt)
{
  assertWriteEnabled();
  m_prompt = prompt;
}

void OdDbAttributeDefinition::setFlags(std::int16_t flags)
{
  assertWriteEnabled();
  m_flags = flags;
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* filer) const
{
  dxfOutTextFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbAttributeDefinition"));
  filer->wrString(3, m_prompt);
  filer->wrString(2, m_tag);
  filer->wrInt16(70, m_flags);
  if (m_fieldLength != 0)
    filer->wrInt16(73, m_fieldLength);
  filer->wrInt16(74, static_cast<std::int16_t>(verticalMode()));
}

bool OdDbAttributeDefinition::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  // As in an attribute, 74 is the vertical mode and 73 the field length.
  switch (code) {
  case 2: m_tag = filer->rdString(); return true;
  case 3: m_prompt = filer->rdString(); return true;
  case 70: m_flags = filer->rdInt16(); return true;
  case 73: m_fieldLength = filer->rdInt16(); return true;
  case 74: setVerticalModeFromFile(filer->rdInt16()); return true;
  default: return OdDbText::dxfInField(filer, code, subclass);
  }
}
