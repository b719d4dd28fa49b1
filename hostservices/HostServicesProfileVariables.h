#pragma once

#include "hostservices/CZrHostAppServicesImpl.h"
#include "profiles/ProfileSeams.h"

// Hands the profile manager the host services' saving and loading of the
// application variables (ProfileManagerSetup::variables). Links with
// orvel_hostservices_profile.
class HostServicesProfileVariables final : public ProfileVariables
{
public:
    explicit HostServicesProfileVariables(CZrHostAppServicesImpl& host) : m_host(host) {}
    void SaveVariables(CZrSettings& settings) override { m_host.SaveVariables(settings); }
    void LoadVariables(CZrSettings& settings) override { m_host.LoadVariables(settings); }

private:
    CZrHostAppServicesImpl& m_host;
};
