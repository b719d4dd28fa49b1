/*
 * Stores a clone of each pushed entry at the back of a vector, where reading and removing also
 * happen.
 */
#include "platform/kernel/CZrHistoryStack.h"

#include "platform/drawing/OdError.h"

CZrHistoryItem& CZrHistoryStackImpl::Top()
{
    if (m_items.empty())
        throw OdError(eInvalidIndex);
    return *m_items.back();
}

void CZrHistoryStackImpl::Pop()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void CZrHistoryStackImpl::Push(const CZrHistoryItem& item)
{
    m_items.push_back(item.Clone());
}
