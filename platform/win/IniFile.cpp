/*
 * Reads and writes single settings in a sectioned text file. Nothing is cached: each read or write
 * loads the whole file, splits it into lines and searches them with FindKey, so changes made by
 * other programs are seen at the next call. A write changes or adds one line and puts the whole
 * text back through a temporary file, leaving the other lines in their order.
 */
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as no lines, so lookups give their defaults.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

bool IsSection(const QString& line, QString* name)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return false;
    *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

// The line index of the key inside the section, or -1; `sectionEnd` receives
// the index after the section's last line (-1 when the section is missing).
int FindKey(const QStringList& lines, const QString& section, const QString& key, int* sectionEnd)
{
    *sectionEnd = -1;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (IsSection(lines[i], &name)) {
            // The next heading ends the search, so a second section of the same name is not looked
            // at.
            if (inside)
                return -1;
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inside)
            continue;
        // Blank lines don't move the end, so a new key lands right after the last filled line,
        // before the gap that separates the next section.
        if (!lines[i].trimmed().isEmpty())
            *sectionEnd = i + 1;
        // An equals sign at the start of a line has no key before it and is passed over.
        const int equals = lines[i].indexOf(QLatin1Char('='));
        if (equals > 0 && lines[i].left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString IniFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QStringList lines = ReadLines(m_path);
    int sectionEnd = -1;
    const int line = FindKey(lines, section, key, &sectionEnd);
    if (line < 0)
        return defaultValue;
    // Only the first equals sign divides, so "a=b=c" gives "b=c" for key a.
    return lines[line].mid(lines[line].indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::GetString(const QString& section, const QString& key, const QString& defaultValue, char16_t* buffer,
                       int size) const
{
    if (buffer == nullptr || size < 1)
        return 0;
    const QString value = GetString(section, key, defaultValue);
    // One place is kept for the closing zero: "hello" with size 4 copies "hel" and returns 3.
    const int copied = static_cast<int>(std::min<qsizetype>(value.size(), size - 1));
    for (int i = 0; i < copied; ++i)
        buffer[i] = value[i].unicode();
    buffer[copied] = 0;
    return copied;
}

int IniFile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QStringList lines = ReadLines(m_path);
    int sectionEnd = -1;
    const int line = FindKey(lines, section, key, &sectionEnd);
    if (line < 0)
        return defaultValue;
    const QString value = lines[line].mid(lines[line].indexOf(QLatin1Char('=')) + 1).trimmed();
    qsizetype end = 0;
    if (end < value.size() && (value[0] == QLatin1Char('-') || value[0] == QLatin1Char('+')))
        ++end;
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps to the ASCII ones.
    while (end < value.size() && value[end].isDigit() && value[end].unicode() < 128)
        ++end;
    // "12px" gives 12; text without leading digits, or a number too large for an int, gives 0, not
    // the default.
    return value.left(end).toInt();
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    if (!QFileInfo(m_path).absoluteDir().exists())
        return false;
    QStringList lines = ReadLines(m_path);
    // The final newline leaves an empty last entry after the split; without removing it, each
    // write would add a blank line, as a newline is appended again below.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int sectionEnd = -1;
    const int line = FindKey(lines, section, key, &sectionEnd);
    const QString entry = key + QLatin1Char('=') + value;
    if (line >= 0)
        lines[line] = entry;
    else if (sectionEnd >= 0)
        lines.insert(sectionEnd, entry);
    else
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    // QSaveFile leaves the old file in place until commit, which also fails if an earlier write
    // did.
    QSaveFile file(m_path);
    // A new settings file is the user's alone; one that exists keeps its mode.
    if (!file.open(QIODevice::WriteOnly) ||
        (!QFileInfo::exists(m_path) && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}
