#pragma once

#include "platform/com/ComObjects.h"

#include <functional>
#include <vector>

// A sink that records the events it hears; it answers `events` only when told to.
class RecordingSink final : public IDispatch
{
public:
    RecordingSink(const IID& events, bool answersEvents = true) : m_events(events), m_answers(answersEvents) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || (m_answers && iid == m_events)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; } // lives on the test's stack
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, const char16_t* const*, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   uint32_t*) override
    {
        heard.push_back(id);
        lastFlags = flags;
        lastArguments.clear();
        for (uint32_t i = params ? params->cArgs : 0; i > 0; --i)
            lastArguments.push_back(QStringFromBSTR(params->rgvarg[i - 1].bstrVal));
        if (onEvent)
            onEvent();
        return failing ? E_FAIL : S_OK;
    }

    uint32_t refs = 1;
    std::vector<DISPID> heard;
    std::vector<QString> lastArguments;
    uint16_t lastFlags = 0;
    bool failing = false;
    std::function<void()> onEvent;

private:
    IID m_events;
    bool m_answers;
};

// An owner that only counts the references handed to it: of a connection
// point, or the outer object of an aggregate, in tests.
class PlainOwner final : public IUnknown
{
public:
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    uint32_t refs = 1;
};
