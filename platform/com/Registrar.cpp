/*
 * Turns a registrar script into registry changes. Placeholders are expanded first, the result is
 * cut into tokens, and a recursive parser builds a tree of keys from them; the tree is walked to
 * write or to remove keys only once the whole script has parsed. A syntax error therefore leaves
 * the registry as it was, while a registry call that fails midway ends the walk and leaves the
 * earlier changes in place. Registering and unregistering parse the same script alike and differ
 * only in the walk.
 */
#include "platform/com/Registrar.h"

#include "platform/win/RegistryStore.h"

#include <vector>

namespace {

inline constexpr HRESULT kScriptError = HRESULT(0x80020009u); // DISP_E_EXCEPTION, as the registrar reports a bad script

struct Token
{
    enum Kind
    {
        Word,
        Text,
        Open,
        Close,
        Equals,
        End
    } kind = End;
    QString text;
};

// Closes the list with an End token, which the parser needs to know where to stop. Every branch
// moves `i` forward, so the loop ends for any text.
std::vector<Token> Tokens(const QString& script)
{
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < script.size();) {
        const QChar c = script[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'{' && (i + 1 >= script.size() || script[i + 1].isSpace())) {
            // A brace opens a block only before white space or at the script's end: "{ " gives
            // Open, while "{72" begins a word.
            tokens.push_back({Token::Open, {}});
            ++i;
        } else if (c == u'}') {
            tokens.push_back({Token::Close, {}});
            ++i;
        } else if (c == u'=') {
            tokens.push_back({Token::Equals, {}});
            ++i;
        } else if (c == u'\'') {
            // Two quotes in a row stand for one, so 'it''s' gives it's. Text without a closing
            // quote runs to the end of the script and still becomes a Text token.
            QString text;
            ++i;
            while (i < script.size()) {
                if (script[i] == u'\'') {
                    if (i + 1 < script.size() && script[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += script[i++];
            }
            tokens.push_back({Token::Text, text});
        } else {
            QString word;
            // A class id such as {723232FD-...} is one word.
            while (i < script.size() && !script[i].isSpace() && script[i] != u'=' &&
                   !(script[i] == u'}' && !word.startsWith(u'{')))
                word += script[i++];
            if (i < script.size() && script[i] == u'}' && word.startsWith(u'{'))
                word += script[i++];
            tokens.push_back({Token::Word, word});
        }
    }
    tokens.push_back({Token::End, {}});
    return tokens;
}

// One key of the script with what belongs under it. The values lie in a sorted map, so they are
// written in name order, and a name given twice keeps its last value.
struct Node
{
    QString name;
    enum Flag
    {
        Normal,
        NoRemove,
        ForceRemove,
        Delete
    } flag = Normal;
    // Tells an empty default value, which is written, from no default value, where the key is
    // merely created.
    bool hasDefault = false;
    QString defaultValue;
    QMap<QString, QString> values;
    std::vector<Node> children;
};

class Parser
{
public:
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    // Reads sibling keys up to a token that cannot begin one and leaves that token for the caller
    // to judge. A quoted 'val' is a Text token and so names a key.
    bool Keys(std::vector<Node>* nodes)
    {
        while (Peek().kind == Token::Word || Peek().kind == Token::Text) {
            if (Peek().kind == Token::Word && Peek().text.compare(QStringLiteral("val"), Qt::CaseInsensitive) == 0)
                return false; // a value outside a key
            Node node;
            if (!KeyNode(&node))
                return false;
            nodes->push_back(std::move(node));
        }
        return true;
    }

    // Reads an optional flag, the name, an optional default value and an optional block, calling
    // itself for the nested keys. On false the node may be half filled; Run then gives up the
    // whole tree.
    bool KeyNode(Node* node)
    {
        QString word = Take().text;
        if (word.compare(QStringLiteral("NoRemove"), Qt::CaseInsensitive) == 0)
            node->flag = Node::NoRemove;
        else if (word.compare(QStringLiteral("ForceRemove"), Qt::CaseInsensitive) == 0)
            node->flag = Node::ForceRemove;
        else if (word.compare(QStringLiteral("Delete"), Qt::CaseInsensitive) == 0)
            node->flag = Node::Delete;
        if (node->flag != Node::Normal) {
            if (Peek().kind != Token::Word && Peek().kind != Token::Text)
                return false;
            word = Take().text;
        }
        node->name = word;
        if (Peek().kind == Token::Equals) {
            Take();
            if (!TypedValue(&node->defaultValue))
                return false;
            node->hasDefault = true;
        }
        if (Peek().kind == Token::Open) {
            Take();
            while (Peek().kind == Token::Word || Peek().kind == Token::Text) {
                if (Peek().kind == Token::Word &&
                    Peek().text.compare(QStringLiteral("val"), Qt::CaseInsensitive) == 0) {
                    Take();
                    if (Peek().kind != Token::Word && Peek().kind != Token::Text)
                        return false;
                    const QString name = Take().text;
                    if (Take().kind != Token::Equals)
                        return false;
                    QString value;
                    if (!TypedValue(&value))
                        return false;
                    node->values[name] = value;
                    continue;
                }
                Node child;
                if (!KeyNode(&child))
                    return false;
                node->children.push_back(std::move(child));
            }
            if (Take().kind != Token::Close)
                return false;
        }
        return true;
    }

    bool TypedValue(QString* value)
    {
        const Token type = Take();
        if (type.kind != Token::Word || type.text.compare(QStringLiteral("s"), Qt::CaseInsensitive) != 0)
            return false; // only text values are used by this program's scripts
        if (Peek().kind != Token::Text && Peek().kind != Token::Word)
            return false;
        *value = Take().text;
        return true;
    }

    const Token& Peek() const { return m_tokens[m_at]; }
    // Stays on the last token once it is reached, so a script that breaks off yields End again and
    // fails on the token's kind. This also keeps the index of Peek in range.
    Token Take() { return m_at + 1 < m_tokens.size() ? m_tokens[m_at++] : m_tokens.back(); }

private:
    std::vector<Token> m_tokens;
    size_t m_at = 0;
};

// Writes a key before its children. A Delete node removes its key, and anything nested in it is
// ignored; a ForceRemove node drops an existing key before writing it anew.
HRESULT Write(RegistryStore& registry, const QString& parent, const Node& node)
{
    const QString key = parent + u'\\' + node.name;
    HRESULT hr = S_OK;
    if (node.flag == Node::Delete)
        return registry.KeyExists(key) ? registry.DeleteKey(key) : S_OK;
    if (node.flag == Node::ForceRemove && registry.KeyExists(key) && FAILED(hr = registry.DeleteKey(key)))
        return hr;
    if (FAILED(hr = node.hasDefault ? registry.SetValue(key, QString(), node.defaultValue) : registry.CreateKey(key)))
        return hr;
    for (auto it = node.values.begin(); it != node.values.end(); ++it)
        if (FAILED(hr = registry.SetValue(key, it.key(), it.value())))
            return hr;
    for (const Node& child : node.children)
        if (FAILED(hr = Write(registry, key, child)))
            return hr;
    return S_OK;
}

// A NoRemove key keeps its place and its values, and just its children are treated. Any other key
// is deleted without visiting its children. A key that is already gone counts as success.
HRESULT Remove(RegistryStore& registry, const QString& parent, const Node& node)
{
    const QString key = parent + u'\\' + node.name;
    if (node.flag == Node::NoRemove) {
        for (const Node& child : node.children)
            if (const HRESULT hr = Remove(registry, key, child); FAILED(hr))
                return hr;
        return S_OK;
    }
    return registry.KeyExists(key) ? registry.DeleteKey(key) : S_OK;
}

} // namespace

// Inserted values are not searched for placeholders again. "%%" gives one percent sign. With an
// unknown name only its first percent sign is copied and the search goes on behind it:
// "%a%MODULE%" gives "%a" and then the value of MODULE, if that one is known.
QString Registrar::Expanded(const QString& script) const
{
    QString out;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'%') {
            const qsizetype end = script.indexOf(u'%', i + 1);
            if (end > i) {
                const QString name = script.mid(i + 1, end - i - 1).toUpper();
                if (name.isEmpty()) {
                    out += u'%';
                    i = end;
                    continue;
                }
                if (m_replacements.contains(name)) {
                    out += m_replacements.value(name);
                    i = end;
                    continue;
                }
            }
        }
        out += script[i];
    }
    return out;
}

HRESULT Registrar::Run(const QString& script, bool registering)
{
    Parser parser(Tokens(Expanded(script)));
    std::vector<Node> roots;
    while (parser.Peek().kind == Token::Word) {
        Node root;
        root.name = parser.Take().text;
        if (parser.Take().kind != Token::Open || !parser.Keys(&root.children) || parser.Take().kind != Token::Close)
            return kScriptError;
        roots.push_back(std::move(root));
    }
    if (parser.Peek().kind != Token::End)
        return kScriptError;
    // From here on the registry changes, root by root in script order, and the first failure is
    // returned without undoing anything.
    for (const Node& root : roots) {
        QString base = RegistryStore::Normalised(root.name);
        if (m_perUser && base == QStringLiteral("HKEY_CLASSES_ROOT"))
            base = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
        for (const Node& node : root.children) {
            const HRESULT hr = registering ? Write(m_registry, base, node) : Remove(m_registry, base, node);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT Registrar::Register(const QString& script)
{
    return Run(script, true);
}

HRESULT Registrar::Unregister(const QString& script)
{
    return Run(script, false);
}
