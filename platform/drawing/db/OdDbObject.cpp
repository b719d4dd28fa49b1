#include "platform/drawing/db/OdDbObject.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/DxfStreamFiler.h"
#include "platform/drawing/db/KeptGroupsFiler.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbObjectExtras.h"
#include "platform/drawing/db/OdDbObjectMemory.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbStub.h"

ODDB_DEFINE_MEMBERS_COMMON(OdDbObject, OdRxObject, static_cast<OdPseudoConstructorType>(nullptr), "")

void* OdDbObject::operator new(std::size_t bytes)
{
    return odDbObjectAllocate(bytes);
}

void OdDbObject::operator delete(void* block, std::size_t bytes)
{
    odDbObjectFree(block, bytes);
}

OdDbObject::OdDbObject() = default;
OdDbObject::~OdDbObject()
{
    if (m_hasExtras)
        delete m_place.extras;
    // A later object at this address must not find this one's measured boxes.
    if (CZrDbExtension* hook = GetZrDbExtension())
        hook->ResetObjectCache(nullptr, this);
}

void OdDbObject::addRef()
{
    m_refs.fetch_add(1, std::memory_order_relaxed);
}

void OdDbObject::release()
{
    const std::int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
        return;
    }
    // Only the database's slot holds it now: the object is closed.
    if (left == 1) {
        if (const OdDbStub* slot = stub(); slot && slot->object() == this)
            close();
    }
}

std::int32_t OdDbObject::numRefs() const
{
    return m_refs.load(std::memory_order_acquire);
}

void OdDbObject::close()
{
    const bool notify = m_openMode == OdDb::kForWrite && m_modifiedInOpen;
    m_openMode = OdDb::kNotOpen;
    m_modifiedInOpen = false;
    OdDbStub* slot = stub();
    if (notify && slot) {
        // Closing runs inside smart-pointer destructors, where an exception
        // would end the program; a reactor that throws is not heard further.
        try {
            subClose();
            slot->database()->fireObjectModified(this);
        } catch (...) {
        }
    }
}

void OdDbObject::subClose() {}

OdDbStub* OdDbObject::stub() const
{
    return OdDbObjectId(storedId()).stub();
}

OdDbObjectId OdDbObject::objectId() const
{
    return OdDbObjectId(storedId());
}

OdDbObjectId OdDbObject::ownerId() const
{
    return storedOwner();
}

OdDbCompactId OdDbObject::storedId() const
{
    return m_hasExtras ? m_place.extras->id : m_place.ids.id;
}

void OdDbObject::storeId(OdDbCompactId id)
{
    (m_hasExtras ? m_place.extras->id : m_place.ids.id) = id;
}

OdDbCompactId OdDbObject::storedOwner() const
{
    return m_hasExtras ? m_place.extras->ownerId : m_place.ids.owner;
}

void OdDbObject::storeOwner(OdDbCompactId owner)
{
    (m_hasExtras ? m_place.extras->ownerId : m_place.ids.owner) = owner;
}

void OdDbObject::setOwnerId(OdDbObjectId ownerId)
{
    storeOwner(ownerId);
}

OdDbDatabase* OdDbObject::database() const
{
    const OdDbStub* slot = stub();
    return slot ? slot->database() : nullptr;
}

OdDbHandle OdDbObject::getDbHandle() const
{
    const OdDbStub* slot = stub();
    return slot ? slot->handle() : OdDbHandle();
}

bool OdDbObject::isErased() const
{
    const OdDbStub* slot = stub();
    return slot && slot->isErased();
}

OdResult OdDbObject::erase(bool erasing)
{
    OdDbStub* slot = stub();
    if (!slot)
        return eNotApplicable; // not in a database yet
    if (slot->isErased() == erasing)
        return eOk;
    // Erasing is told as such, not as a modification.
    assertWriteEnabled(false, false);
    OdDbDatabase* db = slot->database();
    db->setModified(true);
    db->recordErase(this, slot->isErased());
    subErase(erasing);
    slot->setErased(erasing);
    m_modified = true;
    db->fireObjectErased(this, erasing);
    return eOk;
}

