#pragma once

#include "platform/com/ComObjects.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/TypeLibrary.h"

#include <QStringList>

#include <map>
#include <utility>

// A value as a type; a failed coercion returns its code. A null text is the empty text.
HRESULT TextOfVariant(const VARIANT& value, QString* text);
HRESULT Int32OfVariant(const VARIANT& value, int32_t* number);
// Replaces what `out` held with a value of a type.
void SetVariantText(VARIANT* out, const QString& text);
void SetVariantInt32(VARIANT* out, int32_t value);
void SetVariantBool(VARIANT* out, bool value);

// One call as a member handler sees it: the arguments in declaration order (an
// omitted optional one is VT_ERROR / DISP_E_PARAMNOTFOUND) and the result.
struct DispatchCall
{
    const DispatchMember* member = nullptr;
    std::vector<VARIANT*> args;
    VARIANT* result = nullptr;
    VARIANT scratch; // the result when the caller wants none

    // The argument as a type; a failed coercion returns its code.
    HRESULT Text(size_t index, QString* text) const;
    HRESULT Int32(size_t index, int32_t* value) const;
    HRESULT Bool(size_t index, VARIANT_BOOL* value) const;
    HRESULT Double(size_t index, double* value) const;
    HRESULT Object(size_t index, IDispatch** object) const; // no reference added
    const VARIANT& Arg(size_t index) const { return *args[index]; }

    void ReturnText(const QString& text);
    void ReturnInt32(int32_t value);
    void ReturnDouble(double value);
    void ReturnBool(bool value);
    void ReturnObject(IDispatch* object); // adds the caller's reference
    // A collection's _NewEnum: an enumerator over a snapshot of the objects.
    HRESULT ReturnEnumeration(const std::vector<IDispatch*>& objects);
    // An object the caller takes over together with its reference.
    void ReturnUnknown(IUnknown* object);
    // The texts as a one-dimensional BSTR array from 0; E_FAIL when it cannot be made.
    HRESULT ReturnTexts(const QStringList& texts);
    VARIANT* Out() { return result; }
    // Writes a text into the caller's by-reference argument (a BSTR or a
    // VARIANT) when it gave one; anything else is left as it is.
    void SetOutText(size_t index, const QString& text);
};

template <class T>
using DispatchHandler = HRESULT (*)(T& self, DispatchCall& call);

// The member handlers of a class, by dispid and kind.
template <class T>
class DispatchBindings
{
public:
    DispatchBindings(const IID& iid,
                     std::initializer_list<std::pair<std::pair<QString, uint16_t>, DispatchHandler<T>>> members)
        : DispatchBindings(TypeLibrary::Find(iid), members)
    {}
    // Over a table of another library than the program's own.
    DispatchBindings(const DispatchInterface* table,
                     std::initializer_list<std::pair<std::pair<QString, uint16_t>, DispatchHandler<T>>> members)
        : m_interface(table)
    {
        for (const auto& [key, handler] : members) {
            const DISPID id = m_interface ? m_interface->IdOfName(key.first) : DISPID_UNKNOWN;
            m_handlers[{id, key.second}] = handler;
        }
    }
    // Binds one more member (all kinds the member has when `kind` is 0).
    void Add(const QString& name, uint16_t kind, DispatchHandler<T> handler)
    {
        if (!m_interface)
            return;
        for (const DispatchMember& member : m_interface->members)
            if (member.name.compare(name, Qt::CaseInsensitive) == 0 && (kind == 0 || member.kind == kind))
                m_handlers[{member.id, member.kind}] = handler;
    }
    const DispatchInterface* Interface() const { return m_interface; }
    DispatchHandler<T> Find(DISPID id, uint16_t kind) const
    {
        const auto it = m_handlers.find({id, kind});
        return it == m_handlers.end() ? nullptr : it->second;
    }

private:
    const DispatchInterface* m_interface;
    std::map<std::pair<DISPID, uint16_t>, DispatchHandler<T>> m_handlers;
};

// Invokes a member of a table-described interface on an object.
HRESULT DispatchInvoke(const DispatchInterface* table, DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                       uint32_t* argumentError,
                       const std::function<HRESULT(const DispatchMember&, DispatchCall&)>& call);
HRESULT DispatchGetIDsOfNames(const DispatchInterface* table, const char16_t* const* names, uint32_t count,
                              DISPID* ids);
HRESULT DispatchTypeLibraryState(); // S_OK once the type library is registered (cached), else its load code

// IDispatch over a dispatch table that the object T names when asked, so one
// class may answer for several interfaces. T provides
// `const DispatchInterface* DispatchTable() const` and
// `HRESULT CallMember(const DispatchMember& member, DispatchCall& call)`. Every
// entry first answers DispatchState(): by default the program's type library
// load, as the tables are that library's; T hides it with its own where its
// table belongs to another library.
template <class T, class Interface = IDispatch>
class TableDispatchImpl : public Interface
{
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        if (const HRESULT hr = Self().DispatchState(); FAILED(hr))
            return hr;
        return CreateTableTypeInfo(Self().DispatchTable(), info);
    }
    HRESULT GetIDsOfNames(const IID&, const char16_t* const* names, uint32_t count, LCID, DISPID* ids) override
    {
        if (const HRESULT hr = Self().DispatchState(); FAILED(hr))
            return hr;
        return DispatchGetIDsOfNames(Self().DispatchTable(), names, count, ids);
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argumentError) override
    {
        if (const HRESULT hr = Self().DispatchState(); FAILED(hr))
            return hr;
        return DispatchInvoke(
            Self().DispatchTable(), id, flags, params, result, argumentError,
            [this](const DispatchMember& member, DispatchCall& call) { return Self().CallMember(member, call); });
    }

protected:
    static HRESULT DispatchState() { return DispatchTypeLibraryState(); }

private:
    T& Self() { return static_cast<T&>(*this); }
};

// IDispatch over the type library for the primary interface of T, which provides
// `static const DispatchBindings<T>& Bindings()`.
template <class T, class Interface>
class IDispatchImpl : public TableDispatchImpl<IDispatchImpl<T, Interface>, Interface>
{
    friend class TableDispatchImpl<IDispatchImpl<T, Interface>, Interface>;

    static const DispatchInterface* DispatchTable() { return T::Bindings().Interface(); }
    HRESULT CallMember(const DispatchMember& member, DispatchCall& call)
    {
        const DispatchHandler<T> handler = T::Bindings().Find(member.id, member.kind);
        return handler ? handler(*static_cast<T*>(this), call) : E_NOTIMPL;
    }
};
