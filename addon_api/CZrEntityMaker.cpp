/*
 * Builds drawing objects from lists of group-coded items, fed in one list per call. MakeFromList
 * hands each list and its kind to Step, which uses three open flags to decide whether the list
 * starts, continues or ends a sequence. Outside a block definition, objects go into the current
 * layout's space; inside one, lists are only copied into pending items, and EndBlock makes them
 * once ENDBLK arrives. Values reach an object through ApplyCopy and ApplyDataList after the object
 * has been added to its block or database, so a refused object has to be erased again. A failure
 * at any step drops all sequence state, and the caller must start again from the first list.
 */
#include "addon_api/CZrEntityMaker.h"
#include "addon_api/AddOnErrno.h"

#include "addon_api/CHRTWrapper.h"
#include "database/EntityDataFunctions.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/DxfHatchData.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/kernel/HrtResBuf.h"

namespace {

// Extended data of an application the drawing does not know.
constexpr OdResult kPlatformRefusedValue = eInvalidRegApp;
constexpr int32_t kBlockDefinitionMade = -5005;

// The type names of the symbol-table records; their lists go to the table
// operations.
bool IsTableRecordType(const QString& name)
{
    // The match is exact and case-sensitive, which works because GetListTypeName upper-cases the
    // name first. BLOCK is not here: it opens a definition sequence, while BLOCK_RECORD is a table
    // record.
    static const QStringList kTypes = {
        QStringLiteral("LAYER"), QStringLiteral("LTYPE"),    QStringLiteral("STYLE"),
        QStringLiteral("VIEW"),  QStringLiteral("UCS"),      QStringLiteral("VPORT"),
        QStringLiteral("APPID"), QStringLiteral("DIMSTYLE"), QStringLiteral("BLOCK_RECORD")};
    return kTypes.contains(name);
}

// The first group-70 value after a list's first item; 0 when there is none.
int16_t FlagsOf(const hrt_resbufW* list)
{
    // The search starts at the second item, so the type item is never tested. A null list simply
    // gives 0.
    for (const hrt_resbufW* item = list ? list->rbnext : nullptr; item != nullptr; item = item->rbnext)
        if (item->restype == 70)
            return item->resval.rint;
    // Callers cannot tell a missing group 70 from one holding 0, and both then select the plain
    // form: a 2D vertex here, a rotated dimension in MakeDimension.
    return 0;
}

// The bits are tested from the most specific combination down, and the order matters. Flags 192
// (128 + 64) give a polyface mesh vertex and 128 alone a face record; testing 64 first would turn
// 192 into a polygon mesh vertex. 64 gives a polygon mesh vertex, 32 a 3D polyline vertex, and 0 a
// 2D vertex.
OdRxClass* VertexClassFor(int16_t flags)
{
    // Only the low byte takes part, so higher bits in the group value cannot change the class.
    const int low = flags & 0xFF;
    if ((low & 128) != 0)
        return (low & 64) != 0 ? OdDbPolyFaceMeshVertex::desc() : OdDbFaceRecord::desc();
    if ((low & 64) != 0)
        return OdDbPolygonMeshVertex::desc();
    if ((low & 32) != 0)
        return OdDb3dPolylineVertex::desc();
    return OdDb2dVertex::desc();
}

// An INSERT list names its block before its first 70 or 71 group; that
// group above 1 makes it a multiple insert.
bool InsertNamesBlock(const hrt_resbufW* list)
{
    // Order decides the answer: INSERT, 2, 70 is accepted, but INSERT, 70, 2 is refused even
    // though it carries a name. A list with none of these groups is refused too.
    for (const hrt_resbufW* item = list ? list->rbnext : nullptr; item != nullptr; item = item->rbnext) {
        if (item->restype == 2)
            return true;
        if (item->restype == 70 || item->restype == 71)
            return false;
    }
    return false;
}

// The class an INSERT list makes: its first 70 or 71 item above 1 makes a
// grid of copies.
OdRxClass* InsertClassOf(const hrt_resbufW* list)
{
    for (const hrt_resbufW* item = list ? list->rbnext : nullptr; item != nullptr; item = item->rbnext)
        if (item->restype == 70 || item->restype == 71)
            return item->resval.rint > 1 ? OdDbMInsertBlock::desc() : OdDbBlockReference::desc();
    return OdDbBlockReference::desc();
}

// The caller owns the copy. Null comes back both for a null list and for a failed duplication, so
// a caller that allows an empty list must look at its source as well, as ApplyCopy does.
hrt_resbufW* CopyOf(const hrt_resbufW* list)
{
    hrt_resbufW* copy = nullptr;
    if (list != nullptr && HrtDuplicateListW(list, copy) != HRT_NORM)
        return nullptr;
    return copy;
}

// Emptying the vector after freeing leaves no dangling pointers, so the same vector can be
// refilled or passed here again.
void FreeLists(std::vector<hrt_resbufW*>& lists)
{
    for (hrt_resbufW* list : lists)
        HrtFreeListW(list);
    lists.clear();
}

// The new object belongs to no drawing yet. A null class gives a null pointer, so callers can pass
// on a failed class lookup and test only the result.
OdDbObjectPtr NewObjectOf(OdRxClass* objectClass)
{
    if (objectClass == nullptr)
        return OdDbObjectPtr();
    return OdDbObject::cast(objectClass->create());
}

// The kinds a drawing keeps as read, as their groups: a list of one is made
// the way the file reader makes it.
bool IsKindKeptAsRead(const QString& name)
{
    // MakeObjectInBlock asks this only after finding no registered class for the name, so a real
    // class takes precedence over keeping the groups.
    static const QStringList kKinds = {QStringLiteral("SOLID"), QStringLiteral("TRACE"),  QStringLiteral("3DFACE"),
                                       QStringLiteral("HATCH"), QStringLiteral("LEADER"), QStringLiteral("MLINE")};
    return kKinds.contains(name);
}

// Unlike FlagsOf, this tests the first item as well.
bool ListHasGroup(const hrt_resbufW* list, int code)
{
    for (; list != nullptr; list = list->rbnext)
        if (list->restype == code)
            return true;
    return false;
}

// Where an entity's own groups start: after the list's type and the
// entity's subclass marker when the list has one.
hrt_resbufW* EntityGroupsAnchor(hrt_resbufW* list)
{
    // Only the second item is looked at. For 0, 100 AcDbEntity, 62 the marker is returned and new
    // groups land between 100 and 62; if anything else comes second, they go straight after the
    // type item. The list must not be null.
    hrt_resbufW* marker = list->rbnext;
    if (marker != nullptr && marker->restype == 100 && marker->resval.rstring != nullptr &&
        HrtWideToString(marker->resval.rstring).compare(QStringLiteral("AcDbEntity"), Qt::CaseInsensitive) == 0)
        return marker;
    return list;
}

// Puts a text group among the entity's own groups.
bool InsertEntityText(hrt_resbufW* list, int16_t code, const OdString& text)
{
    // The item is completed before it is linked, so a failed allocation leaves the list as it was.
    hrt_resbufW* item = HrtNewRecordW(code);
    if (item == nullptr)
        return false;
    if ((item->resval.rstring = HrtCopyStringW(text.toQString())) == nullptr) {
        HrtFreeListW(item);
        return false;
    }
    hrt_resbufW* anchor = EntityGroupsAnchor(list);
    // The new item takes over the rest of the chain before the anchor is redirected; the other way
    // round, everything after the anchor would be lost.
    item->rbnext = anchor->rbnext;
    anchor->rbnext = item;
    return true;
}

// A kept entity files its layer, linetype and colour among its groups: those
// the list leaves out are the drawing's current ones, as an entity of another
// kind takes them.
bool AddCurrentEntityGroups(hrt_resbufW* list, const OdDbEntity& entity)
{
    // Colour 256 means ByLayer, which is also what a missing group 62 means, so nothing is written
    // for it. The linetype ByLayer is left out below for the same reason.
    if (!ListHasGroup(list, 62) && entity.colorIndex() != 256) {
        hrt_resbufW* colour = HrtNewRecordW(62);
        if (colour == nullptr)
            return false;
        colour->resval.rint = static_cast<int16_t>(entity.colorIndex());
        // Each group goes directly behind the anchor, so later ones end up in front: adding 62,
        // then 6, then 8 leaves them in the order 8, 6, 62.
        hrt_resbufW* anchor = EntityGroupsAnchor(list);
        colour->rbnext = anchor->rbnext;
        anchor->rbnext = colour;
    }
    if (!ListHasGroup(list, 6) && !entity.linetypeId().isNull()) {
        const OdString linetype = entity.linetype();
        if (!linetype.isEmpty() && linetype.iCompare(OdString(u"ByLayer")) != 0 && !InsertEntityText(list, 6, linetype))
            return false;
    }
    // The layer has no value that may be left out, so a list without group 8 gets one in every
    // case, with layer 0 standing in for an empty name.
    if (!ListHasGroup(list, 8)) {
        const OdString layer = entity.layer();
        if (!InsertEntityText(list, 8, layer.isEmpty() ? OdString(u"0") : layer))
            return false;
    }
    return true;
}

} // namespace