void OdDbObject::subErase(bool) {}

void OdDbObject::assertReadEnabled() const
{
    if (m_openMode == OdDb::kNotOpen)
        throw OdError(eNotOpenForRead);
}

void OdDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    if (m_openMode != OdDb::kForWrite)
        throw OdError(eNotOpenForWrite);
    // A box measured before the change must not answer for the object after
    // it, also for an object not yet in a drawing.
    if (recordModified) {
        if (CZrDbExtension* hook = GetZrDbExtension())
            hook->ResetObjectCaches(nullptr, this);
    }
    OdDbStub* slot = stub();
    if (!slot)
        return;
    OdDbDatabase* db = slot->database();
    if (autoUndo && !slot->isImaged())
        db->recordObjectImage(this);
    if (recordModified) {
        m_modified = true;
        m_modifiedInOpen = true;
        db->setModified(true);
    }
}

void OdDbObject::assertNoticedOnly()
{
    assertWriteEnabled(false, false);
    m_modifiedInOpen = true;
}

void OdDbObject::upgradeOpen()
{
    if (isErased())
        throw OdError(eNotOpenForWrite);
    m_openMode = OdDb::kForWrite;
}

void OdDbObject::downgradeOpen()
{
    if (m_openMode == OdDb::kForWrite) {
        const bool notify = m_modifiedInOpen;
        m_openMode = OdDb::kForRead;
        m_modifiedInOpen = false;
        if (notify && database())
            database()->fireObjectModified(this);
    }
}

OdResBufPtr OdDbObject::xData(const OdString& regappName) const
{
    OdResBufPtr head, tail;
    bool inApp = false;
    const OdDbObjectExtras* extras = extrasIfAny();
    if (!extras)
        return head;
    for (const DxfItem& item : extras->xdata) {
        if (item.code == 1001)
            inApp = regappName.isEmpty() || item.text.iCompare(regappName) == 0;
        if (!inApp)
            continue;
        DxfItemFiler one(database(), {item});
        OdResBufPtr rb = one.nextRb();
        if (item.code == 1005 && database()) // references come back as ids
            rb->setObjectId(database()->getOdDbObjectId(OdDbHandle(item.handle()), false));
        if (head.isNull())
            head = tail = rb;
        else
            tail = tail->setNext(rb);
    }
    return head;
}

OdResult OdDbObject::setXData(const OdResBuf* xdata)
{
    if (!xdata || xdata->restype() != 1001)
        return eInvalidInput;
    // Split the new chain by application.
    std::vector<std::pair<OdString, DxfItemList>> apps;
    DxfItemFiler out(database());
    for (const OdResBuf* rb = xdata; rb; rb = rb->next().get()) {
        if (rb->restype() < 1000 || rb->restype() > 1071)
            return eInvalidInput;
        if (rb->restype() == 1001) {
            if (database() && !database()->getRegAppTableId().isNull()) {
                // Data of an unregistered application is refused.
                if (database()->getSymbolTableRecordId(database()->getRegAppTableId(), rb->getString()).isNull())
                    return eInvalidRegApp;
            }
            apps.push_back({rb->getString(), {}});
        }
        DxfItemFiler single(database());
        single.writeRb(rb);
        for (const DxfItem& i : single.items())
            apps.back().second.push_back(i);
    }
    assertWriteEnabled();
    DxfItemList& kept = extrasForChange().xdata;
    for (auto& [name, items] : apps) {
        // Remove the application's old data.
        DxfItemList others;
        bool skip = false;
        for (const DxfItem& i : kept) {
            if (i.code == 1001)
                skip = i.text.iCompare(name) == 0;
            if (!skip)
                others.push_back(i);
        }
        kept = std::move(others);
        if (items.size() > 1)
            kept.insert(kept.end(), items.begin(), items.end());
    }
    dropEmptyExtras();
    return eOk;
}

