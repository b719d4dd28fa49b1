#pragma once

#include <QCoreApplication>

#include <string>

// The application object of a test process (QApplication for tests that show
// widgets): made once when the process has none, and never destroyed, since
// tearing it down among the static objects at exit is not safe.
template <class Application>
void EnsureApplication(const char* programName)
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // The application keeps referring to its arguments.
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    new Application(argc, argv);
}

// For tests that post or deliver events, or run an event loop.
inline void EnsureCoreApplication(const char* programName)
{
    EnsureApplication<QCoreApplication>(programName);
}
