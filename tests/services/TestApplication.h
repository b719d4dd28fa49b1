#pragma once

#include "tests/support/ApplicationForTest.h"

#include <QCoreApplication>
#include <QTimer>

// One application object for the whole test process.
inline void EnsureCoreApplication()
{
    EnsureCoreApplication("services_tests");
}

// A quit asked for by an earlier test would end every nested wait at once,
// as it does in the quitting program; one finished run of the loop clears it.
inline void ClearQuitRequest()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
