#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include <map>

class CZrAcadApplication;
class CZrAcadDocument;
class CZrAcadDocuments;
class CZrDocument;
class CZrDocumentManager;

class DocumentsManagerReactor : public CZrDocumentManagerReactor
{
public:
    explicit DocumentsManagerReactor(CZrAcadDocuments& owner) : m_owner(owner) {}
    void DocumentCreated(CZrDocument* document) override;
    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;
    void DatabaseAttached(CZrDocument* document) override;
    void DatabaseDetached(CZrDocument* document) override;

private:
    CZrAcadDocuments& m_owner;
};

// The collection of open drawings (IAcadDocuments): one Document object per
// document of the document manager, from its creation to its destruction.
class CZrAcadDocuments : public CComObjectRootEx, public IDispatchImpl<CZrAcadDocuments, IDispatch>
{
public:
    explicit CZrAcadDocuments(CZrAcadApplication* owner = nullptr);
    HRESULT FinalConstruct();
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadDocuments>& Bindings();

    // The Document object of a document, without a reference; null when it has none.
    CZrAcadDocument* FindAcadDocument(CZrDocument* document) const;
    // The document a Document object stands for, found by identity.
    CZrDocument* FindDocument(IUnknown* acadDocument) const;

    void Add(CZrDocument* document);
    void Remove(CZrDocument* document);

    HRESULT Item(const VARIANT& index, IDispatch** document);
    HRESULT Count(int32_t* count);
    HRESULT AddDocument(const VARIANT& templateName, IDispatch** document);
    HRESULT Open(const QString& name, const VARIANT& readOnly, const VARIANT& password, IDispatch** document);
    HRESULT CloseAll();

private:
    CZrAcadApplication* m_owner;
    DocumentsManagerReactor m_reactor;
    bool m_attached = false;
    std::map<CZrDocument*, IDispatch*> m_documents; // one reference each
};

CZrDocumentManager* AutomationDocumentManager();

// A document that waits for an answer (a command's prompt, a client's prompt) or
// runs a command or LISP has frames on the stack that use it: closing it under them would
// leave the waiting call with no document to answer it and free what they still use.
bool DocumentIsBusy(CZrDocument* document);
