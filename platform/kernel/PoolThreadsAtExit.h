#pragma once

#include <QString>
#include <QThreadPool>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Qt's pool threads are detached: a pool's waitForDone returns once each has
// run its work, while it has still to run its thread-exit steps, which free
// its Qt thread data. A process that ends in that moment deletes Qt's
// thread-data key among its static objects first, and that data is never
// freed (the leak checker reports it, under load now and then). The global
// pool's threads carry a name of their own, so that the process's end can wait
// for exactly those; other pools' threads (a host lookup's, say) live on.

inline constexpr char kPoolThreadName[] = "orvel pool"; // a thread's name holds 15 letters

// Right after the application object is made, before any image work.
inline void NamePoolThreads()
{
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->setObjectName(QString::fromLatin1(kPoolThreadName));
}

inline bool PoolThreadsLeft()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == kPoolThreadName)
            return true;
    }
    return false;
}

// At the process's end, after the application object is gone (its end waits
// for the pool's work and deletes the pool) or from an exit handler while it
// lives: the pool's threads are let go and waited for until they are gone.
// A thread whose work has returned ends at once; the bound only keeps a
// process that cannot read its own tasks from waiting long.
inline void EndPoolThreads()
{
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
    for (int tries = 0; tries < 5000 && PoolThreadsLeft(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
