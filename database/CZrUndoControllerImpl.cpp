/*
 * Adapts the drawing platform's stream-based undo interface to the record store. A push copies
 * bytes from the stream straight into a new record; a pop takes the newest record off and returns
 * its option byte. The store gets its spill folder and its failure output through two free
 * functions, so it doesn't depend on the database services. Iteration reads the store's option
 * list alone, without loading spilled data.
 */
#include "database/CZrUndoControllerImpl.h"

#include "database/DatabaseServices.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

namespace {

// Walks the controller's live option list from its newest entry to its
// oldest. Records popped while it walks shorten the walk.
class CZrUndoControllerIterator : public OdRxIterator
{
public:
    explicit CZrUndoControllerIterator(CZrUndoControllerImpl* controller)
        : m_controller(controller), m_position(controller->Store().Options().size())
    {}

    bool done() const override { return Position() == 0; }
    bool next() override
    {
        if (done())
            return false;
        m_position = Position() - 1;
        return !done();
    }
    OdRxObjectPtr object() const override
    {
        if (done())
            throw OdError(eIteratorDone);
        const std::uint8_t option = m_controller->Store().Options()[Position() - 1];
        return OdRxObjectImpl<CZrUndoControllerRecord>::createObject(option);
    }

private:
    // Clamps to the present list size: if the walk stands at 5 and pops leave three records, it
    // goes on from 3 and object() reads index 2.
    std::size_t Position() const { return std::min(m_position, m_controller->Store().Options().size()); }

    OdSmartPtr<CZrUndoControllerImpl> m_controller; // keeps the list alive
    std::size_t m_position;
};

QString SpillFolder()
{
    return GetDatabaseServices().TemporaryFolder();
}

void ReportSpillFailure(const QString& message)
{
    GetDatabaseServices().WriteLineToCommandWindow(CZrString(message));
}

} // namespace

ORVEL_DEFINE_ONCE_REGISTERED_MEMBERS(CZrUndoControllerImpl, OdDbUndoController)

OdRxObjectPtr CZrUndoControllerImpl::pseudoConstructor()
{
    return createObject();
}

CZrUndoControllerImpl::CZrUndoControllerImpl(std::uint32_t budget) : m_store(budget, &SpillFolder, &ReportSpillFailure)
{}

OdDbUndoControllerPtr CZrUndoControllerImpl::createObject(std::uint32_t budget)
{
    return OdRxObjectImpl<CZrUndoControllerImpl, OdDbUndoController>::createObject(budget);
}

void CZrUndoControllerImpl::push(OdStreamBuf* stream, std::uint32_t length, int option)
{
    if (!stream)
        throw OdError(eInvalidInput);
    // Just the low byte of the option is kept, so 257 comes back from pop as 1.
    m_store.PushFilled(length, static_cast<std::uint8_t>(option),
                       [&](char* destination) { stream->getBytes(destination, length); });
}

bool CZrUndoControllerImpl::hasData() const
{
    return m_store.HasData();
}

int CZrUndoControllerImpl::pop(OdStreamBuf* stream)
{
    QByteArray data;
    std::uint8_t option = 0;
    // Unreadable spilled records also end here, so this error can occur while hasData() is still
    // true.
    if (!m_store.Pop(data, option))
        throw OdError(eEndOfFile);
    // The record has already left the store, so a null stream discards its data.
    if (stream && !data.isEmpty())
        stream->putBytes(data.constData(), static_cast<std::uint32_t>(data.size()));
    return option;
}

OdRxIteratorPtr CZrUndoControllerImpl::newIterator()
{
    return OdRxObjectImpl<CZrUndoControllerIterator, OdRxIterator>::createObject(this);
}

void CZrUndoControllerImpl::clear()
{
    m_store.Clear();
}
