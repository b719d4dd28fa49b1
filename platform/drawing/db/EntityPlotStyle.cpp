/*
 * Reads and changes the group 390 kept in an entity's field image, within the stretch from its
 * AcDbEntity marker to the next subclass marker. The getters take the first 390 there and turn its
 * handle into an id, then a name. The setter resolves the name first, edits its own copy of the
 * image and hands that back last, so an early return leaves the entity as it was.
 */
#include "platform/drawing/db/EntityPlotStyle.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <QString>

namespace {

const OdString kEntityMarker(u"AcDbEntity");

// Where the entity's common data lies in its image: after its subclass
// marker, up to the next marker.
std::pair<std::size_t, std::size_t> CommonGroups(const DxfItemList& items)
{
    // An begin equal to the size means the marker has not been met, and gives an empty range if it
    // never is. With the marker at 2 and the next one at 6 the result is {3, 6}.
    std::size_t begin = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code != 100)
            continue;
        if (begin < items.size())
            return {begin, i};
        if (items[i].text == kEntityMarker)
            begin = i + 1;
    }
    return {begin, items.size()};
}

OdDbDictionaryPtr PlotStyleNames(const OdDbDatabase* db)
{
    return db ? OdDbDictionary::cast(db->getPlotStyleNameDictionaryId(false).openObject()) : OdDbDictionaryPtr();
}

} // namespace

OdDbObjectId oddbPlotStyleNameId(const OdDbEntity& entity)
{
    OdDbDatabase* db = entity.database();
    const DxfItemList items = entity.fieldImage();
    const auto [begin, end] = CommonGroups(items);
    for (std::size_t i = begin; i < end; ++i)
        if (items[i].code == 390)
            return db && items[i].handle() != 0 ? db->getOdDbObjectId(OdDbHandle(items[i].handle()), true)
                                                : OdDbObjectId();
    return OdDbObjectId();
}

OdString oddbPlotStyleName(const OdDbEntity& entity)
{
    const OdDbObjectId id = oddbPlotStyleNameId(entity);
    if (id.isNull())
        return OdString(u"ByLayer");
    OdDbDictionaryPtr names = PlotStyleNames(entity.database());
    return names.isNull() ? OdString() : names->nameAt(id);
}

OdResult oddbSetPlotStyleName(OdDbEntity& entity, const OdString& name)
{
    const QString text = name.toQString();
    if (text.compare(QStringLiteral("ByBlock"), Qt::CaseInsensitive) == 0)
        return eNotApplicable;
    OdDbObjectId id;
    if (text.compare(QStringLiteral("ByLayer"), Qt::CaseInsensitive) != 0) {
        OdDbDictionaryPtr names = PlotStyleNames(entity.database());
        id = names.isNull() ? OdDbObjectId() : names->getAt(name);
        if (id.isNull())
            return eKeyNotFound;
    }
    DxfItemList items = entity.fieldImage();
    auto [begin, end] = CommonGroups(items);
    if (begin >= items.size() && end >= items.size())
        return eNotApplicable; // no common data to hold it
    // Erasing brings the following item to place i, so i moves on only when nothing was erased,
    // and end shrinks along with the list.
    for (std::size_t i = begin; i < end;)
        if (items[i].code == 390) {
            items.erase(items.begin() + std::ptrdiff_t(i));
            --end;
        } else {
            ++i;
        }
    // Inserting at end puts the reference last in the common data, before the next marker, where
    // CommonGroups finds it again.
    if (!id.isNull())
        items.insert(items.begin() + std::ptrdiff_t(end), DxfItem::makeHandle(390, id.getHandle().value()));
    entity.assertWriteEnabled();
    entity.restoreFieldImage(items);
    return eOk;
}
