// The filter-list test that decides which entities an add-on's selection
// takes. Groups are kept on an explicit stack, so a deeply nested list costs
// memory, never the call stack; the caller's list is never changed.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/OdWildcard.h"
#include "platform/kernel/HrtResBuf.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace {

// Tests one entity against a filter list by walking the filter once and keeping a stack of
// half-evaluated groups. MatchesFilter turns the entity into a result-buffer list and hands it to
// EvaluateFilter, which compares each filter item with the entity items of the same code and folds
// the answer into the innermost group. A relation read from a -4 item waits for the next operand
// and is then dropped. EvaluateFilter answers 0 for a match, 1 for none, -1 for a malformed list
// and -2 for one nested too deep.
constexpr int kFilterMaxDepth = 1000;

// The values double as indexes into the two marker tables of FilterMarker, so their order must
// stay in step with those tables.
enum FilterGroupKind
{
    kFilterAnd = 0,
    kFilterOr,
    kFilterXor,
    kFilterNot
};

// The running result of one open group. The operand count exists so that XOR and NOT can refuse a
// surplus operand.
struct FilterGroup
{
    int kind = kFilterAnd;
    bool value = true;
    int operands = 0;
};

// The value of a group before any operand.
FilterGroup OpenFilterGroup(int kind)
{
    // AND starts true, so an empty group, or a whole filter without items, passes. OR and NOT
    // start false and fail when empty; XOR's starting true is overwritten by its first operand.
    return {kind, kind == kFilterAnd || kind == kFilterXor, 0};
}

// Folds one operand into its group; false when the group takes no more.
bool CombineFilterOperand(FilterGroup& group, bool operand)
{
    ++group.operands;
    switch (group.kind) {
    case kFilterOr:
        group.value = group.value || operand;
        return true;
    case kFilterXor:
        // The operand is already counted here, so the third one is refused. The first is stored
        // and the second compared with it: true then true gives false, true then false gives true.
        if (group.operands > 2)
            return false;
        group.value = group.operands == 1 ? operand : group.value != operand;
        return true;
    case kFilterNot:
        if (group.operands > 1)
            return false;
        group.value = !operand;
        return true;
    default:
        group.value = group.value && operand;
        return true;
    }
}

QString FilterText(const hrt_resbufW* item)
{
    // A null string pointer reads as empty text, so callers can compare without a check of their
    // own.
    return item->resval.rstring ? QString::fromUtf16(item->resval.rstring) : QString();
}

// -1 when the text is no group marker; else the kind, negated minus 10 for a
// closing one.
int FilterMarker(const QString& upper, bool& closing)
{
    // Both tables share one index: "<OR" and "OR>" each return 1, and only the closing flag tells
    // them apart. The flag is left untouched when -1 is returned. The text must already be in
    // upper case.
    static const char* const opening[] = {"<AND", "<OR", "<XOR", "<NOT"};
    static const char* const ending[] = {"AND>", "OR>", "XOR>", "NOT>"};
    for (int kind = 0; kind < 4; ++kind) {
        if (upper == QLatin1String(opening[kind])) {
            closing = false;
            return kind;
        }
        if (upper == QLatin1String(ending[kind])) {
            closing = true;
            return kind;
        }
    }
    return -1;
}

bool IsFilterRelation(const QString& text)
{
    static const char* const relations[] = {
        "*", "=", "!=", "/=", "<>", ">", "<", "<=", "=<", "=>", ">=", "&", "&=", "|", "^="};
    for (const char* relation : relations)
        if (text == QLatin1String(relation))
            return true;
    return false;
}

bool IsCompositePointOperator(const QString& text)
{
    // One relation per coordinate: ">=,>=,*" splits into three known relations and is accepted,
    // while ">,>" has two parts and is not. An empty part fails too, as no relation is empty.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() > 5)
        return false;
    for (const QString& part : parts)
        if (!IsFilterRelation(part))
            return false;
    return true;
}

bool IsBitRelation(const QString& relation)
{
    return relation == QLatin1String("&") || relation == QLatin1String("&=") || relation == QLatin1String("|") ||
           relation == QLatin1String("^=");
}

bool IsInequality(const QString& relation)
{
    return relation == QLatin1String("!=") || relation == QLatin1String("/=") || relation == QLatin1String("<>");
}

// An ordering relation between two numbers; equality for "=" or none, and
// true for "*" and for the bit relations, which only integers honour.
template <class Number>
bool CompareNumbers(Number e, Number f, const QString& relation)
{
    // A missing relation means equality. Real numbers are compared exactly, with no tolerance.
    if (relation.isEmpty() || relation == QLatin1String("="))
        return e == f;
    if (IsInequality(relation))
        return e != f;
    if (relation == QLatin1String("<"))
        return e < f;
    if (relation == QLatin1String("<=") || relation == QLatin1String("=<"))
        return e <= f;
    if (relation == QLatin1String(">"))
        return e > f;
    if (relation == QLatin1String(">=") || relation == QLatin1String("=>"))
        return e >= f;
    return true;
}

