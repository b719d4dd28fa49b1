/*
 * Trims a decimal's text as two bits of a mask ask, first the zeros at its end, then the one
 * before its point.
 */
#include "platform/kernel/DecimalZeroSuppression.h"

namespace {

constexpr int kLeadingZero = 4;
constexpr int kTrailingZeros = 8;

} // namespace

QString WithoutSuppressedZeros(QString decimal, int zeroSuppression)
{
    if (zeroSuppression < 0)
        return decimal;
    const qsizetype point = decimal.indexOf(QLatin1Char('.'));
    if ((zeroSuppression & kTrailingZeros) && point >= 0) {
        qsizetype end = decimal.size();
        while (end > point + 1 && decimal[end - 1] == QLatin1Char('0'))
            --end;
        if (end == point + 1)
            --end;
        decimal.truncate(end);
    }
    // With both bits set, "0.00" is already "0" here and keeps its digit, while "-0.50" has become
    // "-0.5" and ends as "-.5".
    if (zeroSuppression & kLeadingZero) {
        // Only a zero that stands alone before the point: "10.5" keeps its own.
        const qsizetype sign = decimal.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (decimal.mid(sign, 2) == QLatin1String("0."))
            decimal.remove(sign, 1);
    }
    return decimal;
}
