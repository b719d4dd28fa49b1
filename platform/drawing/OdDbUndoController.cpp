/*
 * Keeps undo records in memory, last in, first out. A push copies bytes out of the caller's stream
 * into a record at the back of a vector, and a pop writes the back record to a stream and answers
 * its option. Iteration runs over a copy of the option numbers, so pushes and pops made meanwhile
 * do not disturb it.
 */
#include "platform/drawing/OdDbUndoController.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoControllerRecord, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoController, OdRxObject)

namespace {

class OptionRecord : public OdDbUndoControllerRecord
{
public:
    explicit OptionRecord(int option) : m_option(option) {}
    int option() const override { return m_option; }

private:
    int m_option;
};

class OptionIterator : public OdRxIterator
{
public:
    explicit OptionIterator(std::vector<int> options) : m_options(std::move(options)) {}
    bool done() const override { return m_position >= m_options.size(); }
    bool next() override
    {
        // The position stops at the size, so calling next() again at the end stays false.
        if (!done())
            ++m_position;
        return !done();
    }
    OdRxObjectPtr object() const override
    {
        if (done())
            return OdRxObjectPtr();
        return OdRxObjectImpl<OptionRecord, OdDbUndoControllerRecord>::createObject(m_options[m_position]);
    }

private:
    std::vector<int> m_options;
    std::size_t m_position = 0;
};

class MemoryUndoController : public OdDbUndoController
{
public:
    void push(OdStreamBuf* stream, std::uint32_t length, int option) override
    {
        if (!stream)
            throw OdError(eInvalidInput);
        // Filled completely before it joins m_records, so a read that throws leaves the stored
        // records as they were.
        Record record;
        record.option = option;
        record.bytes.resize(length);
        // A zero length reads nothing, yet the record is still stored with its option.
        if (length > 0)
            stream->getBytes(record.bytes.data(), length);
        m_records.push_back(std::move(record));
    }

    bool hasData() const override { return !m_records.empty(); }

    int pop(OdStreamBuf* stream) override
    {
        if (m_records.empty())
            throw OdError(eEndOfFile);
        // Checked before the record is taken off, so a null stream leaves the newest record in
        // place.
        if (!stream)
            throw OdError(eInvalidInput);
        Record record = std::move(m_records.back());
        m_records.pop_back();
        if (!record.bytes.empty())
            stream->putBytes(record.bytes.data(), static_cast<std::uint32_t>(record.bytes.size()));
        return record.option;
    }

    OdRxIteratorPtr newIterator() override
    {
        // Options pushed as 1, 2, 3 are walked as 1, 2, 3, while pop answers 3 first.
        std::vector<int> options;
        options.reserve(m_records.size());
        for (const Record& record : m_records)
            options.push_back(record.option);
        return OdRxObjectImpl<OptionIterator, OdRxIterator>::createObject(std::move(options));
    }

    void clear() override { m_records.clear(); }

private:
    struct Record
    {
        int option = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Record> m_records;
};

} // namespace

OdDbUndoControllerPtr odCreateMemoryUndoController()
{
    return OdRxObjectImpl<MemoryUndoController, OdDbUndoController>::createObject();
}
