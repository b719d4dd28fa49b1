#pragma once

#include "platform/com/DispatchImpl.h"

#include <map>

class CHRTSelectionSets;
class CZrAcadSelectionSets;
class CZrDocument;
class CZrSelectionSet;
class CZrSelectionSetImplPrivate;
class OdDbDatabase;
struct hrt_resbufW;

extern const IID IID_IAcadSelectionSet;
extern const IID IID_IAcadSelectionSets;

// One named selection set of a drawing (IAcadSelectionSet). It wraps a set of
// the render library that the add-on registry owns; the filters it takes are
// the add-on interface's filter lists.
class CZrAcadSelectionSet : public CComObjectRootEx, public IDispatchImpl<CZrAcadSelectionSet, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadSelectionSet>& Bindings();

    void Init(CZrDocument* document, CZrSelectionSet* set);
    void SetName(const QString& name) { m_name = name; }
    // The collection that made the object; it forgets the object when it goes.
    void SetOwner(CZrAcadSelectionSets* owner);
    CZrDocument* GetDocument() const { return m_document; }
    CZrSelectionSet* GetSelectionSet() const { return m_set; }
    // Bound to a document and to a set the registry still holds, or to the
    // document's own main set: a set the registry let go (a new drawing in the
    // document) is never touched.
    bool IsBound() const;

    HRESULT Count(int32_t* count);
    HRESULT Name(QString* name);
    HRESULT Highlight();
    HRESULT Erase();
    HRESULT Clear();
    HRESULT Select(int32_t mode, const VARIANT& first, const VARIANT& second, const VARIANT& filterType,
                   const VARIANT& filterData);
    HRESULT SelectByPolygon(int32_t mode, const VARIANT& points, const VARIANT& filterType, const VARIANT& filterData);
    HRESULT Delete();
    // The entity at a position, as the drawing platform's automation object.
    HRESULT Item(const VARIANT& index, IDispatch** entity);
    // An enumerator over the entities as they are now.
    HRESULT NewEnum(IUnknown** enumerator);
    HRESULT Update();
    HRESULT AddItems(const VARIANT& objects);
    HRESULT RemoveItems(const VARIANT& objects);
    HRESULT SelectAtPoint(const VARIANT& point, const VARIANT& filterType, const VARIANT& filterData);
    // Waits in the input engine until the user ends the selection.
    HRESULT SelectOnScreen(const VARIANT& filterType, const VARIANT& filterData);

private:
    // One selection into `set` (null: the call fails) under the client's
    // filter; defined in SelectionThroughFilter.h for the files that select.
    template <class Selection>
    HRESULT SelectThroughFilter(CZrSelectionSetImplPrivate* set, const VARIANT& filterType, const VARIANT& filterData,
                                Selection select);

    CZrDocument* m_document = nullptr;
    CZrSelectionSet* m_set = nullptr;
    QString m_name;
    CZrAcadSelectionSets* m_owner = nullptr;
};

// A drawing's selection sets (IAcadSelectionSets). Count and Item read the
// add-on registry, so sets an add-on made are counted too.
class CZrAcadSelectionSets : public CComObjectRootEx, public IDispatchImpl<CZrAcadSelectionSets, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadSelectionSets>& Bindings();

    // Follows the Document object to its document (null: every set unbound).
    void SetDocument(CZrDocument* document);
    // The set object of a selection set, without a reference; null for none.
    CZrAcadSelectionSet* FindSet(CZrSelectionSet* set) const;
    // A set object going away leaves the map.
    void Forget(CZrAcadSelectionSet* object);

    HRESULT Add(const QString& name, IDispatch** set);
    HRESULT Item(const VARIANT& index, IDispatch** set);
    HRESULT Count(int32_t* count);
    HRESULT NewEnum(IUnknown** enumerator);

private:
    CHRTSelectionSets* Registry() const;

    CZrDocument* m_document = nullptr;
    std::map<CZrSelectionSet*, CComObject<CZrAcadSelectionSet>*> m_sets; // no references held
};

// The filter list made from a client's FilterType and FilterData (null for
// none): S_OK, or the code of the first value that cannot be read. Handles
// given as text are looked up in `database`.
HRESULT BuildSelectionFilter(const VARIANT& filterType, const VARIANT& filterData, OdDbDatabase* database,
                             hrt_resbufW** filter);

// The drawing of a document, null for none.
OdDbDatabase* DrawingOf(CZrDocument* document);

// The process-wide Application object as IAcadApplication (one reference for
// the caller); E_FAIL when the program runs without one.
HRESULT SelectionSetApplication(IDispatch** application);