// `name` changes only on success. Upper-casing lets a list headed "line" match the class name LINE
// and the kind tables.
int32_t GetListTypeName(const hrt_resbufW* list, QString& name)
{
    hrt_resbufW* found = nullptr;
    const int32_t result = CZrAPI::GetResBuf(const_cast<hrt_resbufW*>(list), 0, found);
    if (result != HRT_NORM)
        return result;
    if (found->resval.rstring == nullptr)
        return HRT_ERROR;
    name = HrtWideToString(found->resval.rstring).toUpper();
    return HRT_NORM;
}

// The spelling is kept because BeginBlock stores this text as the name of the block record.
int32_t GetListName(const hrt_resbufW* list, QString& name)
{
    hrt_resbufW* found = nullptr;
    const int32_t result = CZrAPI::GetResBuf(const_cast<hrt_resbufW*>(list), 2, found);
    if (result != HRT_NORM)
        return result;
    if (found->resval.rstring == nullptr)
        return HRT_ERROR;
    name = HrtWideToString(found->resval.rstring);
    return HRT_NORM;
}

// An item owns its header list and its sublists, which is why it cannot be copied. Moving the
// unique_ptr from an open slot to m_blockItems hands all of them over without duplicating a list.
CZrEntityMaker::PendingItem::~PendingItem()
{
    HrtFreeListW(list);
    FreeLists(subLists);
}

