#pragma once

#include "platform/kernel/CZrDocumentIterator.h"

#include <vector>

// Walks a snapshot of the open documents. At the end, GetDocument answers null
// and Step does nothing.
class CZrDocumentIteratorImpl : public CZrDocumentIterator
{
public:
    explicit CZrDocumentIteratorImpl(std::vector<CZrDocument*> documents);

    bool Done() const override { return m_position >= m_documents.size(); }
    void Step() override;
    CZrDocument* GetDocument() const override;
    void Seek(const CZrDocument* document) override;
    void Start() override { m_position = 0; }

private:
    std::vector<CZrDocument*> m_documents;
    size_t m_position = 0;
};
