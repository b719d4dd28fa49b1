/*
 * Gathers the numbers a dimension is drawn by and turns measured values into text. Values are
 * layered: defaults for the measurement system, then the style record, then either the drawing's
 * variables (for a new dimension) or the dimension's own extended data (for an existing one). The
 * layers meet in one setter keyed by group code, which leaves the earlier value standing when a
 * new one is unusable. StyleOverrides goes the other way and files the differences from the style,
 * which DimensionStyleOf can read back.
 */
#include "modules/annotate/DimensionStyleValues.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/DecimalZeroSuppression.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// The application whose extended data peers read a dimension's own values from.
constexpr const char16_t* kOverridesApp = u"ACAD";

// A code listed here needs an entry in ValuesByCode too, because StyleOverrides looks each one up
// with at(), which throws for a missing key. It also needs a case in Apply, or its value is
// ignored on reading.
constexpr DimensionVariable kVariables[] = {
    {u"DIMSCALE", 40, false}, {u"DIMASZ", 41, false},  {u"DIMEXO", 42, false},  {u"DIMDLI", 43, false},
    {u"DIMEXE", 44, false},   {u"DIMTXT", 140, false}, {u"DIMCEN", 141, false}, {u"DIMLFAC", 144, false},
    {u"DIMGAP", 147, false},  {u"DIMTIH", 73, true},   {u"DIMTAD", 77, true},   {u"DIMZIN", 78, true},
    {u"DIMADEC", 179, true},  {u"DIMDEC", 271, true},
};

// Sets one value by its group code. A value out of range is dropped, so what the layer below gave
// remains: a DIMSCALE of 0 over a style's 2 leaves 2. Unknown codes are ignored.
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
        // A factor of 0 would turn all measured lengths into 0; a negative one is let through.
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
            // Group 100 opens a subclass section. Codes are read only within the dimension style's
            // own section, since the same numbers may mean something else in another.
            inStyle = item.text == OdString(u"AcDbDimStyleTableRecord");
            continue;
        }
        if (!inStyle || item.code == 2 || item.code == 70)
            continue;
        if (item.kind == DxfValueKind::Real)
            Apply(values, item.code, item.x);
        else if (item.kind == DxfValueKind::Integer)
            Apply(values, item.code, double(item.integer));
        // The arrow block is named by the drawing's own variable.
    }
}

// The drawing's defaults for its measurement system, then the values the
// style record keeps.
DimensionStyleValues RecordValues(OdDbDatabase& database, OdDbObjectId styleId)
{
    DimensionStyleValues values;
    // The struct's initial values serve for a MEASUREMENT of 1; any other value replaces them with
    // these before the style is read.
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
    values.styleId = styleId;
    // Comes after the defaults, so a variable missing from the record keeps its default.
    ApplyStyle(values, styleId);
    return values;
}

} // namespace

const DimensionVariable* DimensionVariables(std::size_t& count)
{
    count = std::size(kVariables);
    return kVariables;
}

DimensionStyleValues CurrentDimensionStyle(OdDbDatabase& database)
{
    DimensionStyleValues values = RecordValues(database, database.getDIMSTYLE());
    for (const DimensionVariable& variable : kVariables) {
        // NaN stands for a variable without a number, because 0 is a real setting for several of
        // them, such as DIMTAD.
        const double none = std::nan("");
        const double value = DrawingNumber(database, variable.name, none);
        if (!std::isnan(value))
            Apply(values, variable.code, value);
    }
    values.arrowBlock = DrawingText(database, u"DIMBLK", OdString());
    return values;
}