CZrEntityMaker::CZrEntityMaker(CZrAPIImpl& api) : m_api(api) {}

// m_blockHeader and m_attributeLists hold raw lists that no member destructor would free.
CZrEntityMaker::~CZrEntityMaker()
{
    ClearState();
}

// Returns the maker to the state where no sequence is open. The class cache in m_classes stays,
// since it does not depend on any sequence.
void CZrEntityMaker::ClearState()
{
    m_polylineOpen = m_insertOpen = m_blockOpen = false;
    m_blockRecord = nullptr;
    HrtFreeListW(m_blockHeader);
    // The pointer is reset because BeginBlock and this method free it again later.
    m_blockHeader = nullptr;
    m_blockItems.clear();
    m_polylineItem.reset();
    m_blockPolylineItem.reset();
    m_blockInsertItem.reset();
    m_insertId = OdDbObjectId();
    FreeLists(m_attributeLists);
}

// ---------------------------------------------------------------- applying

int32_t CZrEntityMaker::ApplyDataList(hrt_resbufW*& list, OdDbObject* object, bool mergeXData)
{
    if (object == nullptr)
        return HRT_ERROR;
    OdDbDatabase* database = object->database();
    // The owner is remembered only for an object that already has an id. For any other object it
    // stays null, and the owner check below is skipped.
    const OdDbObjectId owner = object->objectId().isNull() ? OdDbObjectId() : object->ownerId();
    // An object without a database is filled without a transaction, so a refused list can leave it
    // partly changed.
    if (database != nullptr)
        database->startTransaction();
    try {
        EntmodFromResBufChain(object, list, mergeXData, &m_api);
        // An owner group in the list never moves a resident object.
        if (!owner.isNull() && object->ownerId() != owner)
            object->setOwnerId(owner);
        if (database != nullptr)
            database->endTransaction();
        return HRT_NORM;
    } catch (const OdError& error) {
        if (database != nullptr) {
            database->abortTransaction();
            if (error.code() == kPlatformRefusedValue)
                m_api.SetErrno(AddOnErrno::kUnknownApplication);
        }
        return HRT_ERROR;
    } catch (...) {
        // Errors of other types are not turned into a result here: the transaction is undone and
        // the exception travels on to the caller. On the sequence path MakeFromList catches it.
        if (database != nullptr)
            database->abortTransaction();
        throw;
    }
}

int32_t CZrEntityMaker::ApplyCopy(const hrt_resbufW* list, OdDbObject* object, bool withoutFirst)
{
    const hrt_resbufW* from = withoutFirst && list != nullptr ? list->rbnext : list;
    hrt_resbufW* copy = CopyOf(from);
    // A null copy is a failure only when there was something to copy. A list holding just its type
    // item leaves `from` null after the skip, and the object then receives an empty list.
    if (from != nullptr && copy == nullptr)
        return HRT_ERROR;
    const int32_t result = ApplyDataList(copy, object, false);
    // ApplyDataList takes `copy` by reference and may give it a new head, so what is freed here is
    // the list as it stands after the call.
    HrtFreeListW(copy);
    return result;
}

// ---------------------------------------------------------------- classifying

int32_t CZrEntityMaker::ClassifyList(const hrt_resbufW* list, int32_t& kind) const
{
    // Reset first, so that a failed call leaves kNone, which Step refuses.
    kind = kNone;
    if (list == nullptr)
        return HRT_ERROR;
    QString name;
    const int32_t result = GetListTypeName(list, name);
    if (result != HRT_NORM)
        return result;
    static const std::map<QString, int32_t> kKinds = {
        {QStringLiteral("DIMENSION"), kDimension}, {QStringLiteral("VERTEX"), kVertex},
        {QStringLiteral("ATTRIB"), kAttribute},    {QStringLiteral("SEQEND"), kSequenceEnd},
        {QStringLiteral("ENDBLK"), kBlockEnd},     {QStringLiteral("POLYLINE"), kPolyline},
        {QStringLiteral("INSERT"), kInsert},       {QStringLiteral("BLOCK"), kBlock}};
    const auto found = kKinds.find(name);
    // Names with a role of their own come first, then table records, and everything else counts as
    // an entity, even an unknown name. BLOCK gives kBlock, LAYER gives kTableRecord and LINE gives
    // kEntity; an unknown name fails later, when no class is found for it.
    kind = found != kKinds.end() ? found->second : IsTableRecordType(name) ? kTableRecord : kEntity;
    return HRT_NORM;
}