// Decides which member of an item's value is read and which relations have an effect on it.
enum FilterCodeClass
{
    kFilterText,
    kFilterPoint,
    kFilterReal,
    kFilterInteger,
    kFilterAny
};

FilterCodeClass ClassOfFilterCode(int code)
{
    // Both ends of a range belong to it: 9 is text, 10 is a point, 20 is a real.
    const auto in = [code](int low, int high) { return code >= low && code <= high; };
    if (in(0, 9) || in(300, 309) || in(410, 419) || in(430, 439) || in(470, 479) || in(1000, 1005))
        return kFilterText;
    if (in(10, 19) || in(210, 239) || in(1010, 1013))
        return kFilterPoint;
    if (in(20, 59) || in(120, 149))
        return kFilterReal;
    if (in(60, 79) || in(90, 99) || in(160, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(420, 427) ||
        in(440, 447) || in(450, 459) || in(960, 979) || in(1060, 1071))
        return kFilterInteger;
    // Codes outside the ranges, such as 330 or the negative ones, have no value comparison: the
    // entity passes if it holds an item of that code at all.
    return kFilterAny;
}

long long IntegerOfItem(const hrt_resbufW* item)
{
    // The group code settles whether the value was stored as long or short, so the member must be
    // chosen by it before two integers are compared.
    return HrtGroupCodeType(item->restype) == HRTRT_LONG ? item->resval.rlong : item->resval.rint;
}

bool MatchFilterText(const QString& text, const QString& pattern)
{
    return odutWcMatch(OdString(text.toStdU16String()), OdString(pattern.toStdU16String()));
}

// One entity item against one filter item of the same code.
bool FilterItemPasses(const hrt_resbufW* entity, const hrt_resbufW* filter, const QString& relation)
{
    const int code = filter->restype;
    if (relation == QLatin1String("*"))
        return true;
    switch (ClassOfFilterCode(code)) {
    case kFilterText: {
        // Ordering and bit relations have no meaning for text and let the item pass.
        if (!relation.isEmpty() && relation != QLatin1String("=") && !IsInequality(relation))
            return true;
        QString e = FilterText(entity);
        QString f = FilterText(filter);
        // Text under codes 1 and 3 is matched with its case kept; for the other text codes a
        // filter of "walls" finds "WALLS".
        if (code != 1 && code != 3) {
            e = e.toUpper();
            f = f.toUpper();
        }
        // The inequality turns the match round: "AB" matches the pattern "A*", so it passes with
        // "=" and fails with "<>".
        return MatchFilterText(e, f) != IsInequality(relation);
    }
    case kFilterPoint: {
        const double* e = entity->resval.rpoint;
        const double* f = filter->resval.rpoint;
        // Each coordinate answers to its own relation. With ">,>,*" only x and y are compared, and
        // z may be anything.
        if (relation.contains(QLatin1Char(','))) {
            const QStringList parts = relation.split(QLatin1Char(','));
            for (int i = 0; i < 3; ++i)
                if (!IsBitRelation(parts[i]) && parts[i] != QLatin1String("*") && !CompareNumbers(e[i], f[i], parts[i]))
                    return false;
            return true;
        }
        if (IsBitRelation(relation))
            return true;
        const bool equal = e[0] == f[0] && e[1] == f[1] && e[2] == f[2];
        if (relation.isEmpty() || relation == QLatin1String("="))
            return equal;
        if (IsInequality(relation))
            return !equal;
        // An ordering relation has to hold for all three coordinates: (5,5,0) is not ">" (1,1,0),
        // because 0 > 0 fails.
        for (int i = 0; i < 3; ++i)
            if (!CompareNumbers(e[i], f[i], relation))
                return false;
        return true;
    }
    case kFilterReal:
        return IsBitRelation(relation) || relation.contains(QLatin1Char(',')) ||
               CompareNumbers(entity->resval.rreal, filter->resval.rreal, relation);
    case kFilterInteger:
        if (relation.contains(QLatin1Char(',')))
            return true;
        // A bit relation passes when the two values share a set bit: 6 with 4 gives 4 and passes,
        // 6 with 1 gives 0 and fails.
        if (IsBitRelation(relation))
            return (IntegerOfItem(entity) & IntegerOfItem(filter)) != 0;
        return CompareNumbers(IntegerOfItem(entity), IntegerOfItem(filter), relation);
    default:
        return true;
    }
}

// What an absent item stands for: the filter item passes only when its value
// is that default, whatever the relation.
bool FilterDefaultPasses(const hrt_resbufW* filter)
{
    switch (filter->restype) {
    case 8:
        return FilterText(filter) == QLatin1String("0");
    case 6:
        return FilterText(filter) == QLatin1String("BYLAYER");
    case 39:
        return filter->resval.rreal == 0.0;
    case 62:
        return filter->resval.rint == 256;
    case 210:
        return filter->resval.rpoint[0] == 0.0 && filter->resval.rpoint[1] == 0.0 && filter->resval.rpoint[2] == 1.0;
    default:
        return false;
    }
}

// The entity's extended data names an application matching the pattern.
bool FilterApplicationPasses(const hrt_resbufW* data, const hrt_resbufW* pattern)
{
    // The search starts at the -3 item, or at the head of the list when there is none. Only 1001
    // items are compared, and without regard to case.
    const QString wanted = FilterText(pattern).toUpper();
    const hrt_resbufW* item = data;
    while (item != nullptr && item->restype != -3)
        item = item->rbnext;
    for (item = item ? item : data; item != nullptr; item = item->rbnext)
        if (item->restype == 1001 && MatchFilterText(FilterText(item).toUpper(), wanted))
            return true;
    return false;
}

} // namespace

