/*
 * Parses a text file of unit definitions into entries and converts values between named units by
 * searching them. Load cuts the text into reads, keeps a derived unit pending while its factor,
 * target and offset arrive on later lines, and stores it when the next unit or the end of the file
 * closes it. Convert reduces names to the first one of their base group, tries a single definition
 * in either direction, then follows chains. Names are stored and sought in upper case between
 * blanks. Until Load has run, Convert succeeds only for two equal names.
 */
#include "addon_api/AddOnUnitsTable.h"
#include "platform/drawing/OdResult.h"

#include <QFile>
#include <QSet>

#include <optional>

namespace {
constexpr qsizetype kReadLength = 80;

// The blanks at both ends make a substring test match whole names: " IN " is found in " INCH IN "
// but not in " INCH ".
QString Names(const QString& rest)
{
    return QLatin1Char(' ') + rest.toUpper() + QLatin1Char(' ');
}

// " INCH INCHES IN " gives " INCH ". The search starts at 1 to pass the leading blank, and the
// closing blank is kept so the result can be sought like any other name.
QString FirstName(const QString& names)
{
    const qsizetype end = names.indexOf(QLatin1Char(' '), 1);
    return end < 0 ? names : names.left(end + 1);
}

// The run of number characters at the start of a value line, whose first
// character counts as a blank.
qsizetype NumberRun(const QString& line)
{
    static const QString kNumberCharacters = QStringLiteral(" +-.0123456789");
    // The result is at least 1, and 1 means no number was given. The set has no letter E, so an
    // exponent ends the run.
    qsizetype n = 1;
    while (n < line.size() && kNumberCharacters.contains(line[n]))
        ++n;
    return n;
}

} // namespace

