#pragma once

#include "database/CZrUndoRecordStore.h"
#include "database/OnceRegisteredRxMembers.h"
#include "platform/drawing/OdDbUndoController.h"

// The store into which the drawing platform writes one database's undo steps
// and from which it reads them back on undo: the newest in memory within a
// budget, older ones in a spill file in the profile's temporary folder
// ("XXXXXX.und"), which is removed when the controller goes (the drawing
// closes) or is cleared.
class CZrUndoControllerImpl : public OdDbUndoController
{
    ORVEL_DECLARE_ONCE_REGISTERED_MEMBERS();
    static OdRxObjectPtr pseudoConstructor();

    // A controller with its own budget (tests force spilling with a small one).
    static OdDbUndoControllerPtr createObject(std::uint32_t budget = CZrUndoRecordStore::kDefaultBudget);

    void push(OdStreamBuf* stream, std::uint32_t length, int option) override;
    bool hasData() const override;
    int pop(OdStreamBuf* stream) override;
    // Walks the option bytes of every record held, the newest first.
    OdRxIteratorPtr newIterator() override;
    void clear() override;

    const CZrUndoRecordStore& Store() const { return m_store; }

protected:
    explicit CZrUndoControllerImpl(std::uint32_t budget = CZrUndoRecordStore::kDefaultBudget);

private:
    CZrUndoRecordStore m_store;
};

// One option byte as the controller's iterator reports it.
class CZrUndoControllerRecord : public OdDbUndoControllerRecord
{
public:
    explicit CZrUndoControllerRecord(int option = 0) : m_option(option) {}
    int option() const override { return m_option; }

private:
    std::int32_t m_option;
};
