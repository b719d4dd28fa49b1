/*
 * Adds a prompt to a tagged text and files it as group 3, between the AcDbAttributeDefinition
 * marker and the tag fields.
 */
#include "platform/drawing/db/OdDbAttributeDefinition.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, "ATTDEF")

void OdDbAttributeDefinition::setPrompt(const OdString& prompt)
{
    assertWriteEnabled();
    m_prompt = prompt;
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* filer) const
{
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbAttributeDefinition"));
    filer->wrString(3, m_prompt);
    dxfOutTagFields(filer);
}

bool OdDbAttributeDefinition::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Code 3 is taken as the prompt under whichever subclass it comes, so the base class does not
    // get to see it.
    if (code == 3) {
        m_prompt = filer->rdString();
        return true;
    }
    return OdDbTaggedText::dxfInField(filer, code, subclass);
}