// The result is cached by name, misses included, so a name that was not found once stays unknown
// for the life of this maker.
OdRxClass* CZrEntityMaker::FindClassForType(const QString& typeName)
{
    const auto cached = m_classes.find(typeName);
    if (cached != m_classes.end())
        return cached->second;
    OdRxClass* found = nullptr;
    // These names are resolved before the dictionary is walked, so they never depend on a class
    // declaring them as its DXF name.
    if (typeName == u"ACAD_ZOMBIE_ENTITY")
        found = OdDbProxyEntity::desc();
    else if (typeName == u"ACAD_ZOMBIE_OBJECT")
        found = OdDbProxyObject::desc();
    else if (typeName == u"3DLINE")
        found = OdDbLine::desc();
    else if (typeName == u"ATTBLOCKREF" || typeName == u"BLOCKREF")
        found = OdDbBlockReference::desc();
    else if (OdRxDictionary* classes = odrxClassDictionary()) {
        // The dictionary is keyed by class name, as the lookup in MakeDimension shows, so finding
        // a DXF name takes a walk over the entries. The first class with that DXF name wins.
        for (OdRxDictionaryIteratorPtr it = classes->newIterator(); !it->done(); it->next()) {
            OdRxClass* candidate = OdRxClass::cast(it->object()).get();
            if (candidate != nullptr && !candidate->dxfName().isEmpty() &&
                candidate->dxfName().toQString() == typeName) {
                found = candidate;
                break;
            }
        }
    }
    m_classes.emplace(typeName, found);
    return found;
}

// The space is looked up anew on each call, so it follows the user's change of layout. The id is
// null when there is no drawing, and model space stands in when the current layout cannot be
// opened.
OdDbObjectId CZrEntityMaker::CurrentSpace() const
{
    OdDbDatabase* database = m_api.GetDatabaseIfAny();
    if (database == nullptr)
        return OdDbObjectId();
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForRead));
    return layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
}

// ---------------------------------------------------------------- the sequences

int32_t CZrEntityMaker::MakeFromList(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made)
{
    // No exception leaves this method; whatever is thrown during the step becomes HRT_ERROR.
    int32_t result = HRT_ERROR;
    try {
        result = Step(list, kind, made);
    } catch (...) {
        result = HRT_ERROR;
    }
    // This test also catches -5005, so a completed block definition clears the state too while its
    // code and id still reach the caller. A refused item clears everything at once: a bad VERTEX
    // inside a block drops the whole definition recorded so far.
    if (result != HRT_NORM)
        ClearState();
    return result;
}

// At most one of the polyline and insert sequences is open at a time, but either can run inside an
// open block. They are therefore checked before the block's own items.
int32_t CZrEntityMaker::Step(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made)
{
    if (kind == kNone)
        return HRT_ERROR;
    // An insert sequence ends with any item that is not one of its own.
    if (m_insertOpen && kind != kAttribute && kind != kSequenceEnd) {
        // The list that ends the sequence is still handled in this same call. For INSERT followed
        // by LINE, the insert is closed here and the LINE goes on to the switch below.
        m_insertOpen = false;
        EndInsertSequence();
    }
    // A polyline is stricter than an insert: anything but VERTEX or SEQEND is refused, and the
    // refusal discards the polyline.
    if (m_polylineOpen) {
        switch (kind) {
        case kVertex:
            return AddVertex(list);
        case kSequenceEnd:
            m_polylineOpen = false;
            return EndPolyline(made);
        default:
            return HRT_ERROR;
        }
    }
    if (m_insertOpen) {
        if (kind == kAttribute)
            return AddAttribute(list);
        m_insertOpen = false;
        return EndInsert(list, made);
    }
    switch (kind) {
    case kBlock:
        // Definitions do not nest, so a second BLOCK before ENDBLK is refused and the first is
        // discarded with it.
        if (m_blockOpen)
            return HRT_ERROR;
        m_blockOpen = true;
        return BeginBlock(list);
    case kBlockEnd:
        if (!m_blockOpen)
            return HRT_ERROR;
        m_blockOpen = false;
        return EndBlock(list, made);
    case kPolyline:
        // The flag is set before the list is checked. If BeginPolyline refuses it, ClearState in
        // MakeFromList takes the flag back; the same holds for BLOCK and INSERT.
        m_polylineOpen = true;
        return BeginPolyline(list);
    case kInsert:
        m_insertOpen = true;
        return BeginInsert(list, made);
    case kEntity:
    case kDimension:
        // Inside a definition the list is only recorded: no undo record is started and `made`
        // stays untouched.
        if (m_blockOpen)
            return AddToBlock(list);
        m_api.StartUndoRecord();
        return MakeSingle(list, kind, made);
    // VERTEX, ATTRIB and SEQEND arrive here when their sequence is not open, and table records in
    // every case.
    default:
        return HRT_ERROR;
    }
}

int32_t CZrEntityMaker::MakeSingle(const hrt_resbufW* list, int32_t kind, OdDbObjectId& made)
{
    // A dimension's type name does not say which dimension class to create, so it cannot take the
    // lookup by name.
    if (kind == kDimension)
        return MakeDimension(list, made);
    return MakeObjectInBlock(list, CurrentSpace(), made);
}

