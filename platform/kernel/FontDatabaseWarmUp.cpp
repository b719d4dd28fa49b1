#include "platform/kernel/FontDatabaseWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <system_error>
#include <utility>

FontDatabaseWarmUp::FontDatabaseWarmUp()
{
    std::promise<void> filled;
    std::shared_future<void> whenFilled = filled.get_future().share();
    try {
        m_thread = std::thread([filled = std::move(filled)]() mutable {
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
