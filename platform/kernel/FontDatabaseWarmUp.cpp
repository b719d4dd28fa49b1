#include "platform/kernel/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <system_error>

FontDatabaseWarmUp::FontDatabaseWarmUp()
{
    try {
        m_thread = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first font fills the database itself.
    }
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    Wait();
}

void FontDatabaseWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
