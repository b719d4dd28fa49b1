#pragma once

#include "platform/drawing/db/OdDbObject.h"

#include <vector>

// A named selection of entities, in order. Its name is its key in the
// group dictionary.
class OdDbGroup : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbGroup);

public:
    OdString name() const;
    OdString description() const { return m_description; }
    void setDescription(const OdString& text);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    bool isAnonymous() const { return m_anonymous; }
    void setAnonymous();

    void append(OdDbObjectId id);
    void remove(OdDbObjectId id);
    bool has(OdDbObjectId id) const;
    std::uint32_t numEntities() const;
    // The members that are not erased, in order.
    std::uint32_t allEntityIds(std::vector<OdDbObjectId>& ids) const;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdString m_description;
    bool m_selectable = true;
    bool m_anonymous = false;
    std::vector<OdDbObjectId> m_members;
};
using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;
