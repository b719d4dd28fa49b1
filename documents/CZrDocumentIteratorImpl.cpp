/*
 * Steps through a fixed list of documents by index; the end is an index equal to the list's size.
 */
#include "documents/CZrDocumentIteratorImpl.h"

CZrDocumentIteratorImpl::CZrDocumentIteratorImpl(std::vector<CZrDocument*> documents)
    : m_documents(std::move(documents))
{}

void CZrDocumentIteratorImpl::Step()
{
    if (!Done())
        ++m_position;
}

CZrDocument* CZrDocumentIteratorImpl::GetDocument() const
{
    return Done() ? nullptr : m_documents[m_position];
}

void CZrDocumentIteratorImpl::Seek(const CZrDocument* document)
{
    // Not found leaves the walk at its end.
    for (m_position = 0; m_position < m_documents.size(); ++m_position)
        if (m_documents[m_position] == document)
            return;
}
