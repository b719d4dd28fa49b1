#pragma once

#include "database/CZrUndoSpillFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

// The storage behind the undo controller, free of the drawing platform's
// stream types: records are byte arrays whose byte 0 is the option byte the
// platform passes with the record and whose remaining bytes are its data.
//
// The newest records stay in memory within a budget; when a new record does
// not fit, every record in memory moves to the spill file, and pops read them
// back in batches. Nothing is dropped: a record that cannot go to the file
// stays in memory, over the budget, and the failure is reported once.
class CZrUndoRecordStore
{
public:
    using Reporter = std::function<void(const QString&)>;

    // One byte under 96 MiB, the controller's fixed budget.
    static constexpr std::uint32_t kDefaultBudget = 0x5FFFFFF;
    // What the controller counts for itself before any record.
    static constexpr std::uint32_t kBaseSize = 132;

    explicit CZrUndoRecordStore(std::uint32_t budget = kDefaultBudget, CZrUndoSpillFile::FolderProvider folder = {},
                                Reporter report = {});

    // Stores one record made of the option byte and `length` bytes of `data`.
    void Push(const char* data, std::uint32_t length, std::uint8_t option);

    // The same, with `fill(char* destination)` writing the `length` data bytes
    // straight into the record. When it throws, nothing is stored.
    template <class Fill>
    void PushFilled(std::uint32_t length, std::uint8_t option, Fill&& fill)
    {
        QByteArray record(static_cast<qsizetype>(length) + 1, Qt::Uninitialized);
        record[0] = static_cast<char>(option);
        if (length != 0)
            fill(record.data() + 1);
        Store(std::move(record), option);
    }

    // Removes the newest record; its data (without the option byte) goes to
    // `data` and its option byte to `option`. False when no record is left or
    // the spilled ones cannot be read back; the store is unchanged then.
    bool Pop(QByteArray& data, std::uint8_t& option);

    bool HasData() const { return !m_memory.empty() || m_spill.Count() != 0; }
    void Clear();

    // The option byte of every record held, oldest first.
    const std::deque<std::uint8_t>& Options() const { return m_options; }

    std::uint32_t Budget() const { return m_budget; }
    std::uint64_t UsedSize() const { return m_used; }
    std::size_t MemoryCount() const { return m_memory.size(); }
    std::uint32_t SpilledCount() const { return m_spill.Count(); }
    QString SpillFileName() const { return m_spill.FileName(); }
    bool HasSpillFile() const { return m_spill.HasFile(); }

private:
    void Store(QByteArray&& record, std::uint8_t option);
    void SpillMemory();
    void Report(const QString& message);

    std::deque<QByteArray> m_memory; // oldest first
    std::uint64_t m_used = kBaseSize;
    std::uint32_t m_budget;
    CZrUndoSpillFile m_spill;
    std::deque<std::uint8_t> m_options; // oldest first, memory and file alike
    Reporter m_report;
    bool m_reportedFailure = false;
};
