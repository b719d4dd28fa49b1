#pragma once

#include "documents/DocumentEnvironment.h"
#include "platform/kernel/CZrDocumentManager.h"

#include <vector>

class CZrDocumentImpl;

// The process's document manager. Drawings are created and opened in two phases:
// the first makes an empty document and runs "_.DOCINIT" in it; the DOCINIT
// command answers with the second phase, which attaches the drawing and
// activates the document. A first phase whose DOCINIT fails is undone.
class CZrDocumentManagerImpl : public CZrDocumentManager
{
public:
    explicit CZrDocumentManagerImpl(DocumentEnvironment environment = {});
    ~CZrDocumentManagerImpl() override;

    CZrDocument* NewDocument(const CZrString& templatePath, const CZrNewDocumentRequest& request, const OdString& text,
                             const CZrString& documentName) override;
    CZrDocument* OpenDocument(const CZrString& path, const OdCodePageId* codePage,
                              const CZrOpenDocumentRequest& request, const OdString& password) override;
    void CloseDocument(CZrDocument* document) override;
    CZrDocument* GetCurrentDocument() const override { return m_current; }
    CZrDocument* ActivateByWindow(QWidget* window) override { return ActivateDocumentByWindow(window); }
    CZrDocument* Activate(CZrDocument* document) override { return ActivateDocument(document); }
    int GetDocumentCount() const override { return static_cast<int>(m_documents.size()); }
    CZrDocument* GetDocumentAt(int index) const override;
    CZrDocument* GetDocumentByNumber(int number) const override;
    CZrDocument* GetDocumentByName(const CZrString& name) const override;
    CZrDocument* GetDocumentByDatabase(const OdRxObject* database) const override;
    void AddReactor(CZrDocumentManagerReactor* reactor) override;
    void RemoveReactor(CZrDocumentManagerReactor* reactor) override;
    CZrDocumentIteratorPtr NewIterator() const override;
    CZrDocument* ActivateDocumentByWindow(QWidget* window) override;
    CZrDocument* ActivateDocument(CZrDocument* document) override;

    void CloseAllDocuments();
    void CancelDocumentCreation(CZrDocument* document);
    std::uint16_t AllocateDocumentNumber() const;
    // Recognises a drawing's type from its first bytes: "dwg", "dxf", "dwf" or "vkr".
    static bool RecogniseDrawingType(const CZrString& path, CZrString& type);

    const std::vector<OdSmartPtr<CZrDocument>>& GetDocuments() const { return m_documents; }

    // The document whose number is the low 16 bits of `number`; null for none.
    CZrDocument* FindDocumentByNumber(std::int32_t number) const;
    // The module handles that add-ons lend the user-interface module, one stack
    // for the application. A push hands the new top over; a pop hands over the
    // top left behind and answers 0 when none is left (or none was there).
    std::int32_t PushResourceHandle(std::int32_t handle);
    std::int32_t PopResourceHandle();
    std::size_t ResourceHandleDepth() const { return m_resourceHandles.size(); }
    const DocumentEnvironment& GetEnvironment() const { return m_environment; }
    DocumentEnvironment& GetEnvironment() { return m_environment; }

    void FireDocumentCreateStarted(CZrDocument* document);
    void FireDocumentCreated(CZrDocument* document);
    void FireDocumentToBeDestroyed(CZrDocument* document);
    void FireDocumentDestroyed(CZrDocument* document, const CZrString& fileName);
    void FireDatabaseAttached(CZrDocument* document);
    void FireDatabaseDetached(CZrDocument* document);
    void FireDocumentToBeActivated(CZrDocument* document);
    void FireDocumentToBeDeactivated(CZrDocument* document);
    void FireDocumentActivated(CZrDocument* document);
    void FireDocumentCreateCanceled(CZrDocument* document);
    void FireDocumentBecameCurrent(CZrDocument* document);
    void FireDocumentPreOpen(CZrDocument* document, const CZrString& path, int codePage, int flags);

    // Whether the document is open: a closed one may still be held.
    bool IsListed(const CZrDocument* document) const;

private:
    template <typename Notify>
    void Fire(Notify notify);

    OdSmartPtr<CZrDocument> CreateEmptyDocument(bool opening, const CZrString& path);
    CZrDocument* FinishFirstPhase(const OdSmartPtr<CZrDocument>& document, const OdResBufPtr& result);
    CZrDocument* ActivateWith(CZrDocument* document, bool broadcastQuiescent);
    // The platform's editor tells its reactors that the drawing is about to close.
    void FireBeginClose(CZrDocument* document);
    // The recovery path: the type from the suffix, else from the first bytes.
    OdRxObjectPtr RecoverDrawing(const CZrString& path, const OdString& password);

    DocumentEnvironment m_environment;
    std::vector<OdSmartPtr<CZrDocument>> m_documents;
    std::vector<CZrDocumentManagerReactor*> m_reactors;
    int m_firingDepth = 0;
    CZrDocument* m_current = nullptr;
    std::vector<std::int32_t> m_resourceHandles;
};
