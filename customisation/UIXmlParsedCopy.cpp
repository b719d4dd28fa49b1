#include "customisation/UIXmlParsedCopy.h"

#include "customisation/UIXmlNode.h"
#include "customisation/FileStamp.h"
#include "shared/PrivateFiles.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// The copy's form: numbers as this machine holds them (the copy never leaves
// it; one from another kind of machine fails its mark and is made again),
// every distinct text once in a table, and the tree as indexes into it, so
// that reading it makes each text once and the tree shares them.
constexpr quint32 kParsedCopyMark = 0x4F555854;
// Raised whenever the form changes: an older copy is made again.
constexpr quint32 kParsedCopyVersion = 1;
// How long ago a file must have last been written for a copy of it to be kept.
constexpr qint64 kSettledMs = 2000;

QString CopyPath(const QString& path, const QString& folder)
{
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QString::fromLatin1(key) + QStringLiteral(".uitree"));
}

} // namespace

// Writes and reads the copy; friends of UIXmlNode, which they fill directly.
class ParsedCopyWriter
{
public:
    QByteArray Write(const QString& path, const FileStamp& stamp, const UIXmlNode& root)
    {
        Collect(path);
        CollectTexts(root);
        Number(kParsedCopyMark);
        Number(kParsedCopyVersion);
        Number(quint32(m_table.size()));
        for (const QString& text : m_table) {
            Number(quint32(text.size()));
            m_out.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        }
        Number(m_index.value(path));
        m_out.append(reinterpret_cast<const char*>(&stamp), sizeof stamp);
        Node(root);
        return m_out;
    }

private:
    void Collect(const QString& text)
    {
        if (!m_index.contains(text)) {
            m_index.insert(text, quint32(m_table.size()));
            m_table.append(text);
        }
    }
    void CollectTexts(const UIXmlNode& node)
    {
        Collect(node.m_name);
        for (const auto& [name, value] : node.m_attributes) {
            Collect(name);
            Collect(value);
        }
        Collect(node.m_text);
        for (const auto& child : node.m_children)
            CollectTexts(*child);
    }
    void Number(quint32 value) { m_out.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Node(const UIXmlNode& node)
    {
        Number(m_index.value(node.m_name));
        Number(quint32(node.m_attributes.size()));
        for (const auto& [name, value] : node.m_attributes) {
            Number(m_index.value(name));
            Number(m_index.value(value));
        }
        Number(m_index.value(node.m_text));
        Number(quint32(node.m_children.size()));
        for (const auto& child : node.m_children)
            Node(*child);
    }

    QHash<QString, quint32> m_index;
    QList<QString> m_table;
    QByteArray m_out;
};

class ParsedCopyReader
{
public:
    explicit ParsedCopyReader(const QByteArray& bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {}

    // The tree, when the copy is whole, of this form, and made from `path` as it is now.
    bool Read(const QString& path, const FileStamp& stamp, UIXmlNode& root)
    {
        quint32 mark = 0;
        quint32 version = 0;
        quint32 texts = 0;
        if (!Number(mark) || mark != kParsedCopyMark || !Number(version) || version != kParsedCopyVersion ||
            !Number(texts) || texts > Left() / sizeof(quint32))
            return false;
        m_table.reserve(qsizetype(texts));
        for (quint32 i = 0; i < texts; ++i) {
            quint32 length = 0;
            if (!Number(length) || length > Left() / sizeof(QChar))
                return false;
            QString text(qsizetype(length), Qt::Uninitialized);
            std::memcpy(text.data(), m_at, length * sizeof(QChar));
            m_at += length * sizeof(QChar);
            m_table.append(std::move(text));
        }
        const QString* keptPath = nullptr;
        FileStamp kept;
        if (!Text(keptPath) || *keptPath != path || Left() < sizeof kept)
            return false;
        std::memcpy(&kept, m_at, sizeof kept);
        m_at += sizeof kept;
        if (!(kept == stamp))
            return false;
        UIXmlNode read;
        if (!Node(read, 0) || m_at != m_end)
            return false;
        root = std::move(read);
        return true;
    }

private:
    std::size_t Left() const { return std::size_t(m_end - m_at); }
    bool Number(quint32& value)
    {
        if (Left() < sizeof value)
            return false;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    bool Text(const QString*& text)
    {
        quint32 index = 0;
        if (!Number(index) || index >= quint32(m_table.size()))
            return false;
        text = &m_table[qsizetype(index)];
        return true;
    }
    bool Node(UIXmlNode& node, int depth)
    {
        const QString* text = nullptr;
        quint32 count = 0;
        // Counts larger than what is left are a damaged copy, not room to take.
        if (depth > kMaxUIXmlDepth || !Text(text) || !Number(count) || count > Left() / (2 * sizeof(quint32)))
            return false;
        node.m_name = *text;
        node.m_attributes.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            const QString* name = nullptr;
            const QString* value = nullptr;
            if (!Text(name) || !Text(value))
                return false;
            node.m_attributes.append({*name, *value});
        }
        if (!Text(text) || !Number(count) || count > Left() / (4 * sizeof(quint32)))
            return false;
        node.m_text = *text;
        node.m_children.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            auto child = std::make_unique<UIXmlNode>();
            if (!Node(*child, depth + 1))
                return false;
            node.m_children.push_back(std::move(child));
        }
        return true;
    }

