// Selection sets of add-ons: making them through the document's input engine,
// reading, changing and freeing them by name. A name reaches a set only while
// this interface object's registry holds it.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/ProgramDatabase.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>

#include <vector>

namespace {

// Turns an add-on's mode string, points and filter into one request to the input engine, and
// registers the resulting set so that later calls can find it by name. GetSelectionW and
// AddToSelectionSet put sets into m_selectionSets; the reading and changing methods look names up
// there, most of them through RegisteredSet. The narrow forms convert their arguments and leave
// the work to the wide ones. The public calls reset errno before the work starts, so what is left
// afterwards belongs to the last call.
QString TrSelection(const char* text)
{
    return QCoreApplication::translate("CHRTWrapper", text);
}

// A mode keyword is found by substring search, first in its neutral form,
// then in its translated one.
bool HasSelectionCode(const QString& mode, const char* code)
{
    // Being a substring search, this finds "_C" inside "_CP" as well, so callers must ask for the
    // longer codes first.
    if (mode.contains(QLatin1Char('_') + QLatin1String(code)))
        return true;
    // Without a translation Qt hands back the source text, so a plain "X" is then found just as
    // "_X" is.
    const QString translated = TrSelection(code);
    return !translated.isEmpty() && mode.contains(translated);
}

bool HasSelectionOption(const QString& mode, const char* option)
{
    // The "#" options and those that begin with a colon are the same in every language and are
    // searched as written. Letter options such as "+A" go through the underscore and translated
    // forms.
    const QString text = QLatin1String(option);
    if (text == QLatin1String("-#") || text == QLatin1String("+#") || text.startsWith(QLatin1Char(':')))
        return mode.contains(text);
    return HasSelectionCode(mode, option);
}

// Points of a result-buffer list while its items are 3D points; false at
// the first other item (the points before it stay).
bool ReadSelectionPointList(const hrt_resbufW* list, std::vector<OdGePoint3d>& points)
{
    // A null list is reported like a bad one; GetSelectionW reacts to both by switching to single
    // selection.
    if (list == nullptr)
        return false;
    for (; list != nullptr; list = list->rbnext) {
        if (list->restype != HRTRT_3DPOINT)
            return false;
        points.emplace_back(list->resval.rpoint[0], list->resval.rpoint[1], list->resval.rpoint[2]);
    }
    return true;
}

OdDbObjectId NameToId(const hrt_name name)
{
    OdDbObjectId id;
    // A null id stands for both a null name and one that does not resolve, so callers test only
    // isNull().
    if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM)
        return OdDbObjectId();
    return id;
}

// The layout block entities of the current space belong to.
OdDbObjectId CurrentSpaceOf(OdDbDatabase* database)
{
    // Model space stands in when the current layout cannot be opened as a layout.
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForRead));
    return layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
}

} // namespace

// Builds the option word for the input engine. The first "+" option found, in the order tested,
// picks the base, and those tested after it can only add bits: "+L" with "+P" gives 0x53002 |
// 0x8000 = 0x5B002. The "-" options count only when no "+" option is present.
int32_t CHRTWrapper::ParseSelectionOptions(const QString& given)
{
    const QString mode = given.toUpper();
    const auto has = [&](const char* option) { return HasSelectionOption(mode, option); };
    if (has("+#"))
        return 0x5B10A;
    if (has("+A"))
        return 0x53008 | (has("+M") ? 0x4000 : 0) | (has("+L") ? 0x2 : 0) | (has("+P") ? 0x8000 : 0);
    if (has("+M"))
        return 0x57000 | (has("+L") ? 0x2 : 0) | (has("+P") ? 0x8000 : 0);
    if (has("+L"))
        return 0x53002 | (has("+P") ? 0x8000 : 0);
    if (has("+P"))
        return 0x5B000;
    const bool noGroups = has("-#");
    // Without options all the bits below are added and the word is 0x7F1FF. "-L" leaves out 0x2
    // and gives 0x7F1FD; "-#" leaves out four of the bits at once and gives 0x7B0F5.
    int32_t word = 0x53001 | 0x4 | 0xE0 | 0x8000;
    if (!has("-L") && !noGroups)
        word |= 0x2;
    if (!has("-B"))
        word |= 0x10 | 0x20000;
    if (!has("-A") && !noGroups)
        word |= 0x8;
    if (!noGroups)
        word |= 0x100;
    if (!has("-M") && !noGroups)
        word |= 0x4000;
    return word;
}

