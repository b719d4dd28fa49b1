/*
 * Reads customisation XML into a tree of UIXmlNode elements, searches and edits that tree, and
 * writes it back. Parsing streams through QXmlStreamReader with a stack of open elements and
 * replaces the caller's root only on success. Saving goes the other way: the tree becomes bytes in
 * memory, which are compared with the file on disk and written through QSaveFile when content or
 * permissions call for it. A node owns its children, so the pointers that searches return last
 * only as long as the tree they came from.
 */
#include "customisation/UIXmlNode.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

UIXmlNode::UIXmlNode(const UIXmlNode& other)
    : m_name(other.m_name), m_attributes(other.m_attributes), m_text(other.m_text)
{
    // unique_ptr cannot be copied, so each child is cloned through this same constructor, and the
    // copy shares no node with the original.
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<UIXmlNode>(*child));
}

UIXmlNode& UIXmlNode::operator=(const UIXmlNode& other)
{
    if (this != &other) {
        // The copy is complete before the old children go, so a node can be assigned from one of
        // its own descendants.
        UIXmlNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool UIXmlNode::HasAttribute(const QString& name) const
{
    for (const auto& attribute : m_attributes)
        if (attribute.first == name)
            return true;
    return false;
}

QString UIXmlNode::Attribute(const QString& name) const
{
    for (const auto& attribute : m_attributes)
        if (attribute.first == name)
            return attribute.second;
    return {};
}

void UIXmlNode::SetAttribute(const QString& name, const QString& value)
{
    for (auto& attribute : m_attributes)
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    m_attributes.append({name, value});
}

UIXmlNode& UIXmlNode::AppendChild(const QString& name)
{
    m_children.push_back(std::make_unique<UIXmlNode>(name));
    // The reference survives later appends: a growing vector moves the pointers, not the nodes.
    // The parser's stack of open elements relies on this.
    return *m_children.back();
}

void UIXmlNode::AppendChild(UIXmlNode child)
{
    m_children.push_back(std::make_unique<UIXmlNode>(std::move(child)));
}

std::vector<const UIXmlNode*> UIXmlNode::ChildElements(const QString& name) const
{
    std::vector<const UIXmlNode*> out;
    for (const auto& child : m_children)
        if (child->m_name == name)
            out.push_back(child.get());
    return out;
}

const UIXmlNode* UIXmlNode::FirstChild(const QString& name) const
{
    for (const auto& child : m_children)
        if (child->m_name == name)
            return child.get();
    return nullptr;
}

const UIXmlNode* UIXmlNode::FirstDescendant(const QString& name) const
{
    for (const auto& child : m_children) {
        // A child is tested before its own subtree, and that subtree before the next sibling. With
        // children b (holding a c) and c, a search for c returns the one inside b.
        if (child->m_name == name)
            return child.get();
        if (const UIXmlNode* found = child->FirstDescendant(name))
            return found;
    }
    return nullptr;
}

std::vector<const UIXmlNode*> UIXmlNode::Descendants(const QString& name) const
{
    std::vector<const UIXmlNode*> out;
    CollectDescendants(name, out);
    return out;
}

void UIXmlNode::CollectDescendants(const QString& name, std::vector<const UIXmlNode*>& out) const
{
    for (const auto& child : m_children) {
        if (child->m_name == name)
            out.push_back(child.get());
        child->CollectDescendants(name, out);
    }
}

bool ParseUIXml(QIODevice& device, UIXmlNode& root, UIXmlError& error)
{
    QXmlStreamReader reader(&device);
    // The path from the root to the element being read; its size is the current depth.
    std::vector<UIXmlNode*> open;
    UIXmlNode document;
    bool hasRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // With 64 elements open, the start of a 65th is refused. The raised error makes atEnd
            // true, which ends the loop.
            if (open.size() >= std::size_t(kMaxUIXmlDepth)) {
                error.tooDeep = true;
                reader.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxUIXmlDepth));
                break;
            }
            UIXmlNode* node = nullptr;
            if (open.empty()) {
                document = UIXmlNode(reader.name().toString());
                node = &document;
                hasRoot = true;
            } else
                node = &open.back()->AppendChild(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                node->SetAttribute(attribute.name().toString(), attribute.value().toString());
            open.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            // Indentation between child elements is no content of the element.
            if (open.back()->Text().trimmed().isEmpty())
                open.back()->SetText(QString());
            // The reader reports a mismatched end tag as an error, not as an end element, so the
            // stack holds the matching start here.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Every piece counts: "&lt; &gt;" arrives as three, the middle one a blank.
            if (!open.empty())
                open.back()->SetText(open.back()->Text() + reader.text().toString());
            break;
        default:
            break;
        }
    }
    // Raised on the reader so that the block below fills in message and position as for any other
    // error.
    if (!reader.hasError() && !hasRoot)
        reader.raiseError(QStringLiteral("unexpected end of file"));
    if (reader.hasError()) {
        error.message = reader.errorString();
        error.line = reader.lineNumber();
        error.column = reader.columnNumber();
        return false;
    }
    root = std::move(document);
    return true;
}

