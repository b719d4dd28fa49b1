/*
 * Reads a narrow form of XML straight from a byte buffer, one start tag at a time, and declines
 * whatever falls outside it, such as text between elements, comments or unknown attributes. The
 * caller begins with ReadDocumentStart, walks the elements with ReadNextStartElement and ends with
 * ReadDocumentEnd, which tells whether the whole input was taken. One cursor moves forward through
 * all of this, while a stack of open names pairs end tags with start tags. The three attribute
 * slots are refilled by each start tag.
 */
#include "profiles/PlainXmlSettingsReader.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNamePart(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A character XML allows in a document. C1 controls are allowed too, but the
// general reader's view of them is not worth the doubt: they decline.
bool IsPlainCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of an entity or character reference (the text between "&"
// and ";"), or 0 for one the reader does not take.
char32_t Referenced(QByteArrayView reference)
{
    if (reference == "amp")
        return U'&';
    if (reference == "lt")
        return U'<';
    if (reference == "gt")
        return U'>';
    if (reference == "quot")
        return U'"';
    if (reference == "apos")
        return U'\'';
    // Eight characters fit the longest useful form, "#x10FFFF", and leave at most seven decimal or
    // six hex digits, so the sum below cannot overflow.
    if (reference.size() < 2 || reference.size() > 8 || reference[0] != '#')
        return 0;
    const bool hex = reference[1] == 'x';
    const QByteArrayView digits = reference.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return 0;
    char32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        // "#x41" gives 4, then 4 * 16 + 1 = 65, the letter A.
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    return IsPlainCharacter(code) ? code : 0;
}

} // namespace

// Only pointers into the bytes are kept, so the array must outlive the reader and stay unchanged.
PlainXmlSettingsReader::PlainXmlSettingsReader(const QByteArray& bytes)
    : m_at(bytes.constData()), m_end(bytes.constData() + bytes.size())
{
    m_open.reserve(16);
}

void PlainXmlSettingsReader::SkipBlanks()
{
    while (m_at < m_end && IsBlank(*m_at))
        ++m_at;
}

bool PlainXmlSettingsReader::ReadName(QByteArrayView& name)
{
    const char* begin = m_at;
    if (AtEnd() || !IsNameStart(*m_at))
        return false;
    ++m_at;
    while (m_at < m_end && IsNamePart(*m_at))
        ++m_at;
    // A view into the input, not a copy.
    name = QByteArrayView(begin, m_at - begin);
    return true;
}

bool PlainXmlSettingsReader::ReadDocumentStart()
{
    // The declaration may be absent, but only this exact spelling is skipped. Any other leaves
    // "<?" at the cursor, and ReadStartTag fails on it because "?" cannot start a name.
    static constexpr QByteArrayView kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (QByteArrayView(m_at, m_end - m_at).startsWith(kDeclaration))
        m_at += kDeclaration.size();
    SkipBlanks();
    if (AtEnd() || *m_at != '<' || !ReadStartTag()) {
        Decline();
        return false;
    }
    return true;
}

// False means either that the current element has ended or that the document was declined;
// ReadDocumentEnd tells the two apart at the end. Every element opened needs its own call that
// answers false, also one written as an empty tag.
bool PlainXmlSettingsReader::ReadNextStartElement()
{
    if (m_declined)
        return false;
    // "<a/>" has no end tag to read, so its end is reported from the flag and the cursor stays
    // where it is.
    if (m_emptyElementOpen) {
        m_emptyElementOpen = false;
        return false;
    }
    SkipBlanks();
    if (m_end - m_at >= 2 && m_at[0] == '<' && m_at[1] == '/') {
        if (!ReadEndTag())
            Decline();
        return false;
    }
    if (!AtEnd() && *m_at == '<' && ReadStartTag())
        return true;
    Decline();
    return false;
}

bool PlainXmlSettingsReader::ReadDocumentEnd()
{
    // Blanks may follow the root element; anything else there, even a comment, makes the answer
    // false.
    SkipBlanks();
    return !m_declined && AtEnd() && m_open.empty() && !m_emptyElementOpen;
}

