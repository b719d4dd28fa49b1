/*
 * Stores which file and which page an underlay shows, as two strings that travel through DXF as
 * groups 1 and 2 after the base object's own groups. The file also defines the class members of
 * OdPdfKeyPE, with a null constructor function.
 */
#include "platform/drawing/db/OdDbPdfDefinition.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbPdfDefinition, OdDbObject, "PDFDEFINITION")

void OdDbPdfDefinition::setSourceFileName(const OdString& path)
{
    assertWriteEnabled();
    m_sourceFileName = path;
}

void OdDbPdfDefinition::setItemName(const OdString& page)
{
    assertWriteEnabled();
    m_itemName = page;
}

void OdDbPdfDefinition::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbUnderlayDefinition"));
    filer->wrString(1, m_sourceFileName);
    filer->wrString(2, m_itemName);
}

bool OdDbPdfDefinition::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // The marker is not consulted for codes 1 and 2; it is only passed on to the base with the
    // codes not handled here.
    switch (code) {
    case 1:
        m_sourceFileName = filer->rdString();
        return true;
    case 2:
        m_itemName = filer->rdString();
        return true;
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}

#include "platform/drawing/db/OdPdfKeyPE.h"

// The key's interface is known only between the module's rxInit and rxUninit.
ODRX_DEFINE_MEMBERS2(OdPdfKeyPE, OdRxObject, static_cast<OdPseudoConstructorType>(nullptr), 0, 0, 0, "OdPdfKeyPE", "",
                     "", false)
