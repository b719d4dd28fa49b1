/*
 * Turns the text of a definition file into a tree of dialogs and tiles, one line at a time. Each
 * line is split into tokens, read as a statement and checked against a table of tile kinds, which
 * decides on keys, attributes and nesting. A stack of open child lists tells where the next tile
 * goes: "{" pushes a list and "}" pops it. The tree grows in a local result that reaches the
 * caller only after the whole text has passed, and the first mistake ends the reading.
 */
#include "platform/dialogs/DialogDefinition.h"

#include <QSet>
#include <QStringList>

#include <map>

namespace {

enum class DefinitionKeyRule
{
    Required,
    Optional,
    None
};
// Flag and Boolean are kept apart because the file spells them differently: 0 or 1 for a flag,
// true or false for a boolean.
enum class DefinitionValueType
{
    Text,
    Integer,
    Boolean,
    Flag
};

// What the language allows for one tile kind. An attribute added to a kind counts as free text
// until ValueTypeOf names it as well.
struct DefinitionTileKind
{
    DefinitionKeyRule key;
    // Must match the line's ending: a container without "{" is refused, and so is any other tile
    // with it.
    bool container;
    QStringList attributes;
};

const std::map<QString, DefinitionTileKind>& DefinitionTileKinds()
{
    // Built on first use and only read afterwards, so references and iterators into it stay valid
    // while the program runs.
    static const std::map<QString, DefinitionTileKind> kinds = {
        {QStringLiteral("row"), {DefinitionKeyRule::Optional, true, {}}},
        {QStringLiteral("column"), {DefinitionKeyRule::Optional, true, {}}},
        {QStringLiteral("box"), {DefinitionKeyRule::Optional, true, {QStringLiteral("label")}}},
        {QStringLiteral("button"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("label"), QStringLiteral("is_default"), QStringLiteral("is_cancel"), QStringLiteral("width"),
           QStringLiteral("enabled")}}},
        {QStringLiteral("edit"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("width"), QStringLiteral("max_length"),
           QStringLiteral("enabled")}}},
        {QStringLiteral("toggle"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("enabled")}}},
        {QStringLiteral("radio"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("enabled")}}},
        {QStringLiteral("list"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("label"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("multiple"),
           QStringLiteral("enabled")}}},
        {QStringLiteral("slider"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("value"), QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("width"),
           QStringLiteral("enabled")}}},
        {QStringLiteral("text"),
         {DefinitionKeyRule::Optional,
          false,
          {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("width")}}},
        {QStringLiteral("image"),
         {DefinitionKeyRule::Required,
          false,
          {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("color"), QStringLiteral("enabled")}}},
        {QStringLiteral("ok_cancel"), {DefinitionKeyRule::None, false, {}}},
    };
    return kinds;
}

// The kind matters only for "value": it is a flag on a toggle or radio, a whole number on a slider
// and plain text on an edit or text tile. The other attributes have the same type wherever they
// are allowed.
DefinitionValueType ValueTypeOf(const QString& kind, const QString& attribute)
{
    static const QSet<QString> integers = {QStringLiteral("width"),      QStringLiteral("height"),
                                           QStringLiteral("max_length"), QStringLiteral("min"),
                                           QStringLiteral("max"),        QStringLiteral("color")};
    static const QSet<QString> booleans = {QStringLiteral("is_default"), QStringLiteral("is_cancel"),
                                           QStringLiteral("multiple"), QStringLiteral("enabled")};
    if (integers.contains(attribute))
        return DefinitionValueType::Integer;
    if (booleans.contains(attribute))
        return DefinitionValueType::Boolean;
    if (attribute == QLatin1String("value")) {
        if (kind == QLatin1String("toggle") || kind == QLatin1String("radio"))
            return DefinitionValueType::Flag;
        if (kind == QLatin1String("slider"))
            return DefinitionValueType::Integer;
    }
    return DefinitionValueType::Text;
}

// "a toggle", "an edit".
QString WithArticle(const QString& kind)
{
    // Compares with lower-case vowels only, which suits the kinds in the table, as those are all
    // lower case.
    const bool vowel = !kind.isEmpty() && QStringLiteral("aeiou").contains(kind[0]);
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + kind;
}

