#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

// A quick reader of settings files in the plain layout this program writes:
// an optional UTF-8 declaration, elements with attributes, blanks between
// them. It reads nothing it is unsure of: comments, text, a document type,
// processing instructions, namespaces, blanks inside attribute values (which
// XML would turn into spaces) or content that is not well-formed make it give
// up (Declined()), and the general XML reader reads the file instead. What it
// accepts it reads to the same attributes as the general reader.
//
// It walks the elements as QXmlStreamReader::readNextStartElement does; the
// attributes of the current start tag stay valid until the next call.
class PlainXmlSettingsReader
{
public:
    explicit PlainXmlSettingsReader(const QByteArray& bytes);

    // Past the declaration, to the document element's start tag.
    bool ReadDocumentStart();
    // To the next start tag inside the current element: false at the
    // element's end (or once the reader has given up).
    bool ReadNextStartElement();
    // After the document element: true when only blanks follow.
    bool ReadDocumentEnd();

    // The attributes of the current start tag: an absent one is a null view,
    // an empty one an empty view that is not null.
    QStringView Name() const { return View(m_name); }
    bool HasType() const { return m_type.present; }
    QStringView Type() const { return View(m_type); }
    QStringView Value() const { return View(m_value); }

    // Gives up: the caller's result is not to be used (the general reader
    // tells what is wrong).
    void RaiseError(const QString&) { Decline(); }
    bool Declined() const { return m_declined; }

private:
    struct Attribute
    {
        bool present = false;
        QString text;
    };
    static QStringView View(const Attribute& attribute)
    {
        if (!attribute.present)
            return {};
        return attribute.text.isEmpty() ? QStringView(u"") : QStringView(attribute.text);
    }

    void Decline() { m_declined = true; }
    bool AtEnd() const { return m_at >= m_end; }
    void SkipBlanks();
    bool ReadName(QByteArrayView& name);
    bool ReadStartTag();
    bool ReadEndTag();
    bool ReadAttributeValue(Attribute& into);
    bool DecodeValue(const char* begin, const char* end, QString& into);

    const char* m_at;
    const char* m_end;
    std::vector<QByteArrayView> m_open; // names of the elements not yet closed
    bool m_emptyElementOpen = false;    // the last start tag closed itself
    bool m_declined = false;
    Attribute m_name;
    Attribute m_type;
    Attribute m_value;
};
