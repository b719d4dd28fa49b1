#include "platform/kernel/FontDatabaseWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <utility>

FontConfigurationLoad::FontConfigurationLoad()
{
    std::promise<void> loaded;
    std::shared_future<void> whenLoaded = loaded.get_future().share();
    try {
        m_thread = std::thread([loaded = std::move(loaded)]() mutable {
            // Loads once per process: the toolkit's own call later finds it
            // done.
            FcInit();
            loaded.set_value();
        });
        m_loaded = std::move(whenLoaded);
    } catch (const std::system_error&) {
        // No thread to be had: the toolkit loads the configuration itself.
    }
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FontConfigurationLoad::Wait()
{
    if (m_loaded.valid())
        m_loaded.wait();
}

FontDatabaseWarmUp::FontDatabaseWarmUp(FontConfigurationLoad* configuration)
{
    std::promise<void> filled;
    std::shared_future<void> whenFilled = filled.get_future().share();
    try {
        m_thread = std::thread([filled = std::move(filled), configuration]() mutable {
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
        });
        m_filled = std::move(whenFilled);
    } catch (const std::system_error&) {
        // No thread to be had: the first font fills the database itself.
    }
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FontDatabaseWarmUp::Wait()
{
    if (m_filled.valid())
        m_filled.wait();
}