// Letters and digits are meant in the Unicode sense, so "größe_2" passes. "2nd" fails on its first
// character, "a-b" on the hyphen, and an empty word fails too.
bool IsDefinitionName(const QString& word)
{
    if (word.isEmpty() || !(word[0].isLetter() || word[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : word)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// Only tests the text; the tree keeps it as written and its readers convert it later. A whole
// number must fit an int, so "-3" passes while "2.5", "99999999999" and an empty string do not.
bool ValueFits(DefinitionValueType type, const QString& value)
{
    bool number = false;
    switch (type) {
    case DefinitionValueType::Text:
        return true;
    case DefinitionValueType::Integer:
        value.toInt(&number);
        return number;
    case DefinitionValueType::Boolean:
        return value == QLatin1String("true") || value == QLatin1String("false");
    case DefinitionValueType::Flag:
        return value == QLatin1String("0") || value == QLatin1String("1");
    }
    return false;
}

const char* TypeWords(DefinitionValueType type)
{
    switch (type) {
    case DefinitionValueType::Integer:
        return "a whole number";
    case DefinitionValueType::Boolean:
        return "true or false";
    case DefinitionValueType::Flag:
        return "0 or 1";
    case DefinitionValueType::Text:
        break;
    }
    return "text";
}

// A string token holds its text without quotes and with escapes resolved. The signs carry their
// own character so that error messages can quote them.
struct DefinitionToken
{
    enum Kind
    {
        Word,
        // Kept apart from Word so that a quoted text can be a value but not a kind, a key or an
        // attribute name.
        String,
        Equals,
        Open,
        Close
    } kind;
    QString text;
};

// Splits one line into words, quoted strings and the signs = { }; a "#"
// outside a string ends the line.
bool SplitDefinitionLine(const QString& line, std::vector<DefinitionToken>& tokens, QString& error)
{
    int i = 0;
    const int n = line.size();
    while (i < n) {
        const QChar c = line[i];
        // This also drops the "\r" of Windows line ends, since the parser splits the text at "\n"
        // alone.
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('#')) {
            break;
        } else if (c == QLatin1Char('=')) {
            tokens.push_back({DefinitionToken::Equals, QStringLiteral("=")});
            ++i;
        } else if (c == QLatin1Char('{')) {
            tokens.push_back({DefinitionToken::Open, QStringLiteral("{")});
            ++i;
        } else if (c == QLatin1Char('}')) {
            tokens.push_back({DefinitionToken::Close, QStringLiteral("}")});
            ++i;
        } else if (c == QLatin1Char('"')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line[i++];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    // A backslash at the very end of the line leaves the string open, so the check
                    // after the loop reports it.
                    if (i >= n)
                        break;
                    const QChar e = line[i++];
                    if (e == QLatin1Char('n'))
                        text += QLatin1Char('\n');
                    else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                        text += e;
                    else {
                        error = QStringLiteral("unknown escape \"\\%1\" in a string").arg(e);
                        return false;
                    }
                } else {
                    text += d;
                }
            }
            if (!closed) {
                error = QStringLiteral("a string is not closed on its line");
                return false;
            }
            // Pushed even when the text is empty, so label="" counts as an attribute with a value.
            tokens.push_back({DefinitionToken::String, text});
        } else {
            // A word ends at a blank, a sign, a quote or "#", so width=20 gives three tokens
            // without any spaces. The current character is none of these, so at least one
            // character is taken and the outer loop moves on.
            QString word;
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('=') && line[i] != QLatin1Char('{') &&
                   line[i] != QLatin1Char('}') && line[i] != QLatin1Char('"') && line[i] != QLatin1Char('#'))
                word += line[i++];
            tokens.push_back({DefinitionToken::Word, word});
        }
    }
    return true;
}

// What a statement line says: a kind, perhaps a key, attributes, perhaps "{".
struct DefinitionStatement
{
    QString kind;
    QString key;
    std::vector<std::pair<QString, QString>> attributes;
    bool opens = false;
};

