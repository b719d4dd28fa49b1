/*
 * Shared helpers for the annotation commands: asking for points and entities, reading drawing
 * variables and formatting numbers. The prompting helpers turn an empty answer into an empty
 * result, so callers need not know how the engine signals one. DrawingNumber and DrawingText both
 * go through Variable, which tries the system variables first and the header fields second, and
 * they give the caller's fallback when neither yields a usable value.
 */
#include "modules/annotate/AnnotationPrompts.h"

#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

OdString AnnotateTr(const char* text)
{
    return OdString(QCoreApplication::translate("AnnotationCommands", text));
}

std::optional<OdGePoint3d> PointOrEnter(OdDbUserIO& io, const OdString& prompt, const OdString& keywords)
{
    // The engine answers an empty reply with the default it was given: a
    // point no one can type tells Enter apart from a typed 0,0.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const OdGePoint3d marker(none, none, none);
    const OdGePoint3d point = io.getPoint(prompt, 0, &marker, keywords);
    // NaN compares unequal even to itself, so the marker has to be recognised with isnan and not
    // with ==.
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z))
        return std::nullopt;
    return point;
}

std::vector<OdDbObjectId> SelectEntities(OdDbUserIO& io, const OdString& prompt)
{
    OdDbSelectionSetPtr set = io.select(prompt.isEmpty() ? AnnotateTr("Select objects: ") : prompt);
    if (set.isNull())
        return {};
    return set->objectIdArray();
}

namespace {

OdResBufPtr Variable(const OdDbDatabase& database, const char16_t* name)
{
    // An OdError here means only that this source failed, so it is swallowed and the header field
    // is tried next.
    try {
        return database.getSysVar(OdString(name));
    } catch (const OdError&) {
    }
    // A variable the drawing files only in its header fields.
    DxfItem item;
    if (database.getDwgHeaderField(QString::fromUtf16(name).toStdString(), item)) {
        switch (item.kind) {
        case DxfValueKind::Real:
            return OdResBuf::newRb(OdResBuf::kRtDouble, item.x);
        case DxfValueKind::Integer:
            return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<std::int32_t>(item.integer));
        case DxfValueKind::Text:
            return OdResBuf::newRb(OdResBuf::kRtString, item.text);
        // Other kinds have no conversion here and end as a null result, which the callers turn
        // into their fallback.
        default:
            break;
        }
    }
    return OdResBufPtr();
}

} // namespace

double DrawingNumber(const OdDbDatabase& database, const char16_t* name, double fallback)
{
    OdResBufPtr value = Variable(database, name);
    if (value.isNull() || !value->hasValue())
        return fallback;
    try {
        const double number = value->getDouble();
        // An infinite or NaN value counts as missing, so with a finite fallback the caller gets a
        // finite number.
        return std::isfinite(number) ? number : fallback;
    } catch (const OdError&) {
        return fallback; // a text or point where a number was wanted
    }
}

OdString DrawingText(const OdDbDatabase& database, const char16_t* name, const OdString& fallback)
{
    OdResBufPtr value = Variable(database, name);
    if (value.isNull() || !value->hasValue())
        return fallback;
    try {
        return value->getString();
    } catch (const OdError&) {
        return fallback;
    }
}

QString ShortNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Zeros are dropped only after a decimal point: 2.5 goes from "2.5000" to "2.5" and 3 from
    // "3.0000" to "3", but 100 with no decimals stays "100".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.00001 rounds to "-0.0000" at four places and is trimmed to "-0",
    // so the sign is removed here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
