/*
 * Works out each value afresh from the clock, /proc or Qt's system queries and keeps nothing
 * between calls. Date values pass through FormatTimeStamp, whose text CDateValue completes with
 * hundredths and parses into a double. Memory sizes pass through mappedBytes, which adds up the
 * regions that regionSize reads from a maps file. The folder functions only rework the path text
 * they are given.
 */
#include "hostservices/ComputedApplicationValues.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>

namespace {

// Hex start and end address of one line of a maps file ("7f..-7f.. r-xp ...").
bool regionSize(const QByteArray& line, std::uint64_t& size)
{
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ', dash + 1);
    // A character not found gives -1, so the empty piece after the last newline is rejected here
    // and adds nothing to the sum.
    if (dash <= 0 || space <= dash)
        return false;
    bool startOk = false;
    bool endOk = false;
    const std::uint64_t start = line.left(dash).toULongLong(&startOk, 16);
    // For "1000-3000 r-xp" the dash is at 4 and the space at 9, so four characters from 5 give
    // 3000, and the size is hex 2000, or 8192 bytes.
    const std::uint64_t end = line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16);
    if (!startOk || !endOk || end < start)
        return false;
    size = end - start;
    return true;
}

std::int32_t mappedBytes(const QString& mapsPath)
{
    QFile maps(mapsPath);
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // Files under /proc report no size, so the whole text is read at once.
    const QByteArray text = maps.readAll();
    std::uint64_t total = 0;
    for (const QByteArray& line : text.split('\n')) {
        std::uint64_t size = 0;
        if (regionSize(line, size))
            total += size;
    }
    // Compared in 64 bits before narrowing, so a 3 GiB total gives 2147483647 and not a negative
    // number.
    return total > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(total);
}

} // namespace

void FormatTimeStamp(const OdTimeStamp& time, const OdString& format, OdString& output)
{
    if (format.isEmpty())
        return;
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    time.getDate(month, day, year);
    time.getTime(hour, minute, second, millisecond);
    std::tm record{};
    // std::tm counts years from 1900 and months from 0: March 2021 is stored as 121 and 2.
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    // A Julian day divisible by 7 is a Monday, while tm_wday has Sunday as 0, hence the added 1:
    // day 2451545, a Saturday, gives 6.
    record.tm_wday = (time.julianDay() + 1) % 7;
    const std::wstring pattern = format.toQString().toStdWString();
    wchar_t buffer[256];
    const std::size_t written = std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], pattern.c_str(), &record);
    // Zero also means the text did not fit, and the buffer's contents are then unspecified and
    // must not be read.
    if (written == 0)
        return;
    output = OdString(QString::fromWCharArray(buffer, static_cast<int>(written)));
}

double CDateValue(const OdTimeStamp& time)
{
    OdString text;
    FormatTimeStamp(time, OdString(u"%Y%m%d.%H%M%S"), text);
    short hour = 0, minute = 0, second = 0, millisecond = 0;
    time.getTime(hour, minute, second, millisecond);
    char hundredths[4];
    // The zero padding keeps the decimal place: 41 ms gives "04", where a bare "4" would be read
    // as four tenths.
    std::snprintf(hundredths, sizeof hundredths, "%02d", (millisecond / 10) % 100);
    // from_chars reads the point as the decimal separator in every locale.
    const std::string digits = text.toQString().toStdString() + hundredths;
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

double CurrentCDateValue()
{
    return CDateValue(OdTimeStamp(OdTimeStamp::kInitLocalTime));
}

std::int32_t CommittedMemorySize(std::uint32_t processId)
{
    return mappedBytes(QStringLiteral("/proc/%1/maps").arg(processId));
}

std::int32_t OwnCommittedMemorySize()
{
    return mappedBytes(QStringLiteral("/proc/self/maps"));
}

QString ProcessorFamilySuffix(const QString& architecture)
{
    if (architecture == QLatin1String("x86_64"))
        return QStringLiteral(" (x64)");
    if (architecture == QLatin1String("i386"))
        return QStringLiteral(" (x86)");
    // The prefix match covers both 32-bit "arm" and "arm64".
    if (architecture.startsWith(QLatin1String("arm")))
        return QStringLiteral(" (ARM)");
    return {};
}

OdString PlatformDescription()
{
    return OdString(QSysInfo::prettyProductName() + ProcessorFamilySuffix(QSysInfo::currentCpuArchitecture()));
}

OdString LocaleName()
{
    return OdString(QLocale::system().name());
}

OdString TemporaryFolderPrefix(const QString& storedFolder)
{
    QString folder = storedFolder;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    return OdString(QDir::toNativeSeparators(folder) + QDir::separator());
}

OdString RoamableRootPrefix(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // Nothing is trimmed here, unlike in TemporaryFolderPrefix, so the folder must come without a
    // trailing separator for the result to end in just one.
    return OdString(QDir::toNativeSeparators(folder + QDir::separator()));
}