// Needs at least one token, which the caller ensures by skipping empty lines. For example, edit
// name width=20 gives kind "edit", key "name" and the attribute pair width and 20. Whether these
// make sense together is left to the caller.
bool ReadDefinitionStatement(const std::vector<DefinitionToken>& tokens, DefinitionStatement& statement, QString& error)
{
    size_t i = 0;
    if (tokens[i].kind != DefinitionToken::Word) {
        error = QStringLiteral("a line must start with a tile kind, not \"%1\"").arg(tokens[i].text);
        return false;
    }
    statement.kind = tokens[i++].text;
    // The second word is a key only if no "=" follows. In text label="Hi" the word "label"
    // therefore starts an attribute and the key stays empty.
    if (i < tokens.size() && tokens[i].kind == DefinitionToken::Word &&
        (i + 1 >= tokens.size() || tokens[i + 1].kind != DefinitionToken::Equals))
        statement.key = tokens[i++].text;
    while (i < tokens.size()) {
        if (tokens[i].kind == DefinitionToken::Open) {
            // The brace has to be the last token, so child tiles start on the next line and "row {
            // }" on one line is refused.
            if (i + 1 != tokens.size()) {
                error = QStringLiteral("nothing may follow \"{\" on its line");
                return false;
            }
            statement.opens = true;
            return true;
        }
        // Catches strings, stray signs and a word without "=". In "button ok go" the key is "ok",
        // and the line fails at "go".
        if (tokens[i].kind != DefinitionToken::Word || i + 1 >= tokens.size() ||
            tokens[i + 1].kind != DefinitionToken::Equals) {
            error = QStringLiteral("expected name=value, found \"%1\"").arg(tokens[i].text);
            return false;
        }
        const QString name = tokens[i].text;
        // Token i + 1 is the "=" here and may be the last one, so the bound is tested before i + 2
        // is read.
        if (i + 2 >= tokens.size()) {
            error = QStringLiteral("attribute \"%1\" has no value").arg(name);
            return false;
        }
        const DefinitionToken& value = tokens[i + 2];
        if (value.kind != DefinitionToken::Word && value.kind != DefinitionToken::String) {
            error = QStringLiteral("attribute \"%1\" has no value").arg(name);
            return false;
        }
        // Repeats are refused because a later lookup returns the first match and would hide the
        // second value without a word.
        for (const auto& [known, unused] : statement.attributes) {
            if (known == name) {
                error = QStringLiteral("attribute \"%1\" is given twice").arg(name);
                return false;
            }
        }
        statement.attributes.emplace_back(name, value.text);
        // Steps over the name, the "=" and the value.
        i += 3;
    }
    return true;
}

// The dialog or tile that a "}" will close.
struct OpenDefinitionScope
{
    // Points into the tree under construction. It stays valid because a list grows only while it
    // is the innermost open one, so the vector that holds an open tile or dialog is never
    // enlarged, and its elements never move, before that scope is popped.
    std::vector<DialogTileDefinition>* children;
    // Where the scope was opened, for the message about a missing "}".
    int line;
};

} // namespace

// The fallback stands in only for a missing attribute; one written as "" comes back as empty text.
QString DialogTileDefinition::Attribute(const QString& name, const QString& fallback) const
{
    for (const auto& [known, value] : attributes)
        if (known == name)
            return value;
    return fallback;
}

// Asks the table and not the child list, so a row without tiles is still a container. A kind the
// table does not know counts as none.
bool DialogTileDefinition::IsContainer() const
{
    const auto found = DefinitionTileKinds().find(kind);
    return found != DefinitionTileKinds().end() && found->second.container;
}

// Works like the lookup on a tile. The parser lets only "label" through for a dialog, so other
// names end in the fallback.
QString DialogDefinition::Attribute(const QString& name, const QString& fallback) const
{
    for (const auto& [known, value] : attributes)
        if (known == name)
            return value;
    return fallback;
}

// The match is case-sensitive. The pointer aims into the vector, so it must not be used after
// dialogs are added or the file is replaced.
const DialogDefinition* DialogDefinitionFile::Find(const QString& name) const
{
    for (const DialogDefinition& dialog : dialogs)
        if (dialog.name == name)
            return &dialog;
    return nullptr;
}

