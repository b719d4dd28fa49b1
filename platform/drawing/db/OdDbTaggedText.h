#pragma once

#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbText.h"

// What an attribute and an attribute definition share: a text with a tag,
// the attribute flags and a field length. Each files them after its text
// in a subclass of its own; in either, 74 is the vertical mode and 73 the
// field length, in files with subclass markers and without alike.
class OdDbTaggedText : public OdDbText
{
public:
    OdString tag() const { return m_tag; }
    void setTag(const OdString& tag);
    // Attribute flags (70): 1 invisible, 2 constant, 4 verify, 8 preset.
    std::int16_t flags() const { return m_flags; }
    bool isInvisible() const { return (m_flags & 1) != 0; }
    void setFlags(std::int16_t flags);
    std::int16_t fieldLength() const { return m_fieldLength; }

protected:
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    // The tag, flags, field length and vertical mode, after the subclass marker.
    void dxfOutTagFields(OdDbDxfFiler* filer) const;

private:
    OdString m_tag;
    std::int16_t m_flags = 0;
    std::int16_t m_fieldLength = 0;
    // What an R2018 file puts after the tag's fields: the attribute's kind
    // (71), a flag (72) and the alignment point again (11). They share their
    // codes with the text's generation flags, horizontal mode and alignment
    // point, which that file gives in the text's own subclass; kept as filed
    // for the files of that version.
    DxfItemList m_r2018Trailer;
    // While reading: the tag's subclass held the text's own fields (rotation,
    // width, oblique angle, style), as a writer following the reference does.
    bool m_textFieldsWithTag = false;
};
