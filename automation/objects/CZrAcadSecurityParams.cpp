/*
 * Exposes the security settings of the current drawing as late-bound properties. The object holds
 * no settings itself: each property call finds the current drawing, copies its record, and reads
 * one field or changes it and stores the whole record back. The binding table ties each property
 * name to a handler made from a template for that field, and the handlers share one read path and
 * one write path. Those paths turn drawing errors into E_FAIL and wipe the password in their
 * working copy.
 */
#include "automation/objects/CZrAcadSecurityParams.h"

#include "automation/objects/CZrAcadDocuments.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdSecurityParams.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"

#include <string>
#include <type_traits>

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
    // The destructor runs on early returns and while an exception unwinds, so no path needs its
    // own wipe.
    ~SecurityRecord() { params.wipePassword(); }
};

template <class Read>
HRESULT ReadSecurity(void* out, Read read)
{
    // A client that wants no result is refused before the drawing is touched.
    if (!out)
        return E_INVALIDARG;
    try {
        SecurityRecord record;
        if (!securityParams(SecurityDatabase(), record.params))
            return E_FAIL;
        // The reader must copy what it needs, since the record is wiped and destroyed when this
        // block ends.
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
        // Fetched once, so the record is stored in the drawing it was read from.
        OdDbDatabase* database = SecurityDatabase();
        SecurityRecord record;
        if (!securityParams(database, record.params))
            return E_FAIL;
        // The change starts from the stored record, so setting one property keeps the others: a
        // new KeyLength leaves the ProviderName as it was.
        change(record.params);
        setSecurityParams(database, record.params, true);
        return S_OK;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// The properties are the record's fields, one handler a kind of field: a
// number or a text read or written as it stands.
template <auto Field>
HRESULT GetProperty(CZrAcadSecurityParams&, DispatchCall& call)
{
    VARIANT* out = call.Out();
    return ReadSecurity(out, [&](const OdSecurityParams& params) {
        // The field's type picks the branch at compile time, so one template serves both the text
        // fields and the numbers.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(params.*Field)>, OdString>)
            call.ReturnText(QString::fromUtf16((params.*Field).c_str()));
        else
            call.ReturnInt32(static_cast<int32_t>(params.*Field));
    });
}

template <std::uint32_t OdSecurityParams::*Field>
HRESULT PutNumber(CZrAcadSecurityParams&, DispatchCall& call)
{
    int32_t value = 0;
    if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
        return hr;
    // The fields are unsigned while automation passes signed numbers, and the bits are kept both
    // ways: -1 is stored as 0xFFFFFFFF and GetProperty returns it as -1.
    return WriteSecurity([&](OdSecurityParams& params) { params.*Field = static_cast<std::uint32_t>(value); });
}

// A text may be a password: every copy of it is cleared before it goes, and
// setting the password wipes the one it replaces.
template <OdString OdSecurityParams::*Field>
HRESULT PutText(CZrAcadSecurityParams&, DispatchCall& call)
{
    QString text;
    if (const HRESULT hr = call.Text(0, &text); FAILED(hr))
        return hr;
    std::u16string value = text.toStdU16String();
    const HRESULT hr = WriteSecurity([&](OdSecurityParams& params) {
        // Decided at compile time, so setting any other text leaves the stored password alone.
        if constexpr (Field == &OdSecurityParams::password)
            params.wipePassword();
        params.*Field = OdString(value.c_str());
    });
    // Reached after a failed write too, because WriteSecurity reports a drawing error as a result
    // and does not let it escape.
    for (char16_t& c : value)
        c = u'\0';
    text.fill(QChar(u'\0'));
    return hr;
}

// The password is never handed back: a client learns only that it can read the record.
HRESULT GetPassword(CZrAcadSecurityParams&, DispatchCall& call)
{
    return ReadSecurity(call.Out(), [&](const OdSecurityParams&) { call.ReturnText(QString()); });
}

} // namespace

// Fills the caller's own record, so wiping the password in it is up to the caller; SecurityRecord
// covers only the copies made by the property handlers.
HRESULT CZrAcadSecurityParams::ReadRecord(OdSecurityParams& record) const
{
    try {
        return securityParams(SecurityDatabase(), record) ? S_OK : E_FAIL;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

HRESULT CZrAcadSecurityParams::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadSecurityParams}, iid, object);
}

const DispatchBindings<CZrAcadSecurityParams>& CZrAcadSecurityParams::Bindings()
{
    using P = OdSecurityParams;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t W = DISPATCH_PROPERTYPUT;
    // Each property has a write and a read entry for the same field. Password is the exception to
    // the shared readers: GetProperty would hand out the stored text, so its read entry must stay
    // GetPassword.
    static const DispatchBindings<CZrAcadSecurityParams> bindings(
        IID_IAcadSecurityParams,
        {{{"Action", W}, &PutNumber<&P::nFlags>},          {{"Action", G}, &GetProperty<&P::nFlags>},
         {{"Password", W}, &PutText<&P::password>},        {{"Password", G}, &GetPassword},
         {{"ProviderType", W}, &PutNumber<&P::nProvType>}, {{"ProviderType", G}, &GetProperty<&P::nProvType>},
         {{"ProviderName", W}, &PutText<&P::provName>},    {{"ProviderName", G}, &GetProperty<&P::provName>},
         {{"Algorithm", W}, &PutNumber<&P::nAlgId>},       {{"Algorithm", G}, &GetProperty<&P::nAlgId>},
         {{"KeyLength", W}, &PutNumber<&P::nKeyLength>},   {{"KeyLength", G}, &GetProperty<&P::nKeyLength>},
         {{"Subject", W}, &PutText<&P::sSubject>},         {{"Subject", G}, &GetProperty<&P::sSubject>},
         {{"Issuer", W}, &PutText<&P::sIssuer>},           {{"Issuer", G}, &GetProperty<&P::sIssuer>},
         {{"SerialNumber", W}, &PutText<&P::sSerialNum>},  {{"SerialNumber", G}, &GetProperty<&P::sSerialNum>},
         {{"Comment", W}, &PutText<&P::sComment>},         {{"Comment", G}, &GetProperty<&P::sComment>},
         {{"TimeServer", W}, &PutText<&P::sTimeServer>},   {{"TimeServer", G}, &GetProperty<&P::sTimeServer>}});
    return bindings;
}
