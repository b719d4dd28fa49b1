#include "platform/drawing/db/OdDbTaggedText.h"

#include "platform/drawing/db/OdDbDxfFiler.h"

void OdDbTaggedText::setTag(const OdString& tag)
{
    assertWriteEnabled();
    m_tag = tag;
}

void OdDbTaggedText::setFlags(std::int16_t flags)
{
    assertWriteEnabled();
    m_flags = flags;
}

void OdDbTaggedText::dxfOutTagFields(OdDbDxfFiler* filer) const
{
    filer->wrString(2, m_tag);
    filer->wrInt16(70, m_flags);
    if (m_fieldLength != 0)
        filer->wrInt16(73, m_fieldLength);
    filer->wrInt16(74, static_cast<std::int16_t>(verticalMode()));
}

bool OdDbTaggedText::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 2:
        m_tag = filer->rdString();
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    case 73:
        m_fieldLength = filer->rdInt16();
        return true;
    case 74:
        setVerticalModeFromFile(filer->rdInt16());
        return true;
    default:
        return OdDbText::dxfInField(filer, code, subclass);
    }
}