bool ParseDialogDefinitions(const QString& text, const QString& fileName, DialogDefinitionFile& file, QString& error)
{
    DialogDefinitionFile read;
    read.path = fileName;
    std::vector<OpenDefinitionScope> scopes;
    // Keys have to be unique within one dialog, at any depth, because tiles are later looked up by
    // key alone. Another dialog may use the same keys again, so the set is cleared when one
    // starts.
    QSet<QString> keys;
    int lineNumber = 0;
    // Returns false every time, so that a caller can report and leave in one statement.
    const auto fail = [&](int line, const QString& what) {
        error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what);
        return false;
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        std::vector<DefinitionToken> tokens;
        QString what;
        if (!SplitDefinitionLine(line, tokens, what))
            return fail(lineNumber, what);
        if (tokens.empty())
            continue;
        // A closing line may carry several braces: "} }" ends a row and the dialog around it. Each
        // one pops a scope, so one too many is noticed at once.
        if (tokens[0].kind == DefinitionToken::Close) {
            for (const DefinitionToken& token : tokens) {
                if (token.kind != DefinitionToken::Close)
                    return fail(lineNumber, QStringLiteral("nothing but \"}\" may stand on a closing line"));
                if (scopes.empty())
                    return fail(lineNumber, QStringLiteral("\"}\" closes nothing"));
                scopes.pop_back();
            }
            continue;
        }
        DefinitionStatement statement;
        if (!ReadDefinitionStatement(tokens, statement, what))
            return fail(lineNumber, what);

        // Handled before the table lookup, because "dialog" is not a tile kind and has its own
        // rules.
        if (statement.kind == QLatin1String("dialog")) {
            if (!scopes.empty())
                return fail(lineNumber, QStringLiteral("a dialog cannot stand inside another dialog"));
            // A missing name is caught here too, as the key is then empty and an empty word is no
            // name.
            if (!IsDefinitionName(statement.key))
                return fail(lineNumber, QStringLiteral("a dialog needs a name of letters, digits and \"_\""));
            if (read.Find(statement.key) != nullptr)
                return fail(lineNumber, QStringLiteral("dialog \"%1\" is defined twice").arg(statement.key));
            for (const auto& [name, value] : statement.attributes)
                if (name != QLatin1String("label"))
                    return fail(lineNumber, QStringLiteral("a dialog has no attribute \"%1\"").arg(name));
            if (!statement.opens)
                return fail(lineNumber,
                            QStringLiteral("dialog \"%1\" must open its tiles with \"{\"").arg(statement.key));
            DialogDefinition dialog;
            dialog.name = statement.key;
            dialog.line = lineNumber;
            dialog.attributes = statement.attributes;
            // The dialog goes into the vector first and the scope is pushed second, so that the
            // scope points at the stored children and not at those of the local object.
            read.dialogs.push_back(std::move(dialog));
            scopes.push_back({&read.dialogs.back().children, lineNumber});
            keys.clear();
            continue;
        }

        if (scopes.empty())
            return fail(lineNumber, QStringLiteral("tile \"%1\" stands outside a dialog").arg(statement.kind));
        const auto kind = DefinitionTileKinds().find(statement.kind);
        if (kind == DefinitionTileKinds().end())
            return fail(lineNumber, QStringLiteral("unknown tile kind \"%1\"").arg(statement.kind));
        const DefinitionTileKind& rules = kind->second;
        if (rules.key == DefinitionKeyRule::Required && statement.key.isEmpty())
            return fail(lineNumber, QStringLiteral("%1 needs a key").arg(WithArticle(statement.kind)));
        if (rules.key == DefinitionKeyRule::None && !statement.key.isEmpty())
            return fail(lineNumber, QStringLiteral("%1 takes no key").arg(WithArticle(statement.kind)));
        if (!statement.key.isEmpty() && !IsDefinitionName(statement.key))
            return fail(lineNumber, QStringLiteral("key \"%1\" is not letters, digits and \"_\"").arg(statement.key));
        QStringList newKeys;
        if (!statement.key.isEmpty())
            newKeys << statement.key;
        // This tile has no key itself but becomes two buttons with these keys when the dialog is
        // built. Reserving both here makes a "button accept" in the same dialog a duplicate,
        // whichever of the two comes first.
        if (statement.kind == QLatin1String("ok_cancel"))
            newKeys << QStringLiteral("accept") << QStringLiteral("cancel");
        for (const QString& key : newKeys) {
            if (keys.contains(key))
                return fail(lineNumber, QStringLiteral("key \"%1\" is used twice in the dialog").arg(key));
            keys.insert(key);
        }
        for (const auto& [name, value] : statement.attributes) {
            if (!rules.attributes.contains(name))
                return fail(lineNumber,
                            QStringLiteral("%1 has no attribute \"%2\"").arg(WithArticle(statement.kind), name));
            // The name has passed the kind's list by now, so the type found here belongs to an
            // allowed attribute.
            const DefinitionValueType type = ValueTypeOf(statement.kind, name);
            if (!ValueFits(type, value))
                return fail(lineNumber,
                            QStringLiteral("%1 of %2 must be %3, not \"%4\"")
                                .arg(name, WithArticle(statement.kind), QString::fromLatin1(TypeWords(type)), value));
        }
        if (statement.opens != rules.container)
            return fail(lineNumber,
                        rules.container
                            ? QStringLiteral("%1 must open its tiles with \"{\"").arg(WithArticle(statement.kind))
                            : QStringLiteral("%1 holds no tiles").arg(WithArticle(statement.kind)));
        DialogTileDefinition tile;
        tile.kind = statement.kind;
        tile.key = statement.key;
        tile.line = lineNumber;
        tile.attributes = statement.attributes;
        std::vector<DialogTileDefinition>& siblings = *scopes.back().children;
        // Stored before a scope is opened on it, for the same reason as with a dialog.
        siblings.push_back(std::move(tile));
        if (rules.container)
            scopes.push_back({&siblings.back().children, lineNumber});
    }
    if (!scopes.empty())
        return fail(scopes.back().line, QStringLiteral("\"{\" is never closed"));
    file = std::move(read);
    return true;
}
