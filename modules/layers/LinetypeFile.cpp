/*
 * Turns the text of a .lin file into linetype definitions without touching a drawing.
 * ReadLinetypeFile goes through the lines with a small state: a header line opens a pending
 * definition, and the next line that is neither blank nor a comment must be its pattern.
 * PatternFields cuts that line into fields, which go to ReadNumber as dashes or to ReadInscription
 * as texts and shapes. A definition is kept whole or dropped whole, so one bad field costs that
 * linetype but not the ones after it.
 */
#include "modules/layers/LinetypeFile.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// A drawing keeps at most this many dashes per linetype.
constexpr std::size_t kMostDashes = 12;

// The fields of a pattern line: split at commas outside brackets and quotes.
QStringList PatternFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    int depth = 0;
    for (const QChar c : line) {
        // Quotes and brackets stay in the field, since ReadInscription needs them. Brackets inside
        // quotes are text and do not change the depth.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++depth;
        else if (!quoted && c == QLatin1Char(']'))
            --depth;
        // A comma splits only at the outer level: A,.5,-.2,["GAS",STANDARD,S=.1],-.25 gives five
        // fields, the bracketed part being one of them.
        if (c == QLatin1Char(',') && !quoted && depth == 0) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. The result therefore holds at least
    // one field, even for an empty line, and the caller relies on that when it takes the first.
    fields << field.trimmed();
    return fields;
}

// Reads with the C locale, so the decimal sign is a point whatever the user's settings.
// Infinities, NaN and sizes of a million or more are refused. `value` is written even on failure,
// so callers must go by the result.
bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) && std::fabs(value) < 1e6;
}

// A bracketed text or shape, "[...]" with its brackets; false when it does
// not read.
bool ReadInscription(const QString& field, LinetypeFileInscription& inscription)
{
    if (!field.startsWith(QLatin1Char('[')) || !field.endsWith(QLatin1Char(']')))
        return false;
    const QString inside = field.mid(1, field.size() - 2);
    QStringList parts;
    QString part;
    bool quoted = false;
    for (const QChar c : inside) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // The brackets are gone by now, so only quotes protect a comma: "A,B",STANDARD gives two
        // parts, not three.
        if (c == QLatin1Char(',') && !quoted) {
            parts << part.trimmed();
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part.trimmed();
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    // An opening quote is what tells a text from a shape. The value is kept without its quotes,
    // and an empty text is refused by the length test below.
    inscription.isText = parts[0].startsWith(QLatin1Char('"'));
    if (inscription.isText) {
        if (parts[0].size() < 3 || !parts[0].endsWith(QLatin1Char('"')))
            return false;
        inscription.value = parts[0].mid(1, parts[0].size() - 2);
    } else {
        inscription.value = parts[0];
    }
    inscription.style = parts[1];
    // The parts after the style are settings of the form key=value, in any order. What is not
    // given keeps the default of the structure; a missing key, a bad number or an unknown key
    // fails the whole inscription.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf(QLatin1Char('='));
        if (equals < 1)
            return false;
        const QString key = parts[i].left(equals).trimmed().toUpper();
        double value = 0.0;
        if (!ReadNumber(parts[i].mid(equals + 1), value))
            return false;
        if (key == QLatin1String("S"))
            inscription.scale = value;
        else if (key == QLatin1String("R") || key == QLatin1String("U")) {
            // R and U are read alike, as a turn relative to the line. A sets the same field but
            // marks it absolute, so when several are given the last one counts.
            inscription.rotation = value;
            inscription.absolute = false;
        } else if (key == QLatin1String("A")) {
            inscription.rotation = value;
            inscription.absolute = true;
        } else if (key == QLatin1String("X"))
            inscription.x = value;
        else if (key == QLatin1String("Y"))
            inscription.y = value;
        else
            return false;
    }
    return true;
}

} // namespace

std::vector<LinetypeDefinition> ReadLinetypeFile(const QString& text, QStringList* skipped)
{
    std::vector<LinetypeDefinition> found;
    LinetypeDefinition pending;
    bool inDefinition = false;
    // Gives up the open definition and notes its name if the caller asked for names. Lines are
    // then ignored until the next header.
    const auto skip = [&](const QString& name) {
        if (skipped && !name.isEmpty())
            skipped->append(name);
        inDefinition = false;
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            if (inDefinition)
                skip(pending.name); // a header without its pattern line
            // Only the first comma separates: *FENCE,Fence, with posts gives the name FENCE and
            // the description "Fence, with posts". Without a comma the whole line after the star
            // is the name.
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            pending = LinetypeDefinition{};
            pending.name = (comma < 0 ? line.mid(1) : line.mid(1, comma - 1)).trimmed();
            pending.description = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
            // A header with no name opens nothing, so its pattern line is passed over and nothing
            // is reported.
            inDefinition = !pending.name.isEmpty();
            continue;
        }
        if (!inDefinition)
            continue;
        const QStringList fields = PatternFields(line);
        if (fields.front().compare(QLatin1String("A"), Qt::CaseInsensitive) != 0) {
            skip(pending.name);
            continue;
        }
        bool readable = fields.size() > 1;
        for (qsizetype i = 1; readable && i < fields.size(); ++i) {
            // A text or shape belongs to the dash before it, one to a dash.
            if (fields[i].startsWith(QLatin1Char('['))) {
                LinetypeFileInscription inscription;
                // An inscription needs a dash before it, and the last inscription stored must not
                // already sit on that dash. Two bracketed fields in a row therefore make the
                // definition unreadable.
                readable =
                    !pending.dashes.empty() && ReadInscription(fields[i], inscription) &&
                    (pending.inscriptions.empty() || pending.inscriptions.back().dash != pending.dashes.size() - 1);
                inscription.dash = pending.dashes.size() - 1;
                // The entry is stored even when it did not read. The loop then stops and the whole
                // pending definition is dropped, so a bad entry never reaches the caller.
                pending.inscriptions.push_back(inscription);
                continue;
            }
            double dash = 0.0;
            readable = ReadNumber(fields[i], dash);
            pending.dashes.push_back(dash);
        }
        readable = readable && !pending.dashes.empty() && pending.dashes.size() <= kMostDashes;
        if (readable)
            found.push_back(pending);
        else
            skip(pending.name);
        // One pattern line closes the definition; further lines before the next header are
        // ignored.
        inDefinition = false;
    }
    // Catches a header at the very end of the text with no pattern line after it.
    if (inDefinition)
        skip(pending.name);
    return found;
}
