/*
 * Keeps a process-wide table from class to verbs and status bits, in memory only. The setters and
 * the removal change it and the two queries read it, all under one mutex. Verbs leave the table as
 * a copy, so an enumerator does not depend on the table once it is handed out.
 */
#include "platform/com/OleRegistration.h"

#include "platform/com/SnapshotEnumerator.h"

#include <map>
#include <mutex>

const IID IID_IEnumOLEVERB = GUID::Parse("{00000104-0000-0000-C000-000000000046}");

namespace {

struct ClassEntries
{
    std::vector<OLEVERB> verbs;
    std::map<uint32_t, uint32_t> status; // by aspect
};

// The mutex and the table are local statics, built on first use, so that code running during
// static initialization can already record classes. Hold the mutex for as long as a reference into
// Entries() is in use.
std::mutex& EntriesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<CLSID, ClassEntries>& Entries()
{
    static std::map<CLSID, ClassEntries> entries;
    return entries;
}

// A verb is a plain value: held and handed out as a copy.
struct VerbElement
{
    using Item = OLEVERB;
    static void Hold(OLEVERB& kept, const OLEVERB& source) { kept = source; }
    static HRESULT CopyOut(OLEVERB* out, const OLEVERB& kept)
    {
        *out = kept;
        return S_OK;
    }
    static void Clear(OLEVERB& item) { item = {}; }
};

} // namespace

void OleRegSetVerbs(const CLSID& clsid, const std::vector<OLEVERB>& verbs)
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
    // operator[] makes the class's entry if it has none and leaves status bits already recorded
    // alone.
    Entries()[clsid].verbs = verbs;
}

void OleRegSetMiscStatus(const CLSID& clsid, uint32_t aspect, uint32_t status)
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
    Entries()[clsid].status[aspect] = status;
}

void OleRegRemoveClass(const CLSID& clsid)
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
    Entries().erase(clsid);
}

HRESULT OleRegEnumVerbs(const CLSID& clsid, IEnumOLEVERB** verbs)
{
    if (!verbs)
        return E_POINTER;
    *verbs = nullptr;
    std::vector<OLEVERB> list;
    {
        // The lock covers only the lookup and the copy; the enumerator is built after it is
        // released.
        std::lock_guard<std::mutex> lock(EntriesMutex());
        const auto found = Entries().find(clsid);
        if (found == Entries().end() || found->second.verbs.empty())
            return OLEOBJ_E_NOVERBS;
        list = found->second.verbs;
    }
    return MakeSnapshotEnumerator<IEnumOLEVERB, VerbElement>(IID_IEnumOLEVERB, list, verbs);
}

HRESULT OleRegGetMiscStatus(const CLSID& clsid, uint32_t aspect, uint32_t* status)
{
    if (!status)
        return E_POINTER;
    *status = 0;
    std::lock_guard<std::mutex> lock(EntriesMutex());
    const auto found = Entries().find(clsid);
    if (found == Entries().end())
        return REGDB_E_CLASSNOTREG;
    // A class with only verbs recorded is still known: it answers S_OK with 0 for any aspect, not
    // REGDB_E_CLASSNOTREG.
    const auto bits = found->second.status.find(aspect);
    if (bits != found->second.status.end())
        *status = bits->second;
    return S_OK;
}
