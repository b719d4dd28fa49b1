#pragma once

#include "addon_api/CHRTWrapper.h"
#include "app/AddOnApplicationEnvironment.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include <map>
#include <memory>

class CZrApplicationsImpl;
class CZrDocumentManagerImpl;
struct DocumentEnvironment;

// Connects each document's LISP kernel and add-on interface object to the
// program: the interface object is what the application registry loads
// through (it decides which start-up LISP files, customisation groups' ".mnl"
// files and LSPALOAD files load, and when; each reaches the kernel's load as
// a file name), a document's start tells its engine, and the interface object
// reaches the dialog library, the display colours, modeless dialogs and the
// registry's application loading. Also gives the kernels the main window's
// handle.
class LispEngineWiring
{
public:
    // Also gives every document its add-on interface object, which loads and
    // unloads applications through the registry, and makes ZRAPI() answer the
    // active document's.
    LispEngineWiring(CZrDocumentManagerImpl& documents, CZrApplicationsImpl& registry,
                     AddOnApplicationEnvironment& applications, DocumentEnvironment& environment);
    ~LispEngineWiring();

    LispEngineWiring(const LispEngineWiring&) = delete;
    LispEngineWiring& operator=(const LispEngineWiring&) = delete;

    // The add-on interface object of a document, made on first use.
    AddOnDocumentInterface* InterfaceOf(CZrDocument* document);

private:
    class Forget : public CZrDocumentManagerReactor
    {
    public:
        explicit Forget(LispEngineWiring& owner) : m_owner(owner) {}
        void DocumentToBeDestroyed(CZrDocument* document) override { m_owner.m_interfaces.erase(document); }
        void DocumentDestroyed(CZrDocument* document, const CZrString&) override
        {
            m_owner.m_interfaces.erase(document);
        }

    private:
        LispEngineWiring& m_owner;
    };

    CZrDocumentManagerImpl& m_documents;
    OdStaticRxObject<Forget> m_forget{*this};
    std::map<CZrDocument*, std::unique_ptr<AddOnDocumentInterface>> m_interfaces;
    std::unique_ptr<AddOnDocumentInterface> m_closingInterface;
    AddOnInterfaceEnvironment m_addOnEnvironment;
};