int AddOnUnitsTable::Load(const QString& path, const QString& name, const NumberReader& read, const Messenger& say)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return OdRoadResult::kError;
    std::optional<Entry> pending;
    int lineNumber = 0;
    const auto fileError = [&] {
        say(QStringLiteral("Error in file %1 (line: %2).").arg(name).arg(lineNumber));
        return OdRoadResult::kError;
    };
    // The pending derived unit is complete only with a target and a factor.
    const auto settle = [&]() -> bool {
        if (!pending)
            return true;
        // The target is empty when no '=' line followed the unit. A factor of 0 must not be
        // stored, because Convert divides by it.
        if (pending->target.isEmpty() || pending->factor == 0.0) {
            say(QStringLiteral("Invalid relation in line %1.").arg(lineNumber));
            pending.reset();
            return false;
        }
        m_entries.push_back(*pending);
        pending.reset();
        return true;
    };
    const QString text = QString::fromUtf8(file.readAll());
    QStringList reads;
    for (const QString& physical : text.split(QLatin1Char('\n'))) {
        // Each read takes at most 80 characters; a longer line goes on in the next.
        if (physical.isEmpty())
            reads << physical;
        // A line of 200 characters becomes reads of 80, 80 and 40, and each read counts as one
        // line in the messages.
        for (qsizetype start = 0; start < physical.size(); start += kReadLength)
            reads << physical.mid(start, kReadLength);
    }
    // Splitting leaves an empty piece after a closing newline; without this step it would count as
    // a line.
    if (!reads.isEmpty() && reads.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        reads.removeLast();
    for (QString line : reads) {
        ++lineNumber;
        if (line.startsWith(QLatin1Char(';')))
            continue;
        while (!line.isEmpty() && (line.back() == QLatin1Char(' ') || line.back() == QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Starts at 1 because the first character tells the kind of line. "$INCH,INCHES" becomes
        // "$INCH INCHES", the form Names expects.
        for (qsizetype i = 1; i < line.size(); ++i)
            if (line[i] == QLatin1Char(','))
                line[i] = QLatin1Char(' ');
        const QChar first = line[0];
        if (first == QLatin1Char('%') || first == QLatin1Char('$')) {
            // A new unit closes the one before it. A base group is complete in one line and stored
            // at once, while a derived unit waits for its '=' line.
            if (!settle())
                return OdRoadResult::kError;
            Entry entry;
            entry.names = Names(line.mid(1));
            entry.kind = first == QLatin1Char('%') ? 'V' : 'F';
            if (entry.kind == 'V')
                m_entries.push_back(entry);
            else
                pending = entry;
        } else if (first == QLatin1Char('=')) {
            if (!pending)
                return fileError();
            line[0] = QLatin1Char(' ');
            const qsizetype n = NumberRun(line);
            if (n <= 1) {
                // "=METER" has no number and makes both units the same size.
                pending->factor = 1.0;
            } else {
                const int result = read(pending->factor, line.left(n).trimmed());
                if (result != OdRoadResult::kNormal)
                    return result;
            }
            // " 2.54 CENTIMETER" has a run of 6 characters ending in the blank; skipping blanks
            // from there leaves "CENTIMETER".
            qsizetype start = n - 1;
            if (line[start] == QLatin1Char(' ')) {
                while (start < line.size() && line[start] == QLatin1Char(' '))
                    ++start;
            }
            pending->target = Names(line.mid(start));
        } else if (first == QLatin1Char('>')) {
            if (!pending)
                return fileError();
            line[0] = QLatin1Char(' ');
            const qsizetype n = NumberRun(line);
            if (n <= 1) {
                pending->offset = 0.0;
            } else {
                const int result = read(pending->offset, line.left(n).trimmed());
                if (result != OdRoadResult::kNormal)
                    return result;
            }
        }
    }
    // A file with no unit pending at its end ends normally.
    return settle() ? OdRoadResult::kNormal : OdRoadResult::kError;
}

int AddOnUnitsTable::Convert(double value, const QString& fromName, const QString& toName, double& out) const
{
    QString from = Names(fromName);
    QString to = Names(toName);
    out = value;
    if (from == to)
        return OdRoadResult::kNormal;
    for (const Entry& entry : m_entries) {
        // One pass in file order: a reduced name is what the later entries are compared with, and
        // the chains below start from it too.
        if (entry.kind == 'V') {
            if (entry.names.contains(from))
                from = FirstName(entry.names);
            else if (entry.names.contains(to))
                to = FirstName(entry.names);
        } else if (entry.kind == 'F' && entry.names.contains(from) && entry.target.contains(to)) {
            // With factor 1.8 and offset 32, 100 becomes 212; the opposite branch gives (212 - 32)
            // / 1.8 = 100.
            out = out * entry.factor + entry.offset;
            return OdRoadResult::kNormal;
        } else if (entry.kind == 'F' && entry.names.contains(to) && entry.target.contains(from)) {
            out = (out - entry.offset) / entry.factor;
            return OdRoadResult::kNormal;
        }
    }
    // A chain may never visit a unit twice: definitions that lead round in a
    // circle end the walk instead of restarting it for ever.
    const auto walk = [this, &out](QString unit, const QString& goal, bool forward) {
        bool found = false;
        QSet<QString> visited{unit};
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            if (entry.kind != 'F' || !entry.names.contains(unit))
                continue;
            // With FOOT = 12 INCH and INCH = 2.54 CENTIMETER, 2 FOOT goes to 24 and then 60.96.
            // Backward, 60.96 is divided by 12 and by 2.54, which gives 2.
            out = forward ? out * entry.factor : (out - entry.offset) / entry.factor;
            if (entry.target.contains(goal)) {
                found = true;
                continue;
            }
            unit = entry.target;
            if (visited.contains(unit))
                return false;
            visited.insert(unit);
            // The loop's increment wraps this to 0, so the search for the new unit begins again at
            // the first entry.
            i = static_cast<size_t>(-1);
        }
        return found;
    };
    if (walk(from, to, true))
        return OdRoadResult::kNormal;
    // The backward chain starts again from the value given: a forward chain
    // that led nowhere must not have scaled it on the way.
    out = value;
    if (walk(to, from, false))
        return OdRoadResult::kNormal;
    return OdRoadResult::kError;
}
