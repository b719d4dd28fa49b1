#include "modules/annotate/DimensionStyleValues.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QString>

#include <cmath>

namespace {

constexpr DimensionVariable kVariables[] = {
    {u"DIMSCALE", 40, false}, {u"DIMASZ", 41, false},  {u"DIMEXO", 42, false},  {u"DIMDLI", 43, false},
    {u"DIMEXE", 44, false},   {u"DIMTXT", 140, false}, {u"DIMCEN", 141, false}, {u"DIMLFAC", 144, false},
    {u"DIMGAP", 147, false},  {u"DIMTIH", 73, true},   {u"DIMTAD", 77, true},   {u"DIMZIN", 78, true},
    {u"DIMADEC", 179, true},  {u"DIMDEC", 271, true},
};

void Apply(DimensionStyleValues& values, int code, double value)
{
    if (!std::isfinite(value))
        return;
    switch (code) {
    case 40:
        if (value > 0)
            values.scale = value;
        break;
    case 41:
        if (value >= 0)
            values.arrowSize = value;
        break;
    case 42:
        values.extensionOffset = value;
        break;
    case 43:
        values.baselineSpacing = value;
        break;
    case 44:
        values.extensionBeyond = value;
        break;
    case 140:
        if (value > 0)
            values.textHeight = value;
        break;
    case 141:
        values.centreMark = value;
        break;
    case 144:
        if (value != 0)
            values.linearFactor = value;
        break;
    case 147:
        values.gap = value;
        break;
    case 73:
        values.textHorizontal = value != 0;
        break;
    case 77:
        values.textAbove = int(value);
        break;
    case 78:
        values.zeroSuppression = int(value);
        break;
    case 179:
        if (value >= 0 && value <= 8)
            values.angularDecimals = int(value);
        break;
    case 271:
        if (value >= 0 && value <= 8)
            values.decimals = int(value);
        break;
    default:
        break;
    }
}

// The variables the style record keeps, past its name and flags.
void ApplyStyle(DimensionStyleValues& values, OdDbObjectId styleId)
{
    OdDbObjectPtr style = styleId.openObject();
    if (style.isNull())
        return;
    bool inStyle = false;
    for (const DxfItem& item : style->fieldImage()) {
        if (item.code == 100) {
            inStyle = item.text == OdString(u"AcDbDimStyleTableRecord");
            continue;
        }
        if (!inStyle || item.code == 2 || item.code == 70)
            continue;
        if (item.kind == DxfValueKind::Real)
            Apply(values, item.code, item.x);
        else if (item.kind == DxfValueKind::Integer)
            Apply(values, item.code, double(item.integer));
        else if (item.code == 342 || item.code == 5 || item.code == 1)
            ; // the arrow block is named by the drawing's own variable below
    }
}

} // namespace

const DimensionVariable* DimensionVariables(std::size_t& count)
{
    count = std::size(kVariables);
    return kVariables;
}

DimensionStyleValues CurrentDimensionStyle(OdDbDatabase& database)
{
    DimensionStyleValues values;
    if (database.getMEASUREMENT() != 1) {
        // The imperial defaults.
        values.arrowSize = 0.18;
        values.extensionOffset = 0.0625;
        values.extensionBeyond = 0.18;
        values.textHeight = 0.18;
        values.gap = 0.09;
        values.decimals = 4;
        values.zeroSuppression = 0;
        values.textAbove = 0;
        values.textHorizontal = true;
        values.baselineSpacing = 0.38;
        values.centreMark = 0.09;
    }
    values.styleId = database.getDIMSTYLE();
    ApplyStyle(values, values.styleId);
    for (const DimensionVariable& variable : kVariables) {
        const double none = std::nan("");
        const double value = DrawingNumber(database, variable.name, none);
        if (!std::isnan(value))
            Apply(values, variable.code, value);
    }
    values.arrowBlock = DrawingText(database, u"DIMBLK", OdString());
    return values;
}

OdString DimensionStyleValues::format(double value, bool angle) const
{
    const int places = angle ? angularDecimals : decimals;
    QString text = QString::number(value, 'f', places);
    if ((zeroSuppression & 8) && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text.startsWith(QLatin1String("-")) && text.toDouble() == 0)
        text.remove(0, 1);
    if (angle)
        text += QChar(0x00B0);
    return OdString(text);
}
