#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispatchImpl.h"
#include "platform/dbautomation/OdOxHostInterfaces.h"
#include "platform/kernel/CZrEditorReactor.h"

class CZrAcadPlot;
class CZrAcadSelectionSets;
class CZrAcadUtility;
class CZrDocument;
class CZrDatabase;
class CZrFileData;

// How the drawing platform's automation library reaches a document's drawing
// database through a Document object (IRetrieveApplication, for the Application
// object, is the library's own).
extern const IID IID_IAcadBaseDatabase; // {CD3EB5B8-F3FC-48C2-84EE-954EFC4D4208}
struct IAcadBaseDatabase : IUnknown
{
    // Takes the library's database object; nothing is kept.
    virtual HRESULT SetDatabaseObject(IUnknown* database) = 0;
    // The document's drawing database, without a reference.
    virtual HRESULT GetDatabase(CZrDatabase** database) = 0;
    // The class id of the embedded-drawing document class; needs no document.
    virtual HRESULT GetDocumentClassId(GUID* classId) = 0;

protected:
    ~IAcadBaseDatabase() = default;
};

// A Document object's event part: BeginCommand and EndCommand for commands of
// its own drawing; BeginSave and EndSave are fired by SaveAs itself.
class DocumentEventsReactor : public CZrEditorReactor
{
public:
    DocumentEventsReactor(ConnectionPoint& point, CZrDocument*& document) : m_point(point), m_document(document) {}
    void Attach();
    void Detach();
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void FireText(DISPID id, const QString& text);

private:
    bool IsOwnDrawing(OdEdCommandContext* context) const;
    ConnectionPoint& m_point;
    CZrDocument*& m_document;
    bool m_attached = false;
};

// One open drawing as an automation client holds it (IAcadDocument).
class CZrAcadDocument : public CComObjectRootEx,
                        public IDispatchImpl<CZrAcadDocument, IDispatch>,
                        public IRetrieveApplication,
                        public IAcadBaseDatabase,
                        public IConnectionPointContainer
{
public:
    CZrAcadDocument();
    ~CZrAcadDocument() override;
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadDocument>& Bindings();
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;
    HRESULT SetApplicationObject(IUnknown* application) override;
    HRESULT GetApplicationObject(IDispatch** application) override;
    HRESULT SetDatabaseObject(IUnknown* database) override;
    HRESULT GetDatabase(CZrDatabase** database) override;
    HRESULT GetDocumentClassId(GUID* classId) override;

    // Attaches the object to a document, or detaches it with null.
    void SetDocument(CZrDocument* document);
    CZrDocument* GetDocument() const { return m_document; }
    CZrDatabase* Database() const;

    HRESULT FullName(QString* name);
    HRESULT Name(QString* name);
    HRESULT Path(QString* path);
    HRESULT SendCommand(const VARIANT& command);
    HRESULT GetVariable(const QString& name, VARIANT* value);
    HRESULT SetVariable(const QString& name, const VARIANT& value);
    HRESULT GetObjectSnapMode(VARIANT_BOOL* on);
    HRESULT PutObjectSnapMode(VARIANT_BOOL on);
    HRESULT Save();
    HRESULT SaveAs(const QString& name, const VARIANT& type, const VARIANT& security);
    HRESULT Close(const VARIANT& saveChanges, const VARIANT& fileName);
    HRESULT Activate();
    HRESULT IsSaved(VARIANT_BOOL* saved);
    HRESULT IsActive(VARIANT_BOOL* active);
    HRESULT IsReadOnly(VARIANT_BOOL* readOnly);
    HRESULT StartUndoMark();
    HRESULT EndUndoMark();
    // The drawing's selection sets, made on first use (one reference for the caller).
    HRESULT SelectionSets(IDispatch** sets);
    // The document's Utility object, made on first use (one reference for the caller).
    HRESULT Utility(IDispatch** utility);
    // The document's Plot object, made on first use (one reference for the caller).
    HRESULT Plot(IDispatch** plot);
    // The set object the selection sets hold for the document's main set.
    HRESULT ActiveSelectionSet(IDispatch** set);
    // A new set object over the document's main set, on every call.
    HRESULT PickfirstSelectionSet(IDispatch** set);

private:
    IUnknown* Identity() { return static_cast<IDispatch*>(this); }
    // The file of the document's drawing; null where there is none.
    CZrFileData* FileData() const;
    // A variable of the drawing as a whole number.
    HRESULT IntegerVariable(const QString& name, int32_t* value);

    CZrDocument* m_document = nullptr;
    ConnectionPoint m_events;
    DocumentEventsReactor m_reactor;
    CZrAcadSelectionSets* m_selectionSets = nullptr; // one reference
    CZrAcadUtility* m_utility = nullptr;             // one reference
    CZrAcadPlot* m_plot = nullptr;                   // one reference
};

// A member whose first argument names what it works on (a variable, a file):
// E_FAIL once the document has lost its drawing, before any argument is read;
// else `work` with the name.
template <class Work>
HRESULT WithNameArgument(CZrAcadDocument& self, DispatchCall& call, Work work)
{
    if (!self.GetDocument())
        return E_FAIL;
    QString name;
    if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
        return hr;
    return work(name);
}