    const char* m_at;
    const char* m_end;
    QList<QString> m_table;
};

namespace {

bool ReadCopy(const QString& copyPath, const QString& path, const FileStamp& stamp, UIXmlNode& root)
{
    QFile file(copyPath);
    return file.open(QIODevice::ReadOnly) && ParsedCopyReader(file.readAll()).Read(path, stamp, root);
}

void WriteCopy(const QString& copyPath, const QString& path, const FileStamp& stamp, const UIXmlNode& root)
{
    if (!QDir().mkpath(QFileInfo(copyPath).absolutePath()))
        return;
    const QByteArray bytes = ParsedCopyWriter().Write(path, stamp, root);
    QSaveFile file(copyPath);
    // The copy tells what the user's customisation holds: the user's alone.
    if (!file.open(QIODevice::WriteOnly) || !MakePrivate(file) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

namespace {

// `setAside` as ParseUIXmlFile's `ownFile`.
bool ParseKeepingParsedCopy(const QString& path, const QString& folder, UIXmlNode& root, UIXmlError& error,
                            bool setAside)
{
    FileStamp before;
    if (folder.isEmpty() || !FileStampOf(path, before))
        return ParseUIXmlFile(path, root, error, setAside);
    const QString copyPath = CopyPath(path, folder);
    if (ReadCopy(copyPath, path, before, root))
        return true;
    if (!ParseUIXmlFile(path, root, error, setAside))
        return false;
    // A file that changed while it was read is parsed again at the next start.
    // So is one written in the last seconds: the system's file times are as
    // coarse as its clock's tick, and a write within the same tick that kept
    // the size would keep the times too; a later one gives a later time.
    FileStamp after;
    const qint64 settled = (QDateTime::currentMSecsSinceEpoch() - kSettledMs) * 1000000;
    if (FileStampOf(path, after) && after == before && before.modified < settled)
        WriteCopy(copyPath, path, before, root);
    return true;
}

} // namespace

bool ParseUIXmlFileKeepingParsedCopy(const QString& path, const QString& folder, UIXmlNode& root, UIXmlError& error)
{
    return ParseKeepingParsedCopy(path, folder, root, error, true);
}

struct UIXmlFilesParsedAhead::Files
{
    struct File
    {
        QString path;
        // The file's stamp before it was parsed; false when it was not there.
        bool there = false;
        FileStamp stamp;
        bool parsed = false;
        bool taken = false;
        UIXmlNode root;
        UIXmlError error;
    };
    std::vector<File> files;
    std::thread thread;

    void Wait()
    {
        if (thread.joinable())
            thread.join();
    }
};

UIXmlFilesParsedAhead::UIXmlFilesParsedAhead(const QStringList& paths, const QString& folder)
    : m_files(std::make_unique<Files>())
{
    for (const QString& path : paths)
        if (!path.isEmpty())
            m_files->files.emplace_back().path = path;
    m_files->thread = std::thread([files = m_files.get(), folder] {
        for (Files::File& file : files->files) {
            try {
                file.there = FileStampOf(file.path, file.stamp);
                // A file that fails is left where it is, for the window's
                // thread to parse again and set aside as it does.
                if (file.there)
                    file.parsed = ParseKeepingParsedCopy(file.path, folder, file.root, file.error, false);
            } catch (...) {
                // Out of memory on the way: the window's thread parses the file as before.
                file.there = false;
            }
        }
    });
}

UIXmlFilesParsedAhead::~UIXmlFilesParsedAhead()
{
    m_files->Wait();
}

void UIXmlFilesParsedAhead::Wait()
{
    m_files->Wait();
}

bool UIXmlFilesParsedAhead::Take(const QString& path, UIXmlNode& root)
{
    m_files->Wait();
    for (Files::File& file : m_files->files) {
        if (file.taken || file.path != path)
            continue;
        file.taken = true;
        if (!file.there || !file.parsed)
            return false;
        FileStamp now;
        if (!FileStampOf(path, now) || !(now == file.stamp))
            return false;
        root = std::move(file.root);
        return true;
    }
    return false;
}
