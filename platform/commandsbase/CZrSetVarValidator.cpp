/*
 * Judges a proposed system variable value in two stages, first its kind and then its number. The
 * rows of sysvar_table.def are expanded at compile time into kRules, where IsValid looks the
 * variable up; when no row matches, it takes the kind from the value the database holds now. Table
 * type words and result buffer codes are both mapped to ValueKind so that the two can be compared.
 * Limits come from the row, so a number is checked against them just for variables in the table.
 */
#include "platform/commandsbase/CZrSetVarValidator.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QString>

#include <cstring>
#include <optional>

namespace {

enum class ValueKind
{
    Integer,
    Real,
    Text,
    Point,
    Other
};

struct TableRule
{
    const char* name;
    const char* kind;
    const char* rule;
    double low;
    double high;
};

// The rows of the variable table, as far as judging a value needs them.
const TableRule kRules[] = {
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED)      \
    {NAME, #KIND, #RULE, static_cast<double>(LO), static_cast<double>(HI)},
#include "platform/tables/sysvar_table.def"
};

// Searches the rows in order and ignores case, so "pickbox" and "PICKBOX" reach the same row. An
// empty result sends IsValid to the variable's current value instead.
std::optional<TableRule> RuleOf(const OdString& name)
{
    const QString wanted = QString::fromStdU16String(name.c_str());
    for (const TableRule& rule : kRules)
        if (wanted.compare(QLatin1String(rule.name), Qt::CaseInsensitive) == 0)
            return rule;
    return std::nullopt;
}

ValueKind KindOfTableType(const char* kind)
{
    const QLatin1String text(kind);
    if (text == QLatin1String("Short") || text == QLatin1String("Long") || text == QLatin1String("Bool") ||
        text == QLatin1String("SignedChar") || text == QLatin1String("UnsignedLong") ||
        text == QLatin1String("LineWeight") || text == QLatin1String("CodePage"))
        return ValueKind::Integer;
    if (text == QLatin1String("Double"))
        return ValueKind::Real;
    if (text == QLatin1String("String"))
        return ValueKind::Text;
    if (text == QLatin1String("Point2d") || text == QLatin1String("Point3d") || text == QLatin1String("Vector3d"))
        return ValueKind::Point;
    return ValueKind::Other;
}

ValueKind KindOfCode(int code)
{
    switch (code) {
    case OdResBuf::kRtInt16:
    case OdResBuf::kRtInt32:
    case OdResBuf::kRtColor:
    case 280:
    case 290:
        return ValueKind::Integer;
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        return ValueKind::Real;
    case OdResBuf::kRtString:
        return ValueKind::Text;
    case OdResBuf::kRtPoint:
    case OdResBuf::kRtPoint3d:
        return ValueKind::Point;
    default:
        return ValueKind::Other;
    }
}

// Expects a value that KindOfCode calls Integer or Real: any code without a case here, kRtInt32
// and kRtColor among them, is read with getInt32().
double NumberOf(const OdResBuf* value)
{
    switch (value->restype()) {
    case OdResBuf::kRtInt16:
        return value->getInt16();
    case 280:
        return value->getInt8();
    case 290:
        return value->getBool() ? 1 : 0;
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        return value->getDouble();
    default:
        return value->getInt32();
    }
}

} // namespace

CZrSetVarValidator* CZrSetVarValidator::GetValidator()
{
    static CZrSetVarValidator validator;
    return &validator;
}

bool CZrSetVarValidator::IsValid(const OdString& name, const OdResBuf* value, OdDbDatabase* database) const
{
    if (value == nullptr)
        return false;
    const ValueKind given = KindOfCode(value->restype());
    const std::optional<TableRule> rule = RuleOf(name);
    // Other accepts every kind, so a variable with neither a row nor a database to ask passes.
    ValueKind wanted = ValueKind::Other;
    if (rule) {
        wanted = KindOfTableType(rule->kind);
    } else if (database != nullptr) {
        try {
            OdResBufPtr current = database->getSysVar(name);
            // A colour is given as a colour, a colour text or an index: its own
            // setter judges which.
            wanted = current.isNull() || current->restype() == OdResBuf::kRtColor ? ValueKind::Other
                                                                                  : KindOfCode(current->restype());
        } catch (...) {
            // A lookup that throws rejects the value, whereas a null result leaves the kind open
            // and lets it pass.
            return false;
        }
    }
    // An integer may stand for a real, so 3 suits a Double, but not the reverse: 3.0 is refused
    // for a Short.
    const bool kindFits =
        wanted == given || (wanted == ValueKind::Real && given == ValueKind::Integer) || wanted == ValueKind::Other;
    if (!kindFits)
        return false;
    if (!rule || (given != ValueKind::Integer && given != ValueKind::Real))
        return true;
    const double number = NumberOf(value);
    // Both limits belong to the range: with 0 and 8, 8 passes and 9 fails.
    if (std::strcmp(rule->rule, "IsInRange") == 0)
        return number >= rule->low && number <= rule->high;
    if (std::strcmp(rule->rule, "IsNonNegative") == 0)
        return number >= 0;
    if (std::strcmp(rule->rule, "IsBoolean") == 0)
        return number == 0 || number == 1;
    // A row with any other rule sets no numeric limit here.
    return true;
}
