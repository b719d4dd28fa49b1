#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

class CZrDocument;
class CZrSystemServicesImpl;
class ProgramWindows;

// The host services' messages, and start-up's own: what the profile load and
// the first steps report comes before there is a window to show it, so it is
// kept until the first drawing's window shows it.
class ProgramHostMessages
{
public:
    ProgramHostMessages(CZrSystemServicesImpl& services, const ProgramWindows& windows)
        : m_services(services), m_windows(windows)
    {}

    // Shown at once when a drawing is active in the main window, kept otherwise.
    void Write(const CZrString& text, CZrDocument* activeDocument);
    // A drawing's window shows what was kept so far.
    void ShowKept(CZrDocument* document);
    // A session that never showed a drawing still tells what its start-up found.
    void PrintKept() const;

private:
    CZrSystemServicesImpl& m_services;
    const ProgramWindows& m_windows;
    std::vector<CZrString> m_kept;
};
