#pragma once

#include <QString>

#include <functional>
#include <vector>

// The unit definitions of the units file, read once per interface object by
// its first conversion, and the conversion between two named units through
// them (a direct definition, else a chain of derived units either way).
class AddOnUnitsTable
{
public:
    struct Entry
    {
        QString names;  // " INCH INCHES IN ": upper case, each name between blanks
        QString target; // " CENTIMETER ", empty for a base unit
        double factor = 0.0;
        double offset = 0.0;
        char kind = ' '; // 'V' base unit group, 'F' derived unit
    };

    // Reads a number as the drawing's formatter does: kNormal and the value, or
    // the formatter's failure.
    using NumberReader = std::function<int(double& value, const QString& text)>;
    // Shows a message of the loader.
    using Messenger = std::function<void(const QString& text)>;

    bool IsEmpty() const { return m_entries.empty(); }
    // Reads the file at `path` (as it was found under `name`); kNormal, kError or
    // the reader's failure. Entries appended before a failure stay.
    int Load(const QString& path, const QString& name, const NumberReader& read, const Messenger& say);
    // kNormal and the converted value, or kError when no chain joins the units
    // (also when the definitions lead round in a circle).
    int Convert(double value, const QString& from, const QString& to, double& out) const;

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