OdDbObjectId OdDbObject::extensionDictionary() const
{
    const OdDbObjectExtras* extras = extrasIfAny();
    return extras ? extras->extDictId : OdDbObjectId();
}

OdDbObjectExtras& OdDbObject::extrasForChange()
{
    if (!m_hasExtras) {
        auto* extras = new OdDbObjectExtras;
        extras->id = m_place.ids.id;
        extras->ownerId = m_place.ids.owner;
        m_place.extras = extras;
        m_hasExtras = true;
    }
    return *m_place.extras;
}

void OdDbObject::dropEmptyExtras()
{
    if (!m_hasExtras || !m_place.extras->isEmpty())
        return;
    OdDbObjectExtras* extras = m_place.extras;
    m_place.ids = Ids{extras->id, extras->ownerId};
    m_hasExtras = false;
    delete extras;
}

bool OdDbObject::createExtensionDictionary()
{
    const OdDbObjectId existing = extensionDictionary();
    if (!existing.isNull() && existing.isValid() && !existing.isErased())
        return false;
    OdDbDatabase* db = database();
    if (!db)
        return false;
    assertWriteEnabled();
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    dict->setHardOwner(true);
    const OdDbObjectId dictId = db->addOdDbObject(dict, objectId());
    extrasForChange().extDictId = dictId;
    return true;
}

void OdDbObject::releaseExtensionDictionary()
{
    const OdDbObjectId dictId = extensionDictionary();
    if (dictId.isNull())
        return;
    assertWriteEnabled();
    OdDbObjectPtr dict = dictId.openObject(OdDb::kForWrite);
    if (!dict.isNull())
        dict->erase();
    extrasIfAny()->extDictId = OdDbObjectId();
    dropEmptyExtras();
}

OdString OdDbObject::dxfName() const
{
    return isA()->dxfName();
}

namespace {

// Extended data as a file holds it. Other readers refuse a drawing whose
// extended data has a control group (1002) that is no list marker, a "}" that
// closes no list or a "{" never closed, and such data can be filed or set.
// In the file a control text that is no marker is a string (1000) in its
// place, a "}" that closes nothing is left out and each application's open
// lists are closed at the end of its data: every value stays, in its order.
// What the object holds stays as it was given.
void writeXDataForFile(OdDbDxfFiler* filer, const DxfItemList& xdata)
{
    int open = 0;
    auto closeOpenLists = [&] {
        for (; open > 0; --open)
            filer->wrString(1002, OdString(u"}"));
    };
    for (const DxfItem& item : xdata) {
        if (item.code == 1001)
            closeOpenLists();
        if (item.code != 1002 || item.kind != DxfValueKind::Text) {
            dxfWriteItem(filer, item);
            continue;
        }
        const QString marker = item.text.toQString().trimmed();
        if (marker == QLatin1String("{")) {
            ++open;
            filer->wrString(1002, OdString(u"{"));
        } else if (marker == QLatin1String("}")) {
            if (open == 0)
                continue;
            --open;
            filer->wrString(1002, OdString(u"}"));
        } else {
            filer->wrString(1000, item.text);
        }
    }
    closeOpenLists();
}

} // namespace

void OdDbObject::dxfOut(OdDbDxfFiler* filer) const
{
    const OdDbObjectExtras* extras = extrasIfAny();
    if (!extras || extras->keptGroups.empty()) {
        dxfOutFields(filer);
    } else {
        KeptGroupsFiler withKept(filer, extras->keptGroups);
        dxfOutFields(&withKept);
        withKept.finish();
    }
    if (!extras || extras->xdata.empty())
        return;
    filer->writeXDataStart();
    if (dynamic_cast<DxfStreamFiler*>(filer)) {
        writeXDataForFile(filer, extras->xdata);
        return;
    }
    for (const DxfItem& item : extras->xdata)
        dxfWriteItem(filer, item);
}

