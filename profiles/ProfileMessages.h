#pragma once

#include <QString>

// Where the profile code reports what the user must know about, such as a
// settings file that could not be read and was set aside. The services object
// hands in its message channel; tests record the texts.
class ProfileMessages
{
public:
    virtual ~ProfileMessages() = default;
    virtual void Report(const QString& text) = 0;
};

// Used when no channel was given: the text goes to the warning log.
class LoggingProfileMessages final : public ProfileMessages
{
public:
    void Report(const QString& text) override;
};
