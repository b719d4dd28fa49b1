#include "platform/drawing/db/OdDbProxyObject.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, "ACAD_PROXY_OBJECT")
ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, "ACAD_PROXY_ENTITY")

template <typename Base>
void OdDbProxyOf<Base>::dxfOutFields(OdDbDxfFiler* filer) const
{
    // The entity's own groups are among the kept ones.
    OdDbObject::dxfOutFields(filer);
    for (const DxfItem& item : m_groups)
        dxfWriteItem(filer, item);
}

template <typename Base>
OdResult OdDbProxyOf<Base>::dxfInFields(OdDbDxfFiler* filer)
{
    return this->dxfInKeptGroups(filer, m_groups);
}

template class OdDbProxyOf<OdDbObject>;
template class OdDbProxyOf<OdDbEntity>;

OdResult OdDbProxyEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    HatchGroups hatch;
    if (!HatchGroups::IsHatchName(dxfName()) || !hatch.Read(keptGroups()))
        return OdDbEntity::getGeomExtents(extents);
    const OdGeExtents3d box = hatch.WorldExtents();
    if (!box.isValidExtents())
        return eNullExtents;
    extents = box;
    return eOk;
}
