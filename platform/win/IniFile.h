#pragma once

#include <QString>

// The private-profile ("ini") functions with the semantics callers rely on:
// section and key names compare without regard to case ("/" is plain text in
// a section name), a missing key gives the default, a read returns the number
// of characters copied and truncates to size - 1, the integer read parses
// leading digits, and a write fails when the file's folder is missing. The
// file is replaced only by a complete new one.
class IniFile
{
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // Copies the value (or the default) into `buffer` of `size` characters and
    // returns the characters copied; nothing is written when size < 1.
    int GetString(const QString& section, const QString& key, const QString& defaultValue, char16_t* buffer,
                  int size) const;
    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    bool WriteString(const QString& section, const QString& key, const QString& value) const;

    const QString& Path() const { return m_path; }

private:
    QString m_path;
};
