// Entity names and data lists of the interface object: an entity's groups as
// a list headed by its name, changing an entity from such a list, deleting,
// checking, handles, and the single-item builders.
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTTableUtils.h"
#include "addon_api/CHRTWrapper.h"
#include "addon_api/CZrEntityMaker.h"

#include "database/EntityDataFunctions.h"
#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdWildcard.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/HrtResBuf.h"

#include <QString>

#include <vector>

namespace {

// Counted in UTF-16 units, since the text is cut as char16_t.
constexpr int kTextPieceLength = 250;

// A name with any of these characters is a pattern rather than a plain name.
bool IsApplicationPattern(const QString& name)
{
    // One such character anywhere is enough, so a name holding a plain '-' or '.' also goes to the
    // wildcard matcher. An empty name counts as plain.
    static const QString kWildcards = QStringLiteral("[]*,@#~-.?`");
    for (const QChar c : name)
        if (kWildcards.contains(c))
            return true;
    return false;
}

// A null item or one whose group code isn't a text type gives an empty string, so callers can pass
// any item without checking it first.
QString ItemText(const hrt_resbufW* item)
{
    if (item == nullptr || !HrtIsTextType(HrtGroupCodeType(item->restype)))
        return QString();
    return HrtWideToString(item->resval.rstring);
}

// Keeps of the extended data after the -3 item only the sections of the
// named applications; drops the -3 item when none is left.
void KeepNamedApplications(hrt_resbufW* list, const hrt_resbufW* applications)
{
    // The requested names are sorted once, before the list is touched: plain ones are compared
    // whole, patterns go through the wildcard matcher, and both ignore case.
    QStringList plain;
    QStringList patterns;
    for (const hrt_resbufW* item = applications; item != nullptr; item = item->rbnext) {
        const QString name = ItemText(item);
        (IsApplicationPattern(name) ? patterns : plain).append(name);
    }
    const auto wanted = [&](const QString& name) {
        for (const QString& one : plain)
            if (one.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        for (const QString& pattern : patterns)
            if (odutWcMatchNoCase(OdString(name.toStdU16String()), OdString(pattern.toStdU16String())))
                return true;
        return false;
    };

    // The search looks one item ahead because dropping the marker needs the item before it. The
    // first item of the list is therefore never tested; BuildEntityDataList puts the -1 name item
    // there.
    hrt_resbufW* beforeMarker = nullptr;
    for (hrt_resbufW* item = list; item != nullptr && item->rbnext != nullptr; item = item->rbnext) {
        if (item->rbnext->restype == -3) {
            beforeMarker = item;
            break;
        }
    }
    if (beforeMarker == nullptr)
        return;
    hrt_resbufW* marker = beforeMarker->rbnext;
    hrt_resbufW* rest = marker->rbnext;
    // The marker is cut off from its sections and the kept ones are hung back on one by one, in
    // their old order, with tail at the last item kept.
    marker->rbnext = nullptr;
    hrt_resbufW* tail = marker;
    while (rest != nullptr) {
        // A section runs from its first item up to the next 1001 item.
        hrt_resbufW* last = rest;
        // For 1001, 1000, 1070, 1001, 1000 the first section is three items long and the second
        // two. The first item after the marker opens a section whatever its code is.
        while (last->rbnext != nullptr && last->rbnext->restype != 1001)
            last = last->rbnext;
        hrt_resbufW* next = last->rbnext;
        // Closing the section here limits the free below to this section; next already holds the
        // way to the remaining ones.
        last->rbnext = nullptr;
        if (wanted(ItemText(rest))) {
            tail->rbnext = rest;
            tail = last;
        } else {
            HrtFreeListW(rest);
        }
        rest = next;
    }
    // No section was wanted, or there were none, so the marker goes too. The item before it must
    // be unlinked first, or the list would end in a freed item.
    if (marker->rbnext == nullptr) {
        beforeMarker->rbnext = nullptr;
        HrtFreeListW(marker);
    }
}

// Frees the list from its first -3 item on.
void CutExtendedData(hrt_resbufW* list)
{
    // The list's first item is never tested, as the cut needs an item to end on. Nothing after the
    // marker survives, whatever its code.
    for (hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        if (item->rbnext != nullptr && item->rbnext->restype == -3) {
            HrtFreeListW(item->rbnext);
            item->rbnext = nullptr;
            return;
        }
    }
}

// A null name, a name that doesn't resolve and a null id all come back as a null pointer, the same
// as an object that can't be opened, so callers need a single isNull() test.
OdDbObjectPtr OpenNamed(const hrt_name name, OdDb::OpenMode mode, bool openErased)
{
    OdDbObjectId id;
    if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
        return OdDbObjectPtr();
    return id.openObject(mode, openErased);
}

} // namespace

CZrAPIImpl::CZrAPIImpl() = default;
// Defined here, where the include supplies the complete CZrEntityMaker type needed to destroy the
// maker held in m_entityMaker.
CZrAPIImpl::~CZrAPIImpl() = default;

// The maker is built on first use and kept for later calls. It is constructed with this object and
// stays owned by it, so the returned reference must not outlive it.
CZrEntityMaker& CZrAPIImpl::EntityMaker()
{
    if (!m_entityMaker)
        m_entityMaker = std::make_unique<CZrEntityMaker>(*this);
    return *m_entityMaker;
}

// ---------------------------------------------------------------- single items

int32_t CZrAPIImpl::AppendOneItem(int16_t code, int16_t valueType, const void* value, int16_t length,
                                  hrt_resbufW** item)
{
    if (item == nullptr)
        return -1;
    *item = nullptr;
    // The output was cleared above, so a failed append leaves the caller with null rather than an
    // old pointer.
    hrt_resbufW* made = nullptr;
    if (HrtAppendItemW(made, valueType, value, length, 0.0) != 0)
        return -1;
    // The item is built under its value type, which says how to read the value, and only then gets
    // its group code. AppendLong(90, 5) is built as HRTRT_LONG holding 5 and then becomes code 90.
    made->restype = code;
    *item = made;
    return 0;
}

int32_t CZrAPIImpl::AppendStringA(int16_t code, const char16_t* text, hrt_resbufW** item)
{
    return AppendOneItem(code, HRTRT_STR, text ? text : u"", 0, item);
}

// The code argument is ignored: every piece but the last gets group 3 and the last gets group 1.
// On success the caller receives the whole chain.
int32_t CZrAPIImpl::AppendStringW(int16_t, const char16_t* text, hrt_resbufW** items)
{
    if (items == nullptr)
        return -1;
    *items = nullptr;
    // A missing text is given as one empty last piece, like a short text.
    const std::u16string whole = text ? std::u16string(text) : std::u16string();
    // An empty text that isn't null succeeds with no items at all, unlike a null one.
    if (text != nullptr && whole.empty())
        return 0;
    hrt_resbufW* chain = nullptr;
    std::size_t start = 0;
    // The body must run once even for an empty string, as that is how a null text gets its single
    // empty item.
    do {
        const std::u16string piece = whole.substr(start, kTextPieceLength);
        start += piece.size();
        // A text of 600 units gives 3 (250), 3 (250) and 1 (100). One of exactly 250 gives a
        // single group 1 item, with no empty piece after it.
        const bool last = start >= whole.size();
        if (HrtAppendItemW(chain, last ? 1 : 3, piece.c_str(), 0, 0.0) != 0) {
            HrtFreeListW(chain);
            return -1;
        }
    } while (start < whole.size());
    *items = chain;
    return 0;
}

int32_t CZrAPIImpl::AppendBinaryChunk(int16_t code, const void* bytes, int32_t length, hrt_resbufW** item)
{
    // A chunk's length is 16 bits: a longer one is refused rather than cut.
    if (length < 0 || length > INT16_MAX)
        return -1;
    static const char kZero = 0;
    // Null bytes become one zero byte, whatever length was passed, provided the length was in
    // range.
    if (bytes == nullptr)
        return AppendOneItem(code, HRTRT_BINARY, &kZero, 1, item);
    // The cast keeps the value, since the check above has limited length to 0 through 32767.
    return AppendOneItem(code, HRTRT_BINARY, bytes, static_cast<int16_t>(length), item);
}

int32_t CZrAPIImpl::AppendShort(int16_t code, int16_t value, hrt_resbufW** item)
{
    return AppendOneItem(code, HRTRT_SHORT, &value, 0, item);
}

int32_t CZrAPIImpl::AppendLong(int16_t code, int32_t value, hrt_resbufW** item)
{
    return AppendOneItem(code, HRTRT_LONG, &value, 0, item);
}

int32_t CZrAPIImpl::AppendReal(int16_t code, double value, hrt_resbufW** item)
{
    return AppendOneItem(code, HRTRT_REAL, &value, 0, item);
}

int32_t CZrAPIImpl::AppendPoint(int16_t code, const double* point, hrt_resbufW** item)
{
    const double origin[3] = {0.0, 0.0, 0.0};
    return AppendOneItem(code, HRTRT_3DPOINT, point ? point : origin, 0, item);
}

int32_t CZrAPIImpl::AppendEntityName(int16_t code, const hrt_name name, hrt_resbufW** item)
{
    // A null name is stored as the pair 0, 0, the same value the other methods here use for an
    // empty name.
    const int32_t zero[2] = {0, 0};
    return AppendOneItem(code, HRTRT_ENAME, name ? name : zero, 0, item);
}

// ---------------------------------------------------------------- data lists

int32_t CZrAPIImpl::BuildEntityDataList(const OdDbObject* object, const hrt_resbufW* applications, bool useDefaults,
                                        hrt_resbufW** list)
{
    if (object == nullptr || list == nullptr)
        return HRT_ERROR;
    hrt_name name = {0, 0};
    if (CZrAPI::GetADSName(name, object->objectId()) != HRT_NORM)
        return HRT_ERROR;
    hrt_resbufW* head = nullptr;
    if (AppendEntityName(-1, name, &head) != 0)
        return HRT_ERROR;
    // Both sources return the groups without the name item, which is why the head is built
    // separately. With defaults chosen, the list comes from the variant that fills them in.
    hrt_resbufW* groups = useDefaults ? EntgetWithDefaultsFromObject(object) : EntgetFromObject(object);
    if (groups == nullptr) {
        HrtFreeListW(head);
        return HRT_ERROR;
    }
    // From here one free of the head releases everything. The output is written only at the end,
    // so a failed call leaves it as it was.
    head->rbnext = groups;
    // Null applications skips the filter and leaves the groups as they were read. A list that
    // matches nothing removes the extended data along with its -3 marker.
    if (applications != nullptr)
        KeepNamedApplications(head, applications);
    *list = head;
    return HRT_NORM;
}

hrt_resbufW* CZrAPIImpl::GetEntityDataW(const hrt_name name, int32_t includeErased)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    try {
        OdDbObjectId id;
        if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
            return nullptr;
        hrt_resbufW* head = nullptr;
        if (AppendEntityName(-1, name, &head) != 0)
            return nullptr;
        hrt_resbufW* groups = EntgetFromObjectId(id, includeErased != 0);
        if (groups == nullptr) {
            HrtFreeListW(head);
            return nullptr;
        }
        head->rbnext = groups;
        // This form never returns extended data; GetEntityDataExW is the one that can. The caller
        // owns the result and has to free it.
        CutExtendedData(head);
        return head;
    } catch (...) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::GetEntityDataA(const hrt_name name, int32_t includeErased)
{
    hrt_resbufW* wide = GetEntityDataW(name, includeErased);
    // The narrow list is a separate one, so the wide list is freed here and only the narrow one
    // passes to the caller.
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return narrow;
}

hrt_resbufW* CZrAPIImpl::GetEntityDataExW(const hrt_name name, hrt_resbufW* applications, int32_t includeErased)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    try {
        OdDbObjectId id;
        // Only a name that fails to convert is reported as bad. A null id or an object that can't
        // be opened returns null without setting that code.
        if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM) {
            SetErrno(AddOnErrno::kBadName);
            return nullptr;
        }
        OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead, includeErased != 0);
        if (object.isNull())
            return nullptr;
        hrt_resbufW* list = nullptr;
        return BuildEntityDataList(object.get(), applications, false, &list) == HRT_NORM ? list : nullptr;
    } catch (...) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::GetEntityDataExA(const hrt_name name, hrt_resbufA* applications, int32_t includeErased)
{
    hrt_resbufW* wideApplications = HrtConvertListToW(applications);
    hrt_resbufW* wide = GetEntityDataExW(name, wideApplications, includeErased);
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    // Both wide lists are temporary and freed here; the caller's narrow applications list is left
    // alone.
    HrtFreeListW(wideApplications);
    return narrow;
}

