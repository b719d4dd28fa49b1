#include "platform/kernel/DimensionArrows.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <map>

namespace DimensionArrows {
namespace {

// The variable numbers are the group codes of the dimension style record.
constexpr int kSeparateArrows = 173; // DIMSAH
constexpr int kArrowBlock = 342;     // DIMBLK, both arrows alike
constexpr int kFirstArrowBlock = 343;
constexpr int kSecondArrowBlock = 344;

const OdString kApp(u"ACAD");
const OdString kList(u"DSTYLE");

// One value of the list: a number or a reference (null for handle 0, the
// closed filled arrow); `kept` is the value as the dimension holds it, which
// is written back unchanged when this code does not change it (reals too).
struct Value
{
    bool isHandle = false;
    std::int64_t number = 0;
    OdDbObjectId id;
    OdResBufPtr kept;
};
using Values = std::map<int, Value>;

// The dimension's own values; what comes before and after the list in the
// same application's data is handed back for writing it again.
Values OwnValues(const OdDbDimension& dimension, std::vector<OdResBufPtr>* before = nullptr,
                 std::vector<OdResBufPtr>* after = nullptr)
{
    Values values;
    OdResBufPtr rb = dimension.xData(kApp);
    if (!rb.isNull())
        rb = rb->next(); // the application's name
    // Before the list, inside it (after its opening brace), after it.
    int part = 0;
    int code = 0;
    for (; !rb.isNull(); rb = rb->next()) {
        if (part == 0) {
            if (rb->restype() == 1000 && rb->getString() == kList && !rb->next().isNull() &&
                rb->next()->restype() == 1002) {
                rb = rb->next();
                part = 1;
            } else if (before) {
                before->push_back(rb);
            }
            continue;
        }
        if (part == 2) {
            if (after)
                after->push_back(rb);
            continue;
        }
        if (rb->restype() == 1002) {
            part = 2;
            continue;
        }
        if (code == 0) {
            code = rb->restype() == 1070 ? rb->getInt16() : -1;
            continue;
        }
        if (code > 0) {
            Value value;
            value.kept = rb;
            value.isHandle = rb->restype() == 1005;
            if (value.isHandle)
                value.id = rb->getObjectId(dimension.database());
            else if (rb->restype() == 1070 || rb->restype() == 1071)
                value.number = rb->getInt();
            values[code] = value;
        }
        code = 0;
    }
    return values;
}

// The style's value of a variable, as its record was filed.
bool StyleValue(const OdDbDimension& dimension, int code, Value& value)
{
    OdDbObjectPtr style = dimension.dimensionStyle().openObject();
    if (style.isNull())
        return false;
    for (const DxfItem& item : style->fieldImage())
        if (item.code == code) {
            value.isHandle = item.kind == DxfValueKind::Handle;
            if (value.isHandle && item.handle() != 0 && dimension.database())
                value.id = dimension.database()->getOdDbObjectId(OdDbHandle(item.handle()));
            value.number = item.integer;
            return true;
        }
    return false;
}

bool Effective(const OdDbDimension& dimension, const Values& own, int code, Value& value)
{
    if (auto found = own.find(code); found != own.end()) {
        value = found->second;
        return true;
    }
    return StyleValue(dimension, code, value);
}

OdDbObjectId BlockOf(const OdDbDimension& dimension, const Value& value)
{
    (void)dimension;
    const OdDbObjectId id = value.isHandle ? value.id : OdDbObjectId();
    return !id.isNull() && id.isValid() && !id.isErased() ? id : OdDbObjectId();
}

} // namespace

OdDbObjectId Block(const OdDbDimension& dimension, int which)
{
    const Values own = OwnValues(dimension);
    Value separate;
    const bool apart = Effective(dimension, own, kSeparateArrows, separate) && separate.number != 0;
    Value block;
    if (!Effective(dimension, own, apart ? (which == 2 ? kSecondArrowBlock : kFirstArrowBlock) : kArrowBlock, block))
        return OdDbObjectId();
    return BlockOf(dimension, block);
}

bool SetBlock(OdDbDimension& dimension, int which, OdDbObjectId block)
{
    // Both arrows become the dimension's own, so the one not chosen keeps the
    // block it showed when the style drew both alike.
    OdDbObjectId first = Block(dimension, 1);
    OdDbObjectId second = Block(dimension, 2);
    (which == 2 ? second : first) = block;

    std::vector<OdResBufPtr> before, after;
    Values values = OwnValues(dimension, &before, &after);
    values[kSeparateArrows] = Value{false, 1, OdDbObjectId(), OdResBufPtr()};
    values[kFirstArrowBlock] = Value{true, 0, first, OdResBufPtr()};
    values[kSecondArrowBlock] = Value{true, 0, second, OdResBufPtr()};

    OdResBufPtr head = OdResBuf::newRb(1001, kApp);
    OdResBufPtr tail = head;
    // The buffers read are a copy of the object's data, so they are linked
    // into the new list as they are.
    const auto append = [&](const OdResBufPtr& rb) {
        rb->setNext(nullptr);
        tail = tail->setNext(rb.get());
    };
    for (const OdResBufPtr& rb : before)
        append(rb);
    tail = tail->setNext(OdResBuf::newRb(1000, kList).get());
    tail = tail->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
    for (const auto& [code, value] : values) {
        tail = tail->setNext(OdResBuf::newRb(1070, std::int16_t(code)).get());
        if (!value.kept.isNull())
            append(value.kept);
        else if (value.isHandle)
            tail = tail->setNext(OdResBuf::newRb(1005, value.id.isNull() ? OdDbHandle() : value.id.getHandle()).get());
        else
            tail = tail->setNext(OdResBuf::newRb(1070, std::int16_t(value.number)).get());
    }
    tail = tail->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
    for (const OdResBufPtr& rb : after)
        append(rb);
    return dimension.setXData(head.get()) == eOk;
}

} // namespace DimensionArrows
