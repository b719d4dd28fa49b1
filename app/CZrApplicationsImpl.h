#pragma once

#include "app/AddOnApplicationEnvironment.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "shared/CZrApplications.h"
#include "shared/CZrProfileManager.h"

#include <QString>

#include <memory>
#include <vector>

class CZrAppInfoImpl;
class CZrSettings;

// The registry of add-on applications: an ordered list of records with the
// rules for when each is loaded and unloaded. It keeps the list in the current
// profile ("/Applications/ItemN"), registers the modules named in
// "startup.rx", loads applications at start-up, per document, when a profile
// becomes current and on request, and unloads them when documents close,
// profiles are left and the program ends.
class CZrApplicationsImpl final : public CZrApplications,
                                  public CZrProfileManagerReactor,
                                  public CZrDocumentManagerReactor
{
public:
    // Type masks.
    static constexpr int kAllTypes = 15;
    static constexpr int kModuleTypes = 9;
    static constexpr int kLispAndLibraryTypes = 6;
    static constexpr int kLispType = 2;
    static constexpr int kPlatformModuleType = 8;
    // Reason masks.
    static constexpr int kAllReasons = 63;
    static constexpr int kAllButCommandReasons = 59;
    static constexpr int kStartupReason = 2;
    static constexpr int kCommandReason = 4;
    static constexpr int kLoadReason = 8;

    explicit CZrApplicationsImpl(AddOnApplicationEnvironment environment = {});
    ~CZrApplicationsImpl() override;
    CZrApplicationsImpl(const CZrApplicationsImpl&) = delete;
    CZrApplicationsImpl& operator=(const CZrApplicationsImpl&) = delete;

    AddOnApplicationEnvironment& Environment() { return m_environment; }

    // --- CZrApplications
    void GetStartupApplications(std::vector<CZrAppInfo*>& applications) const override;
    void CollectTypeOneApplications(std::vector<CZrAppInfo*>& applications) const override;
    CZrAppInfo* LoadApplication(CZrDocument* document, const CZrString& file) override;
    bool UnloadApplication(CZrDocument* document, const CZrString& file) override;
    CZrAppInfo* FindApplication(const CZrString& name) const override;
    CZrAppInfo* AddApplication(const CZrString& file) override;
    void RemoveApplication(CZrAppInfo* application) override;
    int GetCount() const override { return int(m_records.size()); }
    CZrAppInfo* GetAt(int index) const override;
    void RemoveApplications(int reasonMask) override;
    CZrString GetFileFilter() const override;
    CZrString GetDefaultExtension() const override { return CZrString(u"lsp"); }
    CZrString GetFileDescription(const CZrString& file) const override;

    // --- loading and unloading by masks; nothing happens unless started.
    void LoadApplications(CZrDocument* document, int typeMask, int reasonMask);
    void UnloadApplications(CZrDocument* document, int typeMask, int reasonMask);
    // Once the main window exists: started, then the modules of reason STARTUP.
    void LoadStartupApplications();
    // After the event loop: every record unloaded, last first; no longer started.
    void UnloadAllApplications();
    bool IsStarted() const { return m_started; }

    // A document's start-up chores, after its initialisation command.
    void InitializeDocument(CZrDocument* document);
    void RegisterStartupModules(OdRxObject* database);
    void LoadMenuGroupLispFiles(CZrDocument* document);

    bool SaveSettings(CZrSettings& settings, const QString& group);
    bool LoadSettings(CZrSettings& settings, const QString& group);

    // --- profile-manager notifications
    void ProfileDeactivated(const QString& name) override;
    void ProfileActivated(const QString& name) override;
    void CurrentProfileWillReset(const QString& name) override;
    void CurrentProfileReset(const QString& name) override;
    void CurrentProfileSaving(const QString& name, CZrSettings& settings) override;
    void CurrentProfileLoading(const QString& name, CZrSettings& settings) override;

    // --- document-manager notifications
    void DocumentToBeDestroyed(CZrDocument* document) override;
    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;

private:
    std::vector<CZrAppInfoImpl*> Snapshot() const;
    bool IsListed(const CZrAppInfoImpl* record) const;
    std::vector<CZrDocument*> Documents() const;
    AddOnDocumentInterface* AddOnInterfaceOf(CZrDocument* document) const;
    void UnloadStartupApplicationsEverywhere();
    void LoadStartupApplicationsEverywhere();

    AddOnApplicationEnvironment m_environment;
    std::vector<std::unique_ptr<CZrAppInfoImpl>> m_records;
    bool m_started = false;
    // The command-line script runs in the first document initialised only.
    bool m_startupScriptTaken = false;
};
