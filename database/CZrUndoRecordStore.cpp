#include "database/CZrUndoRecordStore.h"

#include <QDebug>

#include <cstring>

namespace {

std::uint64_t CountedSize(const QByteArray& record)
{
    return static_cast<std::uint64_t>(record.size()) + CZrUndoSpillFile::kRecordOverhead;
}

} // namespace

CZrUndoRecordStore::CZrUndoRecordStore(std::uint32_t budget, CZrUndoSpillFile::FolderProvider folder, Reporter report)
    : m_budget(budget), m_spill(std::move(folder)), m_report(std::move(report))
{}

void CZrUndoRecordStore::Report(const QString& message)
{
    // One message per run of failures: an undo history that cannot spill
    // would otherwise repeat it on every record.
    if (m_reportedFailure)
        return;
    m_reportedFailure = true;
    if (m_report)
        m_report(message);
    else
        qWarning().noquote() << message;
}

void CZrUndoRecordStore::SpillMemory()
{
    if (m_memory.empty())
        return;
    if (!m_spill.Append(m_memory)) {
        Report(m_spill.ErrorString());
        return; // the records stay in memory, over the budget
    }
    m_reportedFailure = false;
    m_memory.clear();
    m_used = kBaseSize;
}

void CZrUndoRecordStore::Push(const char* data, std::uint32_t length, std::uint8_t option)
{
    PushFilled(length, option, [&](char* destination) { memcpy(destination, data, length); });
}

void CZrUndoRecordStore::Store(QByteArray&& record, std::uint8_t option)
{
    const std::uint64_t size = CountedSize(record);

    if (m_used + record.size() > m_budget)
        SpillMemory();

    if (static_cast<std::uint64_t>(record.size()) >= m_budget && m_memory.empty()) {
        // A record the budget cannot hold goes straight to the file, after
        // every older record, so the file's order stays the push order.
        if (m_spill.Append({record})) {
            m_options.push_back(option);
            return;
        }
        Report(m_spill.ErrorString());
    }
    m_memory.push_back(std::move(record));
    m_used += size;
    m_options.push_back(option);
}

bool CZrUndoRecordStore::Pop(QByteArray& data, std::uint8_t& option)
{
    if (m_memory.empty() && m_spill.Count() != 0) {
        const std::size_t before = m_memory.size();
        if (!m_spill.TakeNewest(m_budget, m_memory)) {
            Report(m_spill.ErrorString());
            return false;
        }
        for (std::size_t i = 0; i < m_memory.size() - before; ++i)
            m_used += CountedSize(m_memory[i]);
    }
    if (m_memory.empty())
        return false;

    QByteArray record = std::move(m_memory.back());
    m_memory.pop_back();
    m_used -= CountedSize(record);
    m_options.pop_back();
    option = static_cast<std::uint8_t>(record[0]);
    data = record.mid(1);
    return true;
}

void CZrUndoRecordStore::Clear()
{
    m_spill.Remove();
    m_options.clear();
    m_memory.clear();
    m_used = kBaseSize;
    m_reportedFailure = false;
}
