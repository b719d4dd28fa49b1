#pragma once

#include "platform/drawing/db/OdDbText.h"

// The value of one attribute of a block reference (ATTRIB): a text with a
// tag, owned by the reference and filed right after it.
class OdDbAttribute : public OdDbText
{
  ODDB_DECLARE_MEMBERS(OdDbAttribute);

public:
  OdDbAttribute() = default;

  OdString tag() const { return m_tag; }
  void setTag(const OdString& tag);
  // Attribute flags (70): 1 invisible, 2 constant, 4 verify, 8 preset.
  std::int16_t flags() const { return m_flags; }
  bool isInvisible() const { return (m_flags & 1) != 0; }
  void setFlags(std::int16_t flags);
  std::int16_t fieldLength() const { return m_fieldLength; }

  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  OdString m_tag;
  std::int16_t m_flags = 0;
  std::int16_t m_fieldLength = 0;
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;