OdResult OdDbObject::dxfIn(OdDbDxfFiler* filer)
{
    // Reading replaces the object's fields without their setters (an undo, a
    // change by data list): what was kept of the object before is stale.
    if (CZrDbExtension* hook = GetZrDbExtension())
        hook->ResetObjectCaches(nullptr, this);
    const OdResult res = dxfInFields(filer);
    if (res != eOk) {
        dropEmptyExtras();
        return res;
    }
    if (OdDbObjectExtras* extras = extrasIfAny())
        extras->xdata.clear();
    for (;;) {
        const int code = filer->nextItem();
        if (code == OdDbDxfFiler::kEndOfData || code == 0) {
            filer->pushBackItem();
            break;
        }
        if (code < 1000)
            continue; // stray group after the extended data: ignored
        extrasForChange().xdata.push_back(dxfReadItem(filer, code));
    }
    dropEmptyExtras();
    return eOk;
}

void OdDbObject::dxfOutFields(OdDbDxfFiler* filer) const
{
    const OdDbStub* slot = stub();
    if (slot)
        filer->wrHandle(handleGroupCode(), slot->handle());
    const OdDbObjectExtras* extras = extrasIfAny();
    if (extras && !extras->persistentReactors.empty()) {
        filer->wrString(102, OdString(u"{ACAD_REACTORS"));
        for (OdDbObjectId id : extras->persistentReactors)
            filer->wrObjectId(330, id);
        filer->wrString(102, OdString(u"}"));
    }
    const OdDbObjectId extDictId = extensionDictionary();
    if (!extDictId.isNull() && extDictId.isValid() && !extDictId.isErased()) {
        filer->wrString(102, OdString(u"{ACAD_XDICTIONARY"));
        filer->wrObjectId(360, extDictId);
        filer->wrString(102, OdString(u"}"));
    }
    const OdDbObjectId owner = ownerId();
    if (!owner.isNull())
        filer->wrObjectId(330, owner);
    else if (slot)
        filer->wrHandle(330, OdDbHandle(std::uint64_t{0}));
}

namespace {
// Reads an object's groups up to the next object or its extended data:
// before the first subclass marker `readCommon(code)` may take a group;
// every other one goes to `group(code, subclass, markers)`, with the
// subclass it stands in and how many markers came before it.
template <typename ReadCommon, typename Group>
void readOwnGroups(OdDbDxfFiler* filer, ReadCommon readCommon, Group group)
{
    // The marker's text is looked at where the filer holds it: a copy of
    // each marker (longer than a short string holds) cost every object of a
    // read an allocation or two.
    static const OdString kNoSubclass;
    const OdString* subclass = &kNoSubclass;
    OdString made;
    int markers = 0;
    for (;;) {
        const int code = filer->nextItem();
        // -3 is where a result-buffer list's extended data begins.
        if (code == OdDbDxfFiler::kEndOfData || code == 0 || code == 1001 || code == -3) {
            filer->pushBackItem();
            break;
        }
        if (code == 100) {
            subclass = &filer->rdText(made);
            ++markers;
            continue;
        }
        if (subclass->isEmpty() && readCommon(code))
            continue;
        group(code, *subclass, markers);
    }
}
} // namespace

void OdDbObject::forgetKeptGroups()
{
    if (OdDbObjectExtras* extras = extrasIfAny())
        extras->keptGroups.clear();
}

OdResult OdDbObject::dxfInFields(OdDbDxfFiler* filer)
{
    forgetKeptGroups();
    readOwnGroups(
        filer, [&](int code) { return readCommonGroup(filer, code); },
        [&](int code, const OdString& subclass, int markers) {
            if (!dxfInField(filer, code, subclass))
                keepUnknownGroup(filer, code, markers);
        });
    return eOk;
}

