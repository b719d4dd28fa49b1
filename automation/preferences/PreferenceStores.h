#pragma once

// The three stores a preference property reaches, afresh on every call: a
// member of the current profile's preference groups, a file location of the
// current profile, or an application variable through its setter (which
// refuses a value outside its range: E_FAIL, the value kept). Accessors are
// function templates over the store's getter and setter, so that one table
// row names the store and both the dispatch row and the accessor come from it.

#include "automation/objects/AutomationIds.h"
#include "platform/com/DispatchImpl.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "profiles/CZrPreferencesGroups.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSystemFiles.h"

#include <QStringList>

#include <limits>
#include <type_traits>

namespace PreferenceStore {

CZrProfileManager* Profiles();
CZrProfile* CurrentProfile();
CZrPreferencesGroups* Groups();
CZrSystemFiles* Files();
template <class Host>
Host* HostServices()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? dynamic_cast<Host*>(services->GetHostAppServices()) : nullptr;
}

// A VARIANT_BOOL argument: true only for VARIANT_TRUE (-1), so 1 counts as false.
HRESULT ArgBool(const VARIANT& value, bool* result);

// A value that does not fit the variable's type is outside its range as well.
template <class T>
bool Fits(int32_t value)
{
    if constexpr (std::is_same_v<T, bool>)
        return true;
    else
        return value >= int64_t(std::numeric_limits<T>::min()) && value <= int64_t(std::numeric_limits<T>::max());
}

template <class Object, class Work>
HRESULT With(Object* object, Work&& work)
{
    return RunMember([&]() -> HRESULT {
        if (!object)
            return E_FAIL;
        return work(*object);
    });
}

// ---- store 1: a member of a preference group

template <auto Group, auto Get>
HRESULT GroupGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(Groups(), [&](CZrPreferencesGroups& groups) {
        auto* group = (groups.*Group)();
        const auto value = (group->*Get)();
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>)
            SetVariantBool(out, value);
        else if constexpr (std::is_same_v<T, CZrString>)
            SetVariantText(out, value.toQString());
        else
            SetVariantInt32(out, int32_t(value));
        return S_OK;
    });
}

// The value type a group setter takes.
template <class Group, class Value>
Value SetterValue(void (Group::*)(const Value&));

template <auto Group, auto Set>
HRESULT GroupPut(const VARIANT& argument)
{
    using T = decltype(SetterValue(Set));
    T value{};
    if constexpr (std::is_same_v<T, bool>) {
        if (const HRESULT hr = ArgBool(argument, &value); FAILED(hr))
            return hr;
    } else if constexpr (std::is_same_v<T, CZrString>) {
        QString text;
        if (const HRESULT hr = TextOfVariant(argument, &text); FAILED(hr))
            return hr;
        value = CZrString(text);
    } else {
        int32_t number = 0;
        if (const HRESULT hr = Int32OfVariant(argument, &number); FAILED(hr))
            return hr;
        value = T(number);
    }
    return With(Groups(), [&](CZrPreferencesGroups& groups) {
        ((groups.*Group)()->*Set)(value);
        return S_OK;
    });
}

// ---- store 3: an application variable (Host: the kernel interface, or the
// platform's host services for the variables it mirrors)

template <class Host, auto Get>
HRESULT VariableGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(HostServices<Host>(), [&](Host& host) {
        const auto value = (host.*Get)();
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, OdString>)
            SetVariantText(out, value.toQString());
        else
            SetVariantInt32(out, int32_t(value));
        return S_OK;
    });
}

// A VARIANT_BOOL property over a variable: true when the value is not 0.
template <class Host, auto Get>
HRESULT VariableBoolGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(HostServices<Host>(), [&](Host& host) {
        SetVariantBool(out, (host.*Get)() != 0);
        return S_OK;
    });
}