int32_t CZrEntityMaker::MakeObjectInBlock(const hrt_resbufW* list, const OdDbObjectId& blockId, OdDbObjectId& made)
{
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    OdRxClass* objectClass = FindClassForType(typeName);
    // A kind without a registered class is stored as its groups instead of being refused.
    if (objectClass == nullptr && IsKindKeptAsRead(typeName))
        return MakeKeptKindInBlock(list, typeName, blockId, made);
    OdDbObjectPtr object = NewObjectOf(objectClass);
    if (object.isNull())
        return HRT_ERROR;
    OdDbDatabase* database = m_api.GetDatabaseIfAny();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    OdDbEntity* entity = OdDbEntity::cast(object).get();
    // Only an entity can go into the block. An object that is not an entity, or an entity whose
    // block cannot be opened, is added to the database with a null owner.
    if (entity != nullptr && !block.isNull()) {
        entity->setDatabaseDefaults(block->database());
        made = block->appendOdDbEntity(entity);
    } else if (database != nullptr) {
        made = database->addOdDbObject(object.get(), OdDbObjectId());
    } else {
        return HRT_ERROR;
    }
    // The block is released first, so that it is not held open for write while the list is
    // applied.
    block = nullptr;
    const int32_t result = ApplyCopy(list, object.get(), true);
    if (result != HRT_NORM) {
        // The object is already in the drawing at this point, so a refused list means erasing it
        // and clearing the id handed out above.
        object->erase(true);
        made = OdDbObjectId();
    }
    return result;
}

int32_t CZrEntityMaker::MakeKeptKindInBlock(const hrt_resbufW* list, const QString& typeName,
                                            const OdDbObjectId& blockId, OdDbObjectId& made)
{
    OdSmartPtr<OdDbProxyEntity> proxy = OdDbProxyEntity::createObject();
    proxy->setOriginalDxfName(OdString(typeName.toStdU16String()));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block.isNull())
        return HRT_ERROR;
    // The defaults have to be set before AddCurrentEntityGroups runs, because that function reads
    // the colour, linetype and layer from this entity.
    proxy->setDatabaseDefaults(block->database());
    // The caller's list is const and gets groups inserted, so a private copy is changed. ApplyCopy
    // then makes a second one without the type item.
    hrt_resbufW* copy = CopyOf(list);
    if (copy == nullptr || !AddCurrentEntityGroups(copy, *proxy)) {
        HrtFreeListW(copy);
        return HRT_ERROR;
    }
    // Preparing the list comes before this append, so a failure there leaves nothing in the block
    // to erase.
    const OdDbObjectId id = block->appendOdDbEntity(proxy.get());
    block = nullptr;
    int32_t result = ApplyCopy(copy, proxy.get(), true);
    HrtFreeListW(copy);
    // A hatch whose counts disagree with its groups is refused as the file
    // reader refuses it: written as given, no reader could read it back.
    if (result == HRT_NORM && typeName == u"HATCH" && !DxfHatchData::countsAgree(proxy->keptGroups()))
        result = HRT_ERROR;
    if (result != HRT_NORM) {
        proxy->erase(true);
        return result;
    }
    // The id is handed out only once the list and the hatch check have passed.
    made = id;
    return HRT_NORM;
}

int32_t CZrEntityMaker::MakeDimension(const hrt_resbufW* list, OdDbObjectId& made)
{
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    if (typeName != u"DIMENSION")
        return HRT_ERROR;
    // The position in this table is the dimension type taken from group 70, so the order must not
    // change.
    static const char16_t* const kClasses[] = {
        u"OdDbRotatedDimension", u"OdDbAlignedDimension",       u"OdDb2LineAngularDimension", u"OdDbDiametricDimension",
        u"OdDbRadialDimension",  u"OdDb3PointAngularDimension", u"OdDbOrdinateDimension"};
    // The low four bits hold the type and the higher ones are flags: 33 & 15 = 1 gives an aligned
    // dimension, 160 & 15 = 0 a rotated one. Values 7 to 15 have no entry in the table and are
    // refused.
    const int type = FlagsOf(list) & 15;
    if (type >= 7)
        return HRT_ERROR;
    OdRxDictionary* classes = odrxClassDictionary();
    // A missing dictionary or class needs no check of its own: the null passes through NewObjectOf
    // and makes AppendWithValues return false.
    OdRxClass* dimensionClass = classes ? OdRxClass::cast(classes->getAt(OdString(kClasses[type]))).get() : nullptr;
    OdDbObjectPtr object = NewObjectOf(dimensionClass);
    return AppendWithValues(OdDbEntity::cast(object).get(), list, CurrentSpace(), made) ? HRT_NORM : HRT_ERROR;
}

bool CZrEntityMaker::AppendWithValues(OdDbEntity* entity, const hrt_resbufW* list, const OdDbObjectId& blockId,
                                      OdDbObjectId& id)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    // Both are tested before anything is added, so callers may pass the unchecked result of a
    // cast.
    if (entity == nullptr || block.isNull())
        return false;
    entity->setDatabaseDefaults(block->database());
    const OdDbObjectId appended = block->appendOdDbEntity(entity);
    block = nullptr;
    if (ApplyCopy(list, entity, true) != HRT_NORM) {
        entity->erase(true);
        return false;
    }
    // `id` is set only on success; after a failure it keeps the caller's value.
    id = appended;
    return true;
}

// ---------------------------------------------------------------- polylines

int32_t CZrEntityMaker::BeginPolyline(const hrt_resbufW* list)
{
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    // Nothing is drawn yet: the header waits for its vertices until SEQEND. Kind 2 is what
    // EndBlock later reads to choose MakePendingPolyline.
    auto item = std::make_unique<PendingItem>();
    item->kind = 2;
    item->list = CopyOf(list);
    if (item->list == nullptr)
        return HRT_ERROR;
    (m_blockOpen ? m_blockPolylineItem : m_polylineItem) = std::move(item);
    return HRT_NORM;
}

