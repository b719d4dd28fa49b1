#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"

#include <QString>

class DraftingSession;

// What TEXT, DTEXT and MTEXT share: the current text style's name and fixed
// height, the Style option's question, and the line under the first prompt.
struct CurrentTextStyle
{
    OdDbObjectId id;
    OdString name;
    // The style's own height; 0 when the text's height is asked.
    double fixedHeight = 0.0;
};

CurrentTextStyle TextStyleOf(const OdDbObjectId& id);
// Asks for a style by name; the current one stays when the name is unknown
// (with a message) or the answer is empty. A new style becomes TEXTSTYLE.
CurrentTextStyle AskTextStyle(const DraftingSession& session, const CurrentTextStyle& current);
// "Current text style:  "Standard"  Text height:  2.5000"
QString CurrentStyleLine(const CurrentTextStyle& style, double height);
