#pragma once

#include "platform/kernel/CZrLayoutManagerReactor.h"

class CZrDocumentImpl;
class OdDbLayoutManager;

// A document's ear on the layout manager: when a layout of its own drawing
// is about to become current, the selection made in the old one is dropped;
// once it is current, a sheet without any viewport gets its paper and the
// view is drawn anew.
class DocumentLayoutReactor : public CZrLayoutManagerReactor
{
public:
    explicit DocumentLayoutReactor(CZrDocumentImpl& document) : m_document(document) {}
    ~DocumentLayoutReactor() override;
    DocumentLayoutReactor(const DocumentLayoutReactor&) = delete;
    DocumentLayoutReactor& operator=(const DocumentLayoutReactor&) = delete;

    // Lives inside its document.
    void addRef() override {}
    void release() override {}

    // Joins the program's layout manager, or leaves the one it joined.
    void Listen();
    void StopListening();

    void layoutToBeActivated(const OdString& name, const OdDbObjectId& layoutId) override;
    void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) override;

private:
    bool IsOwnLayout(const OdDbObjectId& layoutId) const;

    CZrDocumentImpl& m_document;
    OdDbLayoutManager* m_manager = nullptr;
};