// Sets errno itself on a miss, so callers only need to return HRT_ERROR. Those that call Find
// directly leave errno as it was reset.
CZrSelectionSet* CHRTWrapper::RegisteredSet(const hrt_name set)
{
    CZrSelectionSet* found = m_selectionSets.Find(set);
    if (found == nullptr)
        SetErrno(AddOnErrno::kBadName);
    return found;
}

int32_t CHRTWrapper::CheckEntityName(const hrt_name name)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    // The first word of an entity's name must be 0; AddToSelectionSet applies the same test.
    if (name == nullptr || name[0] != 0) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    const OdDbObjectId id = NameToId(name);
    if (id.isNull())
        return HRT_ERROR;
    try {
        // Resolving the name is not enough: the object must open and be an entity. An exception
        // while opening falls through to kBadName as well.
        if (!OdDbEntity::cast(id.openObject(OdDb::kForRead)).isNull())
            return HRT_NORM;
    } catch (...) {
    }
    SetErrno(AddOnErrno::kBadName);
    return HRT_ERROR;
}

int32_t CHRTWrapper::GetSelectionA(const char* mode, const hrt_point first, const hrt_point second, hrt_resbufA* filter,
                                   hrt_name out)
{
    const QString text = QString::fromLocal8Bit(mode ? mode : "");
    hrt_resbufW* wideFilter = HrtConvertListToW(filter);
    // In the polygon and fence modes the first argument is not a point but a narrow result-buffer
    // list, which has to be converted before the wide form can walk it.
    const bool pointList = text.contains(QLatin1String("_CP")) || text.contains(QLatin1String("_WP")) ||
                           text.contains(QLatin1String("_F")) || text.contains(TrSelection("CP")) ||
                           text.contains(TrSelection("WP")) || text.contains(TrSelection("F"));
    hrt_resbufW* widePoints = pointList ? HrtConvertListToW(reinterpret_cast<const hrt_resbufA*>(first)) : nullptr;
    // The converted list travels in the point parameter, and GetSelectionW casts it back to a
    // list.
    const double* passed = pointList ? reinterpret_cast<const double*>(widePoints) : first;
    const int32_t result =
        GetSelectionW(reinterpret_cast<const char16_t*>(text.utf16()), passed, second, wideFilter, out);
    // Both converted lists belong to this method and must outlive the call above, which reads
    // them.
    HrtFreeListW(widePoints);
    HrtFreeListW(wideFilter);
    return result;
}