OdResult OdDbObject::dxfInFieldsKeeping(OdDbDxfFiler* filer, const OdString& keptSubclass, DxfItemList& kept)
{
    kept.clear();
    forgetKeptGroups();
    readOwnGroups(
        filer, [&](int code) { return readCommonGroup(filer, code); },
        [&](int code, const OdString& subclass, int) {
            if (subclass != keptSubclass) {
                dxfInField(filer, code, subclass);
                return;
            }
            const DxfItem item = dxfReadItem(filer, code);
            kept.push_back(item);
            // The typed fields are read from the kept copy.
            DxfItemFiler one(filer->database(), {item});
            one.nextItem();
            dxfInField(&one, code, subclass);
        });
    return eOk;
}

OdResult OdDbObject::dxfInKeptGroups(OdDbDxfFiler* filer, DxfItemList& groups)
{
    groups.clear();
    bool inSubclass = false;
    for (;;) {
        const int code = filer->nextItem();
        if (code == OdDbDxfFiler::kEndOfData || code == 0 || code == 1001 || code == -3) {
            filer->pushBackItem();
            break;
        }
        if (code == 100)
            inSubclass = true;
        // Kept as filed, another application's group stays where it came.
        if (!inSubclass && readCommonGroup(filer, code, &groups))
            continue;
        groups.push_back(dxfReadItem(filer, code));
    }
    return eOk;
}

void OdDbObject::keepUnknownGroup(OdDbDxfFiler* filer, int code, int afterMarker)
{
    extrasForChange().keptGroups.push_back({afterMarker, dxfReadItem(filer, code)});
}

bool OdDbObject::dxfInField(OdDbDxfFiler*, int, const OdString&)
{
    return false;
}

int OdDbObject::handleGroupCode() const
{
    return 5;
}

bool OdDbObject::readCommonGroup(OdDbDxfFiler* filer, int code, DxfItemList* applicationGroups)
{
    switch (code) {
    case 5:
        // Where the handle is filed under 105 (a dimension style), an R12
        // file's 5 is a field of the object's own: the arrow block's name.
        if (handleGroupCode() == 105 && filer->dwgVersion() < OdDb::vAC13)
            return false;
        filer->rdHandle(); // the slot already carries it
        return true;
    case 105:
        filer->rdHandle(); // the slot already carries it
        return true;
    case 330: {
        const OdDbObjectId owner = filer->rdObjectId();
        storeOwner(owner);
        return true;
    }
    case 102: {
        const OdString tag = filer->rdString();
        if (tag == OdString(u"}"))
            return true;
        const bool reactors = tag.iCompare(OdString(u"{ACAD_REACTORS")) == 0;
        const bool xdict = tag.iCompare(OdString(u"{ACAD_XDICTIONARY")) == 0;
        if (reactors && extrasIfAny())
            extrasIfAny()->persistentReactors.clear();
        // Any other group belongs to the application it names, which reads
        // it back from the saved drawing: it is kept as it came.
        DxfItemList application;
        const bool other = !reactors && !xdict && tag.getLength() > 0 && tag.getAt(0) == u'{';
        if (other)
            application.push_back(DxfItem::makeText(102, tag));
        for (;;) {
            const int c = filer->nextItem();
            if (c == OdDbDxfFiler::kEndOfData || c == 0) {
                filer->pushBackItem();
                break;
            }
            if (c == 102) {
                const OdString closing = filer->rdString();
                if (other)
                    application.push_back(DxfItem::makeText(102, closing));
                break;
            }
            if (other) {
                application.push_back(dxfReadItem(filer, c));
            } else if (reactors && c == 330) {
                const OdDbObjectId id = filer->rdObjectId();
                if (!id.isNull())
                    extrasForChange().persistentReactors.push_back(id);
            } else if (xdict && c == 360) {
                const OdDbObjectId id = filer->rdObjectId();
                if (!id.isNull() || extrasIfAny())
                    extrasForChange().extDictId = id;
            }
        }
        if (other) {
            // One the object's end cut short is closed, so that readers of
            // the saved drawing find the object's own groups after it.
            if (application.size() < 2 || application.back().code != 102)
                application.push_back(DxfItem::makeText(102, OdString(u"}")));
            if (applicationGroups) {
                applicationGroups->insert(applicationGroups->end(), application.begin(), application.end());
            } else {
                std::vector<KeptGroup>& kept = extrasForChange().keptGroups;
                for (DxfItem& item : application)
                    kept.push_back({0, std::move(item)});
            }
        }
        return true;
    }
    default:
        return false;
    }
}

