#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>

// A TrueType font as a text style asks for it: the face's flags (bold,
// italic, character set and pitch), its file's name and its typeface.
class OdTtfDescriptor
{
public:
    static constexpr std::uint32_t kBold = 0x1;
    static constexpr std::uint32_t kItalic = 0x2;

    OdTtfDescriptor() = default;
    OdTtfDescriptor(const OdString& typeface, const OdString& fileName, bool bold = false, bool italic = false,
                    int charset = 0, int pitchAndFamily = 0)
        : m_flags((bold ? kBold : 0u) | (italic ? kItalic : 0u) | (std::uint32_t(charset & 0xFF) << 8) |
                  (std::uint32_t(pitchAndFamily & 0xFF) << 16)),
          m_fileName(fileName), m_typeface(typeface)
    {}

    std::uint32_t flags() const { return m_flags; }
    void setFlags(std::uint32_t flags) { m_flags = flags; }
    bool isBold() const { return (m_flags & kBold) != 0; }
    bool isItalic() const { return (m_flags & kItalic) != 0; }
    const OdString& fileName() const { return m_fileName; }
    void setFileName(const OdString& name) { m_fileName = name; }
    const OdString& typeface() const { return m_typeface; }
    void setTypeFace(const OdString& name) { m_typeface = name; }

private:
    std::uint32_t m_flags = 0;
    OdString m_fileName;
    OdString m_typeface;
};