bool PlainXmlSettingsReader::ReadEndTag()
{
    m_at += 2;
    QByteArrayView name;
    if (!ReadName(name))
        return false;
    SkipBlanks();
    // The emptiness test must come before back(), which needs an element. Names are compared byte
    // for byte, so "</A>" does not close "<a>".
    if (AtEnd() || *m_at != '>' || m_open.empty() || m_open.back() != name)
        return false;
    ++m_at;
    m_open.pop_back();
    return true;
}

bool PlainXmlSettingsReader::ReadStartTag()
{
    ++m_at; // '<'
    QByteArrayView tag;
    if (!ReadName(tag))
        return false;
    // The slots are shared by all tags: the values of an element are gone once its first child has
    // been read.
    for (Attribute* attribute : {&m_name, &m_type, &m_value}) {
        attribute->present = false;
        attribute->text.truncate(0); // keeps the buffer for the next tag
    }
    for (;;) {
        const char* beforeBlanks = m_at;
        SkipBlanks();
        if (AtEnd())
            return false;
        if (*m_at == '>') {
            ++m_at;
            m_open.push_back(tag);
            m_emptyElementOpen = false;
            return true;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return false;
            m_at += 2;
            // The name is not put on the stack, since no end tag will come to take it off.
            m_emptyElementOpen = true;
            return true;
        }
        if (m_at == beforeBlanks) // attributes are apart from the name and each other
            return false;
        QByteArrayView name;
        if (!ReadName(name))
            return false;
        // Only the attributes the format has: any other (a namespace among
        // them) is the general reader's to judge.
        Attribute* slot = name == "name" ? &m_name : name == "type" ? &m_type : name == "value" ? &m_value : nullptr;
        // An attribute given twice is refused too, as XML forbids it.
        if (slot == nullptr || slot->present)
            return false;
        SkipBlanks();
        if (AtEnd() || *m_at != '=')
            return false;
        ++m_at;
        SkipBlanks();
        if (!ReadAttributeValue(*slot))
            return false;
    }
}

bool PlainXmlSettingsReader::ReadAttributeValue(Attribute& into)
{
    if (AtEnd() || (*m_at != '"' && *m_at != '\''))
        return false;
    const char quote = *m_at++;
    const char* begin = m_at;
    bool plain = true; // ASCII without references
    while (m_at < m_end && *m_at != quote) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and fail the
        // control character test below without this cast.
        const auto c = static_cast<unsigned char>(*m_at);
        // A blank other than a space would become a space in XML's view,
        // "<" is an error.
        if (c < 0x20 || c == '<')
            return false;
        if (c == '&' || c >= 0x80)
            plain = false;
        ++m_at;
    }
    if (AtEnd())
        return false;
    const char* end = m_at++;
    // Set for an empty value as well, so value="" differs from a missing attribute.
    into.present = true;
    if (plain) {
        into.text.append(QLatin1StringView(begin, end - begin));
        return true;
    }
    return DecodeValue(begin, end, into.text);
}

// Takes references and the text between them in turn: "a&lt;b" is the run "a", the character "<"
// and the run "b".
bool PlainXmlSettingsReader::DecodeValue(const char* begin, const char* end, QString& into)
{
    const char* at = begin;
    while (at < end) {
        if (*at == '&') {
            const char* semicolon = std::find(at, end, ';');
            if (semicolon == end)
                return false;
            const char32_t c = Referenced(QByteArrayView(at + 1, semicolon - at - 1));
            if (c == 0)
                return false;
            const char32_t units[] = {c};
            // A code above U+FFFF becomes two UTF-16 units here.
            into.append(QString::fromUcs4(units, 1));
            at = semicolon + 1;
            continue;
        }
        // "&" is never part of a multi-byte UTF-8 sequence, so a cut here cannot split a
        // character.
        const char* runEnd = std::find(at, end, '&');
        // A byte order mark inside a value is a character like any other.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString run = decoder(QByteArrayView(at, runEnd - at));
        if (decoder.hasError())
            return false;
        // Checked as whole code points: the surrogate halves of a character above U+FFFF would
        // each be refused.
        for (const char32_t c : QStringView(run).toUcs4()) {
            if (!IsPlainCharacter(c))
                return false;
        }
        into.append(run);
        at = runEnd;
    }
    return true;
}
