#pragma once

// Nested disabling of the main window around modal work: the outermost
// disable applies, its matching enable undoes it. An enable without an open
// disable is ignored (the count never goes below zero), so a stray enable
// cannot swallow the next disable.
class MainWindowDisableCount
{
public:
    enum class Change
    {
        None,
        Disable,
        Enable
    };

    // Records one request and says whether the window's state must change now.
    Change Request(bool disable)
    {
        if (disable)
            return m_count++ == 0 ? Change::Disable : Change::None;
        if (m_count == 0)
            return Change::None;
        return --m_count == 0 ? Change::Enable : Change::None;
    }

    int Count() const { return m_count; }

private:
    int m_count = 0;
};
