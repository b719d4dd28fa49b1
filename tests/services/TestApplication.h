#pragma once

#include <QCoreApplication>

// One application object for the whole test process. It is never destroyed:
// tearing it down among the other static objects at exit is not safe.
inline void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "services_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}