int32_t CZrAPIImpl::ModifyEntityW(hrt_resbufW* list)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // The list has to open with the -1 name item, because that item alone says which entity to
    // change.
    if (list == nullptr || list->restype != -1) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    // Started after the list's form is checked but before the object is opened for writing, so
    // that the change falls under the new record.
    StartUndoRecord();
    try {
        OdDbObjectId id;
        const int32_t converted = CZrAPI::GetObjectId(id, list->resval.rlname);
        // The conversion's own code is returned here, not a general HRT_ERROR.
        if (converted != HRT_NORM) {
            SetErrno(AddOnErrno::kBadName);
            return converted;
        }
        OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite, false);
        if (object.isNull())
            return HRT_ERROR;
        // The maker works on a copy: the caller's list stays as it was given.
        hrt_resbufW* copy = nullptr;
        // The copy starts after the -1 item, so the maker sees only data groups. A list with
        // nothing but the name leaves copy null, and the maker is still called.
        if (list->rbnext != nullptr && HrtDuplicateListW(list->rbnext, copy) != HRT_NORM)
            return HRT_ERROR;
        const int32_t result = EntityMaker().ApplyDataList(copy, object.get(), true);
        HrtFreeListW(copy);
        return result;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::ModifyEntityA(hrt_resbufA* list)
{
    return addon_text::WithWideList(list, HRT_ERROR, [this](hrt_resbufW* wide) { return ModifyEntityW(wide); });
}

