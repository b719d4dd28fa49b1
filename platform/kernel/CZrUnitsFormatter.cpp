/*
 * Turns typed text into numbers, angles and points, and turns those back into text in the
 * drawing's linear and angular units. The StringTo methods trim the text, parse it with the
 * helpers below and write their output only on success; the ToString methods settle the unit and
 * precision first and then format. Points are built from the real and angle conversions. A mode
 * outside its range or a negative precision means the database's setting, or a fixed default when
 * m_database is null. The last two methods move points between world and current UCS coordinates.
 */
#include "platform/kernel/CZrUnitsFormatter.h"

#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/DecimalZeroSuppression.h"
#include "platform/drawing/WrappedAngle.h"

#include <QRegularExpression>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;

// A plain C-locale decimal: an optional sign, digits with an optional point,
// an optional exponent; the whole text must be used and the value finite.
std::optional<double> ParseDecimal(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The pattern is needed because from_chars alone would also take words such as inf and nan.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    std::string ascii = text.toStdString();
    // from_chars accepts a leading minus but not a leading plus.
    if (ascii[0] == '+')
        ascii.erase(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number too large for a double, such as 1e999, comes back with an error code and is refused
    // here.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Inches written as "6", "6.5", "1/2", "6 1/2" or "6-1/2".
std::optional<double> ParseInches(const QString& text)
{
    // The whole part is optional and must be set off by spaces or a dash: 6-1/2 is captured as 6,
    // 1 and 2 and gives 6 + 1/2 = 6.5. Text without a slash goes on to ParseDecimal.
    static const QRegularExpression fraction(
        QStringLiteral("^\\s*(?:(\\d+(?:\\.\\d*)?)(?:\\s+|-))?(\\d+)/(\\d+)\\s*$"));
    const auto match = fraction.match(text);
    if (match.hasMatch()) {
        const double denominator = match.captured(3).toDouble();
        if (denominator == 0.0)
            return std::nullopt;
        const double whole = match.captured(1).isEmpty() ? 0.0 : match.captured(1).toDouble();
        return whole + match.captured(2).toDouble() / denominator;
    }
    return ParseDecimal(text);
}

// Feet and inches: 1', 1'6", 1'-6 1/2", or inches alone with or without ".
std::optional<double> ParseFeetInches(QString text)
{
    text = text.trimmed();
    // The sign is taken off first and applied to the total at the end, so -1'6" is -(12 + 6) = -18
    // and not -12 + 6.
    double sign = 1.0;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        sign = text.startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
        text = text.mid(1);
    }
    double feet = 0.0;
    const int quote = text.indexOf(QLatin1Char('\''));
    if (quote >= 0) {
        const auto parsed = ParseDecimal(text.left(quote));
        if (!parsed || *parsed < 0)
            return std::nullopt;
        feet = *parsed;
        text = text.mid(quote + 1).trimmed();
        // Behind the foot mark one dash is a mere separator, so 1'-6 1/2" is 12 + 6.5 = 18.5. A
        // second dash makes the inches negative and is refused below.
        if (text.startsWith(QLatin1Char('-')))
            text = text.mid(1);
    }
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    double inches = 0.0;
    if (!text.trimmed().isEmpty()) {
        const auto parsed = ParseInches(text);
        if (!parsed || *parsed < 0)
            return std::nullopt;
        inches = *parsed;
    } else if (quote < 0) {
        // Nothing behind a foot mark means zero inches, but without a foot mark there is no number
        // at all.
        return std::nullopt;
    }
    const double value = sign * (feet * 12.0 + inches);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString Fixed(double value, int precision)
{
    QString text = QString::number(value, 'f', std::max(0, precision));
    // A negative zero ("-0", "-0.00") loses its sign. Tested without a pattern:
    // values are formatted for every row the palette shows.
    if (text.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        // Just zeros may follow the sign, with the point at index 2: -0.004 at two digits prints
        // as -0.00 and becomes 0.00, while -0.04 keeps its sign.
        for (qsizetype i = 1; i < text.size() && zero; ++i)
            zero = text[i] == QLatin1Char('0') || (i == 2 && text[i] == QLatin1Char('.'));
        if (zero && text.size() >= 2 && text[1] == QLatin1Char('0') &&
            (text.size() == 2 || text[2] == QLatin1Char('.')))
            text.remove(0, 1);
    }
    return text;
}

// Degrees in degrees-minutes-seconds: precision 0 degrees, 1-2 minutes, 3-4
// seconds, beyond that decimals of the seconds.
QString DegreesMinutesSeconds(double degrees, int precision)
{
    const bool negative = degrees < 0;
    degrees = std::fabs(degrees);
    QString text;
    if (precision <= 0) {
        text = QString::number(std::llround(degrees)) + QLatin1Char('d');
    } else if (precision <= 2) {
        // The whole angle is rounded to minutes before it is split, so a carry reaches the
        // degrees: 29.9999 becomes 1800 minutes and prints as 30d0', not 29d60'.
        long long minutes = std::llround(degrees * 60.0);
        text = QStringLiteral("%1d%2'").arg(minutes / 60).arg(minutes % 60);
    } else {
        const int decimals = std::max(0, precision - 4);
        const double scale = std::pow(10.0, decimals);
        // The same rounding, in the smallest unit shown. Precision 5 means one decimal and a scale
        // of 10: 45.5125 degrees gives 1638450 tenths, hence 163845 whole seconds, printed as
        // 45d30'45.0".
        const long long units = std::llround(degrees * 3600.0 * scale);
        const long long wholeSeconds = units / static_cast<long long>(scale);
        const double seconds = double(wholeSeconds % 60) + double(units % static_cast<long long>(scale)) / scale;
        text = QStringLiteral("%1d%2'%3\"")
                   .arg(wholeSeconds / 3600)
                   .arg((wholeSeconds / 60) % 60)
                   .arg(QString::number(seconds, 'f', decimals));
    }
    return negative ? QLatin1Char('-') + text : text;
}

// "45", "45.5", "45d", "45d30'", "45d30'15.5\"" as degrees.
std::optional<double> ParseDegrees(QString text)
{
    // The d is required here, while minutes and seconds may each be left out. They are not limited
    // to 59, so 45d90' reads as 46.5.
    static const QRegularExpression dms(
        QStringLiteral("^([+-]?)(\\d+(?:\\.\\d*)?)d(?:(\\d+(?:\\.\\d*)?)')?(?:(\\d+(?:\\.\\d*)?)\")?$"),
        QRegularExpression::CaseInsensitiveOption);
    text = text.trimmed();
    const auto match = dms.match(text);
    if (match.hasMatch()) {
        double degrees =
            match.captured(2).toDouble() + match.captured(3).toDouble() / 60.0 + match.captured(4).toDouble() / 3600.0;
        // The sign covers the minutes and seconds too: -45d30' is -45.5.
        if (match.captured(1) == QStringLiteral("-"))
            degrees = -degrees;
        return degrees;
    }
    return ParseDecimal(text);
}

} // namespace

// A mode from 1 to 5 is taken as given, and other values ask for the drawing's LUNITS. If that is
// out of range too, or there is no database, the result is 2, the decimal form.
int CZrUnitsFormatter::LinearMode(int mode) const
{
    if (mode >= 1 && mode <= 5)
        return mode;
    const int drawing = m_database ? m_database->getLUNITS() : 2;
    return drawing >= 1 && drawing <= 5 ? drawing : 2;
}

// The cap of 8 also bounds the fraction modes of RealToString, where the precision is a power of
// two: 8 means steps of 1/256.
int CZrUnitsFormatter::LinearPrecision(int precision) const
{
    if (precision >= 0)
        return std::min(precision, 8);
    return m_database ? std::clamp<int>(m_database->getLUPREC(), 0, 8) : 4;
}

// Zero is a real mode here, unlike in LinearMode, so a caller who wants the drawing's AUNITS must
// pass a value outside 0 to 4, such as -1.
int CZrUnitsFormatter::AngularMode(int mode) const
{
    if (mode >= 0 && mode <= 4)
        return mode;
    const int drawing = m_database ? m_database->getAUNITS() : 0;
    return drawing >= 0 && drawing <= 4 ? drawing : 0;
}

int CZrUnitsFormatter::AngularPrecision(int precision) const
{
    if (precision >= 0)
        return std::min(precision, 8);
    return m_database ? std::clamp<int>(m_database->getAUPREC(), 0, 8) : 0;
}

// The value is combined with angles in radians and is not converted on the way.
double CZrUnitsFormatter::AngleBase() const
{
    return m_database ? m_database->getANGBASE() : 0.0;
}

bool CZrUnitsFormatter::Clockwise() const
{
    return m_database && m_database->getANGDIR() != 0;
}

OdGePoint3d CZrUnitsFormatter::LastPoint() const
{
    return m_database ? m_database->GetLASTPOINT() : OdGePoint3d();
}

int CZrUnitsFormatter::StringToInt(int& value, const CZrString& text) const
{
    const QString trimmed = text.toQString().trimmed();
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+$"));
    if (!form.match(trimmed).hasMatch())
        return OdRoadResult::kError;
    bool ok = false;
    const long long parsed = trimmed.toLongLong(&ok);
    // Reading into 64 bits first lets this check see 2147483648, one too many for an int. Still
    // longer numbers make toLongLong itself fail.
    if (!ok || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return OdRoadResult::kError;
    value = int(parsed);
    return OdRoadResult::kNormal;
}

// The unnamed flag has no effect. Feet and inches are tried only when engineering is set and the
// text is no plain decimal: 1'6" then gives 18, as a foot counts as 12 units.
int CZrUnitsFormatter::StringToReal(double& value, const CZrString& text, bool, bool engineering) const
{
    const QString trimmed = text.toQString().trimmed();
    if (auto parsed = ParseDecimal(trimmed)) {
        value = *parsed;
        return OdRoadResult::kNormal;
    }
    if (engineering) {
        if (auto parsed = ParseFeetInches(trimmed)) {
            value = *parsed;
            return OdRoadResult::kNormal;
        }
    }
    return OdRoadResult::kError;
}

// Tries the forms in order: a quarter letter, a bearing, a g or r suffix, then a number in the
// unit of the mode. The first two return early because ANGBASE and ANGDIR must not shift them.
int CZrUnitsFormatter::StringToAngle(double& radians, const CZrString& text, bool relative, int mode) const
{
    QString trimmed = text.toQString().trimmed();
    if (trimmed.isEmpty())
        return OdRoadResult::kError;
    const int units = AngularMode(mode);
    // A bare direction, as surveyor's units write the four quarters.
    static const QString kQuarters = QStringLiteral("ENWS");
    if (units == 4 && trimmed.size() == 1 && kQuarters.contains(trimmed.front().toUpper())) {
        // The letter's position is its number of quarter turns from east, so W at index 2 gives
        // pi. The order of the letters must stay as it is.
        radians = kQuarters.indexOf(trimmed.front().toUpper()) * kPi / 2.0;
        return OdRoadResult::kNormal;
    }
    // A bearing is absolute: north is straight up whatever ANGBASE says.
    static const QRegularExpression bearing(QStringLiteral("^([NS])\\s*(.*?)\\s*([EW])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = bearing.match(trimmed);
    if (match.hasMatch()) {
        // Nothing between the letters counts as zero degrees, so NE means due north.
        const auto degrees = match.captured(2).isEmpty() ? std::optional<double>(0.0) : ParseDegrees(match.captured(2));
        if (!degrees || *degrees < 0 || *degrees > 90)
            return OdRoadResult::kError;
        const bool north = match.captured(1).compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0;
        const bool east = match.captured(3).compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
        // Turns an angle measured from north or south into one measured from east: N 45 E is 90 -
        // 45 = 45, and S 30 W is 270 - 30 = 240.
        double fromEast =
            north ? (east ? 90.0 - *degrees : 90.0 + *degrees) : (east ? 270.0 + *degrees : 270.0 - *degrees);
        radians = WrappedAngle(fromEast * kPi / 180.0);
        return OdRoadResult::kNormal;
    }
    double value = 0.0;
    const QChar last = trimmed.back().toLower();
    if (last == QLatin1Char('g') || last == QLatin1Char('r')) {
        const auto parsed = ParseDecimal(trimmed.left(trimmed.size() - 1));
        if (!parsed)
            return OdRoadResult::kError;
        // The suffix overrides the mode. A half turn is 200 grads, so 50g is pi / 4.
        value = last == QLatin1Char('g') ? *parsed * kPi / 200.0 : *parsed;
    } else {
        std::optional<double> parsed;
        // A bare number is read in the mode's own unit, and text such as 45d fails here and is
        // then tried as degrees.
        if (units == 2 || units == 3)
            parsed = ParseDecimal(trimmed);
        if (parsed)
            value = units == 2 ? *parsed * kPi / 200.0 : *parsed;
        else if (auto degrees = ParseDegrees(trimmed))
            value = *degrees * kPi / 180.0;
        else
            return OdRoadResult::kError;
    }
    if (!std::isfinite(value))
        return OdRoadResult::kError;
    // With ANGBASE at 90 degrees and a clockwise ANGDIR, a typed 30 becomes 90 - 30 = 60 degrees.
    // The sum is not wrapped to one turn.
    if (!relative)
        value = AngleBase() + (Clockwise() ? -value : value);
    radians = value;
    return OdRoadResult::kNormal;
}

int CZrUnitsFormatter::StringToOrient(double& radians, const CZrString& text) const
{
    double value = 0.0;
    // Passing true for relative leaves ANGBASE and ANGDIR out of the result.
    if (StringToAngle(value, text, true) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    radians = value;
    return OdRoadResult::kNormal;
}

// The flags report how the point was written: 1 for a leading @, 2 for distance<angle, 3 for both
// and 0 for plain coordinates. No UCS conversion is made here.
int CZrUnitsFormatter::StringToPoint(OdGePoint3d& point, const CZrString& text, int* flags,
                                     const OdGePoint3d* base) const
{
    QString trimmed = text.toQString().trimmed();
    int kind = 0;
    OdGePoint3d origin;
    if (trimmed.startsWith(QLatin1Char('@'))) {
        kind |= 1;
        origin = base ? *base : LastPoint();
        trimmed = trimmed.mid(1).trimmed();
        // A lone @ stands for the origin itself: the given base or, without one, the last point.
        if (trimmed.isEmpty()) {
            point = origin;
            if (flags)
                *flags = kind;
            return OdRoadResult::kNormal;
        }
    }
    OdGePoint3d result;
    const int polar = trimmed.indexOf(QLatin1Char('<'));
    if (polar >= 0) {
        double distance = 0.0;
        double angle = 0.0;
        // The whole rest of the text must be an angle, so 10<45,5 is refused and not read as a
        // polar point with a height.
        if (StringToReal(distance, CZrString(trimmed.left(polar))) != OdRoadResult::kNormal ||
            StringToAngle(angle, CZrString(trimmed.mid(polar + 1))) != OdRoadResult::kNormal)
            return OdRoadResult::kError;
        kind |= 2;
        // Without @ the origin is still the default point, so one formula serves both cases. With
        // ANGBASE 0 and counter-clockwise degrees, @10<90 from (5, 5, 2) gives (5, 15, 2).
        result = OdGePoint3d(origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle), origin.z);
    } else {
        const QStringList parts = trimmed.split(QLatin1Char(','));
        if (parts.size() != 2 && parts.size() != 3)
            return OdRoadResult::kError;
        double coordinates[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < parts.size(); ++i)
            if (StringToReal(coordinates[i], CZrString(parts[i])) != OdRoadResult::kNormal)
                return OdRoadResult::kError;
        // A relative 2D point keeps the Z of its origin; an absolute one lies at 0.
        result = OdGePoint3d(origin.x + coordinates[0], origin.y + coordinates[1],
                             parts.size() == 3 ? origin.z + coordinates[2] : origin.z);
    }
    point = result;
    if (flags)
        *flags = kind;
    return OdRoadResult::kNormal;
}

int CZrUnitsFormatter::IntToString(CZrString& text, int value) const
{
    text = CZrString(QString::number(value));
    return OdRoadResult::kNormal;
}

// The zero suppression argument matters only in the decimal form; the other modes ignore it.
int CZrUnitsFormatter::RealToString(CZrString& text, double value, int mode, int precision, int zeroSuppression) const
{
    if (!std::isfinite(value))
        return OdRoadResult::kError;
    const int units = LinearMode(mode);
    const int digits = LinearPrecision(precision);
    QString result;
    switch (units) {
    case 1:
        result = QString::number(value, 'E', digits);
        break;
    case 3: {
        const bool negative = value < 0;
        const double magnitude = std::fabs(value);
        double feet = std::floor(magnitude / 12.0);
        double inches = magnitude - feet * 12.0;
        // Inches that would print as 12 carry into the feet: 23.999 at two digits splits into 1
        // foot and 11.999, which rounds to 12.00, so the text is 2'-0.00".
        if (Fixed(inches, digits) == Fixed(12.0, digits)) {
            feet += 1;
            inches = 0;
        }
        result = QStringLiteral("%1%2'-%3\"")
                     .arg(negative ? QStringLiteral("-") : QString())
                     .arg(feet)
                     .arg(Fixed(inches, digits));
        break;
    }
    case 4:
    case 5: {
        const bool negative = value < 0;
        const long long denominator = 1LL << digits;
        // Counts steps of 1/denominator, which are sixteenths only at precision 4. Rounding before
        // the split lets 0.97 become 16/16 and so a whole 1.
        long long sixteenths = std::llround(std::fabs(value) * double(denominator));
        long long whole = sixteenths / denominator;
        long long numerator = sixteenths % denominator;
        long long shown = denominator;
        // Halving is enough to reduce the fraction because the denominator is a power of two: 8/16
        // ends as 1/2.
        while (numerator != 0 && numerator % 2 == 0 && shown % 2 == 0) {
            numerator /= 2;
            shown /= 2;
        }
        const QString fraction = numerator ? QStringLiteral("%1/%2").arg(numerator).arg(shown) : QString();
        if (units == 5) {
            // A zero whole part is shown only when there is no fraction: 0.5 prints as 1/2 and 0
            // as 0.
            result = whole || !numerator ? QString::number(whole) : QString();
            if (!fraction.isEmpty())
                result += (result.isEmpty() ? QString() : QStringLiteral(" ")) + fraction;
        } else {
            const long long feet = whole / 12;
            const long long inches = whole % 12;
            QString inchText = QString::number(inches);
            if (!fraction.isEmpty())
                inchText = inches ? inchText + QLatin1Char(' ') + fraction : fraction;
            // For 18.5 the whole part 18 splits into 1 foot and 6 inches, giving 1'-6 1/2". Below
            // one foot the feet are left out.
            result = feet ? QStringLiteral("%1'-%2\"").arg(feet).arg(inchText) : inchText + QLatin1Char('"');
        }
        // The minus is added only if something other than zero is left after rounding.
        if (negative && (whole || numerator))
            result.prepend(QLatin1Char('-'));
        break;
    }
    default:
        result = WithoutSuppressedZeros(Fixed(value, digits), zeroSuppression);
        break;
    }
    text = CZrString(result);
    return OdRoadResult::kNormal;
}

int CZrUnitsFormatter::AngleToString(CZrString& text, double radians, int mode, int precision, int, bool relative) const
{
    if (!std::isfinite(radians))
        return OdRoadResult::kError;
    const int units = AngularMode(mode);
    const int digits = AngularPrecision(precision);
    // Undoes the shift made by StringToAngle: with ANGBASE at 90 degrees and a clockwise ANGDIR,
    // 60 degrees is shown as 90 - 60 = 30.
    double shown = relative ? radians : WrappedAngle(Clockwise() ? AngleBase() - radians : radians - AngleBase());
    QString result;
    switch (units) {
    case 1:
        result = DegreesMinutesSeconds(shown * 180.0 / kPi, digits);
        break;
    case 2:
        result = Fixed(shown * 200.0 / kPi, digits) + QLatin1Char('g');
        break;
    case 3:
        result = Fixed(shown, digits) + QLatin1Char('r');
        break;
    case 4: {
        // Bearings are absolute.
        const double degrees = WrappedAngle(radians) * 180.0 / kPi;
        const auto bearing = [&](QChar from, double value, QChar to) {
            return QStringLiteral("%1 %2 %3").arg(from).arg(DegreesMinutesSeconds(value, digits)).arg(to);
        };
        // The four quarters are tested first, with a small tolerance for rounding errors, and
        // print as one letter. The rest goes by quadrant: at precision 0, 240 degrees is S 30d W.
        if (std::fabs(degrees - 90.0) < 1e-12)
            result = QStringLiteral("N");
        else if (std::fabs(degrees - 270.0) < 1e-12)
            result = QStringLiteral("S");
        else if (degrees < 1e-12 || std::fabs(degrees - 360.0) < 1e-12)
            result = QStringLiteral("E");
        else if (std::fabs(degrees - 180.0) < 1e-12)
            result = QStringLiteral("W");
        else if (degrees < 90.0)
            result = bearing(QLatin1Char('N'), 90.0 - degrees, QLatin1Char('E'));
        else if (degrees < 180.0)
            result = bearing(QLatin1Char('N'), degrees - 90.0, QLatin1Char('W'));
        else if (degrees < 270.0)
            result = bearing(QLatin1Char('S'), 270.0 - degrees, QLatin1Char('W'));
        else
            result = bearing(QLatin1Char('S'), degrees - 270.0, QLatin1Char('E'));
        break;
    }
    default:
        result = Fixed(shown * 180.0 / kPi, digits);
        break;
    }
    text = CZrString(result);
    return OdRoadResult::kNormal;
}

// The relative flag only puts an @ in front; the coordinates are written as given, so the caller
// passes an offset. StringToPoint splits at commas, so text with another separator does not read
// back.
int CZrUnitsFormatter::PointToString(CZrString& text, const OdGePoint3d& point, bool relative, int mode, int precision,
                                     const CZrString& separator) const
{
    CZrString x, y, z;
    if (RealToString(x, point.x, mode, precision) != OdRoadResult::kNormal ||
        RealToString(y, point.y, mode, precision) != OdRoadResult::kNormal ||
        RealToString(z, point.z, mode, precision) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    text = (relative ? CZrString(u"@") : CZrString()) + x + separator + y + separator + z;
    return OdRoadResult::kNormal;
}

int CZrUnitsFormatter::PointToString(CZrString& text, const OdGePoint2d& point, bool relative, int mode, int precision,
                                     const CZrString& separator) const
{
    CZrString x, y;
    if (RealToString(x, point.x, mode, precision) != OdRoadResult::kNormal ||
        RealToString(y, point.y, mode, precision) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    text = (relative ? CZrString(u"@") : CZrString()) + x + separator + y;
    return OdRoadResult::kNormal;
}

namespace {

// The drawing's current coordinate system: its origin and three axes.
struct UcsFrame
{
    // The order of the members matters: CurrentUcs fills them by position and the two UCS methods
    // unpack them by position.
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
};

UcsFrame CurrentUcs(const CZrDatabase& database)
{
    const OdGePoint3d xAxis = database.getUCSXDIR();
    const OdGePoint3d yAxis = database.getUCSYDIR();
    const OdGeVector3d x(xAxis.x, xAxis.y, xAxis.z);
    const OdGeVector3d y(yAxis.x, yAxis.y, yAxis.z);
    // Z is the cross product of X and Y, which makes the frame right-handed: (1, 0, 0) and (0, 1,
    // 0) give (0, 0, 1).
    const OdGeVector3d z(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
    return {database.getUCSORG(), x, y, z};
}

} // namespace

int CZrUnitsFormatter::PointFromUCS(OdGePoint3d& world, const OdGePoint3d& ucs) const
{
    if (!m_database) {
        world = ucs;
        return OdRoadResult::kNormal;
    }
    const auto [origin, x, y, z] = CurrentUcs(*m_database);
    // Steps from the origin along each axis: with origin (10, 0, 0), X (0, 1, 0) and Y (-1, 0, 0),
    // the UCS point (2, 3, 0) is (7, 2, 0) in the world.
    world = OdGePoint3d(origin.x + ucs.x * x.x + ucs.y * y.x + ucs.z * z.x,
                        origin.y + ucs.x * x.y + ucs.y * y.y + ucs.z * z.y,
                        origin.z + ucs.x * x.z + ucs.y * y.z + ucs.z * z.z);
    return OdRoadResult::kNormal;
}

int CZrUnitsFormatter::PointToUCS(OdGePoint3d& ucs, const OdGePoint3d& world) const
{
    if (!m_database) {
        ucs = world;
        return OdRoadResult::kNormal;
    }
    const auto [origin, x, y, z] = CurrentUcs(*m_database);
    const OdGeVector3d v = world - origin;
    // Dot products undo PointFromUCS only if the axes are perpendicular and of unit length, and
    // nothing here normalises them. In the example above, (7, 2, 0) gives v = (-3, 2, 0) and so
    // (2, 3, 0) again.
    ucs = OdGePoint3d(v.x * x.x + v.y * x.y + v.z * x.z, v.x * y.x + v.y * y.y + v.z * y.z,
                      v.x * z.x + v.y * z.y + v.z * z.z);
    return OdRoadResult::kNormal;
}
