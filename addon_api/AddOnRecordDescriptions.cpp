// The description lists of symbol-table records and groups that the table
// operations hand to add-ons: (0 . table word), the name and flags, then
// the record's own values in the order add-ons read them.
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDmUtil.h"
#include "platform/kernel/HrtResBuf.h"

namespace {

// Appends items to a new list; a failed conversion marks the whole list bad.
class DescriptionBuilder
{
public:
    // The builder owns its items until Take() gives them away, so a record of the wrong class or
    // an exception halfway through a description still has its partial list freed here.
    ~DescriptionBuilder() { HrtFreeListW(m_head); }

    void Text(int16_t code, const OdString& text)
    {
        // A null item means Append has already marked the list failed, so the value is simply
        // skipped and the describers need no checks of their own.
        if (hrt_resbufW* item = Append(code))
            item->resval.rstring = HrtCopyStringW(text.toQString());
    }
    // Values are narrowed to 16 bits, so callers must pass numbers from -32768 to 32767.
    void Short(int16_t code, int value)
    {
        if (hrt_resbufW* item = Append(code))
            item->resval.rint = static_cast<int16_t>(value);
    }
    void Real(int16_t code, double value)
    {
        if (hrt_resbufW* item = Append(code))
            item->resval.rreal = value;
    }
    // The other Point overloads come down to this one, which packs the three coordinates into an
    // array for GetPointHRT to store in the item.
    void Point(int16_t code, double x, double y, double z)
    {
        if (hrt_resbufW* item = Append(code)) {
            const double value[3] = {x, y, z};
            CZrAPI::GetPointHRT(item->resval.rpoint, value);
        }
    }
    void Point(int16_t code, const OdGePoint3d& p) { Point(code, p.x, p.y, p.z); }
    void Point(int16_t code, const OdGeVector3d& v) { Point(code, v.x, v.y, v.z); }
    // Two-dimensional values lie in the plane z = 0.
    void Point(int16_t code, const OdGePoint2d& p) { Point(code, p.x, p.y, 0.0); }
    // The id is turned into its two-part name before an item is appended. An id that has no name
    // therefore adds nothing, but it still costs the caller the whole list.
    void Name(int16_t code, const OdDbObjectId& id)
    {
        hrt_name name = {0, 0};
        if (CZrAPI::GetADSName(name, id) != HRT_NORM) {
            m_failed = true;
            return;
        }
        if (hrt_resbufW* item = Append(code)) {
            item->resval.rlname[0] = name[0];
            item->resval.rlname[1] = name[1];
        }
    }
    // The list, or null when any item could not be made.
    hrt_resbufW* Take()
    {
        // The partial list stays with the builder here, and the destructor frees it.
        if (m_failed)
            return nullptr;
        hrt_resbufW* list = m_head;
        // Both pointers are cleared so that the destructor does not free a list the caller now
        // owns.
        m_head = m_last = nullptr;
        return list;
    }

private:
    // Adds an empty item of the given code at the tail, so the list keeps the order of the calls.
    // The caller fills in the value that suits the code.
    hrt_resbufW* Append(int16_t code)
    {
        hrt_resbufW* item = HrtNewRecordW(code);
        if (item == nullptr) {
            m_failed = true;
            return nullptr;
        }
        (m_last == nullptr ? m_head : m_last->rbnext) = item;
        // The tail is remembered so that appending need not walk the list; it is null exactly when
        // the list is empty.
        m_last = item;
        return item;
    }

    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_last = nullptr;
    // Once set this stays set: later appends still run, but Take() hands out nothing.
    bool m_failed = false;
};

// The flags every symbol-table record shares: dependent, and resolved, which
// only a dependent record can be.
int SharedFlags(const OdDbSymbolTableRecord& record)
{
    // A dependent, resolved record gives 16 | 32 = 48 and a dependent, unresolved one 16. Any
    // other gives 0, whatever isResolved() says.
    return record.isDependent() ? (16 | (record.isResolved() ? 32 : 0)) : 0;
}

// The last group `code` an object files inside its subclass `subclass`;
// false when it files none there.
bool FiledGroup(const OdDbObject& object, const char16_t* subclass, int code, DxfItem& found)
{
    // Groups ahead of the first subclass marker belong to no subclass and are passed over, because
    // the scan starts outside.
    bool inside = false, seen = false;
    for (const DxfItem& item : object.fieldImage()) {
        // Each group 100 opens a new subclass part, so this test also ends the wanted part when
        // another begins. Without it, a group of the same code filed by a different subclass could
        // be taken.
        if (item.code == 100)
            inside = item.text == OdString(subclass);
        else if (inside && item.code == code) {
            // Later matches overwrite earlier ones, which makes the last one win. When nothing
            // matches, the caller's item is left as it was.
            found = item;
            seen = true;
        }
    }
    return seen;
}

void DescribeBlock(DescriptionBuilder& out, const OdDbBlockTableRecord& block)
{
    out.Text(2, block.getName());
    // Only the low four bits are taken from the block's own flags; 16 and 32 come from SharedFlags
    // alone. A dependent, resolved block with own flag 4 gives 4 | 48 = 52.
    out.Short(70, (block.blockFlags() & (1 | 2 | 4 | 8)) | SharedFlags(block));
    if (!block.comments().isEmpty())
        out.Text(4, block.comments());
    out.Point(10, block.origin());
    if (block.isFromExternalReference())
        out.Text(1, block.pathName());
    // The first entity, erased ones included, or the end marker of an empty block.
    const OdDbEntityIdList& entities = block.entityIds();
    // An entity that cannot be given a name fails the whole block description, not just this item.
    out.Name(-2, entities.empty() ? block.blockEndId() : entities.front());
}

void DescribeLayer(DescriptionBuilder& out, const OdDbLayerTableRecord& layer)
{
    out.Text(2, layer.getName());
    // Frozen adds 1 and locked adds 4, so a layer that is both, and not dependent, gives 5.
    out.Short(70, (layer.isFrozen() ? 1 : 0) | (layer.isLocked() ? 4 : 0) | SharedFlags(layer));
    // The sign carries the on/off state: colour 7 is listed as 7 while the layer is on and as -7
    // while it is off.
    out.Short(62, layer.isOff() ? -layer.colorIndex() : layer.colorIndex());
    // This name stands when the layer's linetype id does not open as a symbol-table record, so the
    // list has a group 6 either way.
    OdString linetype(u"Continuous");
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(layer.linetypeObjectId().openObject());
    if (!record.isNull())
        linetype = record->getName();
    out.Text(6, linetype);
}

void DescribeLinetype(DescriptionBuilder& out, const OdDbLinetypeTableRecord& linetype)
{
    out.Text(2, linetype.getName());
    out.Short(70, SharedFlags(linetype));
    out.Text(3, linetype.comments());
    out.Short(72, 65);
    // The count goes out ahead of the dash lengths and bounds the loop below, so it matches the
    // number of 49 items that follow. A linetype without dashes gives 0 and no 49 items.
    out.Short(73, linetype.numDashes());
    out.Real(40, linetype.patternLength());
    for (int i = 0; i < linetype.numDashes(); ++i)
        out.Real(49, linetype.dashLengthAt(i));
}

void DescribeTextStyle(DescriptionBuilder& out, const OdDbTextStyleTableRecord& style)
{
    out.Text(2, style.getName());
    // Bits other than 1 and 4 of the style's own flags are dropped, so they cannot be mistaken for
    // the shared 16 and 32.
    out.Short(70, (style.flags() & (1 | 4)) | SharedFlags(style));
    out.Real(40, style.textSize());
    out.Real(41, style.xScale());
    out.Real(50, style.obliquingAngle());
    DxfItem generation;
    // The generation flags are read from the groups the style files rather than through an
    // accessor. Only bits 2 and 4 pass: a filed 3 is listed as 2, a filed 6 as 6, and a style that
    // files none gives 0.
    out.Short(71, FiledGroup(style, u"AcDbTextStyleTableRecord", 71, generation) ? generation.integer & (2 | 4) : 0);
    out.Real(42, style.priorSize());
    out.Text(3, style.fileName());
    out.Text(4, style.bigFontFileName());
}

// Unlike the other symbol-table descriptions, this one has no flags item: the origin follows the
// name directly. The last two items are fixed zeros.
void DescribeUcs(DescriptionBuilder& out, const OdDbUCSTableRecord& ucs)
{
    out.Text(2, ucs.getName());
    out.Point(10, ucs.origin());
    out.Point(11, ucs.xAxis());
    out.Point(12, ucs.yAxis());
    out.Short(79, 0);
    out.Real(146, 0.0);
}

void DescribeView(DescriptionBuilder& out, const OdDbViewTableRecord& record)
{
    const OdDbViewParameters& view = record.view();
    out.Text(2, record.getName());
    // Only bit 1 of the view's own flags is passed on, next to the shared ones.
    out.Short(70, (record.flags() & 1) | SharedFlags(record));
    out.Real(40, view.height);
    // The codes are not those of DescribeViewport, though both read OdDbViewParameters: the centre
    // is 10 here and 12 there, the target 12 here and 17 there.
    out.Point(10, view.centerPoint);
    out.Real(41, view.width);
    out.Point(11, view.viewDirection);
    out.Point(12, view.target);
    out.Real(42, view.lensLength);
    out.Real(43, view.frontClip);
    out.Real(44, view.backClip);
    // The view twist is group 50 here, while in a viewport 50 is the snap angle and the twist
    // moves to 51.
    out.Real(50, view.viewTwist);
    out.Short(71, 0);
    // Views keep no coordinate system of their own here.
    out.Short(72, 0);
    out.Point(110, 0.0, 0.0, 0.0);
    out.Point(111, 0.0, 0.0, 0.0);
    out.Point(112, 0.0, 0.0, 0.0);
    out.Short(79, 0);
    out.Real(146, 0.0);
}

// Mixes two sources: corners, snap, grid and switches come from the record itself, while centre,
// direction, target, sizes, lens, clips and twist come from its view parameters.
void DescribeViewport(DescriptionBuilder& out, const OdDbViewportTableRecord& record)
{
    const OdDbViewParameters& view = record.view();
    out.Text(2, record.getName());
    out.Short(70, SharedFlags(record));
    out.Point(10, record.lowerLeftCorner());
    out.Point(11, record.upperRightCorner());
    out.Point(12, view.centerPoint);
    out.Point(13, record.snapBase());
    out.Point(14, record.snapIncrements());
    out.Point(15, record.gridIncrements());
    out.Point(16, view.viewDirection);
    out.Point(17, view.target);
    out.Real(40, view.height);
    out.Real(41, view.width);
    out.Real(42, view.lensLength);
    out.Real(43, view.frontClip);
    out.Real(44, view.backClip);
    out.Real(50, record.snapAngle());
    out.Real(51, view.viewTwist);
    out.Short(71, record.isUcsFollowModeOn() ? 1 : 0);
    // This value and the next are fixed and not read from the record.
    out.Short(72, 1000);
    out.Short(73, 1);
    out.Short(74, record.iconFlags());
    out.Short(75, record.isSnapEnabled() ? 1 : 0);
    out.Short(76, record.isGridEnabled() ? 1 : 0);
    out.Short(77, record.isIsometricSnapEnabled() ? 1 : 0);
    out.Short(78, record.snapPair());
    out.Short(65, record.isUcsSavedWithViewport() ? 1 : 0);
    // No named coordinate system rides with a viewport record here: the world's.
    out.Point(110, 0.0, 0.0, 0.0);
    // The two axes are unit vectors along x and y, unlike in DescribeView, where all three points
    // are zero.
    out.Point(111, 1.0, 0.0, 0.0);
    out.Point(112, 0.0, 1.0, 0.0);
    out.Short(79, 0);
    out.Real(146, 0.0);
}

// The dimension variables in the order add-ons read them: the item's code,
// the group the record files it under, and the value of a style that never
// set it.
enum class DimValue
{
    Text,
    Short,
    Real,
    // Filed as a handle, but listed as text: the arrow's name.
    Arrow,
    // Filed as a handle and listed as a two-part object name.
    TextStyle,
    // Worked out from two filed groups, the row's own and 279.
    Fit
};
// One row of the table below, and one item of the finished list. The two codes are usually equal;
// they differ for the arrows (5, 6, 7), for 270, which is filed under 277, and for 287, which is
// filed under 289.
struct DimVariable
{
    int16_t code;
    int16_t filed;
    // Chooses the branch in DescribeDimensionStyle that converts the filed value.
    DimValue kind;
    // Used by the Short, Real and Fit kinds, the first and last cutting it to an integer. The
    // other kinds have their own way of handling a missing value and ignore it.
    double fallback;
};
// The rows are listed in this order, so a row's place matters as much as its codes; 340, for
// example, sits between 274 and 275. A style that files no 41 is listed with 0.18.
constexpr DimVariable kDimVariables[] = {
    {3, 3, DimValue::Text, 0},        {4, 4, DimValue::Text, 0},        {5, 342, DimValue::Arrow, 0},
    {6, 343, DimValue::Arrow, 0},     {7, 344, DimValue::Arrow, 0},     {40, 40, DimValue::Real, 1.0},
    {41, 41, DimValue::Real, 0.18},   {42, 42, DimValue::Real, 0.0625}, {43, 43, DimValue::Real, 0.38},
    {44, 44, DimValue::Real, 0.18},   {45, 45, DimValue::Real, 0},      {46, 46, DimValue::Real, 0},
    {47, 47, DimValue::Real, 0},      {48, 48, DimValue::Real, 0},      {140, 140, DimValue::Real, 0.18},
    {141, 141, DimValue::Real, 0.09}, {142, 142, DimValue::Real, 0},    {143, 143, DimValue::Real, 25.4},
    {144, 144, DimValue::Real, 1.0},  {145, 145, DimValue::Real, 0},    {146, 146, DimValue::Real, 1.0},
    {147, 147, DimValue::Real, 0.09}, {71, 71, DimValue::Short, 0},     {72, 72, DimValue::Short, 0},
    {73, 73, DimValue::Short, 1},     {74, 74, DimValue::Short, 1},     {75, 75, DimValue::Short, 0},
    {76, 76, DimValue::Short, 0},     {77, 77, DimValue::Short, 0},     {78, 78, DimValue::Short, 0},
    {170, 170, DimValue::Short, 0},   {171, 171, DimValue::Short, 2},   {172, 172, DimValue::Short, 0},
    {173, 173, DimValue::Short, 0},   {174, 174, DimValue::Short, 0},   {175, 175, DimValue::Short, 0},
    {176, 176, DimValue::Short, 0},   {177, 177, DimValue::Short, 0},   {178, 178, DimValue::Short, 0},
    {270, 277, DimValue::Short, 2},   {271, 271, DimValue::Short, 4},   {272, 272, DimValue::Short, 4},
    {273, 273, DimValue::Short, 2},   {274, 274, DimValue::Short, 2},   {340, 340, DimValue::TextStyle, 0},
    {275, 275, DimValue::Short, 0},   {280, 280, DimValue::Short, 0},   {281, 281, DimValue::Short, 0},
    {282, 282, DimValue::Short, 0},   {283, 283, DimValue::Short, 1},   {284, 284, DimValue::Short, 0},
    {285, 285, DimValue::Short, 0},   {286, 286, DimValue::Short, 0},   {287, 289, DimValue::Fit, 3},
    {288, 288, DimValue::Short, 0}};

// Walks kDimVariables and emits an item for each row, filed or not, so the position of a variable
// in the list does not depend on which ones the style has set.
void DescribeDimensionStyle(DescriptionBuilder& out, const OdDbDimStyleTableRecord& style)
{
    out.Text(2, style.getName());
    out.Short(70, SharedFlags(style));
    OdDbDatabase* database = style.database();
    // The lookup is tied to the dimension style's own subclass, since the codes used here can also
    // occur in other parts of the record.
    const auto filedVariable = [&](int code, DxfItem& item) {
        return FiledGroup(style, u"AcDbDimStyleTableRecord", code, item);
    };
    // Turns a filed handle into an object id. A style outside any database, a group that is not
    // filed and a zero handle all give a null id, which the callers must allow for.
    const auto filedId = [&](int code) {
        DxfItem item;
        if (database == nullptr || !filedVariable(code, item) || item.handle() == 0)
            return OdDbObjectId();
        return database->getOdDbObjectId(OdDbHandle(item.handle()), false);
    };
    for (const DimVariable& variable : kDimVariables) {
        DxfItem item;
        const bool filed = filedVariable(variable.filed, item);
        switch (variable.kind) {
        case DimValue::Text:
            out.Text(variable.code, filed ? item.text : OdString());
            break;
        case DimValue::Short:
            out.Short(variable.code, filed ? static_cast<int>(item.integer) : static_cast<int>(variable.fallback));
            break;
        case DimValue::Real:
            out.Real(variable.code, filed ? item.x : variable.fallback);
            break;
        case DimValue::Arrow:
            // The id may be null here, and arrowName then decides the text.
            out.Text(variable.code, OdDmUtil::arrowName(filedId(variable.filed)));
            break;
        case DimValue::TextStyle: {
            const OdDbObjectId id = filedId(variable.filed);
            // A style that names no text style gets the database's standard one. Without a
            // database there is nothing to fall back on, and the null id goes to Name as it is.
            out.Name(variable.code, !id.isNull() || database == nullptr ? id : database->getTextStyleStandardId());
            break;
        }
        case DimValue::Fit: {
            DxfItem move;
            // Both inputs have a default: a style that files neither 289 nor 279 is described by
            // dimfit(3, 0).
            const int fit = filed ? static_cast<int>(item.integer) : static_cast<int>(variable.fallback);
            out.Short(variable.code,
                      OdDmUtil::dimfit(fit, filedVariable(279, move) ? static_cast<int>(move.integer) : 0));
            break;
        }
        }
    }
}

void DescribeGroup(DescriptionBuilder& out, const OdDbGroup& group)
{
    out.Text(2, group.name());
    // Groups are not symbol-table records, so the shared 16 and 32 do not apply and this is just 1
    // or 0.
    out.Short(70, group.isAnonymous() ? 1 : 0);
    out.Text(3, group.description());
    out.Short(71, group.isSelectable() ? 1 : 0);
    // The same description goes out twice, under 3 and under 300.
    out.Text(300, group.description());
    std::vector<OdDbObjectId> members;
    // Members follow in the order allEntityIds gives them. One member that cannot be named fails
    // the whole list.
    group.allEntityIds(members);
    for (const OdDbObjectId& id : members)
        out.Name(340, id);
}

// Takes the common base class, as nothing beyond the name and the shared flags is needed.
void DescribeApplication(DescriptionBuilder& out, const OdDbSymbolTableRecord& application)
{
    out.Text(2, application.getName());
    out.Short(70, SharedFlags(application));
}

// A record of the class its table promises; false for anything else found there.
template <class Record, class Describer>
bool Describe(DescriptionBuilder& out, const OdDbObjectPtr& record, Describer describe)
{
    // The smart pointer made by the cast is gone after this line, so the plain pointer is good
    // only while the caller's own pointer holds the object.
    const Record* typed = Record::cast(record).get();
    if (typed == nullptr)
        return false;
    describe(out, *typed);
    return true;
}

} // namespace

