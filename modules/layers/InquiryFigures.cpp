/*
 * Writes lengths, areas, angles and points as text for the inquiry commands. Lengths and angles go
 * through the kernel's units formatter, with plain decimals as the fallback when it fails; areas
 * are plain decimals from the start.
 */
#include "modules/layers/InquiryFigures.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"

QString InquiryFigures::Length(double value) const
{
    CZrUnitsFormatter formatter(dynamic_cast<CZrDatabase*>(&m_database));
    CZrString text;
    if (formatter.RealToString(text, value) != OdRoadResult::kNormal)
        return QString::number(value, 'f', Precision());
    return text.toQString();
}

QString InquiryFigures::Area(double value) const
{
    return QString::number(value, 'f', Precision());
}

QString InquiryFigures::Angle(double radians) const
{
    CZrUnitsFormatter formatter(dynamic_cast<CZrDatabase*>(&m_database));
    CZrString text;
    // The fallback turns radians into whole degrees: 1.5708 is shown as 90.
    if (formatter.AngleToString(text, radians) != OdRoadResult::kNormal)
        return QString::number(radians * 180.0 / 3.14159265358979323846, 'f', 0);
    return text.toQString();
}

QString InquiryFigures::Point(const OdGePoint3d& point) const
{
    return QStringLiteral("X = %1  Y = %2  Z = %3").arg(Length(point.x), Length(point.y), Length(point.z));
}

int InquiryFigures::Precision() const
{
    const int precision = m_database.getLUPREC();
    // A precision outside 0 to 8 is replaced by 4 and not clamped, so 9 gives 4 decimals.
    return precision < 0 || precision > 8 ? 4 : precision;
}
