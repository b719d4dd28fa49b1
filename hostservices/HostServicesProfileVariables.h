#pragma once

#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdError.h"
#include "profiles/FileLocationServices.h"
#include "profiles/ProfileSeams.h"

// Hands the profile manager the host services' saving and loading of the
// application variables (ProfileManagerSetup::variables). Links with
// orvel_hostservices_profile. The host services are made while the platform
// starts, after the profile manager: until SetHost the variables stay out of
// the profiles.
class HostServicesProfileVariables final : public ProfileVariables
{
public:
    explicit HostServicesProfileVariables(CZrHostAppServicesImpl* host = nullptr) : m_host(host) {}
    void SetHost(CZrHostAppServicesImpl* host) { m_host = host; }
    void SaveVariables(CZrSettings& settings) override
    {
        if (m_host)
            m_host->SaveVariables(settings);
    }
    void LoadVariables(CZrSettings& settings) override
    {
        if (m_host)
            m_host->LoadVariables(settings);
    }

private:
    CZrHostAppServicesImpl* m_host;
};

// The file locations' view of the application variables: LANGUAGE, the
// automatic-save folder SAVEFILEPATH, the temporary external-reference
// folder XLOADPATH and the quick-new template FCTEMPLATE. The services
// object derives from it to add its file search and temporary file.
class HostServicesFileLocations : public FileLocationServices
{
public:
    explicit HostServicesFileLocations(CZrHostAppServicesImpl& host) : m_host(host) {}

    int Language() const override { return m_host.getLANGUAGE(); }
    QString AutoSavePath() const override { return m_host.getSAVEFILEPATH().toQString(); }
    // A folder the variable refuses (one that does not exist) leaves it as it
    // was: completing the defaults never stops the start-up.
    void SetAutoSavePath(const QString& path) override
    {
        try {
            m_host.setSAVEFILEPATH(OdString(path));
        } catch (const OdError_InvalidSysvarValue&) {
        }
    }
    QString TempXrefPath() const override { return m_host.getXLOADPATH().toQString(); }
    void SetTempXrefPath(const QString& path) override { m_host.setXLOADPATH(OdString(path)); }
    QString DrawingTemplateName() const override { return m_host.getFCTEMPLATE().toQString(); }

private:
    CZrHostAppServicesImpl& m_host;
};
