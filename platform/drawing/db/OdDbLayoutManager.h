#pragma once

#include "platform/drawing/OdDbLayoutManagerReactor.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObject.h"

#include <vector>

class OdDbDatabase;

// Switches, creates, renames, deletes and reorders the layouts of a
// drawing and tells its reactors. Names are unique without regard to case;
// "Model" cannot be renamed or deleted.
class OdDbLayoutManager : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

public:
    void addRef() override {}
    void release() override {}

    void addReactor(OdDbLayoutManagerReactor* reactor);
    void removeReactor(OdDbLayoutManagerReactor* reactor);

    OdString findActiveLayout(bool allowModel, const OdDbDatabase* db) const;
    OdDbObjectId getActiveLayoutBTRId(const OdDbDatabase* db) const;
    OdDbObjectId findLayoutNamed(const OdString& name, const OdDbDatabase* db) const;
    int countLayouts(const OdDbDatabase* db) const;
    // Layout ids in tab order.
    std::vector<OdDbObjectId> layoutsInTabOrder(const OdDbDatabase* db) const;

    // eKeyNotFound for an unknown name.
    OdResult setCurrentLayout(const OdString& name, OdDbDatabase* db);
    OdResult setCurrentLayoutId(OdDbObjectId layoutId);
    // A new paper layout with its own block, last in tab order. An empty or
    // taken name answers eInvalidInput.
    OdResult createLayout(const OdString& name, OdDbObjectId& layoutId, OdDbObjectId* blockId, OdDbDatabase* db);
    OdResult renameLayout(const OdString& oldName, const OdString& newName, OdDbDatabase* db);
    // Deleting the current layout makes model space current first; deleting
    // the last paper layout leaves a new "Layout1" in its place.
    OdResult deleteLayout(const OdString& name, OdDbDatabase* db);
    OdResult setTabOrder(const OdString& name, int order, OdDbDatabase* db);

private:
    template <class Fn>
    void tell(Fn fn);

    std::vector<OdDbLayoutManagerReactor*> m_reactors;
};
