#pragma once

#include <functional>
#include <future>
#include <thread>

// A thread of the start's own whose work tells, part way through, that what
// others wait for is done; it is joined when this ends. Without a thread to
// be had nothing runs, and Wait() returns at once: the toolkit then does the
// work itself where it is first needed.
class StartupWarmUpThread
{
public:
    // `work` keeps the promise it is handed once the awaited part is done.
    explicit StartupWarmUpThread(std::function<void(std::promise<void>&)> work);
    ~StartupWarmUpThread();
    StartupWarmUpThread(const StartupWarmUpThread&) = delete;
    StartupWarmUpThread& operator=(const StartupWarmUpThread&) = delete;

    void Wait();

private:
    std::shared_future<void> m_done;
    std::thread m_thread;
};

// Fills the toolkit's font database on a thread of its own while the start-up
// goes on. Loading the system's font configuration (fontconfig parses its
// files and reads its caches) and listing every installed face is about a
// third of the work to a first frame, and only the window's first font waits
// for it. The toolkit's font database is guarded by its own lock and may be
// asked from any thread once the application object exists; a font asked for
// on the window's thread before Wait() only waits for that lock.
//
// Once the database is filled, the thread goes on to find the fonts a first
// window asks for: the application's and the command window's fixed-pitch
// font. Their faces are made again on the window's thread (the toolkit keeps
// a font's face per thread), but the list of faces to fall back on, which
// fontconfig sorts every installed face to find, is kept for every thread:
// the window's thread finds both lists made.
//
// Most of the fill is fontconfig's loading of its configuration (its files
// parsed, its caches read), which needs no application object: a
// FontConfigurationLoad made at the process's start does it while the
// application object is made, and the database's fill takes it over.
class FontConfigurationLoad
{
public:
    FontConfigurationLoad();

    // Returns once the configuration is loaded (or its load failed: the
    // toolkit's own load then tries again and reports it as it would have).
    void Wait() { m_thread.Wait(); }

private:
    StartupWarmUpThread m_thread;
};

class FontDatabaseWarmUp
{
public:
    // Make it after the application object, so that it ends first, and
    // after `configuration`, whose load its fill waits for: two loads at
    // once would each load it all.
    explicit FontDatabaseWarmUp(FontConfigurationLoad* configuration = nullptr);

    // Returns once the database is filled (or its fill failed: the toolkit
    // then reports that as it would have). The fonts found after it go on.
    void Wait() { m_thread.Wait(); }

private:
    StartupWarmUpThread m_thread;
};