bool ParseUIXmlFile(const QString& path, UIXmlNode& root, UIXmlError& error, bool ownFile)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error.message = file.errorString();
        error.line = 0;
        error.column = 0;
        return false;
    }
    if (ParseUIXml(file, root, error))
        return true;
    // Only a file nested too deep is moved; one with a plain syntax error stays where it is.
    if (error.tooDeep && ownFile) {
        file.close();
        error.keptAs = SetUnreadableFileAside(path);
    }
    return false;
}

static void WriteNode(QXmlStreamWriter& writer, const UIXmlNode& node)
{
    writer.writeStartElement(node.Name());
    for (const auto& attribute : node.Attributes())
        writer.writeAttribute(attribute.first, attribute.second);
    // A node keeps all its text as one string, so it is written ahead of the children.
    if (!node.Text().isEmpty())
        writer.writeCharacters(node.Text());
    for (const auto& child : node.Children())
        WriteNode(writer, *child);
    writer.writeEndElement();
}

QByteArray WriteUIXml(const UIXmlNode& root)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    WriteNode(writer, root);
    // Auto-formatting starts the document with a line break of its own.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    bytes.append('\n');
    return bytes;
}

namespace {
bool SameBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}
} // namespace

bool SaveUIXmlFile(const QString& path, const UIXmlNode& root, bool declaration)
{
    // A missing file has size 0, which never matches, as the bytes end in at least a line break.
    // The permission mask leaves the group, other and execute bits: a file of mode 0644 is written
    // again even with equal bytes, one of mode 0600 is not.
    const QFileInfo info(path);
    QByteArray bytes = WriteUIXml(root);
    if (declaration)
        bytes.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // A file that already holds these bytes, the user's alone, stays as it
    // is: its time then still matches the parsed copy the next start reads.
    if (info.size() == bytes.size() && SameBytes(path, bytes) &&
        (info.permissions() &
         ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0)
        return true;
    // QSaveFile puts its temporary file beside the target, so the folder has to exist before open.
    MakeMissingFolders(info.absolutePath());
    QSaveFile file(path);
    // The user's customisation is the user's alone, whatever the umask.
    if (!file.open(QIODevice::WriteOnly) || !MakePrivate(file))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Until this rename the old file is still in place; a failed commit leaves it there.
    return file.commit();
}

QString UIXmlErrorText(const UIXmlError& error, const QString& path)
{
    const QString text = QStringLiteral("Xml error: %1, line = %2, column = %3 \nwhile loading %4")
                             .arg(error.message)
                             .arg(error.line)
                             .arg(error.column)
                             .arg(path);
    return SetAsideText(text, error.keptAs);
}

QString SetUnreadableFileAside(const QString& path)
{
    QString aside = path + QStringLiteral(".unreadable");
    // Counts up to the first free name: when a.xml.unreadable exists, a.xml goes to
    // a.xml.unreadable2.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable%1").arg(n);
    return QFile::rename(path, aside) ? aside : QString();
}

QString SetAsideText(const QString& reason, const QString& aside)
{
    // arg works on the second literal alone, so a percent sign in the reason stays as it is.
    return aside.isEmpty() ? reason : reason + QStringLiteral("\nThe file has been kept as %1.").arg(aside);
}