int32_t CZrEntityMaker::AddVertex(const hrt_resbufW* list)
{
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    // The slot is chosen by the same test as in BeginPolyline. A missing slot and a failed copy
    // both end as a null copy, so one check covers them.
    PendingItem* item = (m_blockOpen ? m_blockPolylineItem : m_polylineItem).get();
    hrt_resbufW* copy = item ? CopyOf(list) : nullptr;
    if (copy == nullptr)
        return HRT_ERROR;
    item->subLists.push_back(copy);
    return HRT_NORM;
}

OdDbObjectId CZrEntityMaker::MakePolylineIn(const hrt_resbufW* polylineList,
                                            const std::vector<hrt_resbufW*>& vertexLists, const OdDbObjectId& blockId)
{
    // A POLYLINE directly followed by SEQEND makes nothing, and outside a block EndPolyline
    // reports that as an error.
    if (vertexLists.empty())
        return OdDbObjectId();
    // The header's group 70 picks the polyline class. If no object comes of it, AppendWithValues
    // receives null and fails.
    OdDbComplexPolylinePtr polyline =
        OdDbComplexPolyline::cast(NewObjectOf(OdDbComplexPolyline::classForFlags(FlagsOf(polylineList))));
    OdDbObjectId id;
    if (!AppendWithValues(polyline.get(), polylineList, blockId, id))
        return OdDbObjectId();
    for (const hrt_resbufW* vertexList : vertexLists) {
        // A vertex whose class does not fit the polyline is not made.
        const int16_t flags = FlagsOf(vertexList);
        // The class given by the vertex's own flags is compared with the one the polyline expects
        // for them. A mismatch skips that vertex only, and the rest are still made.
        OdRxClass* vertexClass = VertexClassFor(flags);
        if (vertexClass != polyline->vertexClass(flags))
            continue;
        OdDbVertexPtr vertex = OdDbVertex::cast(NewObjectOf(vertexClass));
        if (vertex.isNull())
            continue;
        vertex->setDatabaseDefaults(polyline->database());
        // The vertex is made resident, with the polyline as its owner, before its list is applied.
        polyline->database()->addOdDbObject(vertex, id);
        if (ApplyCopy(vertexList, vertex.get(), false) != HRT_NORM || polyline->appendVertex(vertex) != eOk) {
            // Unlike a vertex that does not fit, a refused one undoes the whole polyline, so no
            // polyline with a gap is left behind.
            vertex->erase(true);
            polyline->erase(true);
            return OdDbObjectId();
        }
    }
    return id;
}

int32_t CZrEntityMaker::EndPolyline(OdDbObjectId& made)
{
    if (m_blockOpen) {
        if (!m_blockPolylineItem)
            return HRT_ERROR;
        // The finished polyline joins the other recorded items in order of arrival, which is the
        // order EndBlock makes them in.
        m_blockItems.push_back(std::move(m_blockPolylineItem));
        return HRT_NORM;
    }
    // Moving the item out empties the slot and frees its lists on return, whether or not the
    // polyline could be made.
    PendingItemPtr item = std::move(m_polylineItem);
    if (!item)
        return HRT_ERROR;
    m_api.StartUndoRecord();
    const OdDbObjectId id = MakePolylineIn(item->list, item->subLists, CurrentSpace());
    if (id.isNull())
        return HRT_ERROR;
    made = id;
    return HRT_NORM;
}

// The id is ignored: a polyline that could not be made is left out of the block and does not stop
// the definition.
void CZrEntityMaker::MakePendingPolyline(const PendingItem& item, const OdDbObjectId& blockId)
{
    MakePolylineIn(item.list, item.subLists, blockId);
}

// ---------------------------------------------------------------- inserts

int32_t CZrEntityMaker::BeginInsert(const hrt_resbufW* list, OdDbObjectId& made)
{
    // Inside a block even a missing block name goes unnoticed here; MakePendingInsert checks it
    // when the definition ends.
    if (m_blockOpen) {
        auto item = std::make_unique<PendingItem>();
        item->kind = 3;
        item->list = CopyOf(list);
        if (item->list == nullptr)
            return HRT_ERROR;
        m_blockInsertItem = std::move(item);
        return HRT_NORM;
    }
    m_api.StartUndoRecord();
    // The old id is cleared first, so that a failed INSERT cannot leave attributes aimed at an
    // earlier reference.
    m_insertId = OdDbObjectId();
    if (!InsertNamesBlock(list))
        return HRT_ERROR;
    OdDbObjectPtr object = NewObjectOf(InsertClassOf(list));
    OdDbObjectId id;
    if (!AppendWithValues(OdDbEntity::cast(object).get(), list, CurrentSpace(), id))
        return HRT_ERROR;
    // Unlike a polyline, the reference is made at once. Its id goes out now and again at SEQEND,
    // and m_insertId keeps it for the attributes in between.
    m_insertId = id;
    made = id;
    return HRT_NORM;
}

