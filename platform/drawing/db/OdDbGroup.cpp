/*
 * Keeps a group's ordered list of entity ids with its description and flags, and carries them to
 * and from DXF. Erased members stay in the list, so what counts as a member depends on the
 * question: has looks at the raw list, while allEntityIds and numEntities leave erased and invalid
 * ids out. Edits call assertWriteEnabled before they touch a field.
 */
#include "platform/drawing/db/OdDbGroup.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbGroup, OdDbObject, "GROUP")

OdString OdDbGroup::name() const
{
    // The group stores no name of its own; an owner that is not a dictionary gives an empty
    // string.
    OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject());
    return owner.isNull() ? OdString() : owner->nameAt(objectId());
}

void OdDbGroup::setDescription(const OdString& text)
{
    assertWriteEnabled();
    m_description = text;
}

void OdDbGroup::setSelectable(bool selectable)
{
    assertWriteEnabled();
    m_selectable = selectable;
}

void OdDbGroup::setAnonymous()
{
    assertWriteEnabled();
    m_anonymous = true;
}

void OdDbGroup::append(OdDbObjectId id)
{
    // A null id is an error, but a repeated one is ignored before write access is asked for, so
    // each append keeps ids unique.
    if (id.isNull())
        throw OdError(eInvalidInput);
    if (has(id))
        return;
    assertWriteEnabled();
    m_members.push_back(id);
}

void OdDbGroup::remove(OdDbObjectId id)
{
    if (!has(id))
        return;
    assertWriteEnabled();
    std::erase(m_members, id);
}

bool OdDbGroup::has(OdDbObjectId id) const
{
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

std::uint32_t OdDbGroup::numEntities() const
{
    // Counts by building the filtered list, so a call costs a pass over the members.
    std::vector<OdDbObjectId> ids;
    return allEntityIds(ids);
}

std::uint32_t OdDbGroup::allEntityIds(std::vector<OdDbObjectId>& ids) const
{
    ids.clear();
    for (OdDbObjectId id : m_members)
        if (!id.isErased() && id.isValid())
            ids.push_back(id);
    return static_cast<std::uint32_t>(ids.size());
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbGroup"));
    filer->wrString(300, m_description);
    filer->wrInt16(70, m_anonymous ? 1 : 0);
    filer->wrInt16(71, m_selectable ? 1 : 0);
    // Erased members stay in memory images (undo brings them back) but not
    // in files.
    const bool image = filer->filerType() == 0;
    for (OdDbObjectId id : m_members)
        if (image || (!id.isErased() && id.isValid()))
            filer->wrObjectId(340, id);
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* filer)
{
    // Emptied first because dxfInField appends each 340 id; otherwise members held before the read
    // would stay in front of those read.
    m_members.clear();
    return OdDbObject::dxfInFields(filer);
}

bool OdDbGroup::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 300:
        m_description = filer->rdString();
        return true;
    case 70:
        m_anonymous = filer->rdInt16() != 0;
        return true;
    case 71:
        m_selectable = filer->rdInt16() != 0;
        return true;
    case 340: {
        const OdDbObjectId id = filer->rdObjectId();
        // Null ids are dropped here, where append would throw.
        if (!id.isNull())
            m_members.push_back(id);
        return true;
    }
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}
