/*
 * Turns entity ids and selection set pointers into two-number names that add-ons can hold, and
 * turns such names back. Entities and selection sets have separate key tables that last for the
 * whole run and assign a key at the first request; the Forget calls drop entries, after which the
 * old names are refused. The rest copies points and matrices, searches result buffer chains and
 * converts result buffers between narrow and wide text. ZRAPI asks the provider for the interface
 * object on each call and gives null while no provider is set.
 */
#include "platform/kernel/CZrAPI.h"

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrAPIKernel.h"
#include "platform/kernel/HrtResBuf.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

CZrAPIProvider g_provider = nullptr;

// Names handed to add-ons never hold addresses: each live object gets a key of
// this run, never reused, and only keys from the table are accepted back.
template <class Object, class Hash = std::hash<Object>>
class KeyTable
{
public:
    int32_t KeyOf(const Object& object)
    {
        // An object already in the table keeps its key, so asking twice gives the same name.
        auto found = m_keys.find(object);
        if (found != m_keys.end())
            return found->second;
        // Stopping here keeps m_next++ from overflowing; the 0 tells the caller that no key is
        // left.
        if (m_next == INT32_MAX)
            return 0;
        const int32_t key = m_next++;
        m_keys.emplace(object, key);
        m_objects.emplace(key, object);
        return key;
    }
    const Object* Find(int32_t key) const
    {
        auto found = m_objects.find(key);
        return found == m_objects.end() ? nullptr : &found->second;
    }
    template <class Predicate>
    void ForgetIf(Predicate predicate)
    {
        for (auto it = m_objects.begin(); it != m_objects.end();) {
            if (predicate(it->second)) {
                // The reverse entry has to go first, because it->second is gone once the object
                // entry is erased.
                m_keys.erase(it->second);
                it = m_objects.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Forget(int32_t key)
    {
        auto found = m_objects.find(key);
        if (found == m_objects.end())
            return;
        m_keys.erase(found->second);
        m_objects.erase(found);
    }

private:
    // The two maps mirror each other: whatever adds or drops an entry must do so in both.
    std::unordered_map<Object, int32_t, Hash> m_keys;
    std::unordered_map<int32_t, Object> m_objects;
    // Starts at 1 because 0 stands for no key, and in a name for no object.
    int32_t m_next = 1;
};

KeyTable<OdDbObjectId, std::hash<OdDbObjectId>>& EntityKeys()
{
    static KeyTable<OdDbObjectId, std::hash<OdDbObjectId>> table;
    return table;
}

// Sets are told apart by address alone, so a set's name must be forgotten before its memory can
// hold another set, which would otherwise inherit the old key.
KeyTable<const void*>& SelectionSetKeys()
{
    static KeyTable<const void*> table;
    return table;
}

} // namespace

void SetZrAPIProvider(CZrAPIProvider provider)
{
    g_provider = provider;
}

CZrAPI* ZRAPI()
{
    return g_provider ? g_provider() : nullptr;
}

int32_t CZrAPI::GetADSName(hrt_name name, const OdDbObjectId& id)
{
    // Cleared first, so a failure leaves the null name. The first entity named in a run gets {0,
    // 1}, the next new one {0, 2}.
    name[0] = 0;
    name[1] = 0;
    if (id.isNull())
        return HRT_NORM;
    const int32_t key = EntityKeys().KeyOf(id);
    if (key == 0)
        return HRT_ERROR;
    name[1] = key;
    return HRT_NORM;
}

int32_t CZrAPI::GetObjectId(OdDbObjectId& id, const hrt_name name)
{
    id = OdDbObjectId();
    if (name == nullptr)
        return HRT_ERROR;
    if (name[0] == 0 && name[1] == 0)
        return HRT_NORM;
    // GetADSName always leaves 0 in the first slot, so another value there cannot be one of its
    // names.
    if (name[0] != 0)
        return HRT_ERROR;
    const OdDbObjectId* found = EntityKeys().Find(name[1]);
    if (found == nullptr)
        return HRT_ERROR;
    id = *found;
    return HRT_NORM;
}

void CZrAPI::ForgetNamesOf(const OdDbDatabase* database)
{
    // Walks the whole entity table; names of entities in other databases stay valid.
    EntityKeys().ForgetIf([database](const OdDbObjectId& id) { return id.database() == database; });
}

int32_t CZrAPI::GetSSName(hrt_name name, const void* selectionSet)
{
    name[0] = 0;
    name[1] = 0;
    if (selectionSet == nullptr)
        return HRT_NORM;
    const int32_t key = SelectionSetKeys().KeyOf(selectionSet);
    if (key == 0)
        return HRT_ERROR;
    name[1] = key;
    return HRT_NORM;
}

int32_t CZrAPI::GetSSPtr(const void*& selectionSet, const hrt_name name)
{
    selectionSet = nullptr;
    if (name == nullptr || name[0] != 0)
        return HRT_ERROR;
    // The name {0, 0} succeeds with a null pointer, so callers must test the pointer as well as
    // the result.
    if (name[1] == 0)
        return HRT_NORM;
    const void* const* found = SelectionSetKeys().Find(name[1]);
    if (found == nullptr)
        return HRT_ERROR;
    selectionSet = *found;
    return HRT_NORM;
}

void CZrAPI::ForgetSSName(const hrt_name name)
{
    if (name != nullptr && name[0] == 0 && name[1] != 0)
        SelectionSetKeys().Forget(name[1]);
}

void CZrAPI::GetPoint3D(double out[3], const hrt_point point)
{
    out[0] = point[0];
    out[1] = point[1];
    out[2] = point[2];
}

void CZrAPI::GetPointHRT(hrt_point out, const double point[3])
{
    out[0] = point[0];
    out[1] = point[1];
    out[2] = point[2];
}

void CZrAPI::GetMatrix3D(double out[16], const double matrix[16])
{
    // memmove allows out and matrix to be the same array or to overlap.
    std::memmove(out, matrix, 16 * sizeof(double));
}

void CZrAPI::GetMatrixHRT(double out[16], const double matrix[16])
{
    std::memmove(out, matrix, 16 * sizeof(double));
}

int32_t CZrAPI::GetResBuf(hrt_resbufW* list, int32_t code, hrt_resbufW*& found)
{
    // The result doubles as the loop cursor and ends null when no code matches. To find the next
    // match, call again with found->rbnext as the list.
    for (found = list; found != nullptr; found = found->rbnext)
        if (found->restype == code)
            return HRT_NORM;
    return HRT_ERROR;
}

void CZrAPI::ConvertToW(const hrt_resbufA* narrow, hrt_resbufW* wide)
{
    if (narrow == nullptr || wide == nullptr)
        return;
    // The group code decides which member of the value union is in use. Only the type and value
    // are written; the link to the next buffer stays as it was.
    const int32_t valueType = HrtGroupCodeType(narrow->restype);
    wide->restype = narrow->restype;
    if (HrtIsTextType(valueType)) {
        wide->resval.rstring =
            narrow->resval.rstring ? HrtCopyStringW(HrtNarrowToString(narrow->resval.rstring)) : nullptr;
    } else if (valueType == HRTRT_BINARY) {
        // Only the pointer is copied, so both buffers refer to the same bytes, whereas text is
        // converted into a new string.
        wide->resval.rbinary.clen = narrow->resval.rbinary.clen;
        wide->resval.rbinary.reserved = 0;
        wide->resval.rbinary.buf = narrow->resval.rbinary.buf;
    } else {
        std::memcpy(&wide->resval, &narrow->resval, sizeof(wide->resval));
    }
}

hrt_resbufW* CZrAPI::ConvertToW(const hrt_resbufA* list)
{
    return HrtConvertListToW(list);
}

void CZrAPI::ConvertToA(const hrt_resbufW* wide, hrt_resbufA* narrow)
{
    if (narrow == nullptr || wide == nullptr)
        return;
    const int32_t valueType = HrtGroupCodeType(wide->restype);
    narrow->restype = wide->restype;
    if (HrtIsTextType(valueType)) {
        // Narrow text is written as UTF-8, so one wide character can take several bytes.
        narrow->resval.rstring =
            wide->resval.rstring ? HrtCopyStringA(HrtWideToString(wide->resval.rstring).toUtf8().constData()) : nullptr;
    } else if (valueType == HRTRT_BINARY) {
        narrow->resval.rbinary.clen = wide->resval.rbinary.clen;
        narrow->resval.rbinary.buf = wide->resval.rbinary.buf;
    } else {
        std::memcpy(&narrow->resval, &wide->resval, sizeof(narrow->resval));
    }
}

hrt_resbufA* CZrAPI::ConvertToA(const hrt_resbufW* list)
{
    return HrtConvertListToA(list);
}
