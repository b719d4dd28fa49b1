#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// One element of a customisation file, kept with its attributes in the order
// they were read or set. The group file keeps the sections it does not model
// as such trees and writes them back unchanged; the writers build trees in the
// attribute order the file format states, which a DOM would not keep.
class UIXmlNode
{
public:
    UIXmlNode() = default;
    explicit UIXmlNode(QString name) : m_name(std::move(name)) {}
    UIXmlNode(const UIXmlNode& other);
    UIXmlNode& operator=(const UIXmlNode& other);
    UIXmlNode(UIXmlNode&&) = default;
    UIXmlNode& operator=(UIXmlNode&&) = default;

    const QString& Name() const { return m_name; }
    bool HasAttribute(const QString& name) const;
    // Empty when absent.
    QString Attribute(const QString& name) const;
    // Replaces the value in place, or appends a new attribute at the end.
    void SetAttribute(const QString& name, const QString& value);
    const QList<QPair<QString, QString>>& Attributes() const { return m_attributes; }
    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }

    UIXmlNode& AppendChild(const QString& name);
    void AppendChild(UIXmlNode child);
    const std::vector<std::unique_ptr<UIXmlNode>>& Children() const { return m_children; }
    int ChildCount() const { return int(m_children.size()); }
    // Direct children with that name, in order.
    std::vector<const UIXmlNode*> ChildElements(const QString& name) const;
    const UIXmlNode* FirstChild(const QString& name) const;
    // The first element of that name below this one, in document order; null when none.
    const UIXmlNode* FirstDescendant(const QString& name) const;
    // Every element of that name below this one, in document order.
    std::vector<const UIXmlNode*> Descendants(const QString& name) const;

private:
    void CollectDescendants(const QString& name, std::vector<const UIXmlNode*>& out) const;
    // The parsed copy's form (UIXmlParsedCopy.cpp).
    friend class ParsedCopyWriter;
    friend class ParsedCopyReader;

    QString m_name;
    QList<QPair<QString, QString>> m_attributes;
    QString m_text;
    std::vector<std::unique_ptr<UIXmlNode>> m_children;
};

// What the parser says when a file is not well-formed XML.
struct UIXmlError
{
    QString message;
    qint64 line = 0;
    qint64 column = 0;
    // The elements nest deeper than any customisation file does (kMaxUIXmlDepth).
    bool tooDeep = false;
    // Where ParseUIXmlFile set such a file aside; empty when it stayed where it was.
    QString keptAs;
};

// Customisation files nest a few levels per menu; a file nested deeper than this
// is refused as unreadable rather than read into a tree that every later walk
// would have to descend.
constexpr int kMaxUIXmlDepth = 64;

// Parses a whole document; false with the error filled in when the text is not
// well-formed (an empty or unreadable file included) or nests deeper than
// kMaxUIXmlDepth. Namespace prefixes are
// dropped from element names, as the files are read by local name.
bool ParseUIXml(QIODevice& device, UIXmlNode& root, UIXmlError& error);
// The same for a file. A file of the program's nested too deep would be refused
// at every start, so it is set aside as unreadable (SetUnreadableFileAside) and
// the error says where it went; a file only imported (`ownFile` false, the
// user's own source) is refused where it is.
bool ParseUIXmlFile(const QString& path, UIXmlNode& root, UIXmlError& error, bool ownFile = true);
// The document as the customisation files store it: UTF-8, indentation 4, no
// XML declaration.
QByteArray WriteUIXml(const UIXmlNode& root);
// Writes the document as a complete new file: the old file stays until the new
// one is whole. False when the file could not be written. Workspace files
// begin with the XML declaration, group files do not.
bool SaveUIXmlFile(const QString& path, const UIXmlNode& root, bool declaration = false);
// "Xml error: %1, line = %2, column = %3 \nwhile loading %4", and where the file
// was set aside when it was.
QString UIXmlErrorText(const UIXmlError& error, const QString& path);
// Renames a file that cannot be read aside as "<file>.unreadable" (numbered when
// that name is taken), so that it is kept but stands in no later start's way.
// The new path, or empty when the file could not be moved.
QString SetUnreadableFileAside(const QString& path);
// The report for such a file: the reason and where the file went.
QString SetAsideText(const QString& reason, const QString& aside);
