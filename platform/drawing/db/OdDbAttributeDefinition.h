#pragma once

#include "platform/drawing/db/OdDbTaggedText.h"

// An attribute definition of a block (ATTDEF): a text whose string is the
// default value, with the tag and the prompt a reference's attribute is made
// from when the block is inserted.
class OdDbAttributeDefinition : public OdDbTaggedText
{
    ODDB_DECLARE_MEMBERS(OdDbAttributeDefinition);

public:
    OdDbAttributeDefinition() = default;

    OdString prompt() const { return m_prompt; }
    void setPrompt(const OdString& prompt);
    // A constant one is drawn with the block and gives a reference no attribute.
    bool isConstant() const { return (flags() & 2) != 0; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdString m_prompt;
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