int32_t CHRTWrapper::GetSelectionW(const char16_t* modeText, const hrt_point first, const hrt_point second,
                                   hrt_resbufW* filter, hrt_name out)
{
    ResetErrno();
    if (m_document == nullptr || GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    const QString mode = (modeText ? QString::fromUtf16(modeText) : QString()).toUpper();
    // Until it is registered the set belongs to this method, so each failure after this point has
    // to delete it.
    CZrSelectionSetImplPrivate* set = m_document->CreateSelectionSet(false, false);
    if (set == nullptr)
        return HRT_ERROR;
    set->SetHighlightEnabled(true);
    // Also set further down when a mode lacks the points it needs.
    int single = mode.contains(QLatin1String(":S")) ? 1 : 0;
    const int32_t options = ParseSelectionOptions(mode);
    CZrString selectPrompt = TrSelection("\nSelect entities: ");
    CZrString removePrompt = TrSelection("\nRemove entities: ");
    const bool ownPrompts = mode.contains(QLatin1String(":$"));
    // With ":$" the first argument points to two narrow strings, the select prompt and the remove
    // prompt. A null string gives an empty prompt; a null argument keeps the standard ones.
    if (ownPrompts && first != nullptr) {
        const auto* texts = reinterpret_cast<const char* const*>(first);
        selectPrompt = QString::fromLocal8Bit(texts[0] ? texts[0] : "");
        removePrompt = QString::fromLocal8Bit(texts[1] ? texts[1] : "");
    }
    // Under ":$" the argument holds prompts, so it must not be read as coordinates; the modes that
    // need points then find none.
    const double* pointSource = ownPrompts ? nullptr : first;
    std::vector<OdGePoint3d> points;
    const auto pointOf = [](const double* given) { return OdGePoint3d(given[0], given[1], given[2]); };
    const auto readList = [&] {
        if (!ReadSelectionPointList(reinterpret_cast<const hrt_resbufW*>(pointSource), points))
            single = 1;
    };
    // A missing corner is no error: the corners that were given are kept and the request goes out
    // as a single selection.
    const auto readCorners = [&] {
        if (pointSource == nullptr) {
            single = 1;
            return;
        }
        points.push_back(pointOf(pointSource));
        if (second == nullptr) {
            single = 1;
            return;
        }
        points.push_back(pointOf(second));
    };
    const hrt_resbufW* usedFilter = filter;
    int selection = 1;
    bool everyLayout = false;
    // The order of these tests matters. "_CP" also contains "_C", and "_WP" contains "_W", so the
    // two-letter codes have to come before the one-letter ones.
    if (HasSelectionCode(mode, "CL")) {
        selection = 4;
    } else if (HasSelectionCode(mode, "CP")) {
        selection = 5;
        readList();
    } else if (HasSelectionCode(mode, "WP")) {
        selection = 10;
        readList();
    } else if (HasSelectionCode(mode, "I")) {
        selection = 2;
    } else if (HasSelectionCode(mode, "C")) {
        selection = 3;
        readCorners();
    } else if (HasSelectionCode(mode, "F")) {
        selection = 6;
        readList();
    } else if (HasSelectionCode(mode, "L")) {
        selection = 7;
    } else if (HasSelectionCode(mode, "P")) {
        selection = 8;
    } else if (HasSelectionCode(mode, "W")) {
        selection = 9;
        readCorners();
    } else if (HasSelectionCode(mode, "X")) {
        // The whole drawing, every layout's entities too: routines keep to
        // one layout with a (410 . name) filter.
        selection = 11;
        everyLayout = true;
    } else if (HasSelectionCode(mode, "A")) {
        // Makes the same request as "X" but ignores the caller's filter and leaves everyLayout
        // unset.
        selection = 11;
        usedFilter = nullptr;
    } else if (pointSource != nullptr) {
        // A point without a mode keyword selects at that point. With neither keyword nor point,
        // the selection stays 1.
        selection = 14;
        points.push_back(pointOf(pointSource));
    }
    // Selection 1 sends 0x79 and mode "X" sends 0x04; the other modes send 0.
    const int removeFlags = selection == 1 ? 0x79 : everyLayout ? 0x04 : 0;
    // The caller's points are in the user coordinate system and are converted to world coordinates
    // here. A point that fails to convert is passed on as given, as are all of them when there is
    // no formatter.
    if (CZrUnitsFormatter* formatter = Formatter())
        for (OdGePoint3d& point : points) {
            OdGePoint3d world;
            if (formatter->PointFromUCS(world, point) == HRT_NORM)
                point = world;
        }
    int32_t result = HRT_ERROR;
    try {
        result = m_document->GetInputEngine().RequestSelection(selection, set,
                                                               {.entitiesPrompt = selectPrompt,
                                                                .removePrompt = removePrompt,
                                                                .filter = usedFilter,
                                                                .points = &points,
                                                                .keywordBits = options,
                                                                .single = single,
                                                                .removeFlags = removeFlags});
    } catch (...) {
        result = HRT_ERROR;
    }
    // A set that holds nothing is no answer; a keyword or text answer is
    // passed on as it is.
    if (result != HRT_INPUT && set->GetLength() == 0)
        result = HRT_ERROR;
    // A set that brought no HRT_NORM was never registered and has no name, so it is deleted here
    // and out stays unwritten.
    if (result != HRT_NORM) {
        delete set;
        return result;
    }
    // Registering comes before the callback, because RegisteredSet refuses a name the registry
    // does not hold and an add-on may use the set from inside its callback.
    m_selectionSets.Add(set);
    if (out != nullptr)
        CZrAPI::GetSSName(out, set);
    set->UnHighlight();
    // The selection stands whatever the callback makes of it.
    FireSelectionCallback(set, set->GetLength());
    return HRT_NORM;
}

int32_t CHRTWrapper::FreeSelectionSet(const hrt_name set)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    return m_selectionSets.ReleaseByName(set);
}

