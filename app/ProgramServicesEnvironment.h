#pragma once

#include "services/ServicesLinks.h"

class CZrProfileManagerImpl;

// The facts the services read from the running program's profiles.
class ProgramServicesEnvironment : public ServicesEnvironment
{
public:
    explicit ProgramServicesEnvironment(CZrProfileManagerImpl& profiles) : m_profiles(profiles) {}

    QString UserAppDataFolder() override;
    QString ProxyCipherKeySetting() override;
    QString NetworkCacheFolder() override;
    QStringList DrawingsPaths() override;
    // The current profile's folders that support files are looked for in.
    FileSearchLocations SearchLocations() override;

private:
    CZrProfileManagerImpl& m_profiles;
};
