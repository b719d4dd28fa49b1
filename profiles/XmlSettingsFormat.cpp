#include "profiles/XmlSettingsFormat.h"

#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "profiles/PlainXmlSettingsReader.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <climits>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

const QString kGroupTag = QStringLiteral("group");
const QString kSettingTag = QStringLiteral("setting");
const QString kNameAttribute = QStringLiteral("name");
const QString kTypeAttribute = QStringLiteral("type");
const QString kValueAttribute = QStringLiteral("value");
const QString kListElementPrefix = QStringLiteral("list_element_");

bool IsOneCharacterType(int typeId)
{
    return typeId == QMetaType::Char || typeId == QMetaType::SChar || typeId == QMetaType::UChar;
}

// Whether an XML 1.0 document can carry the text: most control characters,
// U+FFFE and U+FFFF and unpaired surrogates cannot be written, not even as
// character references.
bool FitsInXml(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// One element of the tree being written. Children are found by name without
// regard to case; the first one written keeps its spelling.
struct WriteNode
{
    QString tag;
    QString name;
    bool hasType = false;
    QString type;
    bool hasValue = false;
    QString value;
    std::vector<std::unique_ptr<WriteNode>> children;
    QHash<QString, WriteNode*> childrenByFoldedName;

    WriteNode* Child(const QString& part, bool isLast)
    {
        const QString folded = part.toCaseFolded();
        if (WriteNode* existing = childrenByFoldedName.value(folded, nullptr))
            return existing;
        auto node = std::make_unique<WriteNode>();
        node->tag = isLast ? kSettingTag : kGroupTag;
        node->name = part;
        WriteNode* raw = node.get();
        children.push_back(std::move(node));
        childrenByFoldedName.insert(folded, raw);
        return raw;
    }
};

bool WriteXmlSetting(WriteNode& root, const QString& keyPath, const QVariant& value, int depth);

// Gives the node its type and value; a list's items become nodes below it.
bool SetNodeValue(WriteNode& node, const QVariant& value, int depth)
{
    node.hasType = true;
    node.type = value.isValid() ? QString::fromLatin1(value.typeName()) : QString();
    const int typeId = value.metaType().id();
    if (typeId == QMetaType::QVariantList || typeId == QMetaType::QStringList) {
        // A text list is written item by item like any list: its text
        // conversion would keep at most one item.
        node.hasValue = false;
        const QVariantList items = value.toList();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!WriteXmlSetting(node, kListElementPrefix + QString::number(i), items[i], depth))
                return false;
        }
    } else if (value.metaType().id() == QMetaType::QByteArray) {
        node.hasValue = true;
        node.value = QString::fromLatin1(value.toByteArray().toBase64());
    } else if (typeId == QMetaType::QString && !FitsInXml(*static_cast<const QString*>(value.constData()))) {
        // A text that no XML can hold would make the whole file unwritable,
        // and every other change with it: it goes as its UTF-8 bytes, which
        // read back as the same text wherever text is asked for.
        node.type = QString::fromLatin1(QMetaType::fromType<QByteArray>().name());
        node.hasValue = true;
        node.value = QString::fromLatin1(value.toString().toUtf8().toBase64());
    } else if (IsOneCharacterType(typeId)) {
        // The variant's text of a character is the character itself, which is
        // no XML at all for control characters and which the reader's
        // conversion does not take back; its number round-trips every value.
        node.hasValue = true;
        node.value = QString::number(value.toInt());
    } else {
        node.hasValue = true;
        node.value = value.toString();
    }
    return true;
}

// False when the key lies deeper than a reader would accept: such a file
// would be set aside as unreadable at the next start.
bool WriteXmlSetting(WriteNode& root, const QString& keyPath, const QVariant& value, int depth)
{
    const QStringList parts = keyPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true;
    depth += int(parts.size());
    if (depth > kMaxXmlSettingsDepth)
        return false;
    WriteNode* current = &root;
    for (qsizetype i = 0; i < parts.size(); ++i)
        current = current->Child(parts[i], i == parts.size() - 1);
    return SetNodeValue(*current, value, depth);
}

// Builds the tree key by key. Keys come in order, so most share their group
// with the key before: that group's node is kept and the key's own name is
// the only part looked up.
class WriteTreeBuilder
{
public:
    WriteTreeBuilder() { m_root.tag = QStringLiteral("settings"); }

