#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// How long a test waits for something it expects to happen. Generous: a
// loaded machine may be many times slower than an idle one, and a wait that
// succeeds returns as soon as its condition holds.
inline constexpr int kPatientMs = 60000;

// Polls `condition` until it holds or `milliseconds` passed; true when it
// held. Between polls this thread's events are handled, so work the test
// itself started (queued deliveries, timers, sockets) keeps going.
template <class Condition>
bool WaitUntil(Condition condition, int milliseconds = kPatientMs)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}
