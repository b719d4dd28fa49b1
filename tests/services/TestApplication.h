#pragma once

#include <QCoreApplication>
#include <QTimer>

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

// A quit asked for by an earlier test would end every nested wait at once,
// as it does in the quitting program; one finished run of the loop clears it.
inline void ClearQuitRequest()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
