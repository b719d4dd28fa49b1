/*
 * Keeps a moment as a whole day number plus milliseconds and converts it to and from calendar
 * fields, fractions, one packed 64-bit number and QDateTime. Arithmetic and carrying go through
 * the packed number, whose split brings the milliseconds into 0 to 86399999 and moves the rest
 * into the day. A stamp does not record whether it is local or universal time, so the caller must
 * know which conversion applies. The current time comes from one process-wide clock slot, which
 * OdTimeStampClockScope swaps and restores.
 */
#include "platform/drawing/OdTimeStamp.h"

#include "platform/drawing/OdDbDwgFiler.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMsecPerDay = 86400000;

// A function-local static is built on first use, so the clock can be read even while other static
// objects are being initialised.
OdTimeStamp::Clock& clockSlot()
{
    static OdTimeStamp::Clock clock;
    return clock;
}

} // namespace

void OdTimeStamp::setClock(Clock clock)
{
    clockSlot() = std::move(clock);
}

QDateTime OdTimeStamp::currentUtc()
{
    // An empty std::function tests false and selects the system clock. The result is converted, so
    // a replacement clock may answer in another time zone.
    if (clockSlot())
        return clockSlot()().toUTC();
    return QDateTime::currentDateTimeUtc();
}

OdTimeStamp::OdTimeStamp(InitialValue init)
{
    // kInitZero needs no branch, since the members already start at zero.
    if (init == kInitLocalTime)
        getLocalTime();
    else if (init == kInitUniversalTime)
        getUniversalTime();
}

OdTimeStamp::OdTimeStamp(short month, short day, short year, short hour, short minute, short second, short millisecond)
{
    // The date has to come first: setTime() may carry into the day, and setDate() would overwrite
    // that carry.
    setDate(month, day, year);
    setTime(hour, minute, second, millisecond);
}

void OdTimeStamp::getDate(short& month, short& day, short& year) const
{
    const QDate date = QDate::fromJulianDay(m_julianDay);
    month = static_cast<short>(date.month());
    day = static_cast<short>(date.day());
    year = static_cast<short>(date.year());
}

void OdTimeStamp::setDate(short month, short day, short year)
{
    const QDate date(year, month, day);
    // An impossible date such as 31 February stores day 0 and leaves the time of day as it was.
    m_julianDay = date.isValid() ? static_cast<std::int32_t>(date.toJulianDay()) : 0;
}

void OdTimeStamp::getTime(short& hour, short& minute, short& second, short& millisecond) const
{
    // Each step takes out the largest unit and keeps the remainder: 45296789 ms gives 12 h, 34
    // min, 56 s and 789 ms.
    std::int32_t ms = m_msec;
    hour = static_cast<short>(ms / 3600000);
    ms %= 3600000;
    minute = static_cast<short>(ms / 60000);
    ms %= 60000;
    second = static_cast<short>(ms / 1000);
    millisecond = static_cast<short>(ms % 1000);
}

