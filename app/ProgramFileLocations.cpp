/*
 * Answers questions about file locations from one of two sources, chosen anew at each call. The
 * language, the paths and the template name come from m_host while SetHost has supplied one,
 * otherwise from the base class. The file search depends on the services being initialised
 * instead, not on the host.
 */
#include "app/ProgramFileLocations.h"

#include "customisation/CZrUIImpl.h"

#include "hostservices/HostServicesProfileVariables.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/ProfileMessages.h"
#include "services/CZrSystemServicesImpl.h"

ProgramFileLocations::ProgramFileLocations(CZrSystemServicesImpl& services, CZrProfileManagerImpl*& profiles,
                                           ProfileMessages& messages)
    : m_services(services), m_profiles(profiles), m_messages(messages)
{}

// Defined here because the header only declares HostServicesFileLocations, and the unique_ptr
// needs the complete type to delete it.
ProgramFileLocations::~ProgramFileLocations() = default;

void ProgramFileLocations::SetHost(CZrHostAppServicesImpl* host)
{
    // A second host replaces the first adapter; null drops it, which puts the getters and setters
    // back on the base class.
    m_host = host ? std::make_unique<HostServicesFileLocations>(*host) : nullptr;
}

int ProgramFileLocations::Language() const
{
    return m_host ? m_host->Language() : FileLocationServices::Language();
}

QString ProgramFileLocations::AutoSavePath() const
{
    return m_host ? m_host->AutoSavePath() : FileLocationServices::AutoSavePath();
}

void ProgramFileLocations::SetAutoSavePath(const QString& path)
{
    // Reading and writing choose by the same test, so a path set before the host arrives goes to
    // the base class and not to the host.
    if (m_host)
        m_host->SetAutoSavePath(path);
    else
        FileLocationServices::SetAutoSavePath(path);
}

QString ProgramFileLocations::TempXrefPath() const
{
    return m_host ? m_host->TempXrefPath() : FileLocationServices::TempXrefPath();
}

void ProgramFileLocations::SetTempXrefPath(const QString& path)
{
    if (m_host)
        m_host->SetTempXrefPath(path);
    else
        FileLocationServices::SetTempXrefPath(path);
}

QString ProgramFileLocations::DrawingTemplateName() const
{
    return m_host ? m_host->DrawingTemplateName() : FileLocationServices::DrawingTemplateName();
}

QString ProgramFileLocations::FindFile(const QString& name, int fileKind) const
{
    // A search can be asked for before the services are ready; the base class then answers.
    if (!m_services.IsInitialized())
        return FileLocationServices::FindFile(name, fileKind);
    return m_services.FindFile(CZrString(name), false, nullptr, fileKind).toQString();
}

void ProgramFileLocations::TempFolderReady(const QString& folder)
{
    m_services.CreateTempFile(CZrString(folder));
}

void ProgramFileLocations::FolderRefused(const QString& reason)
{
    m_messages.Report(reason);
}

CZrSettings* ProgramFileLocations::FixedProfileStore() const
{
    // m_profiles refers to the owner's pointer, so a manager assigned after this object was made
    // is seen here, and null means there is none at present.
    CZrProfileImpl* fixed = m_profiles ? m_profiles->GetFixedProfileImpl() : nullptr;
    return fixed ? fixed->GetMainStore() : nullptr;
}

QString ProgramFileLocations::LanguageFolderName(int language) const
{
    return CZrUIImpl::LanguageFolderNameForCode(language);
}