int32_t CZrEntityMaker::AddAttribute(const hrt_resbufW* list)
{
    hrt_resbufW* copy = CopyOf(list);
    if (copy == nullptr)
        return HRT_ERROR;
    if (m_blockOpen) {
        if (!m_blockInsertItem) {
            // With no pending insert to take the copy over, it still belongs to this method and
            // has to be freed.
            HrtFreeListW(copy);
            return HRT_ERROR;
        }
        m_blockInsertItem->subLists.push_back(copy);
    } else {
        m_attributeLists.push_back(copy);
    }
    return HRT_NORM;
}

// Shared by SEQEND and by any other list that ends the sequence. Inside a block the insert moves
// on with its attribute lists. Outside one the waiting lists are freed, so attributes are made
// only if EndInsert has run first; the reference itself stays in the drawing.
void CZrEntityMaker::EndInsertSequence()
{
    if (m_blockOpen && m_blockInsertItem)
        m_blockItems.push_back(std::move(m_blockInsertItem));
    FreeLists(m_attributeLists);
    m_insertId = OdDbObjectId();
}

int32_t CZrEntityMaker::EndInsert(const hrt_resbufW* list, OdDbObjectId& made)
{
    if (m_blockOpen) {
        EndInsertSequence();
        return HRT_NORM;
    }
    // The id is null when no reference was made for this sequence, so there is nothing to attach
    // attributes to.
    if (m_insertId.isNull())
        return HRT_ERROR;
    m_api.StartUndoRecord();
    for (const hrt_resbufW* attributeList : m_attributeLists) {
        // The reference is opened anew for each attribute and released at the end of each pass. If
        // it can no longer be opened, the remaining attributes are skipped, but the sequence still
        // ends normally.
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_insertId.openObject(OdDb::kForWrite));
        if (reference.isNull())
            break;
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setDatabaseDefaults(reference->database());
        // The attribute is owned by the reference and appended to it before its list is applied.
        // The result of applying is not checked, so a refused list does not fail the sequence.
        reference->database()->addOdDbObject(attribute, m_insertId);
        reference->appendAttribute(attribute);
        ApplyCopy(attributeList, attribute.get(), true);
    }
    QString typeName;
    if (GetListTypeName(list, typeName) == HRT_NORM) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_insertId.openObject(OdDb::kForRead));
        // The SEQEND list describes the reference's own end marker, so its groups are applied
        // there when the marker exists.
        const OdDbObjectId endId = reference.isNull() ? OdDbObjectId() : reference->sequenceEndId();
        if (OdDbObjectPtr end = endId.openObject(OdDb::kForWrite); !end.isNull())
            ApplyCopy(list, end.get(), true);
    }
    // The id is read before EndInsertSequence clears it.
    made = m_insertId;
    EndInsertSequence();
    return HRT_NORM;
}

void CZrEntityMaker::MakePendingInsert(const PendingItem& item, const OdDbObjectId& blockId)
{
    // An insert that cannot be made is left out of the block without failing the definition.
    if (!InsertNamesBlock(item.list))
        return;
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(NewObjectOf(InsertClassOf(item.list)));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (reference.isNull() || block.isNull())
        return;
    reference->setDatabaseDefaults(block->database());
    // The reference goes into the block before its attributes, which need a
    // resident owner.
    const OdDbObjectId id = block->appendOdDbEntity(reference);
    block = nullptr;
    if (ApplyCopy(item.list, reference.get(), true) != HRT_NORM) {
        reference->erase(true);
        return;
    }
    // The sublists were recorded in order of arrival, and the attributes are appended in that
    // order. The reference just created stays in hand for the whole loop, so it is not reopened as
    // in EndInsert.
    for (const hrt_resbufW* attributeList : item.subLists) {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setDatabaseDefaults(reference->database());
        reference->database()->addOdDbObject(attribute, id);
        reference->appendAttribute(attribute);
        ApplyCopy(attributeList, attribute.get(), true);
    }
}

// ---------------------------------------------------------------- block definitions

int32_t CZrEntityMaker::BeginBlock(const hrt_resbufW* list)
{
    // A new definition starts with no record, header or items from an earlier one.
    m_blockRecord = nullptr;
    HrtFreeListW(m_blockHeader);
    m_blockHeader = nullptr;
    m_blockItems.clear();
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    QString name;
    const int32_t hasName = GetListName(list, name);
    if (hasName != HRT_NORM)
        return hasName;
    // The header is kept without its type and name items.
    hrt_resbufW* header = CopyOf(list);
    if (header == nullptr)
        return HRT_ERROR;
    // The head is passed by address because the type item is normally the head itself. A list with
    // only a type and a name leaves the header null, which ApplyBlockHeader allows for.
    m_api.RemoveItemByCode(&header, 0);
    m_api.RemoveItemByCode(&header, 2);
    // The record is not in the drawing yet; EndBlock adds it to the block table. If the name
    // already exists there, only the name of this record is used.
    m_blockRecord = OdDbBlockTableRecord::createObject();
    m_blockRecord->setName(OdString(name.toStdU16String()));
    m_blockHeader = header;
    return HRT_NORM;
}

