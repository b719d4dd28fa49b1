#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

class OdDbDwgFiler;

// A date and time as a Julian day number and milliseconds past midnight.
// The clock behind "now" can be replaced (OdTimeStampClockScope) so that tests
// see a fixed time.
class OdTimeStamp
{
public:
    enum InitialValue
    {
        kInitZero = 1,
        kInitLocalTime = 2,
        kInitUniversalTime = 3
    };

    OdTimeStamp() = default;
    explicit OdTimeStamp(InitialValue init);
    OdTimeStamp(short month, short day, short year, short hour, short minute, short second, short millisecond);

    void getDate(short& month, short& day, short& year) const;
    void setDate(short month, short day, short year);
    void getTime(short& hour, short& minute, short& second, short& millisecond) const;
    void setTime(short hour, short minute, short second, short millisecond);

    std::int32_t julianDay() const { return m_julianDay; }
    void setJulianDay(std::int32_t day) { m_julianDay = day; }
    std::int32_t msecsPastMidnight() const { return m_msec; }
    void setMsecsPastMidnight(std::int32_t msec);
    // Julian day with the time of day as its fraction.
    double julianFraction() const;
    void setJulianFraction(double value);
    // Day and time in one number: julianDay * 86400000 + msecsPastMidnight.
    std::int64_t packedValue() const;
    void setPackedValue(std::int64_t value);

    void setToZero();
    bool isZero() const { return m_julianDay == 0 && m_msec == 0; }
    void getLocalTime();     // sets this to the clock's local time
    void getUniversalTime(); // sets this to the clock's universal time
    static OdTimeStamp getCurrentUniversalTime();
    static OdTimeStamp getCurrentLocalTime();
    void universalToLocal();
    void localToUniversal();

    QDateTime toQDateTime(Qt::TimeSpec spec = Qt::UTC) const;
    static OdTimeStamp fromQDateTime(const QDateTime& value);

    void dwgIn(OdDbDwgFiler* filer);
    void dwgOut(OdDbDwgFiler* filer) const;

    // Difference as a stamp of days and milliseconds.
    OdTimeStamp operator-(const OdTimeStamp& other) const;
    OdTimeStamp operator+(const OdTimeStamp& other) const;
    bool operator==(const OdTimeStamp& other) const
    {
        return m_julianDay == other.m_julianDay && m_msec == other.m_msec;
    }
    bool operator<(const OdTimeStamp& other) const { return packedValue() < other.packedValue(); }

    // The clock, answering the current time in UTC; null restores the system clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime currentUtc();

private:
    void normalise();

    std::int32_t m_julianDay = 0;
    std::int32_t m_msec = 0;
};

// Replaces the clock for its lifetime and restores the previous one after.
class OdTimeStampClockScope
{
public:
    explicit OdTimeStampClockScope(const QDateTime& fixedUtc);
    explicit OdTimeStampClockScope(OdTimeStamp::Clock clock);
    ~OdTimeStampClockScope();
    OdTimeStampClockScope(const OdTimeStampClockScope&) = delete;
    OdTimeStampClockScope& operator=(const OdTimeStampClockScope&) = delete;

private:
    OdTimeStamp::Clock m_previous;
};

// The date type the database stores.
class OdDbDate : public OdTimeStamp
{
public:
    OdDbDate() = default;
    explicit OdDbDate(InitialValue init) : OdTimeStamp(init) {}
    OdDbDate(const OdTimeStamp& stamp) : OdTimeStamp(stamp) {}
};