// Finds which table the id belongs to, opens the record and lets the matching describer fill a
// builder. The caller owns the list returned. Null means no database, a record of the wrong class
// or an item that could not be made; a record that does not open throws instead.
hrt_resbufW* CZrAPIImpl::RecordDataList(const OdDbObjectId& tableId, const OdDbObjectId& recordId)
{
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return nullptr;
    struct Table
    {
        OdDbObjectId id;
        const char16_t* word;
    };
    const Table tables[] = {
        {database->getBlockTableId(), u"BLOCK"},       {database->getLayerTableId(), u"LAYER"},
        {database->getLinetypeTableId(), u"LTYPE"},    {database->getTextStyleTableId(), u"STYLE"},
        {database->getUCSTableId(), u"UCS"},           {database->getViewTableId(), u"VIEW"},
        {database->getViewportTableId(), u"VPORT"},    {database->getRegAppTableId(), u"APPID"},
        {database->getDimStyleTableId(), u"DIMSTYLE"}, {database->getGroupDictionaryId(false), u"GROUP"}};
    const Table* table = nullptr;
    // The null test matters because a table the database lacks, such as a group dictionary that
    // was not created, has a null id. A null tableId would otherwise match it.
    for (const Table& candidate : tables)
        if (!candidate.id.isNull() && candidate.id == tableId)
            table = &candidate;
    if (table == nullptr) {
        // Layouts, application data and other dictionaries describe themselves.
        hrt_name name = {0, 0};
        if (recordId.isNull() || CZrAPI::GetADSName(name, recordId) != HRT_NORM)
            return nullptr;
        return GetEntityDataW(name, 0);
    }

    OdDbObjectPtr record = recordId.openObject(OdDb::kForRead);
    // The builder does not exist yet, so there is no list to clean up when this throws.
    if (record.isNull())
        throw OdError(eNotOpenForRead);
    DescriptionBuilder out;
    out.Text(0, OdString(table->word));
    // Held as a string so that the tests below compare the text and not the pointers.
    const std::u16string word(table->word);
    bool described = false;
    // Nine of the ten words are tested in this chain, which leaves APPID for the final branch.
    if (word == u"BLOCK")
        described = Describe<OdDbBlockTableRecord>(out, record, DescribeBlock);
    else if (word == u"LAYER")
        described = Describe<OdDbLayerTableRecord>(out, record, DescribeLayer);
    else if (word == u"LTYPE")
        described = Describe<OdDbLinetypeTableRecord>(out, record, DescribeLinetype);
    else if (word == u"STYLE")
        described = Describe<OdDbTextStyleTableRecord>(out, record, DescribeTextStyle);
    else if (word == u"UCS")
        described = Describe<OdDbUCSTableRecord>(out, record, DescribeUcs);
    else if (word == u"VIEW")
        described = Describe<OdDbViewTableRecord>(out, record, DescribeView);
    else if (word == u"VPORT")
        described = Describe<OdDbViewportTableRecord>(out, record, DescribeViewport);
    else if (word == u"DIMSTYLE")
        described = Describe<OdDbDimStyleTableRecord>(out, record, DescribeDimensionStyle);
    else if (word == u"GROUP")
        described = Describe<OdDbGroup>(out, record, DescribeGroup);
    else
        described = Describe<OdDbSymbolTableRecord>(out, record, DescribeApplication);
    // Without a description the list holds just the leading table word; it is not taken, and the
    // builder frees it.
    return described ? out.Take() : nullptr;
}
