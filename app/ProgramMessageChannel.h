#pragma once

#include "profiles/ProfileMessages.h"

class ProgramComposition;

// Hands what the profiles and settings have to tell the user to the program's
// message road (the command window of the active drawing; texts found before
// any drawing shows are kept for the first one).
class ProgramMessageChannel final : public ProfileMessages
{
public:
    explicit ProgramMessageChannel(ProgramComposition& composition) : m_composition(composition) {}
    void Report(const QString& text) override;

private:
    ProgramComposition& m_composition;
};
