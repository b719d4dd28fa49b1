#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One entry of the command history log: a command (or a typed text) with the
// entries nested in it and an optional value. A parent owns its children, so a
// tree is destroyed exactly once from its roots.
class CZrHistoryEntry
{
public:
    virtual ~CZrHistoryEntry() = default;

    // Takes ownership and returns the added entry.
    CZrHistoryEntry* AddChild(std::unique_ptr<CZrHistoryEntry> child);
    // Keeps only the newest `keep` children (the newest is the only one that can
    // still be open).
    void DropOldestChildren(std::size_t keep);
    void SetValue(OdResBufPtr value) { m_value = std::move(value); }

    const OdResBufPtr& GetValue() const { return m_value; }
    const std::vector<std::unique_ptr<CZrHistoryEntry>>& GetChildren() const { return m_children; }
    virtual bool IsCommand() const = 0;

private:
    OdResBufPtr m_value;
    std::vector<std::unique_ptr<CZrHistoryEntry>> m_children;
};

class CZrHistoryCommand : public CZrHistoryEntry
{
public:
    static std::unique_ptr<CZrHistoryCommand> Create(const CZrString& localName, const CZrString& globalName,
                                                     std::int32_t flags);

    bool IsCommand() const override { return true; }
    const CZrString& GetLocalName() const { return m_localName; }
    const CZrString& GetGlobalName() const { return m_globalName; }
    std::int32_t GetFlags() const { return m_flags; }

private:
    CZrHistoryCommand(const CZrString& localName, const CZrString& globalName, std::int32_t flags)
        : m_localName(localName), m_globalName(globalName), m_flags(flags)
    {}

    CZrString m_localName;
    CZrString m_globalName;
    std::int32_t m_flags;
};
