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

template <typename Base>
OdRxObjectPtr OdDbProxyOf<Base>::createOfSameKind() const
{
    OdRxObjectPtr made = Base::createOfSameKind();
    if (auto* proxy = dynamic_cast<OdDbProxyOf<Base>*>(made.get()))
        proxy->setOriginalDxfName(m_dxfName);
    return made;
}

template class OdDbProxyOf<OdDbObject>;
template class OdDbProxyOf<OdDbEntity>;

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbProxyOf<OdDbEntity>::dxfInFields(filer);
    // Told by the hatch's subclass marker: a copy made through the groups
    // has no name of its own yet when it reads them.
    auto hatch = std::make_shared<HatchGroups>();
    m_hatch.reset();
    if (hatch->Read(keptGroups()))
        m_hatch = std::move(hatch);
    return result;
}

OdResult OdDbProxyEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    if (!m_hatch)
        return OdDbEntity::getGeomExtents(extents);
    const OdGeExtents3d box = m_hatch->WorldExtents();
    if (!box.isValidExtents())
        return eNullExtents;
    extents = box;
    return eOk;
}

OdResult OdDbProxyEntity::transformBy(const OdGeMatrix3d& transform)
{
    if (!m_hatch)
        return eNotApplicable;
    DxfItemList groups = keptGroups();
    if (!HatchGroups::Transform(groups, transform))
        return eNotApplicable;
    assertWriteEnabled();
    replaceKeptGroups(std::move(groups));
    auto hatch = std::make_shared<HatchGroups>();
    m_hatch.reset();
    if (hatch->Read(keptGroups()))
        m_hatch = std::move(hatch);
    return eOk;
}
