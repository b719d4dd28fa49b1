#include "platform/drawing/db/TextStyleFont.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {
// The filed flags: pitch and family in the low byte, the character set in
// the next, then italic and bold.
constexpr std::int32_t kFiledItalic = 0x01000000;
constexpr std::int32_t kFiledBold = 0x02000000;
} // namespace

OdTtfDescriptor TextStyleTtfDescriptor(const OdDbTextStyleTableRecord& style)
{
    OdString typeface;
    std::int32_t flags = 0;
    bool haveTypeface = false;
    bool haveFlags = false;
    for (OdResBufPtr rb = style.xData(OdString(u"ACAD")); !rb.isNull(); rb = rb->next()) {
        if (rb->restype() == 1000 && !haveTypeface) {
            typeface = rb->getString();
            haveTypeface = true;
        } else if (rb->restype() == 1071 && !haveFlags) {
            flags = rb->getInt32();
            haveFlags = true;
        }
    }
    return OdTtfDescriptor(typeface, style.fileName(), (flags & kFiledBold) != 0, (flags & kFiledItalic) != 0,
                           (flags >> 8) & 0xFF, flags & 0xFF);
}