// ---------------------------------------------------------------- single entities

int32_t CZrAPIImpl::DeleteEntity(const hrt_name name)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    try {
        // Erased objects must be openable here, otherwise the call could not bring one back.
        OdDbObjectPtr object = OpenNamed(name, OdDb::kForWrite, true);
        if (object.isNull())
            return HRT_ERROR;
        // This toggles: a live object is erased and an erased one restored, so a second call on
        // the same name undoes the first.
        return object->erase(!object->isErased()) == eOk ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::UpdateEntity(const hrt_name name)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    if (name == nullptr) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    try {
        OdDbObjectId id;
        if (CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
            return HRT_ERROR;
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        // Nothing is changed or redrawn; the call succeeds when the name leads to an entity,
        // erased ones included. Other kinds of object, and exceptions, fall through to the bad
        // name code below.
        if (!object.isNull() && object->isKindOf(OdDbEntity::desc()))
            return HRT_NORM;
    } catch (...) {
    }
    SetErrno(AddOnErrno::kBadName);
    return HRT_ERROR;
}

int32_t CZrAPIImpl::HandleToEntityW(const char16_t* handle, hrt_name name)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || handle == nullptr || name == nullptr)
        return HRT_ERROR;
    try {
        // The false argument asks only for an existing id, so an unknown handle doesn't create
        // one.
        const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(OdString(handle)), false);
        // An id can outlast its object, so it is opened as a test; an erased object fails here and
        // its handle gives an error.
        if (id.isNull() || id.openObject(OdDb::kForRead, false).isNull())
            return HRT_ERROR;
        return CZrAPI::GetADSName(name, id);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::HandleToEntityA(const char* handle, hrt_name name)
{
    // Null is passed on so that the wide form resets the error code and fails in the usual way.
    if (handle == nullptr)
        return HandleToEntityW(nullptr, name);
    const std::u16string wide = HrtNarrowToString(handle).toStdU16String();
    return HandleToEntityW(wide.c_str(), name);
}