    bool Add(const QString& keyPath, const QVariant& value)
    {
        const qsizetype slash = keyPath.lastIndexOf(QLatin1Char('/'));
        if (m_lastGroup != nullptr && slash == m_lastGroupPath.size() && slash + 1 < keyPath.size() &&
            QStringView(keyPath).left(slash) == m_lastGroupPath) {
            const int depth = m_lastGroupDepth + 1;
            if (depth > kMaxXmlSettingsDepth)
                return false;
            WriteNode* node = m_lastGroup->Child(keyPath.mid(slash + 1), true);
            return SetNodeValue(*node, value, depth);
        }

        const QStringList parts = keyPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return true;
        const int depth = int(parts.size());
        if (depth > kMaxXmlSettingsDepth)
            return false;
        WriteNode* current = &m_root;
        WriteNode* group = nullptr;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            group = current;
            current = current->Child(parts[i], i == parts.size() - 1);
        }
        // The group is known by the text before the last "/" only when that
        // text ends the key's groups (the key's name follows it whole).
        m_lastGroup = nullptr;
        if (slash > 0 && slash + 1 < keyPath.size() && parts.size() >= 2) {
            m_lastGroup = group;
            m_lastGroupPath = keyPath.left(slash);
            m_lastGroupDepth = depth - 1;
        }
        return SetNodeValue(*current, value, depth);
    }

    const WriteNode& Root() const { return m_root; }

private:
    WriteNode m_root;
    WriteNode* m_lastGroup = nullptr;
    QString m_lastGroupPath;
    int m_lastGroupDepth = 0;
};

void WriteElement(QXmlStreamWriter& writer, const WriteNode& node)
{
    writer.writeStartElement(node.tag);
    writer.writeAttribute(kNameAttribute, node.name);
    if (node.hasType)
        writer.writeAttribute(kTypeAttribute, node.type);
    if (node.hasValue)
        writer.writeAttribute(kValueAttribute, node.value);
    for (const auto& child : node.children)
        WriteElement(writer, *child);
    writer.writeEndElement();
}

// The key path of an element: its parent's path, "/", and its own name, made
// in one allocation (every setting read passes here).
QString JoinChildPath(const QString& path, QStringView name)
{
    QString joined;
    joined.reserve(path.size() + 1 + name.size());
    joined.append(path).append(QLatin1Char('/')).append(name);
    return joined;
}

// The same below a group, where a group without a name adds nothing.
QString JoinPath(const QString& path, QStringView name)
{
    return path.isEmpty() ? name.toString() : JoinChildPath(path, name);
}

// Whether the text is a value of the integer or yes/no type without loss. A
// number outside the type's range would wrap, "2" would read as yes: such
// text stays text, so that its reader judges the stored value itself (and a
// variable's rule can refuse it) instead of seeing a quietly changed one.
bool FitsNamedType(const QString& text, const QMetaType& type)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    switch (type.id()) {
    case QMetaType::Bool:
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || (ok && (number == 0 || number == 1));
    case QMetaType::Short:
        return ok && number >= SHRT_MIN && number <= SHRT_MAX;
    case QMetaType::UShort:
        return ok && number >= 0 && number <= USHRT_MAX;
    case QMetaType::Int:
        return ok && number >= INT_MIN && number <= INT_MAX;
    case QMetaType::UInt:
        return ok && number >= 0 && number <= qlonglong(UINT_MAX);
    default:
        return true;
    }
}

// Whether the type name is the given one: the length tells most names apart
// without comparing text (every setting read asks several times).
bool IsTypeName(QStringView typeName, QLatin1StringView name)
{
    return typeName.size() == name.size() && typeName == name;
}

// The type a file names; the few that nearly every setting has are known
// without a search of the type registry.
QMetaType MetaTypeNamed(QStringView typeName)
{
    if (IsTypeName(typeName, QLatin1StringView("QString")))
        return QMetaType::fromType<QString>();
    if (IsTypeName(typeName, QLatin1StringView("int")))
        return QMetaType::fromType<int>();
    if (IsTypeName(typeName, QLatin1StringView("double")))
        return QMetaType::fromType<double>();
    if (IsTypeName(typeName, QLatin1StringView("bool")))
        return QMetaType::fromType<bool>();
    return QMetaType::fromName(typeName.toLatin1());
}