int32_t CHRTWrapper::RetainSelectionSet(const hrt_name set)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    // HRT_NORM says only that there is a document; whether the name was found is not reported.
    m_selectionSets.RetainByName(set);
    return HRT_NORM;
}

int32_t CHRTWrapper::SelectionSetLength(const hrt_name set, int32_t* length)
{
    ResetErrno();
    // Cleared first, so a failed call leaves 0 and not an old count. With a null pointer the call
    // still tells whether the name is registered.
    if (length != nullptr)
        *length = 0;
    if (m_document == nullptr)
        return HRT_ERROR;
    CZrSelectionSet* found = RegisteredSet(set);
    if (found == nullptr)
        return HRT_ERROR;
    if (length != nullptr)
        *length = found->GetLength();
    return HRT_NORM;
}

int32_t CHRTWrapper::AddToSelectionSet(const hrt_name entity, const hrt_name setIn, hrt_name out)
{
    ResetErrno();
    if (m_document == nullptr || GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // Both arguments may be the same array; clearing it then would wipe the input name before it
    // is looked up.
    if (setIn != out && out != nullptr) {
        out[0] = 0;
        out[1] = 0;
    }
    // A name of two zeros is an error, whereas a null pointer asks for a new set.
    if (setIn != nullptr && setIn[0] == 0 && setIn[1] == 0)
        return HRT_ERROR;
    OdDbObjectId id;
    if (entity != nullptr) {
        if (entity[0] != 0) {
            SetErrno(AddOnErrno::kBadName);
            return HRT_ERROR;
        }
        id = NameToId(entity);
    }
    try {
        CZrSelectionSetImplPrivate* set = nullptr;
        if (setIn != nullptr) {
            set = ss_impl(m_selectionSets.Find(setIn));
            if (set == nullptr)
                return HRT_ERROR;
            if (out != nullptr && out != setIn) {
                out[0] = setIn[0];
                out[1] = setIn[1];
            }
        } else {
            set = m_document->CreateSelectionSet(false, false);
            if (set == nullptr)
                return HRT_ERROR;
            // The new set is registered and named before the entity is checked. If the entity is
            // then refused, the call returns HRT_ERROR but the empty set stays in the registry
            // under the name in out.
            m_selectionSets.Add(set);
            if (out != nullptr)
                CZrAPI::GetSSName(out, set);
        }
        // Without an entity the call only makes or finds the set. A name that did not resolve ends
        // here too, with HRT_NORM and nothing added.
        if (id.isNull())
            return HRT_NORM;
        OdDbEntityPtr object = OdDbEntity::cast(id.openObject(OdDb::kForRead));
        if (object.isNull())
            return HRT_ERROR;
        const OdDbObjectId space = CurrentSpaceOf(GetDatabaseIfAny());
        // Only entities of the current space are taken. Attributes and vertices are owned by their
        // block reference or polyline, so for them the owner's owner is compared: vertex,
        // polyline, space. An owner that cannot be opened gives a null id, which fails the test.
        OdDbObjectId owner = object->ownerId();
        if (owner != space && (OdDbAttribute::cast(object.get()).get() || OdDb2dVertex::cast(object.get()).get() ||
                               OdDb3dPolylineVertex::cast(object.get()).get())) {
            OdDbObjectPtr container = owner.openObject(OdDb::kForRead);
            owner = container.isNull() ? OdDbObjectId() : container->ownerId();
        }
        if (owner != space)
            return HRT_ERROR;
        set->Append(id, false);
        // The add-ons' selection hooks hear of it; one that refuses does not
        // take the entity out again.
        return FireSelectionHooks(id);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::SelectionSetEntityName(const hrt_name set, int32_t index, hrt_name out)
{
    ResetErrno();
    // Cleared before any check, so a caller that ignores the result finds a null name.
    if (out != nullptr) {
        out[0] = 0;
        out[1] = 0;
    }
    if (m_document == nullptr || out == nullptr)
        return HRT_ERROR;
    CZrSelectionSetImplPrivate* found = ss_impl(RegisteredSet(set));
    if (found == nullptr)
        return HRT_ERROR;
    // Indexes run from 0 to length - 1; for an empty set the upper limit is -1, so each index is
    // refused.
    if (index < 0 || index > found->GetLength() - 1) {
        SetErrno(AddOnErrno::kBadIndex);
        return HRT_ERROR;
    }
    const OdDbObjectId id = found->GetId(index);
    return id.isNull() ? HRT_ERROR : CZrAPI::GetADSName(out, id);
}

int32_t CHRTWrapper::SelectionSetInfoA(hrt_resbufA** list, const hrt_name set, int32_t index, int32_t unused)
{
    // The wide form gets this local pointer, so a null list is not refused: the lookup still runs
    // and its result is returned. The wide list is freed here, and the caller receives a narrow
    // copy.
    hrt_resbufW* wide = nullptr;
    const int32_t result = SelectionSetInfoW(&wide, set, index, unused);
    if (list != nullptr)
        *list = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::SelectionSetInfoW(hrt_resbufW** list, const hrt_name set, int32_t index, int32_t)
{
    ResetErrno();
    if (m_document == nullptr || list == nullptr)
        return HRT_ERROR;
    CZrSelectionSetImplPrivate* found = ss_impl(RegisteredSet(set));
    if (found == nullptr)
        return HRT_ERROR;
    // Unlike SelectionSetEntityName, this leaves errno alone for a bad index.
    if (index < 0 || index >= found->GetLength())
        return HRT_ERROR;
    // The member's record: how it was selected (the method of the set's last
    // selection), its name and the pick marker 0.
    const OdDbObjectId id = found->GetId(index);
    hrt_name name = {0, 0};
    if (CZrAPI::GetADSName(name, id) != HRT_NORM)
        return HRT_ERROR;
    // The method is that of the set's latest selection, so each member of a set reports the same
    // one; a set without selection data reports 0.
    const auto& data = found->GetSelectionData();
    const int32_t method = data.empty() ? 0 : data.back().method;
    // The record is built on a local head and handed over only when complete, so the earlier error
    // returns leave the caller's list pointer untouched.
    hrt_resbufW* head = nullptr;
    HrtAppendItemW(head, HRTRT_LONG, &method, 0, 0.0);
    HrtAppendItemW(head, HRTRT_ENAME, name, 0, 0.0);
    const int32_t marker = 0;
    HrtAppendItemW(head, HRTRT_LONG, &marker, 0, 0.0);
    *list = head;
    return HRT_NORM;
}

int32_t CHRTWrapper::SelectionSetDocument(const hrt_name set, int32_t* number)
{
    ResetErrno();
    // -1 marks failure, so a caller can tell it from a document number without looking at the
    // result.
    if (number != nullptr)
        *number = -1;
    if (m_document == nullptr || number == nullptr)
        return HRT_ERROR;
    // Only an absent or all-zero name sets errno; a name the registry does not hold fails without
    // one.
    if (set == nullptr || (set[0] == 0 && set[1] == 0)) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    CZrSelectionSetImplPrivate* found = ss_impl(m_selectionSets.Find(set));
    if (found == nullptr || found->GetDocument() == nullptr)
        return HRT_ERROR;
    *number = found->GetDocument()->GetZrNumber();
    return HRT_NORM;
}

// Shared by the membership test and the removal. Membership is checked in both cases, so removing
// an entity that is not in the set fails with kBadName instead of passing silently.
int32_t CHRTWrapper::MemberOperation(const hrt_name entity, const hrt_name set, bool remove)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    CZrSelectionSetImplPrivate* found = ss_impl(RegisteredSet(set));
    if (found == nullptr)
        return HRT_ERROR;
    const OdDbObjectId id = NameToId(entity);
    if (id.isNull())
        return HRT_ERROR;
    if (!found->IsMember(id)) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    if (remove)
        found->Remove(id);
    return HRT_NORM;
}

int32_t CHRTWrapper::IsSelectionSetMember(const hrt_name entity, const hrt_name set)
{
    return MemberOperation(entity, set, false);
}

int32_t CHRTWrapper::DeleteFromSelectionSet(const hrt_name entity, const hrt_name set)
{
    return MemberOperation(entity, set, true);
}

int32_t CHRTWrapper::DeleteFromAllSelectionSets(const hrt_name entity)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    const OdDbObjectId id = NameToId(entity);
    // A name that does not resolve and an entity the registry could not remove end the same way,
    // in kBadName.
    if (!id.isNull() && m_selectionSets.RemoveEntityFromAll(id) == HRT_NORM)
        return HRT_NORM;
    SetErrno(AddOnErrno::kBadName);
    return HRT_ERROR;
}

int32_t CHRTWrapper::TransformSelectionSet(const hrt_name set, const double* matrix)
{
    ResetErrno();
    if (m_document == nullptr || GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    CZrSelectionSetImplPrivate* found = ss_impl(RegisteredSet(set));
    if (found == nullptr || matrix == nullptr)
        return HRT_ERROR;
    // The matrix is handled as 16 values row by row: row 1, column 3 is values[1 * 4 + 3], the
    // element at index 7.
    double values[16];
    CZrAPI::GetMatrix3D(values, matrix);
    OdGeMatrix3d transform;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transform(row, column) = values[row * 4 + column];
    try {
        // Stops at the first member that cannot be transformed. Members before it keep their new
        // position, so HRT_ERROR does not mean that nothing moved.
        for (int index = 0; index < found->GetLength(); ++index) {
            const OdDbObjectId id = found->GetId(index);
            if (id.isNull())
                return HRT_ERROR;
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
            if (entity.isNull() || entity->transformBy(transform) != eOk)
                return HRT_ERROR;
        }
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::EraseSelectionSet(const hrt_name set)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (m_document == nullptr || database == nullptr)
        return HRT_ERROR;
    CZrSelectionSetImplPrivate* found = ss_impl(RegisteredSet(set));
    if (found == nullptr)
        return HRT_ERROR;
    try {
        // The set keeps its members while they are erased, so the length stays valid for the whole
        // loop.
        const int length = found->GetLength();
        for (int index = 0; index < length; ++index) {
            OdDbEntityPtr entity = OdDbEntity::cast(found->GetId(index).openObject(OdDb::kForWrite));
            if (entity.isNull() || entity->erase(true) != eOk)
                return HRT_ERROR;
        }
    } catch (...) {
        return HRT_ERROR;
    }
    // Reached only when every member was erased. After a failure the set still lists all its
    // members, including those already erased.
    found->Clear();
    database->clearUndo();
    return HRT_NORM;
}

int32_t CHRTWrapper::SetPickFirstSelection(const hrt_name set)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    // A null name, or one that gives no set, leaves given null, and the document's main selection
    // is then cleared. Passing null is thus the way to empty it.
    const void* pointer = nullptr;
    CZrSelectionSetImplPrivate* given = nullptr;
    if (set != nullptr && CZrAPI::GetSSPtr(pointer, set) == HRT_NORM && pointer != nullptr)
        given = ss_impl(static_cast<CZrSelectionSet*>(const_cast<void*>(pointer)));
    if (CZrSelectionSetImplPrivate* main = m_document->GetMainSelectionSet()) {
        if (given != nullptr)
            main->SetIdArray(given, false, true);
        else
            main->Clear();
    }
    // Add-ons are told in each case, also when the selection was only cleared or the document has
    // no main set.
    NotifyAddOnsShort(AddOnNotice::kPickFirstSet, 1);
    return HRT_NORM;
}
