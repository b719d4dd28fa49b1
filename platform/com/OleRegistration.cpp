#include "platform/com/OleRegistration.h"

#include <map>
#include <mutex>

const IID IID_IEnumOLEVERB = GUID::Parse("{00000104-0000-0000-C000-000000000046}");

namespace {

struct ClassEntries
{
    std::vector<OLEVERB> verbs;
    std::map<uint32_t, uint32_t> status; // by aspect
};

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

class VerbEnumerator : public CComObjectRootEx, public IEnumOLEVERB
{
public:
    VerbEnumerator(std::vector<OLEVERB> verbs, size_t at) : m_verbs(std::move(verbs)), m_at(at) {}

    HRESULT InternalQueryInterface(const IID& iid, void** object)
    {
        if (iid == IID_IUnknown || iid == IID_IEnumOLEVERB) {
            *object = static_cast<IEnumOLEVERB*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

    HRESULT Next(uint32_t count, OLEVERB* verbs, uint32_t* fetched) override
    {
        if (!verbs)
            return E_POINTER;
        uint32_t given = 0;
        while (given < count && m_at < m_verbs.size())
            verbs[given++] = m_verbs[m_at++];
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(uint32_t count) override
    {
        const size_t left = m_verbs.size() - m_at;
        m_at += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_at = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumOLEVERB** copy) override;

private:
    std::vector<OLEVERB> m_verbs;
    size_t m_at = 0;
};

HRESULT MakeVerbEnumerator(std::vector<OLEVERB> verbs, size_t at, IEnumOLEVERB** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CComObject<VerbEnumerator>* made = nullptr;
    const HRESULT hr = CComObject<VerbEnumerator>::CreateInstance(&made, std::move(verbs), at);
    if (FAILED(hr))
        return hr;
    made->AddRef();
    *out = made;
    return S_OK;
}

HRESULT VerbEnumerator::Clone(IEnumOLEVERB** copy)
{
    return MakeVerbEnumerator(m_verbs, m_at, copy);
}

} // namespace

void OleRegSetVerbs(const CLSID& clsid, const std::vector<OLEVERB>& verbs)
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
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
        std::lock_guard<std::mutex> lock(EntriesMutex());
        const auto found = Entries().find(clsid);
        if (found == Entries().end() || found->second.verbs.empty())
            return OLEOBJ_E_NOVERBS;
        list = found->second.verbs;
    }
    return MakeVerbEnumerator(std::move(list), 0, verbs);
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
    const auto bits = found->second.status.find(aspect);
    if (bits != found->second.status.end())
        *status = bits->second;
    return S_OK;
}