template <class Host, auto Get, auto Set>
HRESULT VariablePut(const VARIANT& argument)
{
    return With(HostServices<Host>(), [&](Host& host) -> HRESULT {
        using T = std::decay_t<decltype((host.*Get)())>;
        if constexpr (std::is_same_v<T, OdString>) {
            QString text;
            if (const HRESULT hr = TextOfVariant(argument, &text); FAILED(hr))
                return hr;
            (host.*Set)(OdString(text));
        } else {
            int32_t number = 0;
            if (const HRESULT hr = Int32OfVariant(argument, &number); FAILED(hr))
                return hr;
            if (!Fits<T>(number))
                return E_FAIL;
            (host.*Set)(T(number));
        }
        return S_OK;
    });
}

template <class Host, auto Get, auto Set>
HRESULT VariableBoolPut(const VARIANT& argument)
{
    bool on = false;
    if (const HRESULT hr = ArgBool(argument, &on); FAILED(hr))
        return hr;
    return With(HostServices<Host>(), [&](Host& host) {
        using T = std::decay_t<decltype((host.*Get)())>;
        (host.*Set)(T(on ? 1 : 0));
        return S_OK;
    });
}

// One bit of an integer variable. A Bool bit is set by VARIANT_TRUE and reads as
// a VARIANT_BOOL; a Low bit takes the argument's lowest bit and reads 0 or 1.
enum class BitForm
{
    Bool,
    Low
};

template <class Host, auto Get, int Mask, BitForm Form>
HRESULT BitGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(HostServices<Host>(), [&](Host& host) {
        const bool set = (int32_t((host.*Get)()) & Mask) != 0;
        if (Form == BitForm::Bool)
            SetVariantBool(out, set);
        else
            SetVariantInt32(out, set ? 1 : 0);
        return S_OK;
    });
}

template <class Host, auto Get, auto Set, int Mask, BitForm Form>
HRESULT BitPut(const VARIANT& argument)
{
    bool on = false;
    if (Form == BitForm::Bool) {
        if (const HRESULT hr = ArgBool(argument, &on); FAILED(hr))
            return hr;
    } else {
        int32_t number = 0;
        if (const HRESULT hr = Int32OfVariant(argument, &number); FAILED(hr))
            return hr;
        on = (number & 1) != 0;
    }
    return With(HostServices<Host>(), [&](Host& host) {
        using T = std::decay_t<decltype((host.*Get)())>;
        const int32_t old = int32_t((host.*Get)());
        (host.*Set)(T(on ? (old | Mask) : (old & ~Mask)));
        return S_OK;
    });
}

// ---- store 2: a file location of the current profile

// A list reads every entry (each in folder form) joined by ";"; an empty list is
// E_FAIL. A put splits at ";" and drops empty entries.
template <auto Get>
HRESULT LocationListGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(Files(), [&](CZrSystemFiles& files) {
        const QStringList entries = (files.*Get)();
        if (entries.isEmpty())
            return E_FAIL;
        SetVariantText(out, entries.join(QLatin1Char(';')));
        return S_OK;
    });
}

template <auto Set>
HRESULT LocationListPut(const VARIANT& argument)
{
    QString text;
    if (const HRESULT hr = TextOfVariant(argument, &text); FAILED(hr))
        return hr;
    return With(Files(), [&](CZrSystemFiles& files) {
        (files.*Set)(CZrSystemFiles::SplitList(text));
        return S_OK;
    });
}

// A single text as the location's getter hands it out (stored, folder or language form).
template <auto Get>
HRESULT LocationTextGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(Files(), [&](CZrSystemFiles& files) {
        SetVariantText(out, (files.*Get)());
        return S_OK;
    });
}

template <auto Set>
HRESULT LocationTextPut(const VARIANT& argument)
{
    QString text;
    if (const HRESULT hr = TextOfVariant(argument, &text); FAILED(hr))
        return hr;
    return With(Files(), [&](CZrSystemFiles& files) {
        (files.*Set)(text);
        return S_OK;
    });
}

} // namespace PreferenceStore
