#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

// How long a test waits for something it expects to happen. Generous: a
// loaded machine may be many times slower than an idle one, and a wait that
// succeeds returns as soon as its condition holds.
inline constexpr int kPatientMs = 60000;

// Polls `condition` until it holds or `milliseconds` passed; true when it
// held. Between polls this thread's events are handled, so work the test
// itself started (queued deliveries, timers, sockets) keeps going. A wait
// that runs out says where on standard error: a condition that never comes
// costs its test the whole deadline, which is worth finding.
template <class Condition>
bool WaitUntil(Condition condition, int milliseconds = kPatientMs, const char* file = __builtin_FILE(),
               int line = __builtin_LINE())
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "%s:%d: a wait of %d ms ran out\n", file, line, milliseconds);
            return false;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}
