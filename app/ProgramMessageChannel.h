#pragma once

#include "profiles/ProfileMessages.h"

#include <functional>

// Hands what the profiles and settings have to tell the user to the program's
// message road (the command window of the active drawing; texts found before
// any drawing shows are kept for the first one).
class ProgramMessageChannel final : public ProfileMessages
{
public:
    explicit ProgramMessageChannel(std::function<void(const QString&)> write) : m_write(std::move(write)) {}
    void Report(const QString& text) override
    {
        if (m_write)
            m_write(text);
    }

private:
    std::function<void(const QString&)> m_write;
};
