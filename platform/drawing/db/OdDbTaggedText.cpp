/*
 * Reads and writes the groups that a tagged text adds to a plain one, telling apart codes that
 * both use by the subclass they stand in. dxfInFields resets the reading state before the text's
 * own reading starts. Trailer groups kept by dxfInField go out again through dxfOutTagFields.
 */
#include "platform/drawing/db/OdDbTaggedText.h"

#include "platform/drawing/db/DxfItemFiler.h"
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
    // 0 stands for no field length and is left out.
    if (m_fieldLength != 0)
        filer->wrInt16(73, m_fieldLength);
    filer->wrInt16(74, static_cast<std::int16_t>(verticalMode()));
    if (filer->filerType() == 1 && filer->dwgVersion() >= OdDb::vAC32) {
        for (const DxfItem& item : m_r2018Trailer)
            dxfWriteItem(filer, item);
    }
}

OdResult OdDbTaggedText::dxfInFields(OdDbDxfFiler* filer)
{
    m_textFieldsWithTag = false;
    if (filer->filerType() == 1)
        m_r2018Trailer.clear();
    return OdDbText::dxfInFields(filer);
}

bool OdDbTaggedText::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    static const OdString kTextSubclass(u"AcDbText");
    if (!subclass.isEmpty() && subclass != kTextSubclass) {
        if (code == 50 || code == 41 || code == 51 || code == 7)
            m_textFieldsWithTag = true;
        // Passed on to OdDbText, a trailer 72 would replace the horizontal mode. After a 50, 41,
        // 51 or 7 outside the text's subclass, these codes are the text's own and do go there.
        if ((code == 71 || code == 72 || code == 11) && !m_textFieldsWithTag && filer->filerType() == 1 &&
            filer->dwgVersion() >= OdDb::vAC32) {
            m_r2018Trailer.push_back(dxfReadItem(filer, code));
            return true;
        }
    }
    switch (code) {
    case 2:
        m_tag = filer->rdString();
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    // Must be caught before OdDbText sees it, where 73 is the vertical mode.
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
