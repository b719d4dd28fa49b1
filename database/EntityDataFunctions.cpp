/*
 * Turns drawing objects into result-buffer lists and changes objects from such lists. Reading runs
 * the object's DXF output through a bag filer, drops the preview groups and uses a per-object
 * cache when one is available. Writing first merges extended data if asked, then picks a DXF
 * version by the presence of subclass markers, reshapes the list to suit and lets the object read
 * it. Lists are edited by relinking records in place, so the caller's head pointer may change and
 * a record that is cut off must be freed or linked in again.
 */
#include "database/EntityDataFunctions.h"

#include "database/CZrBagFilerImpl.h"
#include "database/CZrDbExtensionImpl.h"
#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbXrecord.h"
#include "platform/kernel/HrtResBuf.h"

#include <QString>

namespace {

// Unlinks and frees every record whose group code lies in 310-319.
void RemovePreviewGroups(hrt_resbufW*& chain)
{
    // Points at the link that leads to the current record, so removing the first record updates
    // the caller's head like any other link.
    hrt_resbufW** link = &chain;
    while (*link) {
        hrt_resbufW* record = *link;
        if (record->restype >= 310 && record->restype <= 319) {
            *link = record->rbnext;
            // Detached first, because the free call takes a whole list and would otherwise release
            // the rest of the chain too.
            record->rbnext = nullptr;
            HrtFreeListW(record);
        } else {
            // Advances only past a record that stays; after a removal the link already leads to
            // the next candidate, so runs of preview groups go completely.
            link = &record->rbnext;
        }
    }
}

// The kernel's per-object cache, while the program's database hooks are installed.
CZrObjectManager* ObjectCacheOfProgram()
{
    auto* hooks = dynamic_cast<CZrDbExtensionImpl*>(GetZrDbExtension());
    return hooks ? &hooks->ObjectManager() : nullptr;
}

hrt_resbufW* DataList(const OdDbObject* object, bool withDefaults)
{
    if (!object)
        return nullptr;
    CZrObjectManager* cache = ObjectCacheOfProgram();
    // Lists with and without defaults are asked for separately; when the cache has none, the list
    // is built below.
    if (cache)
        if (hrt_resbufW* kept = cache->CopyDataList(object, withDefaults))
            return kept;
    CZrBagFilerImplPtr filer = CZrBagFilerImpl::createObject();
    filer->Init(object->database(), 29, nullptr);
    filer->SetIncludeDefaults(withDefaults);
    // The list opens with the object's type name, which the file writers
    // put before an object's own groups.
    filer->wrString(0, object->dxfName());
    object->dxfOut(filer.get());
    hrt_resbufW* chain = filer->resultChain();
    RemovePreviewGroups(chain);
    // Stored only after the preview groups are gone, so a later cache hit matches a freshly built
    // list.
    if (cache && chain)
        cache->KeepDataList(object, withDefaults, chain);
    return chain;
}

bool HasSubclassMarker(const hrt_resbufW* chain)
{
    for (; chain; chain = chain->rbnext)
        if (chain->restype == 100)
            return true;
    return false;
}

// Lists of the oldest version give a point as three groups: the record
// keeps its code and X, Y and Z follow under code + 10 and code + 20.
bool SplitPoints(hrt_resbufW* chain)
{
    // For example, code 10 with (1, 2, 3) becomes 10 holding 1, 20 holding 2 and 30 holding 3.
    for (hrt_resbufW* record = chain; record; record = record->rbnext) {
        if (OdDxfCode::_getType(record->restype) != OdDxfCode::Point)
            continue;
        hrt_resbufW* y = HrtNewRecordW(static_cast<std::int16_t>(record->restype + 10));
        hrt_resbufW* z = y ? HrtNewRecordW(static_cast<std::int16_t>(record->restype + 20)) : nullptr;
        // Both records must exist before the point is touched, so a failed allocation leaves this
        // point whole; points handled earlier stay split.
        if (!z) {
            HrtFreeListW(y);
            return false;
        }
        y->resval.rreal = record->resval.rpoint[1];
        z->resval.rreal = record->resval.rpoint[2];
        record->resval.rpoint[1] = record->resval.rpoint[2] = 0.0;
        z->rbnext = record->rbnext;
        y->rbnext = z;
        record->rbnext = y;
        // Continues behind the new Z record, so the added records are not themselves tested as
        // points.
        record = z;
    }
    return true;
}

hrt_resbufW* LastOf(hrt_resbufW* chain)
{
    while (chain && chain->rbnext)
        chain = chain->rbnext;
    return chain;
}

bool SameApplication(const std::u16string& a, const std::u16string& b)
{
    return QString::fromStdU16String(a).compare(QString::fromStdU16String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

hrt_resbufW* EntgetFromObject(const OdDbObject* object)
{
    return DataList(object, false);
}

hrt_resbufW* EntgetWithDefaultsFromObject(const OdDbObject* object)
{
    return DataList(object, true);
}

hrt_resbufW* EntgetFromObjectId(const OdDbObjectId& id, bool openErased)
{
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, openErased);
    if (object.isNull())
        return nullptr;
    return EntgetFromObject(object.get());
}

// Records ahead of the first 1001 get no section and stay reachable only through the caller's own
// pointer. A chain 1001 A, 1000, 1001 B, 1070 gives two separate lists, A with its 1000 and B with
// its 1070.
void SplitXDataByApplication(hrt_resbufW* chain, XDataSections& sections)
{
    hrt_resbufW* previous = nullptr;
    for (hrt_resbufW* record = chain; record;) {
        hrt_resbufW* next = record->rbnext;
        if (record->restype == 1001) {
            if (previous)
                previous->rbnext = nullptr;
            sections.emplace_back(record->resval.rstring ? std::u16string(record->resval.rstring) : std::u16string(),
                                  record);
        }
        previous = record;
        record = next;
    }
}

void MergeXDataIntoResBufChain(const OdDbObject* object, hrt_resbufW*& chain, CZrAPI* api)
{
    if (!object || !api)
        return;
    OdResBufPtr present = object->xData();
    if (present.isNull())
        return;
    // Conversion comes before any change to the caller's chain, so a failure here leaves that
    // chain as it was.
    hrt_resbufW* oldChain = nullptr;
    if (api->ConvertFromResBufChain(present.get(), &oldChain, true, false) != HRT_NORM)
        return;

    hrt_resbufW* marker = chain;
    while (marker && marker->restype != -3)
        marker = marker->rbnext;
    XDataSections fresh;
    XDataSections kept;
    // The sections start at the first 1001 after the marker; anything between
    // stays where it is and the sections follow it.
    hrt_resbufW* anchor = marker;
    if (marker) {
        while (anchor->rbnext && anchor->rbnext->restype != 1001)
            anchor = anchor->rbnext;
        SplitXDataByApplication(anchor->rbnext, fresh);
        // The sections now hang only in the fresh list and must be linked back behind the anchor
        // below.
        anchor->rbnext = nullptr;
    }
    SplitXDataByApplication(oldChain, kept);
    // Records of the converted list ahead of its first 1001 belong to no
    // application.
    if (oldChain && oldChain->restype != 1001)
        HrtFreeListW(oldChain);
    if (fresh.empty() && kept.empty())
        return;
    if (!marker) {
        hrt_resbufW* dash = HrtNewRecordW(-3);
        if (!dash) {
            for (auto& section : kept)
                HrtFreeListW(section.second);
            return;
        }
        if (hrt_resbufW* last = LastOf(chain))
            last->rbnext = dash;
        else
            chain = dash;
        anchor = dash;
    }
    // The list's own data wins: if it names ACME and the object holds acme and OTHER, the object's
    // acme section is freed and the result is ACME, then OTHER.
    for (const auto& section : fresh) {
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (SameApplication(it->first, section.first)) {
                HrtFreeListW(it->second);
                kept.erase(it);
                // Erasing invalidates the iterator, so the search has to stop here.
                break;
            }
        }
    }
    hrt_resbufW* tail = anchor;
    for (const XDataSections* list : {&fresh, &kept}) {
        for (const auto& section : *list) {
            tail->rbnext = section.second;
            tail = LastOf(section.second);
        }
    }
}

int EntmodFromResBufChain(OdDbObject* object, hrt_resbufW*& chain, bool mergeXData, CZrAPI* api)
{
    if (!object)
        return 0;
    // Merging comes first because it may give the chain a new head, which the start pointer and
    // the temporary marker rely on.
    if (mergeXData)
        MergeXDataIntoResBufChain(object, chain, api);

    CZrBagFilerImplPtr filer = CZrBagFilerImpl::createObject();
    int version = 29;
    hrt_resbufW* start = chain;
    hrt_resbufW* marker = nullptr;
    if (!HasSubclassMarker(chain)) {
        if (object->isKindOf(OdDbXrecord::desc())) {
            marker = HrtNewRecordW(100);
            // If the string copy fails, the marker stays unlinked, reading starts at the chain
            // itself, and the marker is still freed at the end.
            if (marker && (marker->resval.rstring = HrtCopyStringW(u"AcDbXrecord")) != nullptr) {
                marker->rbnext = chain;
                start = marker;
            }
            version = 21;
        } else {
            version = 16;
        }
    }
    // Only the version 16 case is split; an xrecord list read as version 21 keeps its points
    // whole.
    if (version <= 16)
        SplitPoints(chain);
    filer->Init(object->database(), version, start);
    if (filer->atEndOfObject())
        filer->nextItem();
    object->dxfIn(filer.get());
    // The marker was only put in front for the read; the chain stays as given.
    if (marker) {
        // Cut loose before freeing, or the caller's whole chain would be freed along with the
        // marker.
        marker->rbnext = nullptr;
        HrtFreeListW(marker);
    }
    return 0;
}