QVariant ConvertToNamedType(QVariant value, QStringView typeName)
{
    const QMetaType type = MetaTypeNamed(typeName);
    if (!type.isValid() || value.metaType() == type)
        return value;
    if (value.metaType().id() == QMetaType::QString) {
        // The number types most settings have are read straight from the
        // text, as the general conversion below reads them; text that does
        // not read as one goes that way.
        const QString& text = *static_cast<const QString*>(value.constData());
        bool ok = false;
        if (type.id() == QMetaType::Double) {
            const double number = text.toDouble(&ok);
            if (ok)
                return QVariant(number);
        } else if (type.id() == QMetaType::Int) {
            const qlonglong number = text.trimmed().toLongLong(&ok);
            if (ok && number >= INT_MIN && number <= INT_MAX)
                return QVariant(int(number));
        }
    }
    if (IsOneCharacterType(type.id())) {
        // Written as its number; a file that holds the character itself (one
        // that is not a digit) means that character, an empty value 0.
        const QString text = value.toString();
        if (text.size() == 1 && !text[0].isDigit())
            value = QVariant(int(text[0].unicode()));
    }
    if (value.metaType().id() == QMetaType::QString && !FitsNamedType(value.toString(), type))
        return value;
    if (value.canConvert(type))
        value.convert(type); // text that does not parse leaves the type's zero
    return value;
}

// The general XML reader seen as the quick one is: the attributes of the
// current start tag are taken once and stay until the next one.
class GeneralXmlSettingsReader
{
public:
    explicit GeneralXmlSettingsReader(QXmlStreamReader& reader) : m_reader(reader) {}

    bool ReadNextStartElement()
    {
        if (!m_reader.readNextStartElement())
            return false;
        m_attributes = m_reader.attributes();
        return true;
    }
    QStringView Name() const { return Attribute(kNameAttribute); }
    bool HasType() const { return m_attributes.hasAttribute(kTypeAttribute); }
    QStringView Type() const { return Attribute(kTypeAttribute); }
    QStringView Value() const { return Attribute(kValueAttribute); }
    void RaiseError(const QString& message) { m_reader.raiseError(message); }

private:
    // An empty attribute is empty text, an absent one null text: the reader's
    // own view of an empty one is null or not by chance of its buffers.
    QStringView Attribute(const QString& name) const
    {
        const QStringView value = m_attributes.value(name);
        if (value.isNull() && m_attributes.hasAttribute(name))
            return QStringView(u"");
        return value;
    }

    QXmlStreamReader& m_reader;
    QXmlStreamAttributes m_attributes;
};

// The key path of the element at the reader's current start tag: a group's
// child (the document element's children are named alone) ...
template <class Reader>
QString ChildPath(const Reader& reader, const QString& path, bool isRoot)
{
    const QStringView name = reader.Name();
    return isRoot ? name.toString() : JoinPath(path, name);
}

// ... or an item of a list or a key nested in a key that holds a value.
template <class Reader>
QString NestedPath(const Reader& reader, const QString& path)
{
    return JoinChildPath(path, reader.Name());
}

// Reads the element at the reader's current start tag and everything below it.
// Returns the value stored for the element's own path (invalid for a group).
// Nesting deeper than any file the program writes is an error of the file, so
// a hostile or damaged file can never exhaust the stack.
template <class Reader>
QVariant ReadXmlElement(Reader& reader, const QString& path, SettingsKeyList& map, bool isRoot, int depth)
{
    if (depth > kMaxXmlSettingsDepth) {
        reader.RaiseError(QStringLiteral("settings nested deeper than %1 levels").arg(kMaxXmlSettingsDepth));
        return {};
    }
    // What the element says of itself is taken before its children are read:
    // the reader's attributes are those of the latest start tag.
    const bool hasType = reader.HasType();
    bool isList = false;
    bool isTextList = false;
    QVariant value;
    if (hasType) {
        const QStringView typeName = reader.Type();
        isTextList = IsTypeName(typeName, QLatin1StringView("QStringList"));
        isList = isTextList || IsTypeName(typeName, QLatin1StringView("QVariantList"));
        const QStringView text = reader.Value();
        if (IsTypeName(typeName, QLatin1StringView("QByteArray")))
            value = QByteArray::fromBase64(text.toLatin1());
        else if (!isList)
            value = ConvertToNamedType(QVariant(text.toString()), typeName);
    }
    if (!hasType) {
        while (reader.ReadNextStartElement())
            ReadXmlElement(reader, ChildPath(reader, path, isRoot), map, false, depth + 1);
        return {};
    }

    if (isList) {
        QVariantList items;
        while (reader.ReadNextStartElement()) {
            const bool itemHasType = reader.HasType();
            const QVariant item = ReadXmlElement(reader, NestedPath(reader, path), map, false, depth + 1);
            if (itemHasType)
                items.append(item);
        }
        value = items;
        if (isTextList)
            value.convert(QMetaType::fromType<QStringList>());
    } else {
        // A key that holds a value and also has keys below it: the writer nests
        // them, so read the nested ones too rather than dropping them.
        while (reader.ReadNextStartElement())
            ReadXmlElement(reader, NestedPath(reader, path), map, false, depth + 1);
    }
    map.emplace_back(path, value);
    return value;
}

} // namespace

