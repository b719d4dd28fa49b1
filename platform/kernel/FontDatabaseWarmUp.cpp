#include "platform/kernel/FontDatabaseWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <utility>

StartupWarmUpThread::StartupWarmUpThread(std::function<void(std::promise<void>&)> work)
{
    std::promise<void> done;
    std::shared_future<void> whenDone = done.get_future().share();
    try {
        m_thread = std::thread([work = std::move(work), done = std::move(done)]() mutable { work(done); });
        m_done = std::move(whenDone);
    } catch (const std::system_error&) {
        // No thread to be had: nothing to wait for.
    }
}

StartupWarmUpThread::~StartupWarmUpThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupWarmUpThread::Wait()
{
    if (m_done.valid())
        m_done.wait();
}

FontConfigurationLoad::FontConfigurationLoad()
    : m_thread([](std::promise<void>& loaded) {
          // Loads once per process: the toolkit's own call later finds it
          // done.
          FcInit();
          loaded.set_value();
      })
{}

FontDatabaseWarmUp::FontDatabaseWarmUp(FontConfigurationLoad* configuration)
    : m_thread([configuration](std::promise<void>& filled) {
          if (configuration)
              configuration->Wait();
          QFontDatabase::families();
          filled.set_value();
          // The application's font first: the window's thread asks for it
          // as soon as the database is there, and then waits for this one
          // rather than sorting the faces itself.
          const QFont application;
          QFontMetrics(application).height();
          // As the command window asks for its text font's default family.
          QFont fixedPitch(application);
          fixedPitch.setFamily(QStringLiteral("monospace"));
          fixedPitch.setStyleHint(QFont::Monospace);
          QFontMetrics(fixedPitch).height();
      })
{}
