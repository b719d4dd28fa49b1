/*
 * Converts between what is typed or shown for colours and lineweights and the values a drawing
 * stores. The parsers ignore outer blanks and case and return an empty optional for text they do
 * not accept, leaving any message to the caller. One table of names serves both the reading and
 * the showing of index colours, and one list of weights, in rising order, settles how a typed
 * millimetre value is rounded.
 */
#include "modules/layers/PropertyValues.h"

#include <QLocale>

namespace PropertyValues {

namespace {

// Ties a colour name to its index. Names are stored in lower case because ParseColour lowers the
// typed text before it compares.
struct NamedColour
{
    const char* name;
    std::int16_t index;
};

// The colours with names of their own; other indexes go by number.
constexpr std::array<NamedColour, 9> kNamedColours{{
    {"red", 1},
    {"yellow", 2},
    {"green", 3},
    {"cyan", 4},
    {"blue", 5},
    {"magenta", 6},
    {"white", 7},
    {"bylayer", 256},
    {"byblock", 0},
}};

} // namespace

// Accepts a number or a name: "Red" gives 1, "42" gives 42, "300" gives nothing. The by-layer and
// by-block values are refused at the end, so the number 256 and the name "bylayer" are treated
// alike.
std::optional<std::int16_t> ParseColour(const QString& text, bool allowByValues)
{
    const QString typed = text.trimmed().toLower();
    std::optional<std::int16_t> found;
    bool number = false;
    const int value = typed.toInt(&number);
    if (number && value >= 0 && value <= 256)
        found = static_cast<std::int16_t>(value);
    for (const NamedColour& colour : kNamedColours)
        if (typed == QLatin1String(colour.name))
            found = colour.index;
    if (found && !allowByValues && (*found == 0 || *found == 256))
        return std::nullopt;
    return found;
}

std::optional<OdCmColor> ParseLayerColour(const QString& text)
{
    // An index or name is tried first, so a lone "5" is index 5 and not the start of a true
    // colour.
    if (const std::optional<std::int16_t> index = ParseColour(text, false)) {
        OdCmColor colour;
        colour.setColorIndex(*index);
        return colour;
    }
    QString typed = text.trimmed();
    // The prefix is added when missing, so "255,128,0" and "rgb:255,128,0" reach the same reader.
    // A text that the reader takes but that is not a true colour is still refused below.
    if (!typed.startsWith(QLatin1String("RGB:"), Qt::CaseInsensitive))
        typed.prepend(QLatin1String("RGB:"));
    OdCmEntityColor trueColour;
    if (odcmColorFromText(OdString(typed), trueColour) && trueColour.isByColor())
        return OdCmColor(trueColour);
    return std::nullopt;
}

QString ColourName(const OdCmColor& colour)
{
    if (colour.isByColor())
        return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    return ColourName(colour.colorIndex());
}

QString ColourName(std::int16_t index)
{
    if (index == 256)
        return QStringLiteral("BYLAYER");
    if (index == 0)
        return QStringLiteral("BYBLOCK");
    // The two by-values are already answered above, so this loop serves 1 to 7. Any other index is
    // shown as its bare number.
    for (const NamedColour& colour : kNamedColours)
        if (colour.index == index)
            return QStringLiteral("%1 (%2)").arg(index).arg(QLatin1String(colour.name));
    return QString::number(index);
}

const std::array<OdDb::LineWeight, 24>& StandardWeights()
{
    // The order must stay rising, since ParseLineWeight takes the first weight that is large
    // enough.
    static constexpr std::array<OdDb::LineWeight, 24> kWeights{
        OdDb::kLnWt000, OdDb::kLnWt005, OdDb::kLnWt009, OdDb::kLnWt013, OdDb::kLnWt015, OdDb::kLnWt018,
        OdDb::kLnWt020, OdDb::kLnWt025, OdDb::kLnWt030, OdDb::kLnWt035, OdDb::kLnWt040, OdDb::kLnWt050,
        OdDb::kLnWt053, OdDb::kLnWt060, OdDb::kLnWt070, OdDb::kLnWt080, OdDb::kLnWt090, OdDb::kLnWt100,
        OdDb::kLnWt106, OdDb::kLnWt120, OdDb::kLnWt140, OdDb::kLnWt158, OdDb::kLnWt200, OdDb::kLnWt211};
    return kWeights;
}

std::optional<OdDb::LineWeight> ParseLineWeight(const QString& text, bool allowByValues)
{
    QString typed = text.trimmed().toLower();
    // When by-values are not allowed, these words fall through to the number test and are refused
    // there. "Default" is accepted in either case.
    if (allowByValues && (typed == u"bylayer" || typed == u"bl"))
        return OdDb::kLnWtByLayer;
    if (allowByValues && (typed == u"byblock" || typed == u"bb"))
        return OdDb::kLnWtByBlock;
    if (typed == u"default" || typed == u"d")
        return OdDb::kLnWtByLwDefault;
    if (typed.endsWith(QLatin1String("mm")))
        typed.chop(2);
    bool number = false;
    const double millimetres = QLocale::c().toDouble(typed.trimmed(), &number);
    // Written as a negated comparison so that NaN is refused along with negative numbers. The
    // small allowance keeps a typed 2.11 from failing through rounding.
    if (!number || !(millimetres >= 0.0) || millimetres > 2.11 + 1e-9)
        return std::nullopt;
    // Hundredths of a millimetre, rounded up to the next stored weight so
    // that a typed weight never draws thinner than asked.
    const double hundredths = millimetres * 100.0;
    // The stored values are hundredths of a millimetre, so 0.22 becomes 22 and takes 25, shown as
    // 0.25 mm. The tolerance keeps a rounding error in the product from pushing an exact weight up
    // to the next one.
    for (OdDb::LineWeight weight : StandardWeights())
        if (double(weight) >= hundredths - 1e-6)
            return weight;
    return OdDb::kLnWt211;
}

QString LineWeightName(OdDb::LineWeight weight)
{
    switch (weight) {
    case OdDb::kLnWtByLayer:
        return QStringLiteral("ByLayer");
    case OdDb::kLnWtByBlock:
        return QStringLiteral("ByBlock");
    case OdDb::kLnWtByLwDefault:
        return QStringLiteral("Default");
    default:
        // The stored value is divided back to millimetres with two decimals: 25 gives "0.25 mm"
        // and 0 gives "0.00 mm".
        return QStringLiteral("%1 mm").arg(QString::number(int(weight) / 100.0, 'f', 2));
    }
}

} // namespace PropertyValues
