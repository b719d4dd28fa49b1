/*
 * Converts handles between 64-bit numbers and hexadecimal text; ascii wraps getIntoAsciiBuffer,
 * whose output the parsing constructor reads back to the same value.
 */
#include "platform/drawing/OdDbHandle.h"

OdDbHandle::OdDbHandle(const OdString& hex)
{
    const int length = hex.getLength();
    if (length == 0 || length > 16)
        return;
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i) {
        const OdChar c = hex.getAt(i);
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    // Stored only once every digit has passed, so a bad character leaves the handle null: "1F"
    // gives 31, "1G" gives 0.
    m_value = value;
}

OdString OdDbHandle::ascii() const
{
    OdChar buffer[17];
    getIntoAsciiBuffer(buffer);
    return OdString(buffer);
}

void OdDbHandle::getIntoAsciiBuffer(OdChar* buffer) const
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    OdChar reversed[16];
    int n = 0;
    std::uint64_t value = m_value;
    // Digits come out lowest first; testing after the body lets zero still yield "0".
    do {
        reversed[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        buffer[i] = reversed[n - 1 - i];
    buffer[n] = 0;
}
