// The drawing's own preferences: header variables the drawing files with
// itself, read and set at the call. A value the drawing cannot hold is
// refused and the old one stays.
#include "platform/dbautomation/OdOxDatabaseChildren.h"
#include "platform/dbautomation/OdOxEdits.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

namespace {

using Getter = std::int16_t (OdDbDatabase::*)() const;
using Setter = void (OdDbDatabase::*)(const std::int16_t&);

// The common end of every put here. The value has been checked by the caller; the undo step is
// opened and the setter is called through its member pointer. A setter that throws OdError ends as
// E_INVALIDARG, so the exception does not reach the automation client.
HRESULT Store(OdDbDatabase& database, Setter set, std::int16_t value)
{
    OxBeginChange(&database);
    try {
        (database.*set)(value);
    } catch (const OdError&) {
        return E_INVALIDARG;
    }
    return S_OK;
}

// The getter is a template argument, not a function argument. Each header variable thus gets its
// own plain function with the signature the member table needs, and no state has to be kept beside
// it.
template <Getter Get>
HRESULT GetSwitch(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    call.ReturnBool((database.*Get)() != 0);
    return S_OK;
}

template <Setter Set>
HRESULT PutSwitch(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    VARIANT_BOOL on = VARIANT_FALSE;
    // Text is refused before Bool is asked, so a string such as "0" is not converted into a switch
    // value.
    if (call.Arg(0).vt == VT_BSTR || FAILED(call.Bool(0, &on)))
        return E_INVALIDARG;
    // Automation's true is -1, not 1. Comparing with VARIANT_FALSE stores exactly 1 for on and 0
    // for off.
    return Store(database, Set, on != VARIANT_FALSE ? 1 : 0);
}

template <Getter Get>
HRESULT GetNumber(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    call.ReturnInt32((database.*Get)());
    return S_OK;
}

template <Setter Set>
HRESULT PutNumber(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    int32_t value = 0;
    // The range is tested on the 32-bit value, before the cast in the next step. Without it 40000
    // would wrap to -25536 and be stored as if the client had asked for that.
    if (call.Arg(0).vt == VT_BSTR || FAILED(call.Int32(0, &value)) || value < INT16_MIN || value > INT16_MAX)
        return E_INVALIDARG;
    return Store(database, Set, std::int16_t(value));
}

// One of the kinds of operation that follow the drawing order (SORTENTS).
template <std::int16_t Bit>
HRESULT GetSortBit(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    // With SORTENTS at 96, which is 32 + 64, the get for bit 32 gives true and the one for bit 1
    // gives false.
    call.ReturnBool((database.getSORTENTS() & Bit) != 0);
    return S_OK;
}

// Changes one bit and leaves the others as they are, so the current value must be read first. From
// 96, switching bit 16 on stores 112, and switching bit 32 off stores 64.
template <std::int16_t Bit>
HRESULT PutSortBit(OxBound&, OdDbDatabase& database, DispatchCall& call)
{
    VARIANT_BOOL on = VARIANT_FALSE;
    if (call.Arg(0).vt == VT_BSTR || FAILED(call.Bool(0, &on)))
        return E_INVALIDARG;
    const std::int16_t sorts = database.getSORTENTS();
    // The bit operators work in int, so the result is cast back to the 16-bit type the setter
    // takes.
    return Store(database, &OdDbDatabase::setSORTENTS,
                 std::int16_t(on != VARIANT_FALSE ? (sorts | Bit) : (sorts & ~Bit)));
}

// VARIABLE is pasted onto get and set, so FILLMODE becomes getFILLMODE and setFILLMODE. Both must
// exist in OdDbDatabase with exactly the types of Getter and Setter, or the entry does not
// compile.
#define OX_HEADER_SWITCH(NAME, VARIABLE)                                                                               \
    {NAME, DISPATCH_PROPERTYGET, 0, &GetSwitch<&OdDbDatabase::get##VARIABLE>},                                         \
    {                                                                                                                  \
        NAME, DISPATCH_PROPERTYPUT, 1, &PutSwitch<&OdDbDatabase::set##VARIABLE>                                        \
    }
// For variables that hold a number. The put tests only that the value fits 16 bits; a narrower
// range is left to the setter, whose OdError Store turns into E_INVALIDARG.
#define OX_HEADER_NUMBER(NAME, VARIABLE)                                                                               \
    {NAME, DISPATCH_PROPERTYGET, 0, &GetNumber<&OdDbDatabase::get##VARIABLE>},                                         \
    {                                                                                                                  \
        NAME, DISPATCH_PROPERTYPUT, 1, &PutNumber<&OdDbDatabase::set##VARIABLE>                                        \
    }
// BIT must be a single bit of SORTENTS, since the get tests it and the put sets or clears it. Bit
// 8 has no member in the table below, and its state survives the puts of its neighbours.
#define OX_HEADER_SORT(NAME, BIT)                                                                                      \
    {NAME, DISPATCH_PROPERTYGET, 0, &GetSortBit<BIT>},                                                                 \
    {                                                                                                                  \
        NAME, DISPATCH_PROPERTYPUT, 1, &PutSortBit<BIT>                                                                \
    }

} // namespace

const OxBoundInterface& OxDatabasePreferencesInterface()
{
    // The get and the put of a property are separate entries under one name, told apart by the
    // kind of call and the number of arguments.
    static const OxBoundInterface made("IAcadDatabasePreferences",
                                       GUID::Parse("{93B5E0C4-1F27-4A8D-9C63-E58A2D71B406}"),
                                       {
                                           OxBoundApplicationMember(),
                                           OX_HEADER_SWITCH("SolidFill", FILLMODE),
                                           OX_HEADER_SWITCH("XRefEdit", XEDIT),
                                           OX_HEADER_SWITCH("XRefLayerVisibility", VISRETAIN),
                                           OX_HEADER_SWITCH("OLELaunch", OLESTARTUP),
                                           OX_HEADER_SWITCH("AllowLongSymbolNames", EXTNAMES),
                                           OX_HEADER_SORT("ObjectSortBySelection", 1),
                                           OX_HEADER_SORT("ObjectSortBySnap", 2),
                                           OX_HEADER_SORT("ObjectSortByRedraws", 4),
                                           OX_HEADER_SORT("ObjectSortByRegens", 16),
                                           OX_HEADER_SORT("ObjectSortByPlotting", 32),
                                           OX_HEADER_SORT("ObjectSortByPSOutput", 64),
                                           OX_HEADER_SWITCH("DisplaySilhouette", DISPSILH),
                                           OX_HEADER_NUMBER("MaxActiveViewports", MAXACTVP),
                                           OX_HEADER_NUMBER("SegmentPerPolyline", SPLINESEGS),
                                           OX_HEADER_SWITCH("TextFrameDisplay", QTEXTMODE),
                                           OX_HEADER_NUMBER("Lineweight", CELWEIGHT),
                                           OX_HEADER_SWITCH("LineWeightDisplay", LWDISPLAY),
                                       });
    return made;
}
