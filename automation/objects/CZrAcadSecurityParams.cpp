#include "automation/objects/CZrAcadSecurityParams.h"

#include "automation/objects/CZrAcadDocuments.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdSecurityParams.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"

const IID IID_IAcadSecurityParams = GUID::Parse("{B5C3E9D2-7A41-4C6F-8E20-91F4D3A6C7B8}");

namespace {

// The current drawing of the document manager: reads and writes go to the
// same drawing, whichever window is active at the moment.
OdDbDatabase* SecurityDatabase()
{
    CZrDocumentManager* manager = AutomationDocumentManager();
    CZrDocument* document = manager ? manager->GetCurrentDocument() : nullptr;
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

// A working copy of the record that leaves no password behind.
struct SecurityRecord
{
    OdSecurityParams params;
    ~SecurityRecord() { params.wipePassword(); }
};

template <class Read>
HRESULT ReadSecurity(void* out, Read read)
{
    if (!out)
        return E_INVALIDARG;
    try {
        SecurityRecord record;
        if (!securityParams(SecurityDatabase(), record.params))
            return E_FAIL;
        read(record.params);
        return S_OK;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

template <class Change>
HRESULT WriteSecurity(Change change)
{
    try {
        OdDbDatabase* database = SecurityDatabase();
        SecurityRecord record;
        if (!securityParams(database, record.params))
            return E_FAIL;
        change(record.params);
        setSecurityParams(database, record.params, true);
        return S_OK;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

OdString TextOf(BSTR value)
{
    return OdString(value ? value : u"");
}

HRESULT NumberProperty(std::uint32_t OdSecurityParams::*field, int32_t* out)
{
    return ReadSecurity(out, [&](const OdSecurityParams& params) { *out = static_cast<int32_t>(params.*field); });
}

HRESULT SetNumberProperty(std::uint32_t OdSecurityParams::*field, int32_t value)
{
    return WriteSecurity([&](OdSecurityParams& params) { params.*field = static_cast<std::uint32_t>(value); });
}

HRESULT TextProperty(OdString OdSecurityParams::*field, BSTR* out)
{
    return ReadSecurity(out, [&](const OdSecurityParams& params) { *out = SysAllocString((params.*field).c_str()); });
}

HRESULT SetTextProperty(OdString OdSecurityParams::*field, BSTR value)
{
    return WriteSecurity([&](OdSecurityParams& params) { params.*field = TextOf(value); });
}

// Dispatch handlers over the native members.
template <HRESULT (CZrAcadSecurityParams::*Get)(int32_t*)>
HRESULT DispatchGetNumber(CZrAcadSecurityParams& self, DispatchCall& call)
{
    int32_t value = 0;
    const HRESULT hr = (self.*Get)(&value);
    if (SUCCEEDED(hr))
        call.ReturnInt32(value);
    return hr;
}

template <HRESULT (CZrAcadSecurityParams::*Put)(int32_t)>
HRESULT DispatchPutNumber(CZrAcadSecurityParams& self, DispatchCall& call)
{
    int32_t value = 0;
    if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
        return hr;
    return (self.*Put)(value);
}

template <HRESULT (CZrAcadSecurityParams::*Get)(BSTR*)>
HRESULT DispatchGetText(CZrAcadSecurityParams& self, DispatchCall& call)
{
    BSTR value = nullptr;
    const HRESULT hr = (self.*Get)(&value);
    if (SUCCEEDED(hr)) {
        VariantClear(call.Out());
        call.Out()->vt = VT_BSTR;
        call.Out()->bstrVal = value;
    }
    return hr;
}

template <HRESULT (CZrAcadSecurityParams::*Put)(BSTR)>
HRESULT DispatchPutText(CZrAcadSecurityParams& self, DispatchCall& call)
{
    QString text;
    if (const HRESULT hr = call.Text(0, &text); FAILED(hr))
        return hr;
    std::u16string value = text.toStdU16String();
    BSTR copy = SysAllocString(value.c_str());
    const HRESULT hr = (self.*Put)(copy);
    // The text may be a password: its copies are cleared before they go.
    for (char16_t& c : value)
        c = u'\0';
    for (uint32_t i = 0; copy && i < SysStringLen(copy); ++i)
        copy[i] = u'\0';
    text.fill(QChar(u'\0'));
    SysFreeString(copy);
    return hr;
}

} // namespace

HRESULT CZrAcadSecurityParams::InternalQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadSecurityParams) {
        *object = static_cast<IAcadSecurityParams*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

const DispatchBindings<CZrAcadSecurityParams>& CZrAcadSecurityParams::Bindings()
{
    using S = CZrAcadSecurityParams;
    static const DispatchBindings<S> bindings(
        IID_IAcadSecurityParams,
        {{{"Action", DISPATCH_PROPERTYPUT}, &DispatchPutNumber<&S::put_Action>},
         {{"Action", DISPATCH_PROPERTYGET}, &DispatchGetNumber<&S::get_Action>},
         {{"Password", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_Password>},
         {{"Password", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_Password>},
         {{"ProviderType", DISPATCH_PROPERTYPUT}, &DispatchPutNumber<&S::put_ProviderType>},
         {{"ProviderType", DISPATCH_PROPERTYGET}, &DispatchGetNumber<&S::get_ProviderType>},
         {{"ProviderName", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_ProviderName>},
         {{"ProviderName", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_ProviderName>},
         {{"Algorithm", DISPATCH_PROPERTYPUT}, &DispatchPutNumber<&S::put_Algorithm>},
         {{"Algorithm", DISPATCH_PROPERTYGET}, &DispatchGetNumber<&S::get_Algorithm>},
         {{"KeyLength", DISPATCH_PROPERTYPUT}, &DispatchPutNumber<&S::put_KeyLength>},
         {{"KeyLength", DISPATCH_PROPERTYGET}, &DispatchGetNumber<&S::get_KeyLength>},
         {{"Subject", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_Subject>},
         {{"Subject", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_Subject>},
         {{"Issuer", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_Issuer>},
         {{"Issuer", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_Issuer>},
         {{"SerialNumber", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_SerialNumber>},
         {{"SerialNumber", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_SerialNumber>},
         {{"Comment", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_Comment>},
         {{"Comment", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_Comment>},
         {{"TimeServer", DISPATCH_PROPERTYPUT}, &DispatchPutText<&S::put_TimeServer>},
         {{"TimeServer", DISPATCH_PROPERTYGET}, &DispatchGetText<&S::get_TimeServer>}});
    return bindings;
}

HRESULT CZrAcadSecurityParams::put_Action(int32_t value) { return SetNumberProperty(&OdSecurityParams::nFlags, value); }
HRESULT CZrAcadSecurityParams::get_Action(int32_t* value) { return NumberProperty(&OdSecurityParams::nFlags, value); }

HRESULT CZrAcadSecurityParams::put_Password(BSTR value)
{
    return WriteSecurity([&](OdSecurityParams& params) {
        params.wipePassword();
        params.password = TextOf(value);
    });
}

HRESULT CZrAcadSecurityParams::get_Password(BSTR* value)
{
    // The password is never handed back: a client learns only that it can
    // read the record.
    return ReadSecurity(value, [&](const OdSecurityParams&) { *value = SysAllocString(u""); });
}

HRESULT CZrAcadSecurityParams::put_ProviderType(int32_t value)
{
    return SetNumberProperty(&OdSecurityParams::nProvType, value);
}
HRESULT CZrAcadSecurityParams::get_ProviderType(int32_t* value)
{
    return NumberProperty(&OdSecurityParams::nProvType, value);
}
HRESULT CZrAcadSecurityParams::put_ProviderName(BSTR value) { return SetTextProperty(&OdSecurityParams::provName, value); }
HRESULT CZrAcadSecurityParams::get_ProviderName(BSTR* value) { return TextProperty(&OdSecurityParams::provName, value); }
HRESULT CZrAcadSecurityParams::put_Algorithm(int32_t value) { return SetNumberProperty(&OdSecurityParams::nAlgId, value); }
HRESULT CZrAcadSecurityParams::get_Algorithm(int32_t* value) { return NumberProperty(&OdSecurityParams::nAlgId, value); }
HRESULT CZrAcadSecurityParams::put_KeyLength(int32_t value)
{
    return SetNumberProperty(&OdSecurityParams::nKeyLength, value);
}
HRESULT CZrAcadSecurityParams::get_KeyLength(int32_t* value)
{
    return NumberProperty(&OdSecurityParams::nKeyLength, value);
}
HRESULT CZrAcadSecurityParams::put_Subject(BSTR value) { return SetTextProperty(&OdSecurityParams::sSubject, value); }
HRESULT CZrAcadSecurityParams::get_Subject(BSTR* value) { return TextProperty(&OdSecurityParams::sSubject, value); }
HRESULT CZrAcadSecurityParams::put_Issuer(BSTR value) { return SetTextProperty(&OdSecurityParams::sIssuer, value); }
HRESULT CZrAcadSecurityParams::get_Issuer(BSTR* value) { return TextProperty(&OdSecurityParams::sIssuer, value); }
HRESULT CZrAcadSecurityParams::put_SerialNumber(BSTR value)
{
    return SetTextProperty(&OdSecurityParams::sSerialNum, value);
}
HRESULT CZrAcadSecurityParams::get_SerialNumber(BSTR* value)
{
    return TextProperty(&OdSecurityParams::sSerialNum, value);
}
HRESULT CZrAcadSecurityParams::put_Comment(BSTR value) { return SetTextProperty(&OdSecurityParams::sComment, value); }
HRESULT CZrAcadSecurityParams::get_Comment(BSTR* value) { return TextProperty(&OdSecurityParams::sComment, value); }
HRESULT CZrAcadSecurityParams::put_TimeServer(BSTR value)
{
    return SetTextProperty(&OdSecurityParams::sTimeServer, value);
}
HRESULT CZrAcadSecurityParams::get_TimeServer(BSTR* value)
{
    return TextProperty(&OdSecurityParams::sTimeServer, value);
}
