#pragma once

#include "platform/com/DispatchImpl.h"

struct OdSecurityParams;

extern const IID IID_IAcadSecurityParams;

// A drawing's protection settings, as clients see them.
class IAcadSecurityParams : public IDispatch
{
public:
    virtual HRESULT put_Action(int32_t value) = 0;
    virtual HRESULT get_Action(int32_t* value) = 0;
    virtual HRESULT put_Password(BSTR value) = 0;
    virtual HRESULT get_Password(BSTR* value) = 0;
    virtual HRESULT put_ProviderType(int32_t value) = 0;
    virtual HRESULT get_ProviderType(int32_t* value) = 0;
    virtual HRESULT put_ProviderName(BSTR value) = 0;
    virtual HRESULT get_ProviderName(BSTR* value) = 0;
    virtual HRESULT put_Algorithm(int32_t value) = 0;
    virtual HRESULT get_Algorithm(int32_t* value) = 0;
    virtual HRESULT put_KeyLength(int32_t value) = 0;
    virtual HRESULT get_KeyLength(int32_t* value) = 0;
    virtual HRESULT put_Subject(BSTR value) = 0;
    virtual HRESULT get_Subject(BSTR* value) = 0;
    virtual HRESULT put_Issuer(BSTR value) = 0;
    virtual HRESULT get_Issuer(BSTR* value) = 0;
    virtual HRESULT put_SerialNumber(BSTR value) = 0;
    virtual HRESULT get_SerialNumber(BSTR* value) = 0;
    virtual HRESULT put_Comment(BSTR value) = 0;
    virtual HRESULT get_Comment(BSTR* value) = 0;
    virtual HRESULT put_TimeServer(BSTR value) = 0;
    virtual HRESULT get_TimeServer(BSTR* value) = 0;
};

// The creatable security settings. The object keeps nothing itself: every
// property reads or writes the record of the document manager's current
// drawing, so all such objects see one another's writes. The password can be
// set but is never handed back.
class CZrAcadSecurityParams : public CComObjectRootEx, public IDispatchImpl<CZrAcadSecurityParams, IAcadSecurityParams>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadSecurityParams>& Bindings();

    HRESULT put_Action(int32_t value) override;
    HRESULT get_Action(int32_t* value) override;
    HRESULT put_Password(BSTR value) override;
    HRESULT get_Password(BSTR* value) override;
    HRESULT put_ProviderType(int32_t value) override;
    HRESULT get_ProviderType(int32_t* value) override;
    HRESULT put_ProviderName(BSTR value) override;
    HRESULT get_ProviderName(BSTR* value) override;
    HRESULT put_Algorithm(int32_t value) override;
    HRESULT get_Algorithm(int32_t* value) override;
    HRESULT put_KeyLength(int32_t value) override;
    HRESULT get_KeyLength(int32_t* value) override;
    HRESULT put_Subject(BSTR value) override;
    HRESULT get_Subject(BSTR* value) override;
    HRESULT put_Issuer(BSTR value) override;
    HRESULT get_Issuer(BSTR* value) override;
    HRESULT put_SerialNumber(BSTR value) override;
    HRESULT get_SerialNumber(BSTR* value) override;
    HRESULT put_Comment(BSTR value) override;
    HRESULT get_Comment(BSTR* value) override;
    HRESULT put_TimeServer(BSTR value) override;
    HRESULT get_TimeServer(BSTR* value) override;
};
