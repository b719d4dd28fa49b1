#pragma once

#include "platform/com/ComTypes.h"

#include <QString>

#include <vector>

// The compiled-in type library ZEMB_AC_X: per interface its IID and its members
// in type-library order with their dispids, kinds and argument counts. Dispatch
// by id and by name is served from here.
struct DispatchMember
{
    QString name;
    uint16_t kind = 0;    // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    uint8_t params = 0;   // arguments a client passes (a put's value included)
    uint8_t optional = 0; // how many of the last of them may be left out
    DISPID id = 0;
};

struct DispatchInterface
{
    QString name;
    IID iid;
    std::vector<DispatchMember> members;

    const DispatchMember* Find(DISPID id, uint16_t kind) const;
    // DISPID_UNKNOWN when no member has the name (compared without regard to case).
    DISPID IdOfName(const QString& name) const;
    // The id for a member about to be added by name: that of the member of the
    // same name already there (a put shares its get's), 0 for Item and
    // DISPID_NEWENUM for _NewEnum, as clients expect of a collection; else
    // `next`, which moves on.
    DISPID IdForNewMember(const QString& name, DISPID& next) const;
};

namespace TypeLibrary {
extern const GUID kLibraryId; // {2270C89B-AC1F-4094-AB3D-46D71F9AF36B}
inline constexpr uint16_t kMajor = 3;
inline constexpr uint16_t kMinor = 5;
inline constexpr LCID kLocale = 0x409;

// Every interface in type-library order.
const std::vector<DispatchInterface>& Interfaces();
const DispatchInterface* Find(const IID& iid);
const DispatchInterface* FindByName(const QString& name);
} // namespace TypeLibrary

// The type-library calls: a library counts as registered once the registry
// store holds "TypeLib\{LIBID}\<major>.<minor>".
HRESULT LoadRegTypeLib(const GUID& library, uint16_t major, uint16_t minor, LCID locale);
HRESULT RegisterTypeLib(bool perUser, const QString& modulePath);
HRESULT UnRegisterTypeLib(bool perUser);
