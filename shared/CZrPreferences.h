#pragma once

#include <QString>

class CZrSettings;

// What a profile needs of its preference groups: they save and load themselves
// in the profile's store, and the display ones can be applied to the live window.
// The groups themselves extend this interface.
class CZrPreferences
{
public:
    virtual ~CZrPreferences() = default;
    virtual void LoadAll(CZrSettings& settings) = 0;
    virtual void SaveAll(CZrSettings& settings) = 0;
    virtual void ApplyDisplayPreferences() = 0;
    // The System preference "AdditionalSupportPaths" (";"-separated).
    virtual QString GetAdditionalSupportPaths() const = 0;
};
