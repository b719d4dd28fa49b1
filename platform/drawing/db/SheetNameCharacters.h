#pragma once

#include <QString>

// The characters a sheet (layout) name may not hold, one rule for every way a
// name is given: the rename dialog, the tab edited in place and the sheet
// command itself. Other programs refuse these names in the files they read.
namespace SheetNameCharacters {

// The refusal's source text, translated where it is shown; a rich text that
// shows the characters themselves.
inline constexpr const char* kRefusal =
    "The following characters are not valid in Sheet names: &lt;&gt;/\\&quot;:;?*|,=`";

// The refusal as plain text, for the command line and error streams, which
// show text as it is: `translated` is kRefusal translated.
inline QString PlainRefusal(QString translated)
{
    return translated.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

inline bool HasInvalidCharacter(const QString& name)
{
    static const QString invalid = QStringLiteral("<>/\\\":;?*|,=`");
    for (const QChar c : name)
        if (invalid.contains(c))
            return true;
    return false;
}

} // namespace SheetNameCharacters
