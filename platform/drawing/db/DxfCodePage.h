#pragma once

#include "platform/drawing/OdString.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// The code page an older drawing's text is written in, as its header names
// it ($DWGCODEPAGE: "ANSI_1251", "DOS866" ...). The single-byte pages come
// from the table made from their published definitions
// (platform/tables/code_page_table.def); the multi-byte East Asian pages go
// through Qt's converters, which have them where Qt is built with ICU.
class DxfCodePage
{
public:
    // The most bytes one character takes in any page.
    static constexpr std::size_t kMaxBytes = 4;

    // The page a header names, compared without regard to case; null for a
    // page this build cannot convert (the caller keeps its default).
    static std::shared_ptr<const DxfCodePage> named(const OdString& headerName);
    // The Windows pages by their header names ("ANSI_1253" ...), single-byte
    // first: the ones other programs' readers know, which a writer may choose.
    static std::vector<OdString> windowsPageNames();

    virtual ~DxfCodePage() = default;

    // The operating system's number of the page (1252, 866, 932 ...).
    int number() const { return m_number; }
    // Text in this page; a byte the page leaves undefined reads as the
    // Latin-1 character of its value.
    virtual QString decode(std::string_view bytes) const = 0;
    // Writes the bytes of `c` in this page to `out` (room for kMaxBytes) and
    // answers how many; 0 when the page has no such character.
    virtual std::size_t encode(char16_t c, char* out) const = 0;

protected:
    explicit DxfCodePage(int number) : m_number(number) {}

private:
    int m_number;
};