void OdTimeStamp::setTime(short hour, short minute, short second, short millisecond)
{
    // Fields beyond their usual range carry over: hour 25 makes 90000000 ms, which becomes 01:00
    // on the following day.
    setMsecsPastMidnight(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
}

void OdTimeStamp::setMsecsPastMidnight(std::int32_t msec)
{
    m_msec = msec;
    normalise();
}

double OdTimeStamp::julianFraction() const
{
    // The day begins at midnight here, not at noon as in astronomy, so noon adds 0.5.
    return static_cast<double>(m_julianDay) + static_cast<double>(m_msec) / static_cast<double>(kMsecPerDay);
}

void OdTimeStamp::setJulianFraction(double value)
{
    // Day numbers beyond what the stamp holds are pinned to its ends rather than
    // wrapped by an out-of-range conversion.
    const double whole = std::floor(value);
    const double day = std::clamp(whole, double(std::numeric_limits<std::int32_t>::min()),
                                  double(std::numeric_limits<std::int32_t>::max()));
    m_julianDay = static_cast<std::int32_t>(day);
    // floor() keeps the remainder non-negative: -1.25 becomes day -2 and 64800000 ms. Rounding can
    // reach a full 86400000 ms, which normalise() then moves into the day.
    m_msec = static_cast<std::int32_t>(std::llround((value - whole) * static_cast<double>(kMsecPerDay)));
    normalise();
}

std::int64_t OdTimeStamp::packedValue() const
{
    return static_cast<std::int64_t>(m_julianDay) * kMsecPerDay + m_msec;
}

void OdTimeStamp::setPackedValue(std::int64_t value)
{
    std::int64_t day = value / kMsecPerDay;
    std::int64_t ms = value % kMsecPerDay;
    // Division truncates toward zero, so a negative value leaves a negative remainder. Borrowing a
    // day repairs it: -1 becomes day -1 and 86399999 ms.
    if (ms < 0) {
        ms += kMsecPerDay;
        --day;
    }
    m_julianDay = static_cast<std::int32_t>(day);
    m_msec = static_cast<std::int32_t>(ms);
}

void OdTimeStamp::normalise()
{
    setPackedValue(packedValue());
}

void OdTimeStamp::setToZero()
{
    m_julianDay = 0;
    m_msec = 0;
}

QDateTime OdTimeStamp::toQDateTime(Qt::TimeSpec spec) const
{
    const QDate date = QDate::fromJulianDay(m_julianDay);
    // The stored fields are taken as they stand and only labelled with spec; no hours are shifted.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(m_msec), spec);
}

OdTimeStamp OdTimeStamp::fromQDateTime(const QDateTime& value)
{
    OdTimeStamp stamp;
    // Takes the date and time as value shows them in its own zone, so callers convert to the
    // wanted zone first.
    stamp.m_julianDay = static_cast<std::int32_t>(value.date().toJulianDay());
    stamp.m_msec = value.time().msecsSinceStartOfDay();
    return stamp;
}

void OdTimeStamp::getLocalTime()
{
    *this = fromQDateTime(currentUtc().toLocalTime());
}

void OdTimeStamp::getUniversalTime()
{
    *this = fromQDateTime(currentUtc());
}

OdTimeStamp OdTimeStamp::getCurrentUniversalTime()
{
    return OdTimeStamp(kInitUniversalTime);
}

OdTimeStamp OdTimeStamp::getCurrentLocalTime()
{
    return OdTimeStamp(kInitLocalTime);
}

void OdTimeStamp::universalToLocal()
{
    // A zero stamp stays zero; shifting it by the zone offset would make isZero() false.
    if (isZero())
        return;
    *this = fromQDateTime(toQDateTime(Qt::UTC).toLocalTime());
}

void OdTimeStamp::localToUniversal()
{
    if (isZero())
        return;
    *this = fromQDateTime(toQDateTime(Qt::LocalTime).toUTC());
}

OdTimeStamp OdTimeStamp::operator-(const OdTimeStamp& other) const
{
    OdTimeStamp difference;
    // A negative difference has a negative day but non-negative milliseconds: one millisecond less
    // than zero is day -1 and 86399999 ms.
    difference.setPackedValue(packedValue() - other.packedValue());
    return difference;
}

OdTimeStamp OdTimeStamp::operator+(const OdTimeStamp& other) const
{
    OdTimeStamp sum;
    sum.setPackedValue(packedValue() + other.packedValue());
    return sum;
}

OdTimeStampClockScope::OdTimeStampClockScope(const QDateTime& fixedUtc)
    : OdTimeStampClockScope(OdTimeStamp::Clock([fixedUtc] { return fixedUtc; }))
{}

// The old clock is copied before the body replaces it. Nested scopes must end in reverse order, or
// an earlier clock is put back too soon.
OdTimeStampClockScope::OdTimeStampClockScope(OdTimeStamp::Clock clock) : m_previous(clockSlot())
{
    OdTimeStamp::setClock(std::move(clock));
}

OdTimeStampClockScope::~OdTimeStampClockScope()
{
    OdTimeStamp::setClock(std::move(m_previous));
}

// Reads the two values in the order dwgOut() writes them, and stores them without normalising.
void OdTimeStamp::dwgIn(OdDbDwgFiler* filer)
{
    m_julianDay = filer->rdInt32();
    m_msec = filer->rdInt32();
}

void OdTimeStamp::dwgOut(OdDbDwgFiler* filer) const
{
    filer->wrInt32(m_julianDay);
    filer->wrInt32(m_msec);
}
