/*
 * Keeps a selection as a plain vector of ids, in the order they were appended, behind the abstract
 * set that createObject answers.
 */
#include "platform/drawing/OdDbSelectionSet.h"

#include "platform/drawing/OdRxObjectImpl.h"

#include <algorithm>

namespace {

class OdDbIdListSelectionSet : public OdDbSelectionSet
{
public:
    int numEntities() const override { return static_cast<int>(m_ids.size()); }
    std::vector<OdDbObjectId> objectIdArray() const override { return m_ids; }
    void append(const OdDbObjectId& id) override
    {
        // Null ids are dropped silently; the linear search keeps the others unique.
        if (!id.isNull() && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
            m_ids.push_back(id);
    }

private:
    std::vector<OdDbObjectId> m_ids;
};

} // namespace

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase*)
{
    return OdDbSelectionSetPtr(OdRxObjectImpl<OdDbIdListSelectionSet>::createObject());
}
