#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/DxfItem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class OdDbDatabase;
class OdDbDxfFiler;
class OdDbStub;
struct OdDbObjectExtras;

// Declares the run-time members and the creating function of a database
// class; objects are created with Class::createObject().
#define ODDB_DECLARE_MEMBERS(ClassName)                                                                                \
    ODRX_DECLARE_MEMBERS(ClassName);                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    static OdSmartPtr<ClassName> createObject();

// Defines them: the class's parent and DXF name. Creatable classes get a
// constructor in their class object; abstract ones pass no DXF name and use
// ODDB_NO_CONS_DEFINE_MEMBERS. Classes register themselves on first use.
#define ODDB_DEFINE_MEMBERS_COMMON(ClassName, ParentClass, CtorPtr, DxfName)                                           \
    ODRX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass::desc(), CtorPtr, 0, 0, 0, #ClassName, DxfName, "", true)

#define ODDB_DEFINE_MEMBERS(ClassName, ParentClass, DxfName)                                                           \
    OdSmartPtr<ClassName> ClassName::createObject()                                                                    \
    {                                                                                                                  \
        return OdSmartPtr<ClassName>(new ClassName, kOdRxObjAttach);                                                   \
    }                                                                                                                  \
    static OdRxObjectPtr oddbConstruct_##ClassName()                                                                   \
    {                                                                                                                  \
        return ClassName::createObject();                                                                              \
    }                                                                                                                  \
    ODDB_DEFINE_MEMBERS_COMMON(ClassName, ParentClass, &oddbConstruct_##ClassName, DxfName)

#define ODDB_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                                            \
    ODDB_DEFINE_MEMBERS_COMMON(ClassName, ParentClass, static_cast<OdPseudoConstructorType>(nullptr), "")

// A persistent object of a drawing database.
//
// Counting: the database's slot holds one reference while the object is
// resident. When every other reference is gone the object is "closed": a
// write-open that changed it fires objectModified.
//
// Fields: each class writes its DXF fields in dxfOutFields and reads them
// back in dxfInFields; the same pair serves files, undo images, cloning and
// the program's result-buffer filer.
class OdDbObject : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbObject);

public:
    ~OdDbObject() override;

    // Objects of every database class share regions of memory by size,
    // without the general allocator's header on each (OdDbObjectMemory.h).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    void addRef() override;
    void release() override;
    std::int32_t numRefs() const override;

    OdDbObjectId objectId() const;
    OdDbObjectId ownerId() const;
    virtual void setOwnerId(OdDbObjectId ownerId);
    OdDbDatabase* database() const;
    OdDbHandle getDbHandle() const;

    bool isErased() const;
    // false unerases. Erasing an erased object answers eOk with no change.
    OdResult erase(bool erasing = true);
    bool isNewObject() const { return storedId().isNull(); }

    bool isModified() const { return m_modified; }
    bool isModifiedGraphics() const { return m_modified; }
    bool isReadEnabled() const { return m_openMode != OdDb::kNotOpen; }
    bool isWriteEnabled() const { return m_openMode == OdDb::kForWrite; }
    OdDb::OpenMode openMode() const { return static_cast<OdDb::OpenMode>(m_openMode); }
    void assertReadEnabled() const;
    // Throws OdError(eNotOpenForWrite) unless open for write. The first call
    // of an undo step with autoUndo records a before-image.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    // Open for write: a change those watching the drawing hear of when the
    // object closes, but neither an undo step nor a change to the drawing
    // (what the screen shows, say).
    void assertNoticedOnly();
    void upgradeOpen();
    void downgradeOpen();

    // Extended data: the chain of groups from the 1001 of `regappName` up to
    // the next 1001; every application's data when the name is empty; null
    // when there is none.
    OdResBufPtr xData(const OdString& regappName = OdString()) const;
    // Replaces the data of each application named in the chain; an
    // application given with no data is removed. The chain must begin with
    // 1001 (eInvalidInput otherwise).
    OdResult setXData(const OdResBuf* xdata);

    OdDbObjectId extensionDictionary() const;
    bool createExtensionDictionary();
    void releaseExtensionDictionary();

    void dxfOut(OdDbDxfFiler* filer) const;
    OdResult dxfIn(OdDbDxfFiler* filer);
    virtual void dxfOutFields(OdDbDxfFiler* filer) const;
    virtual OdResult dxfInFields(OdDbDxfFiler* filer);

    // The DXF name of this object's class ("LINE", "LAYER" ...).
    virtual OdString dxfName() const;

    // An unresident copy with the same fields, no handle and no owner.
    OdRxObjectPtr clone() const override;
    // A new, empty object of this one's kind, to take its fields through the
    // groups: of its class, and of the DXF name a class it stands for had.
    virtual OdRxObjectPtr createOfSameKind() const;

    // Persistent reactors: objects told of this one's changes (filed as the
    // {ACAD_REACTORS group).
    void addPersistentReactor(OdDbObjectId id);
    void removePersistentReactor(OdDbObjectId id);
    const std::vector<OdDbObjectId>& getPersistentReactors() const;

    // Every object this one refers to (pointers and names), for purge.
    void collectReferences(std::vector<OdDbObjectId>& ids) const;

    // Every field and the extended data as DXF items, and back: undo
    // before-images and cloning use these. Every class writes all of its
    // fields, defaults too, so an image restores the whole state.
    DxfItemList fieldImage() const;
    void restoreFieldImage(const DxfItemList& items);

    // Hooks for the database and derived classes.
    virtual void subErase(bool erasing);
    virtual void subClose();
    // The group code of the handle: 5, and 105 for dimension styles.
    virtual int handleGroupCode() const;