namespace {

// The keys in the order the file gives them, a key given twice twice.
bool ReadKeysGenerally(const QByteArray& bytes, SettingsKeyList& keys)
{
    QXmlStreamReader xml(bytes);
    GeneralXmlSettingsReader reader(xml);
    if (!reader.ReadNextStartElement())
        return false;
    ReadXmlElement(reader, QString(), keys, true, 0);
    // Anything after the document element, or a document cut short, is an error.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    return !xml.hasError();
}

// The same for a file in the plain layout; false when the quick reader gave
// up on it.
bool ReadKeysQuickly(const QByteArray& bytes, SettingsKeyList& keys)
{
    PlainXmlSettingsReader reader(bytes);
    if (!reader.ReadDocumentStart())
        return false;
    ReadXmlElement(reader, QString(), keys, true, 0);
    return reader.ReadDocumentEnd();
}

bool ReadXmlKeysInFileOrder(const QByteArray& bytes, SettingsKeyList& keys, XmlSettingsParser parser)
{
    CZrIncrementalTimerHelper timer(CZrString(QStringLiteral("ReadXmlFile")), true, true);
    keys.clear();
    SettingsKeyList read;
    bool ok = false;
    if (parser != XmlSettingsParser::GeneralOnly)
        ok = ReadKeysQuickly(bytes, read);
    if (!ok && parser != XmlSettingsParser::QuickOnly) {
        read.clear();
        ok = ReadKeysGenerally(bytes, read);
    }
    if (ok)
        keys = std::move(read);
    return ok;
}

// The map's order, and of a key given twice the later value, as the map keeps it.
void SortKeys(SettingsKeyList& keys)
{
    // A file this program wrote is in that order already.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(keys.begin(), keys.end(), byKey))
        std::stable_sort(keys.begin(), keys.end(), byKey);
    auto kept = keys.begin();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (kept != keys.begin() && std::prev(kept)->first == it->first)
            *std::prev(kept) = std::move(*it);
        else
            *kept++ = std::move(*it);
    }
    keys.erase(kept, keys.end());
}

} // namespace

SettingsKeyMap ReadXmlFileAt(const QString& path)
{
    SettingsKeyMap map;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ReadXmlFile(file, map);
    return map;
}

bool ReadXmlFile(QIODevice& device, SettingsKeyMap& map)
{
    SettingsKeyList keys;
    if (!ReadXmlKeysInFileOrder(device.readAll(), keys, XmlSettingsParser::QuickThenGeneral)) {
        map.clear();
        return false;
    }
    SettingsKeyMap read;
    for (auto& [path, value] : keys)
        read.insert(read.cend(), path, std::move(value)); // a key given again takes the later value
    map = std::move(read);
    return true;
}

bool ReadXmlFile(QIODevice& device, SettingsKeyList& keys)
{
    return ReadXmlFile(device.readAll(), keys);
}

bool ReadXmlFile(const QByteArray& bytes, SettingsKeyList& keys, XmlSettingsParser parser)
{
    if (!ReadXmlKeysInFileOrder(bytes, keys, parser))
        return false;
    SortKeys(keys);
    return true;
}

bool WriteXmlFile(QIODevice& device, const SettingsKeyMap& map)
{
    std::vector<SettingsKeyRef> keys;
    keys.reserve(std::size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.push_back({&it.key(), &it.value()});
    return WriteXmlFile(device, std::move(keys));
}

bool WriteXmlFile(QIODevice& device, std::vector<SettingsKeyRef> keys)
{
    CZrIncrementalTimerHelper timer(CZrString(QStringLiteral("WriteXmlFile")), true, true);
    // The map's order decides which spelling of a group is written and in
    // which order the groups come.
    std::sort(keys.begin(), keys.end(),
              [](const SettingsKeyRef& a, const SettingsKeyRef& b) { return *a.path < *b.path; });
    WriteTreeBuilder tree;
    for (const SettingsKeyRef& key : keys) {
        if (!tree.Add(*key.path, *key.value))
            return false;
    }

    const WriteNode& root = tree.Root();
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(root.tag);
    for (const auto& child : root.children)
        WriteElement(writer, *child);
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}
