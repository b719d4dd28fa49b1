/*
 * Maps a justification keyword's index to a pair of text modes and applies such a pair to a text
 * at a point.
 */
#include "modules/annotate/TextJustification.h"

TextJustification JustificationOfKeyword(int index)
{
    // The order must match the keyword list whose index is passed in: 5, for example, gives top
    // centre.
    static constexpr TextJustification kTable[] = {
        {OdDb::kTextLeft, OdDb::kTextBase},      {OdDb::kTextCenter, OdDb::kTextBase},
        {OdDb::kTextRight, OdDb::kTextBase},     {OdDb::kTextMid, OdDb::kTextBase},
        {OdDb::kTextLeft, OdDb::kTextTop},       {OdDb::kTextCenter, OdDb::kTextTop},
        {OdDb::kTextRight, OdDb::kTextTop},      {OdDb::kTextLeft, OdDb::kTextVertMid},
        {OdDb::kTextCenter, OdDb::kTextVertMid}, {OdDb::kTextRight, OdDb::kTextVertMid},
        {OdDb::kTextLeft, OdDb::kTextBottom},    {OdDb::kTextCenter, OdDb::kTextBottom},
        {OdDb::kTextRight, OdDb::kTextBottom},
    };
    // An index outside the table, such as -1, gives a default-made justification.
    if (index < 0 || index >= int(std::size(kTable)))
        return {};
    return kTable[index];
}

void PlaceText(OdDbText& text, const TextJustification& justification, const OdGePoint3d& point, OdDbDatabase* database)
{
    text.setHorizontalMode(justification.horizontal);
    text.setVerticalMode(justification.vertical);
    text.setPosition(point);
    // Left baseline text is placed by its position alone; other modes hang from the alignment
    // point, from which adjustAlignment works out the position.
    if (justification.horizontal != OdDb::kTextLeft || justification.vertical != OdDb::kTextBase) {
        text.setAlignmentPoint(point);
        text.adjustAlignment(database);
    }
}