protected:
    OdDbObject();

    // One group of this class's own data, answered by nextItem() as `code`
    // inside subclass `subclass` (empty before the first marker). Derived
    // classes handle theirs and pass the rest to their base. Answers whether
    // the group was used; unused groups are skipped.
    virtual bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass);
    // Keeps a group that nextItem() just answered and no class interprets,
    // to write it back in its subclass (`afterMarker` markers came before it).
    void keepUnknownGroup(OdDbDxfFiler* filer, int code, int afterMarker);
    // References that are filed as names rather than handles.
    virtual void subCollectReferences(std::vector<OdDbObjectId>& ids) const;

    // For dxfInFields of derived classes: handles the groups every object has
    // (handle, owner, reactors and extension dictionary, extended data).
    // Answers true when it consumed the group that nextItem() just answered.
    // Another application's group ("{NAME" to "}") is kept whole: in
    // `applicationGroups` where given, else among the groups written back
    // before the first subclass marker.
    bool readCommonGroup(OdDbDxfFiler* filer, int code, DxfItemList* applicationGroups = nullptr);
    // For dxfInFields of classes that file one subclass as it came: every
    // group of `keptSubclass` is copied into `kept` (cleared first), so groups
    // no class interprets survive a round trip, and its typed fields are read
    // from that copy. Groups of other subclasses go to dxfInField as usual.
    OdResult dxfInFieldsKeeping(OdDbDxfFiler* filer, const OdString& keptSubclass, DxfItemList& kept);
    // For dxfInFields of classes kept as filed: the common groups as usual,
    // everything from the first subclass marker up to the extended data into
    // `groups` (cleared first).
    OdResult dxfInKeptGroups(OdDbDxfFiler* filer, DxfItemList& groups);

    // The rarely used parts: null when the object has none; made on demand,
    // dropped again once everything in it is back to its default.
    const OdDbObjectExtras* extras() const { return extrasIfAny(); }
    OdDbObjectExtras& extrasForChange();
    void dropEmptyExtras();
    // Before the object's groups are read again: what an earlier read kept
    // (unknown groups, other applications' groups) would otherwise be kept twice.
    void forgetKeptGroups();

    // A flag a derived class may keep in the object's own flag byte, where a
    // member of its own would cost another eight bytes an object once padded
    // (an entity keeps its invisibility here).
    bool classFlag() const { return m_classFlag; }
    void setClassFlag(bool on) { m_classFlag = on; }

private:
    friend class OdDbDatabase;
    friend class OdDbObjectId;

    void close();
    // The slot in the database; null while the object is in none.
    OdDbStub* stub() const;
    OdDbObjectExtras* extrasIfAny() const { return m_hasExtras ? m_place.extras : nullptr; }
    // The object's own id and its owner's, wherever they are kept.
    OdDbCompactId storedId() const;
    void storeId(OdDbCompactId id);
    OdDbCompactId storedOwner() const;
    void storeOwner(OdDbCompactId owner);

    // A drawing holds millions of objects: the members are packed, and what
    // most objects lack lives in the extras. An object without extras keeps
    // its id and its owner's in the word that otherwise points at them (they
    // move into the extras while there are some). The flags share one byte
    // and come last, so a derived class's own small members fill the room
    // after them.
    struct Ids
    {
        OdDbCompactId id;
        OdDbCompactId owner;
    };
    union Place
    {
        Place() : ids() {}
        Ids ids;
        OdDbObjectExtras* extras;
    };
    Place m_place;
    std::atomic<std::int32_t> m_refs{1};
    std::int8_t m_openMode : 3 = OdDb::kForWrite;
    bool m_modified : 1 = false;
    bool m_modifiedInOpen : 1 = false;
    bool m_hasExtras : 1 = false;
    bool m_classFlag : 1 = false;
};
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;
