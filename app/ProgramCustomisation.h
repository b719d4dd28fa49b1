#pragma once

#include "app/CustomisationDocumentReactor.h"
#include "app/CustomisationProfileState.h"
#include "automation/menus/ModelItemLink.h"
#include "customisation/CZrUIImpl.h"
#include "profiles/ProfileMigrationImpl.h"

#include <memory>

class CZrDocumentManager;
class CZrMainWindowImpl;
class MainWindowServices;
class CZrProfileManagerImpl;
class CZrSystemServicesImpl;
class ProgramWindows;

// Wires the customisation root into the program: the services object hands it
// out, it reads the profile's customisation files when the user interface
// starts, runs definitions in the active drawing and saves the groups when the
// user interface ends.
class ProgramCustomisation final : public ProfileMigrationChangeSets
{
public:
    ProgramCustomisation(CZrSystemServicesImpl& services, CZrProfileManagerImpl& profiles,
                         CZrDocumentManager& documents, MainWindowServices& windowServices,
                         const ProgramWindows& windows);
    ~ProgramCustomisation() override;
    ProgramCustomisation(const ProgramCustomisation&) = delete;
    ProgramCustomisation& operator=(const ProgramCustomisation&) = delete;

    CZrUIImpl& Root() { return m_root; }
    void Initialize();
    void Uninitialize();

    // The profile upgrade: the user's changes to the earlier file (against its
    // ".bak" baseline) are written as a change set and applied to the new file.
    bool MergeGroup(const QString& earlierFile, const QString& baselineFile, const QString& changeSetFile,
                    const QString& targetFile) override;
    void MergeWorkspace(const QString& earlierFile, const QString& baseFile, const QString& changeSetFile,
                        const QString& targetFile) override;

private:
    void SetLiveEnvironment(CZrUIImpl::Environment& environment, CZrDocumentManager& documents,
                            MainWindowServices& windowServices, const ProgramWindows& windows);

    CZrSystemServicesImpl& m_services;
    CZrDocumentManager& m_documents;
    // The live menu bar and dock windows follow the drawings.
    std::unique_ptr<CustomisationDocumentReactor> m_documentReactor;
    // Cuts the automation objects' links to what the model lets go of.
    ModelLinkCutter m_linkCutter;
    CZrProfileManagerImpl& m_profiles;
    CZrUIImpl m_root;
    CustomisationProfileState m_profileState;
    const ProgramWindows& m_windows;
};
