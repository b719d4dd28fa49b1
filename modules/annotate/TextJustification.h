#pragma once

#include "platform/drawing/db/OdDbText.h"

// The justifications a text or attribute may be given on the command line,
// by their keywords: Left, Center, Right, Middle, then TL ... BR.
struct TextJustification
{
    OdDb::TextHorzMode horizontal = OdDb::kTextLeft;
    OdDb::TextVertMode vertical = OdDb::kTextBase;
};
inline const char16_t* JustificationKeywords()
{
    return u"Left Center Right Middle TL TC TR ML MC MR BL BC BR";
}
TextJustification JustificationOfKeyword(int index);

// Places a text at `point` by its justification: the start point for left
// on the base line, the alignment point for the others.
void PlaceText(OdDbText& text, const TextJustification& justification, const OdGePoint3d& point,
               OdDbDatabase* database);
