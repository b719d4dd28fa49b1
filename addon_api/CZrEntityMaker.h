#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdSmartPtr.h"
#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrAPI.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CZrAPIImpl;
class OdDbBlockTableRecord;
class OdDbComplexPolyline;
class OdDbEntity;
class OdDbObject;
class OdRxClass;

// Turns add-on data lists into objects of the document's drawing. Complex
// objects arrive as sequences of lists (BLOCK ... ENDBLK, POLYLINE VERTEX ...
// SEQEND, INSERT ATTRIB ... SEQEND), which the maker follows between calls.
// One per interface object; it keeps only copies of the lists it is given.
class CZrEntityMaker
{
public:
    // What a list makes, by its type name (group 0).
    enum Kind : int32_t
    {
        kNone = 0,
        kEntity = 1,
        kTableRecord = 2,
        kDimension = 3,
        kVertex = 4,
        kAttribute = 5,
        kSequenceEnd = 6,
        kBlockEnd = 7,
        kPolyline = 8,
        kInsert = 9,
        kBlock = 10
    };

    explicit CZrEntityMaker(CZrAPIImpl& api);
    virtual ~CZrEntityMaker();
    CZrEntityMaker(const CZrEntityMaker&) = delete;
    CZrEntityMaker& operator=(const CZrEntityMaker&) = delete;

    // Feeds a list (without its entity-name head) to the object's DXF input
    // inside one transaction of its drawing. A resident object keeps its owner
    // whatever the list says. kNormal, or kError when the platform refused the
    // list (the transaction is then undone; extended data of an unregistered
    // application leaves ERRNO 33). `list` may get a new head; it stays the
    // caller's.
    int32_t ApplyDataList(hrt_resbufW*& list, OdDbObject* object, bool mergeXData);

    // kNormal and the kind of `list`; kError (kind 0) for a null list; the type
    // name's own failure when it has none.
    int32_t ClassifyList(const hrt_resbufW* list, int32_t& kind) const;
    // One step of the sequences with `list` of `kind` (never kTableRecord).
    // kNormal and, when the step finished an object, its id in `made`; -5005 for
    // a completed block definition; kError for a refused item, which ends every
    // open sequence.
    int32_t MakeFromList(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made);

private:
    struct PendingItem
    {
        int32_t kind = 0; // 1 entity, 2 polyline or mesh, 3 block reference
        hrt_resbufW* list = nullptr;
        std::vector<hrt_resbufW*> subLists;
        PendingItem() = default;
        PendingItem(const PendingItem&) = delete;
        PendingItem& operator=(const PendingItem&) = delete;
        ~PendingItem();
    };
    using PendingItemPtr = std::unique_ptr<PendingItem>;

    int32_t Step(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made);
    int32_t MakeSingle(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made);
    int32_t MakeObjectInBlock(const hrt_resbufW* list, const OdDbObjectId& blockId, OdDbObjectId& made);
    // A SOLID, TRACE, 3DFACE, HATCH, LEADER or MLINE: kept as its groups.
    int32_t MakeKeptKindInBlock(const hrt_resbufW* list, const QString& typeName, const OdDbObjectId& blockId,
                                OdDbObjectId& made);
    int32_t MakeDimension(const hrt_resbufW* list, OdDbObjectId& made);
    OdRxClass* FindClassForType(const QString& typeName);
    OdDbObjectId CurrentSpace() const;
    // Appends a new entity to a block and gives it the list's values (but the
    // first); false, and nothing left in the block, when either fails.
    bool AppendWithValues(OdDbEntity* entity, const hrt_resbufW* list, const OdDbObjectId& blockId, OdDbObjectId& id);

    int32_t BeginPolyline(const hrt_resbufW* list);
    int32_t AddVertex(const hrt_resbufW* list);
    int32_t EndPolyline(OdDbObjectId& made);
    int32_t BeginInsert(const hrt_resbufW* list, OdDbObjectId& made);
    int32_t AddAttribute(const hrt_resbufW* list);
    int32_t EndInsert(const hrt_resbufW* list, OdDbObjectId& made);
    void EndInsertSequence();
    int32_t BeginBlock(const hrt_resbufW* list);
    int32_t AddToBlock(const hrt_resbufW* list);
    int32_t EndBlock(const hrt_resbufW* list, OdDbObjectId& made);
    // Applies the kept BLOCK list, headed by the block's name, to the block's
    // begin marker, and its block data to the record. kNormal or kError.
    int32_t ApplyBlockHeader(const OdDbObjectId& recordId, const OdString& name);
    // Makes a polyline in `blockId`: the header, each vertex whose class fits
    // with its list, in order. Its id, or null when it was dropped or erased.
    OdDbObjectId MakePolylineIn(const hrt_resbufW* polylineList, const std::vector<hrt_resbufW*>& vertexLists,
                                const OdDbObjectId& blockId);
    // Makes a recorded polyline or block reference inside `blockId`.
    void MakePendingPolyline(const PendingItem& item, const OdDbObjectId& blockId);
    void MakePendingInsert(const PendingItem& item, const OdDbObjectId& blockId);
    // Applies a copy of `list` without its first item (or whole) to `object`.
    int32_t ApplyCopy(const hrt_resbufW* list, OdDbObject* object, bool withoutFirst);
    void ClearState();

    CZrAPIImpl& m_api;
    bool m_polylineOpen = false;
    bool m_insertOpen = false;
    bool m_blockOpen = false;
    OdSmartPtr<OdDbBlockTableRecord> m_blockRecord;
    hrt_resbufW* m_blockHeader = nullptr;
    std::vector<PendingItemPtr> m_blockItems;
    PendingItemPtr m_polylineItem;
    PendingItemPtr m_blockPolylineItem;
    OdDbObjectId m_insertId;
    std::vector<hrt_resbufW*> m_attributeLists;
    PendingItemPtr m_blockInsertItem;
    std::map<QString, OdRxClass*> m_classes;
};

// The upper-cased text of a list's first group-0 item: kNormal, the lookup's
// failure when there is none, kError for a null text.
int32_t GetListTypeName(const hrt_resbufW* list, QString& name);
// The text of a list's first group-2 item, as given.
int32_t GetListName(const hrt_resbufW* list, QString& name);