int32_t CZrAPIImpl::EvaluateFilter(const hrt_resbufW* cursor, const hrt_resbufW* data, int groupKind)
{
    // The outermost group is never popped, so groups.back() is valid throughout the loop.
    std::vector<FilterGroup> groups{OpenFilterGroup(groupKind)};
    QString relation;
    const auto fail = [this](int reason) {
        SetErrno(reason);
        return -1;
    };
    const auto combine = [&](bool operand) { return CombineFilterOperand(groups.back(), operand); };
    for (; cursor != nullptr; cursor = cursor->rbnext) {
        const int code = cursor->restype;
        if (code == -4) {
            const QString upper = FilterText(cursor).toUpper();
            bool closing = false;
            const int marker = FilterMarker(upper, closing);
            if (marker >= 0 && !closing) {
                // A group cannot open on the last item, since nothing could close it.
                if (cursor->rbnext == nullptr)
                    return fail(AddOnErrno::kFilterBadOperator);
                // The outermost group counts in the size, so 1000 nested groups fit and the next
                // is refused. No errno is set here; MatchesFilter does that on -2.
                if (static_cast<int>(groups.size()) > kFilterMaxDepth)
                    return -2;
                groups.push_back(OpenFilterGroup(marker));
                relation.clear();
            } else if (marker >= 0) {
                // A closing marker must end the group it names; at the outermost
                // level there is no group left to end.
                if (groups.size() == 1 || groups.back().kind != marker)
                    return fail(AddOnErrno::kFilterBadOperator);
                // The value must be read before the pop; the finished group then counts as a
                // single operand of its parent.
                const bool value = groups.back().value;
                groups.pop_back();
                if (!combine(value))
                    return fail(AddOnErrno::kFilterTooManyOperands);
                relation.clear();
            } else {
                // Only the first eight characters count, which is just enough for the longest
                // composite, ">=,>=,>=".
                const QString head = upper.left(8);
                if (!IsFilterRelation(head) && !IsCompositePointOperator(head))
                    return fail(AddOnErrno::kFilterBadOperator);
                relation = head;
            }
            continue;
        }
        if (code < -6 || code > 1099)
            return fail(AddOnErrno::kFilterBadCode);
        bool passes = false;
        if (code == -3) {
            // The application name sits in the item after -3, so the cursor moves on here and the
            // loop's own step then passes the name. A -3 at the end of the list counts as a failed
            // operand.
            cursor = cursor->rbnext;
            if (cursor == nullptr) {
                if (!combine(false))
                    return fail(AddOnErrno::kFilterTooManyOperands);
                break;
            }
            passes = FilterApplicationPasses(data, cursor);
        } else {
            bool present = false;
            // An entity may hold several items of one code, and one that passes is enough. With
            // "!=" this means that at least one of them differs, not that all do.
            for (const hrt_resbufW* item = data; item != nullptr && !passes; item = item->rbnext)
                if (item->restype == code) {
                    present = true;
                    passes = FilterItemPasses(item, cursor, relation);
                }
            if (!present)
                passes = FilterDefaultPasses(cursor);
        }
        if (!combine(passes))
            return fail(AddOnErrno::kFilterTooManyOperands);
        relation.clear();
    }
    // A group still open at the end makes the list malformed, even if its value is already
    // settled.
    if (groups.size() > 1)
        return fail(AddOnErrno::kFilterGroupOpen);
    return groups.back().value ? 0 : 1;
}

bool CZrAPIImpl::MatchesFilter(const hrt_name name, const hrt_resbufW* filter)
{
    OdDbDatabase* database = GetDatabaseIfAny();
    OdDbObjectId id;
    if (database == nullptr || name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
        return false;
    // The list built here belongs to this method and is freed once evaluated. A failed build or an
    // exception leaves it null and ends in kNoDataList.
    hrt_resbufW* data = nullptr;
    try {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        // Every group, defaults too: a filter may ask for (370 . -1) or (48 . 1.0).
        if (object.isNull() || BuildEntityDataList(object.get(), nullptr, true, &data) != HRT_NORM)
            data = nullptr;
    } catch (...) {
        data = nullptr;
    }
    if (data == nullptr) {
        SetErrno(AddOnErrno::kNoDataList);
        return false;
    }
    const int32_t result = EvaluateFilter(filter, data, kFilterAnd);
    HrtFreeListW(data);
    // A result of -1 has already recorded its own reason, so only -2 needs an errno here. Both
    // count as no match.
    if (result == -2)
        SetErrno(AddOnErrno::kFilterTooDeep);
    return result == 0;
}
