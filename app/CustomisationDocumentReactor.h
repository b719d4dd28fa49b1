#pragma once

#include "customisation/CZrUIImpl.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

// Tells the customisation root when the first drawing opens and the last one
// closes, so the menu bar and dock windows follow.
class CustomisationDocumentReactor : public CZrDocumentManagerReactor
{
public:
    CustomisationDocumentReactor(CZrUIImpl& root, CZrDocumentManager& documents) : m_root(root), m_documents(documents)
    {}

    void DocumentCreated(CZrDocument* document) override
    {
        m_root.DocumentCreated(document == m_documents.GetCurrentDocument());
    }
    void DocumentDestroyed(CZrDocument* document, const CZrString&) override
    {
        int remaining = 0;
        for (int i = 0; i < m_documents.GetDocumentCount(); ++i)
            if (m_documents.GetDocumentAt(i) != document)
                ++remaining;
        m_root.DocumentDestroyed(remaining);
    }
    void DocumentCreateCanceled(CZrDocument* document) override
    {
        m_root.DocumentCreateCanceled(document == m_documents.GetCurrentDocument());
    }

private:
    CZrUIImpl& m_root;
    CZrDocumentManager& m_documents;
};
