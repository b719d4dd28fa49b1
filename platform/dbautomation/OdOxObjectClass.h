#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/dbautomation/OdOxObjectId.h"
#include "platform/drawing/db/OdDbObject.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class OxObject;

inline constexpr uint16_t kOxMethod = DISPATCH_METHOD;
inline constexpr uint16_t kOxGet = DISPATCH_PROPERTYGET;
inline constexpr uint16_t kOxPut = DISPATCH_PROPERTYPUT;

// A member handler of a database object's automation class.
using OxHandler = HRESULT (*)(OxObject& self, DispatchCall& call);

// One member as a class declares it: a handler of null answers E_NOTIMPL.
struct OxMember
{
    const char* name;
    uint16_t kind;
    uint8_t params;
    OxHandler handler = nullptr;
    uint8_t optional = 0;
};
using OxMembers = std::vector<OxMember>;

// What a collection object walks.
enum class OxElements
{
    None,
    TableRecords, // the live records of a symbol table
    BlockEntities,
    DictionaryEntries,
    GroupEntities,
    Layouts, // the layouts of the drawing, in tab order
};

// The automation class of a kind of database object: its dispatch table and
// handlers, built once from member lists. Item is dispatch id 0 and _NewEnum
// -4, as clients expect of a collection; the others are numbered in order and a
// put shares the id of its get.
class OxClass
{
public:
    OxClass(const char* name, const IID& iid, std::initializer_list<const OxMembers*> parts,
            OxElements elements = OxElements::None, bool entity = false);

    const DispatchInterface* Table() const { return &m_table; }
    OxHandler Find(DISPID id, uint16_t kind) const;
    const IID& Iid() const { return m_table.iid; }
    OxElements Elements() const { return m_elements; }
    bool IsEntity() const { return m_entity; }

private:
    DispatchInterface m_table;
    std::map<std::pair<DISPID, uint16_t>, OxHandler> m_handlers;
    OxElements m_elements;
    bool m_entity;
};

// The automation object of one database object, whatever its kind: the class
// says which members it answers. It keeps the object's id and a token of the
// database's life, so a closed drawing makes every member E_FAIL, never a crash.
class OxObject : public CComObjectRootEx, public TableDispatchImpl<OxObject>, public IOdOxObjectId
{
public:
    void Bind(const OdDbObjectId& id, IDispatch* application, const OxClass* cls, const IID* kind);

    HRESULT InternalQueryInterface(const IID& iid, void** object);

    HRESULT GetDatabase(OdDbDatabase** database) override;
    HRESULT GetObjectId(OdDbObjectId* id) override;

    // The database while it lives, else null.
    OdDbDatabase* Database() const;
    const OdDbObjectId& Id() const { return m_id; }
    const OxClass& Class() const { return *m_class; }
    IDispatch* ApplicationObject() const { return m_application; }
    // The object opened for read, null when it or its drawing is gone.
    OdDbObjectPtr Open() const;

    // The collection's elements as they stand now. Kept between calls while
    // the drawing adds or erases nothing, so walking a block of any size by
    // index costs the same per call.
    const std::vector<OdDbObjectId>& Elements();

private:
    friend class TableDispatchImpl<OxObject>;
    // The classes' tables are the drawing platform's own, not the program's
    // type library: they answer whether that library loaded or not.
    static HRESULT DispatchState() { return S_OK; }
    const DispatchInterface* DispatchTable() const { return m_class->Table(); }
    HRESULT CallMember(const DispatchMember& member, DispatchCall& call);

    OdDbObjectId m_id;
    const OxClass* m_class = nullptr;
    const IID* m_kind = nullptr;
    std::shared_ptr<const bool> m_alive;
    CComPtr<IDispatch> m_application;
    std::vector<OdDbObjectId> m_elements;
    uint64_t m_elementsSerial = 0;
    bool m_elementsKnown = false;
};

// The automation object of an id, of the class its object's kind calls for
// (or `cls` when given), returned to the caller through `call`. E_INVALIDARG
// for a null or dead id.
HRESULT OxReturnObject(DispatchCall& call, const OdDbObjectId& id, IDispatch* application,
                       const OxClass* cls = nullptr);

// The automation objects of the live ids among `ids`, in order, each held by the
// vector; and their plain pointers, for a result that adds its own references.
std::vector<CComPtr<IDispatch>> OxMakeObjects(const std::vector<OdDbObjectId>& ids, IDispatch* application);
std::vector<IDispatch*> OxPointers(const std::vector<CComPtr<IDispatch>>& objects);

// The id behind an argument that must be an object of `database`; E_INVALIDARG
// for anything else (another drawing's object, a foreign object, a number).
HRESULT OxArgumentId(const DispatchCall& call, size_t index, OdDbDatabase* database, OdDbObjectId* id);

// The member lists the classes are made of.
const OxMembers& OxObjectMembers();
const OxMembers& OxNamedMembers();
const OxMembers& OxCollectionMembers();
const OxMembers& OxEntityMembers();
const OxMembers& OxBlockAddMembers();
const OxMembers& OxLayoutMembers();

// The class for an object of its kind; the drawing's own dictionaries
// (groups, layouts, page setups, the named objects) each have their
// collection's class.
const OxClass* OxClassOf(const OdDbObject* object);