DimensionStyleValues DimensionStyleOf(const OdDbDimension& dimension)
{
    OdDbDatabase* database = dimension.database();
    // Without a database there is neither style nor drawing variable to read, so the struct's
    // initial values are the answer.
    if (!database)
        return DimensionStyleValues();
    DimensionStyleValues values = RecordValues(*database, dimension.dimensionStyle());
    // (1001 ACAD) (1000 DSTYLE) (1002 {) code value ... (1002 })
    bool inList = false;
    // The list is read in pairs, and this tells which half comes next: 0 waits for a code, a
    // positive number is the code whose value follows, and -1 marks an unreadable code whose value
    // is skipped to stay in step. For example 1070 holding 40, then 1040 holding 2.0, sets the
    // scale to 2.
    int code = 0;
    for (OdResBufPtr rb = dimension.xData(kOverridesApp); !rb.isNull(); rb = rb->next()) {
        const int type = rb->restype();
        if (!inList) {
            inList = type == 1002 && rb->getString() == OdString(u"{");
            continue;
        }
        if (type == 1002)
            break;
        if (code == 0) {
            code = type == 1070 ? rb->getInt16() : -1;
            continue;
        }
        if (code > 0 && (type == 1040 || type == 1070 || type == 1071))
            Apply(values, code, type == 1040 ? rb->getDouble() : double(rb->getInt()));
        code = 0;
    }
    values.arrowBlock = DrawingText(*database, u"DIMBLK", OdString());
    return values;
}

OdResBufPtr StyleOverrides(OdDbDatabase& database, const DimensionStyleValues& inForce)
{
    // The comparison is with the style record alone, without the drawing's variables, as that is
    // what DimensionStyleOf starts from when it reads the list back.
    const std::map<int, double> style = ValuesByCode(RecordValues(database, inForce.styleId));
    const std::map<int, double> now = ValuesByCode(inForce);
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(kOverridesApp));
    OdResBufPtr tail = head;
    // Links the item behind the last one and moves the tail on, while `head` keeps the start of
    // the chain.
    auto append = [&tail](OdResBufPtr next) {
        tail->setNext(next.get());
        tail = next;
    };
    append(OdResBuf::newRb(1000, OdString(u"DSTYLE")));
    append(OdResBuf::newRb(1002, OdString(u"{")));
    bool any = false;
    for (const DimensionVariable& variable : kVariables) {
        const double value = now.at(variable.code);
        // The tolerance is relative above 1 and absolute below: 2.5 may differ by 2.5e-12, 0.18 by
        // 1e-12. Rounding noise therefore files no override.
        if (std::fabs(value - style.at(variable.code)) <= 1e-12 * std::max(1.0, std::fabs(value)))
            continue;
        any = true;
        append(OdResBuf::newRb(1070, std::int16_t(variable.code)));
        append(variable.integer ? OdResBuf::newRb(1070, std::int16_t(std::lround(value)))
                                : OdResBuf::newRb(1040, value));
    }
    append(OdResBuf::newRb(1002, OdString(u"}")));
    // The opening and closing items are built in any case; with no difference between them the
    // chain is dropped.
    return any ? head : OdResBufPtr();
}

std::map<int, double> ValuesByCode(const DimensionStyleValues& values)
{
    // Flags and whole numbers become doubles so that one comparison serves all. The arrow block
    // and style id have no number and are left out.
    return {{40, values.scale},
            {41, values.arrowSize},
            {42, values.extensionOffset},
            {43, values.baselineSpacing},
            {44, values.extensionBeyond},
            {140, values.textHeight},
            {141, values.centreMark},
            {144, values.linearFactor},
            {147, values.gap},
            {73, values.textHorizontal ? 1.0 : 0.0},
            {77, double(values.textAbove)},
            {78, double(values.zeroSuppression)},
            {179, double(values.angularDecimals)},
            {271, double(values.decimals)}};
}

OdString DimensionStyleValues::format(double value, bool angle) const
{
    const int places = angle ? angularDecimals : decimals;
    // An angle drops trailing zeros only: its leading zero is DIMAZIN's to drop.
    QString text =
        WithoutSuppressedZeros(QString::number(value, 'f', places), angle ? zeroSuppression & 8 : zeroSuppression);
    if (text.startsWith(QLatin1String("-")) && text.toDouble() == 0)
        text.remove(0, 1);
    if (angle)
        text += QChar(0x00B0);
    return OdString(text);
}
