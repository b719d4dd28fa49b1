#pragma once

#include "profiles/FileLocationServices.h"

#include <memory>

class CZrHostAppServicesImpl;
class ProfileMessages;
class CZrProfileManagerImpl;
class CZrSystemServicesImpl;
class HostServicesFileLocations;

// What the profile's file locations and its migration ask of the program. The
// profile manager is given this object when it is made; the variables behind
// it (host services) arrive later during start-up and go again at shut-down,
// and until then the neutral answers of the base class hold.
class ProgramFileLocations final : public FileLocationServices
{
public:
    // `messages` is where a refused folder's reason goes (the program's
    // start-up messages).
    ProgramFileLocations(CZrSystemServicesImpl& services, CZrProfileManagerImpl*& profiles, ProfileMessages& messages);
    ~ProgramFileLocations() override;

    void SetHost(CZrHostAppServicesImpl* host);

    int Language() const override;
    // The customisation model's language folders ("/english/"), which the
    // shipped customisation files are kept in.
    QString LanguageFolderName(int language) const override;
    QString AutoSavePath() const override;
    void SetAutoSavePath(const QString& path) override;
    QString TempXrefPath() const override;
    void SetTempXrefPath(const QString& path) override;
    QString DrawingTemplateName() const override;
    QString FindFile(const QString& name, int fileKind) const override;
    void TempFolderReady(const QString& folder) override;
    void FolderRefused(const QString& reason) override;
    CZrSettings* FixedProfileStore() const override;

private:
    CZrSystemServicesImpl& m_services;
    CZrProfileManagerImpl*& m_profiles;
    std::unique_ptr<HostServicesFileLocations> m_host;
    ProfileMessages& m_messages;
};
