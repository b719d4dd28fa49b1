#pragma once

#include "automation/objects/AutomationApplication.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispatchImpl.h"
#include "platform/kernel/CZrEditorReactor.h"

class CZrAcadDocuments;
class CZrAcadDocument;
class CZrAcadApplication;
class CZrDocument;
class CZrHostAppServices;

// How the drawing platform's automation library reaches the host-application
// services through the Application object (asked for by its IID, outside the
// type library).
extern const IID IID_IRetrieveHostAppServices;
struct IRetrieveHostAppServices : IUnknown
{
    // The services object without a reference; E_INVALIDARG for a null out-pointer.
    virtual HRESULT GetHostAppServices(CZrHostAppServices** services) = 0;

protected:
    ~IRetrieveHostAppServices() = default;
};

// The Application object's event part: a reactor of the editor, the command stack
// and the LISP engine that fires nine of the application events to the object's sinks.
class ApplicationEventsReactor : public CZrEditorReactor
{
public:
    explicit ApplicationEventsReactor(ConnectionPoint& point) : m_point(point) {}
    void Attach();
    void Detach();

    void beginSave(OdDbDatabase* database, const OdString& intendedName) override;
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;
    void beginDwgOpen(const OdString& fileName) override;
    void endDwgOpen(const OdString& fileName, OdDbDatabase* database) override;
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void lispWillStart(OdEdCommandContext* context, const OdString& firstLine) override;
    void lispEnded(OdEdCommandContext* context) override;
    void lispCancelled(OdEdCommandContext* context) override;

private:
    void FireText(DISPID id, const OdString& text);
    ConnectionPoint& m_point;
    bool m_attached = false;
};

// The root of the automation object model (IAcadApplication, IAcadApplication2).
class CZrAcadApplication : public CComObjectRootEx,
                           public IDispatchImpl<CZrAcadApplication, IDispatch>,
                           public IRetrieveHostAppServices,
                           public IConnectionPointContainer
{
public:
    CZrAcadApplication();
    ~CZrAcadApplication() override;
    HRESULT FinalConstruct();
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadApplication>& Bindings();

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;
    HRESULT GetHostAppServices(CZrHostAppServices** services) override;

    // The collection, without a reference; null once it went.
    CZrAcadDocuments* Documents() const;
    void ForgetDocuments() { m_documents = nullptr; }

    // Preferences (made with the object), MenuGroups and MenuBar (made on first
    // use), with a reference for the caller.
    HRESULT GetChild(AutomationChild child, IDispatch** object);

    HRESULT get_ActiveDocument(IDispatch** document);
    HRESULT put_ActiveDocument(IDispatch* document);
    // The kernel document behind the active Document object; S_FALSE without one.
    HRESULT ActiveKernelDocument(CZrDocument** document);

private:
    IUnknown* Identity() { return static_cast<IDispatch*>(this); }

    ConnectionPoint m_events;
    ApplicationEventsReactor m_reactor;
    IDispatch* m_documents = nullptr;                  // one reference
    IDispatch* m_children[kAutomationChildCount] = {}; // one reference each
};
