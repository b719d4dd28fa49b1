#pragma once

#include "platform/drawing/db/OdDbText.h"

// An attribute definition of a block (ATTDEF): a text whose string is the
// default value, with the tag and the prompt a reference's attribute is made
// from when the block is inserted.
class OdDbAttributeDefinition : public OdDbText
{
  ODDB_DECLARE_MEMBERS(OdDbAttributeDefinition);

public:
  OdDbAttributeDefinition() = default;

  OdString tag() const { return m_tag; }
  void setTag(const OdString& tag);
  OdString prompt() const { return m_prompt; }
  void setPrompt(const OdString& prompt);
  // Attribute flags (70): 1 invisible, 2 constant, 4 verify, 8 preset.
  std::int16_t flags() const { return m_flags; }
  void setFlags(std::int16_t flags);
  bool isInvisible() const { return (m_flags & 1) != 0; }
  // A constant one is drawn with the block and gives a reference no attribute.
  bool isConstant() const { return (m_flags & 2) != 0; }
  std::int16_t fieldLength() const { return m_fieldLength; }

  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  OdString m_tag;
  OdString m_prompt;
  std::int16_t m_flags = 0;
  std::int16_t m_fieldLength = 0;
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
