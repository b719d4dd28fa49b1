#pragma once

#include <QApplication>

#include <string>

// A widget application for a test that shows widgets: made once when the test
// program has none, and never destroyed, since tearing it down among the
// static objects at exit is not safe.
inline void EnsureWidgetApplication(const char* programName)
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // The application keeps referring to its arguments.
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    new QApplication(argc, argv);
}
