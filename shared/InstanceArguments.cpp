/*
 * Writes an argument list as one text and reads it back; the reader undoes exactly the escapes the
 * writer adds, so the two must change together.
 */
#include "shared/InstanceArguments.h"

QString JoinInstanceArguments(const QStringList& arguments)
{
    QString text;
    for (const QString& argument : arguments) {
        text += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            text += c;
        }
        text += QStringLiteral("\" ");
    }
    return text;
}

QStringList SplitInstanceArguments(const QString& text)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quoted) {
            if (c == QLatin1Char('"')) {
                quoted = true;
                current.clear();
            }
            continue;
        }
        // Tested before the closing quote, so an escaped quote is taken as text and does not end
        // the argument.
        if (c == QLatin1Char('\\') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('"') || text[i + 1] == QLatin1Char('\\'))) {
            current += text[++i];
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Empty quotes get here with current empty and still count as an argument.
            arguments.append(current);
            quoted = false;
            continue;
        }
        current += c;
    }
    // An argument whose closing quote is missing still counts: the text ended.
    if (quoted)
        arguments.append(current);
    return arguments;
}
