/*
 * Tells which kind-specific interface a database object answers by trying a cast to each known
 * class in turn. The result is the address of one of the constants defined here, so callers
 * neither own nor free it.
 */
#include "platform/dbautomation/OdOxClassInterfaces.h"

#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"

const IID IID_IAcadLayer = GUID::Parse("{B7880B43-CC47-4207-A35A-4AC1444C0C04}");
const IID IID_IAcadLineType = GUID::Parse("{4E18B8E6-2F24-45B9-A5F9-286DF1689373}");
const IID IID_IAcadTextStyle = GUID::Parse("{FD777EDB-1DCE-4F81-83F6-7FD1655791CB}");
const IID IID_IAcadDimStyle = GUID::Parse("{9EE0B1E6-DF73-46A4-A6D9-DEE405C267F5}");
const IID IID_IAcadUCS = GUID::Parse("{4FCC6B02-ED42-43DD-87A8-0C3300228DEB}");
const IID IID_IAcadViewport = GUID::Parse("{17AB76A8-3157-463E-88CD-CAE1EA9AEE19}");
const IID IID_IAcadLayout = GUID::Parse("{B5B54B3E-476B-4B6A-9795-5A774881B1E6}");
const IID IID_IAcadPViewport = GUID::Parse("{69588A3E-3F01-4C66-9995-934B5D992E10}");

const IID* OdOxKindInterfaceOf(const OdDbObject* object)
{
    if (!object)
        return nullptr;
    // The first cast that succeeds decides. A new kind derived from one listed here has to be
    // tested ahead of its base, or it would answer the base's interface.
    if (OdDbLayerTableRecord::cast(object).get())
        return &IID_IAcadLayer;
    if (OdDbLinetypeTableRecord::cast(object).get())
        return &IID_IAcadLineType;
    if (OdDbTextStyleTableRecord::cast(object).get())
        return &IID_IAcadTextStyle;
    if (OdDbDimStyleTableRecord::cast(object).get())
        return &IID_IAcadDimStyle;
    if (OdDbUCSTableRecord::cast(object).get())
        return &IID_IAcadUCS;
    if (OdDbViewportTableRecord::cast(object).get())
        return &IID_IAcadViewport;
    if (OdDbLayout::cast(object).get())
        return &IID_IAcadLayout;
    if (OdDbViewport::cast(object).get())
        return &IID_IAcadPViewport;
    // Objects such as lines, block records and dictionaries end here: they have no kind interface
    // in this list.
    return nullptr;
}
