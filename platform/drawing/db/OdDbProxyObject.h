#pragma once

#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbObject.h"

#include <memory>

struct HatchGroups;

// Objects and entities of classes this platform does not know. Their groups
// are kept verbatim from the first subclass marker on, so they are written
// back unchanged; the class record read with them is kept by the database.
template <typename Base>
class OdDbProxyOf : public Base
{
public:
    OdString dxfName() const override { return m_dxfName; }
    void setOriginalDxfName(const OdString& name) { m_dxfName = name; }
    // A copy keeps the name: without it the kept groups are filed under none.
    OdRxObjectPtr createOfSameKind() const override;
    const DxfItemList& keptGroups() const { return m_groups; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    void replaceKeptGroups(DxfItemList groups) { m_groups = std::move(groups); }

private:
    OdString m_dxfName;
    DxfItemList m_groups;
};
extern template class OdDbProxyOf<OdDbObject>;
extern template class OdDbProxyOf<OdDbEntity>;

class OdDbProxyObject : public OdDbProxyOf<OdDbObject>
{
    ODDB_DECLARE_MEMBERS(OdDbProxyObject);
};

class OdDbProxyEntity : public OdDbProxyOf<OdDbEntity>
{
    ODDB_DECLARE_MEMBERS(OdDbProxyEntity);

public:
    // A hatch measures the box of its loops; other kinds have no box known here.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    // A data list names the entity's space and layout as other kinds' do.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // A hatch moves, turns, mirrors and scales alike with its loops, seed
    // points and pattern; other kinds, and a hatch under a distorting
    // transform, answer eNotApplicable and stay as they are.
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // What the groups of a hatch say, read once as they come in; null for
    // other kinds. Drawn every frame, a hatch is not read again each time.
    const HatchGroups* hatch() const { return m_hatch.get(); }

private:
    std::shared_ptr<const HatchGroups> m_hatch;
};