int32_t CZrEntityMaker::ApplyBlockHeader(const OdDbObjectId& recordId, const OdString& name)
{
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForWrite));
    if (record.isNull())
        return HRT_ERROR;
    OdDbObjectPtr begin = record->blockBeginId().openObject(OdDb::kForWrite);
    if (begin.isNull())
        return HRT_ERROR;
    // The header's groups describe the begin marker, headed by the name.
    hrt_resbufW* header = HrtNewRecordW(2);
    // The name item is built first and the copied header is hung behind it, so freeing `header` on
    // failure releases whatever was attached so far.
    if (header == nullptr || (header->resval.rstring = HrtCopyStringW(name.toQString())) == nullptr ||
        (m_blockHeader != nullptr && HrtDuplicateListW(m_blockHeader, header->rbnext) != HRT_NORM)) {
        HrtFreeListW(header);
        return HRT_ERROR;
    }
    const int32_t applied = ApplyDataList(header, begin.get(), false);
    HrtFreeListW(header);
    if (applied != HRT_NORM)
        return HRT_ERROR;
    // Its block data is the record's own: the base point, the comments and
    // whether the block is anonymous or holds attribute definitions (the
    // reference bits need a drawing to refer to and are not taken from lists).
    for (const hrt_resbufW* item = m_blockHeader; item != nullptr; item = item->rbnext) {
        // Values the list leaves out are not touched, so a redefined block without group 10 keeps
        // its origin. Of group 70 only the two lowest bits are taken: record flags 5 with a list
        // value of 6 give (5 & ~3) | (6 & 3) = 4 | 2 = 6.
        if (item->restype == 10)
            record->setOrigin(OdGePoint3d(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]));
        else if (item->restype == 70)
            record->setBlockFlags(static_cast<std::int16_t>((record->blockFlags() & ~3) | (item->resval.rint & 3)));
        else if (item->restype == 4 && item->resval.rstring != nullptr)
            record->setComments(OdString(item->resval.rstring));
    }
    return HRT_NORM;
}

int32_t CZrEntityMaker::AddToBlock(const hrt_resbufW* list)
{
    // The type is not looked up yet, so an entity of an unknown type is accepted here and simply
    // not made at ENDBLK. Kind 1 sends it to MakeObjectInBlock.
    auto item = std::make_unique<PendingItem>();
    item->kind = 1;
    item->list = CopyOf(list);
    if (item->list == nullptr)
        return HRT_ERROR;
    m_blockItems.push_back(std::move(item));
    return HRT_NORM;
}

int32_t CZrEntityMaker::EndBlock(const hrt_resbufW* list, OdDbObjectId& made)
{
    m_api.StartUndoRecord();
    QString typeName;
    const int32_t named = GetListTypeName(list, typeName);
    if (named != HRT_NORM)
        return named;
    if (m_blockRecord.isNull())
        return HRT_ERROR;
    OdDbDatabase* database = m_api.GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    // The name is read now because the record is released before the name is used again.
    const OdString name = m_blockRecord->getName();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject(OdDb::kForWrite));
    if (table.isNull())
        return HRT_ERROR;
    // A definition of an existing name replaces that block's contents.
    OdDbObjectId recordId = table->getAt(name);
    // The ids are gathered before any new item is made, so the last loop erases the old contents
    // and none of the new ones.
    std::vector<OdDbObjectId> earlier;
    if (!recordId.isNull()) {
        OdDbBlockTableRecordPtr existing = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForRead));
        for (OdDbObjectIteratorPtr it = existing->newIterator(true, true); !it->done(); it->step(true, true))
            earlier.push_back(it->objectId());
    } else {
        recordId = table->add(m_blockRecord);
    }
    // The table and the record are released here because ApplyBlockHeader opens the record again
    // for writing.
    table = nullptr;
    m_blockRecord = nullptr;

    m_api.SetLastInputText(name);
    if (ApplyBlockHeader(recordId, name) != HRT_NORM)
        return HRT_ERROR;
    // The items are made in the order they arrived. Their results are not checked: one that fails
    // is missing from the block while the others are still made.
    for (const PendingItemPtr& item : m_blockItems) {
        OdDbObjectId ignored;
        if (item->kind == 1)
            MakeObjectInBlock(item->list, recordId, ignored);
        else if (item->kind == 2)
            MakePendingPolyline(*item, recordId);
        else
            MakePendingInsert(*item, recordId);
    }
    // The ENDBLK list describes the block's end marker.
    {
        // The inner scope releases the record and its end marker before the old contents are
        // erased.
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForRead));
        OdDbObjectPtr end = record.isNull() ? OdDbObjectPtr() : record->blockEndId().openObject(OdDb::kForWrite);
        // An ENDBLK list with nothing after its type item is accepted without being applied, but
        // the end marker must exist either way.
        if (end.isNull() || (list->rbnext != nullptr && ApplyCopy(list, end.get(), true) != HRT_NORM))
            return HRT_ERROR;
    }
    // The old contents go last, after the header, the new items and the end marker have been dealt
    // with.
    for (const OdDbObjectId& id : earlier)
        if (OdDbObjectPtr old = id.openObject(OdDb::kForWrite); !old.isNull())
            old->erase(true);
    m_blockItems.clear();
    HrtFreeListW(m_blockHeader);
    m_blockHeader = nullptr;
    made = recordId;
    return kBlockDefinitionMade;
}