OdRxObjectPtr OdDbObject::createOfSameKind() const
{
    return isA()->create();
}

OdRxObjectPtr OdDbObject::clone() const
{
    OdRxObjectPtr made = createOfSameKind();
    OdDbObjectPtr copy = OdDbObject::cast(made);
    if (copy.isNull())
        return OdRxObjectPtr();
    DxfItemFiler filer(database());
    dxfOut(&filer);
    DxfItemList items = filer.takeItems();
    // The copy is new: no handle, no owner, no extension dictionary.
    DxfItemFiler in(database(), std::move(items));
    copy->dxfIn(&in);
    copy->storeOwner(OdDbCompactId());
    if (OdDbObjectExtras* extras = copy->extrasIfAny()) {
        extras->extDictId = OdDbObjectId();
        extras->persistentReactors.clear();
        copy->dropEmptyExtras();
    }
    return copy;
}

void OdDbObject::addPersistentReactor(OdDbObjectId id)
{
    assertWriteEnabled();
    extrasForChange().persistentReactors.push_back(id);
}

void OdDbObject::removePersistentReactor(OdDbObjectId id)
{
    assertWriteEnabled();
    OdDbObjectExtras* extras = extrasIfAny();
    if (!extras)
        return;
    std::erase(extras->persistentReactors, id);
    dropEmptyExtras();
}

const std::vector<OdDbObjectId>& OdDbObject::getPersistentReactors() const
{
    static const std::vector<OdDbObjectId> none;
    const OdDbObjectExtras* extras = extrasIfAny();
    return extras ? extras->persistentReactors : none;
}

void OdDbObject::collectReferences(std::vector<OdDbObjectId>& ids) const
{
    DxfItemFiler filer(database());
    dxfOutFields(&filer);
    for (const DxfItem& item : filer.items()) {
        if (item.kind != DxfValueKind::Handle || item.code == 5 || item.code == 105)
            continue;
        if (item.code == 330 && database())
            continue; // owner and reactor back-pointers do not keep objects alive
        if (database()) {
            const OdDbObjectId id = database()->getOdDbObjectId(OdDbHandle(item.handle()));
            if (id.isNull())
                continue;
            // What this object owns (records of a table, entries of a dictionary
            // it owns) is not kept alive by it.
            OdDbObjectPtr target = id.openObject(OdDb::kForRead, true);
            if (!target.isNull() && target->ownerId() == objectId())
                continue;
            ids.push_back(id);
        }
    }
    // Names are references too: entities refer to their layer and linetype.
    subCollectReferences(ids);
}

void OdDbObject::subCollectReferences(std::vector<OdDbObjectId>&) const {}

DxfItemList OdDbObject::fieldImage() const
{
    DxfItemFiler filer(database());
    dxfOut(&filer);
    return filer.takeItems();
}

void OdDbObject::restoreFieldImage(const DxfItemList& items)
{
    DxfItemFiler filer(database(), items);
    if (OdDbObjectExtras* extras = extrasIfAny()) {
        extras->persistentReactors.clear();
        extras->extDictId = OdDbObjectId();
    }
    dxfIn(&filer);
}
