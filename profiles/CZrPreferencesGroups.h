#pragma once

#include "platform/kernel/CZrString.h"
#include "profiles/PreferenceTable.h"
#include "shared/CZrPreferences.h"

#include <cstdint>

// The interfaces of the preference groups: a getter and a setter per value,
// named after its settings key. Booleans, integers and colours (0x00BBGGRR)
// are kept as 32-bit integers; a getter of a boolean answers "not 0", of a
// 16-bit value the low 16 bits.

#define ORVEL_PREFERENCE_TYPE_Bool bool
#define ORVEL_PREFERENCE_TYPE_Int32 std::int32_t
#define ORVEL_PREFERENCE_TYPE_Colour std::int32_t
#define ORVEL_PREFERENCE_TYPE_UInt16 std::uint16_t
#define ORVEL_PREFERENCE_TYPE_Double double
#define ORVEL_PREFERENCE_TYPE_UInt64 std::uint64_t
#define ORVEL_PREFERENCE_TYPE_String CZrString

#define ORVEL_PREFERENCE_PURE_ACCESSORS(KEY, KIND, DEFAULT, SAVED, ACTION)                                             \
    virtual ORVEL_PREFERENCE_TYPE_##KIND Get##KEY() const = 0;                                                         \
    virtual void Set##KEY(const ORVEL_PREFERENCE_TYPE_##KIND& value) = 0;

#define ORVEL_PREFERENCE_INTERFACE(GROUP)                                                                              \
    class CZrPreferences##GROUP                                                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        virtual ~CZrPreferences##GROUP() = default;                                                                    \
        ORVEL_PREFERENCES_##GROUP(ORVEL_PREFERENCE_PURE_ACCESSORS)                                                     \
    };

ORVEL_PREFERENCE_GROUPS(ORVEL_PREFERENCE_INTERFACE)
ORVEL_PREFERENCE_INTERFACE(PlotSettings)

#undef ORVEL_PREFERENCE_INTERFACE

// The root as the rest of the program reaches it: the groups of one profile.
// The pointers live as long as the profile; callers never delete them.
class CZrPreferencesGroups : public CZrPreferences
{
public:
    virtual CZrPreferencesDisplay* GetDisplay() = 0;
    virtual CZrPreferencesDrafting* GetDrafting() = 0;
    virtual CZrPreferencesOpenSave* GetOpenSave() = 0;
    virtual CZrPreferencesOutput* GetOutput() = 0;
    // The model-space group while the active drawing's current layout is the
    // model layout (and when there is no active drawing), else the paper-space one.
    virtual CZrPreferencesPlotSettings* GetPlotSettings() = 0;
    virtual CZrPreferencesSelection* GetSelection() = 0;
    virtual CZrPreferencesSystem* GetSystem() = 0;
    virtual CZrPreferencesUser* GetUser() = 0;
    virtual CZrPreferencesEnterpoint* GetEnterpoint() = 0;
    virtual CZrPreferencesMatrixToolbar* GetMatrixToolbar() = 0;
    virtual CZrPreferencesHatch* GetHatch() = 0;
    virtual CZrPreferencesPackAndGo* GetPackAndGo() = 0;
};