// ---------------------------------------------------------------- making

int32_t CZrAPIImpl::MakeEntityExW(hrt_resbufW* list, hrt_name name)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // The name stays 0, 0 unless an entity is made and named, so a failed call clears the caller's
    // name instead of leaving an old one.
    hrt_name made = {0, 0};
    int32_t kind = CZrEntityMaker::kNone;
    int32_t result = EntityMaker().ClassifyList(list, kind);
    if (result == HRT_NORM) {
        // Table records take their own route and yield no entity name: even on success the caller
        // gets 0, 0.
        if (kind == CZrEntityMaker::kTableRecord) {
            result = TableMakeW(list);
        } else {
            OdDbObjectId id;
            result = EntityMaker().MakeFromList(list, kind, id);
            // A failure to name the new entity becomes the result of the call, although the entity
            // has already been made.
            if (result == HRT_NORM)
                result = CZrAPI::GetADSName(made, id);
        }
    }
    if (name != nullptr) {
        name[0] = made[0];
        name[1] = made[1];
    }
    return result;
}

int32_t CZrAPIImpl::MakeEntityW(hrt_resbufW* list)
{
    hrt_name discarded = {0, 0};
    return MakeEntityExW(list, discarded);
}

int32_t CZrAPIImpl::MakeEntityExA(hrt_resbufA* list, hrt_name name)
{
    return addon_text::WithWideList(list, HRT_ERROR,
                                    [this, name](hrt_resbufW* wide) { return MakeEntityExW(wide, name); });
}

int32_t CZrAPIImpl::MakeEntityA(hrt_resbufA* list)
{
    hrt_name discarded = {0, 0};
    return MakeEntityExA(list, discarded);
}
