#pragma once

#include "platform/kernel/CZrCommand.h"

#include <functional>

// A command of the start-up command modules: a name, its flags and what it does.
class CZrShellCommand : public CZrCommand
{
public:
    using Body = std::function<void(OdEdCommandContext* context)>;

    CZrShellCommand(const OdString& name, std::uint32_t flags, Body body)
        : m_name(name), m_flags(flags), m_body(std::move(body))
    {}

    OdString globalName() const override { return m_name; }
    OdString groupName() const override { return GetBuiltInGroupName().toOdString(); }
    std::uint32_t flags() const override { return m_flags; }
    void execute(OdEdCommandContext* context) override { m_body(context); }

private:
    OdString m_name;
    std::uint32_t m_flags;
    Body m_body;
};
