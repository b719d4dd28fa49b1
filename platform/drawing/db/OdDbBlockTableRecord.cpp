#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDimension.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbBlockBegin, OdDbEntity, "BLOCK")
ODDB_DEFINE_MEMBERS(OdDbBlockEnd, OdDbEntity, "ENDBLK")
ODDB_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord, "BLOCK_RECORD")

void OdDbBlockBegin::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbBlockBegin"));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForRead, true));
    if (block.isNull())
        return;
    filer->wrName(2, block->getName());
    filer->wrInt16(70, block->m_blockFlags);
    filer->wrPoint3d(10, block->m_origin);
    filer->wrName(3, block->getName());
    filer->wrString(1, block->m_pathName);
    if (!block->m_comments.isEmpty())
        filer->wrString(4, block->m_comments);
}

bool OdDbBlockBegin::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    if (subclass == OdString(u"AcDbBlockBegin") || subclass.isEmpty()) {
        switch (code) {
        case 2:
        case 3:
        case 70:
        case 10:
        case 1:
        case 4:
            return true;
        default:
            break;
        }
    }
    return OdDbEntity::dxfInField(filer, code, subclass);
}

void OdDbBlockEnd::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbBlockEnd"));
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity)
{
    OdDbDatabase* db = database();
    if (!db || !entity)
        throw OdError(eInvalidInput);
    if (!entity->isNewObject())
        throw OdError(eInvalidInput); // already resident somewhere
    // The append record undoes this (the entity becomes erased and the
    // iterators pass it over), so the block's whole entity list is not copied
    // into an image for every append.
    assertWriteEnabled(false, true);
    // Properties the entity lacks are set while it is still new, so they are
    // part of the append rather than a change after it.
    if (entity->layerId().isNull())
        entity->setLayer(db->getLayerZeroId());
    if (entity->linetypeId().isNull())
        entity->setLinetype(db->getLinetypeByLayerId());
    const OdDbObjectId id = db->addOdDbObject(entity, objectId());
    m_entities.push_back(id);
    // A copied dimension gets a picture of its own: files expect one block
    // per dimension, and a move of one must not move the other.
    if (OdDbDimension* dimension = OdDbDimension::cast(entity).get())
        dimension->takeOwnPicture();
    return id;
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const
{
    OdDbObjectIteratorPtr it(new OdDbObjectIterator(m_entities.toVector()), kOdRxObjAttach);
    it->start(atBeginning, skipErased);
    return it;
}

void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_origin = p;
}
void OdDbBlockTableRecord::setComments(const OdString& text)
{
    assertWriteEnabled();
    m_comments = text;
}
void OdDbBlockTableRecord::setPathName(const OdString& path)
{
    assertWriteEnabled();
    m_pathName = path;
}
void OdDbBlockTableRecord::setBlockFlags(std::int16_t flags)
{
    assertWriteEnabled();
    m_blockFlags = flags;
}
void OdDbBlockTableRecord::setLayoutId(OdDbObjectId layoutId)
{
    assertWriteEnabled();
    m_layoutId = layoutId;
}

void OdDbBlockTableRecord::subAddedToTable()
{
    // A block read from a file gets the markers the file has.
    if (database() && !database()->isLoading())
        ensureMarkers();
}

void OdDbBlockTableRecord::ensureMarkers()
{
    OdDbDatabase* db = database();
    if (!db)
        return;
    if (m_beginId.isNull()) {
        OdSmartPtr<OdDbBlockBegin> begin = OdDbBlockBegin::createObject();
        m_beginId = db->addOdDbObject(begin, objectId());
        begin->setLayer(db->getLayerZeroId());
    }
    if (m_endId.isNull()) {
        OdSmartPtr<OdDbBlockEnd> end = OdDbBlockEnd::createObject();
        m_endId = db->addOdDbObject(end, objectId());
        end->setLayer(db->getLayerZeroId());
    }
}

void OdDbBlockTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbBlockTableRecord"));
    filer->wrName(2, m_name);
    if (!m_layoutId.isNull())
        filer->wrObjectId(340, m_layoutId);
    else
        filer->wrHandle(340, OdDbHandle(std::uint64_t{0}));
    filer->wrInt16(70, 0);
    filer->wrInt16(280, 1);
    filer->wrInt16(281, 0);
    if (filer->filerType() == 0) {
        // A memory image (undo, clone) carries what the file keeps elsewhere:
        // the block's own data and its entities.
        filer->wrInt16(71, m_blockFlags);
        filer->wrPoint3d(10, m_origin);
        filer->wrString(1, m_pathName);
        filer->wrString(4, m_comments);
        filer->wrObjectId(360, m_beginId);
        filer->wrObjectId(361, m_endId);
        for (OdDbObjectId id : m_entities)
            filer->wrObjectId(331, id);
    }
}

OdResult OdDbBlockTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    if (filer->filerType() == 0)
        m_entities.clear();
    return OdDbSymbolTableRecord::dxfInFields(filer);
}

bool OdDbBlockTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // The block's own data and entities come only with memory images; in a
    // file they are filed elsewhere (BLOCKS section).
    const bool image = filer->filerType() == 0;
    if (!image && (code == 71 || code == 10 || code == 1 || code == 4 || code == 360 || code == 361 || code == 331))
        return false;
    switch (code) {
    case 340:
        m_layoutId = filer->rdObjectId();
        return true;
    case 70:
    case 280:
    case 281:
        filer->rdInt16();
        return true;
    case 71:
        m_blockFlags = filer->rdInt16();
        return true;
    case 10:
        m_origin = filer->rdPoint3d();
        return true;
    case 1:
        m_pathName = filer->rdString();
        return true;
    case 4:
        m_comments = filer->rdString();
        return true;
    case 360:
        m_beginId = filer->rdObjectId();
        return true;
    case 361:
        m_endId = filer->rdObjectId();
        return true;
    case 331:
        m_entities.push_back(filer->rdObjectId());
        return true;
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

OdDbDatabase* OdDbBlockTableRecord::xrefDatabase() const
{
    return static_cast<OdDbDatabase*>(m_xrefDatabase.get());
}

void OdDbBlockTableRecord::setXrefDatabase(OdDbDatabase* db)
{
    // Not part of the drawing's contents: no undo, no modification.
    m_xrefDatabase = OdRxObjectPtr(db);
}

void OdDbBlockTableRecord::subErase(bool erasing)
{
    for (const OdDbObjectId& id : m_entities) {
        OdDbObjectPtr entity = id.openObject(OdDb::kForWrite, true);
        if (!entity.isNull())
            entity->erase(erasing);
    }
}
