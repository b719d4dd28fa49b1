#pragma once

#include <QString>
#include <QStringList>

class CZrProfile;
class CZrSettings;

// Told about every change of the user profiles. The settings are the profile's
// main store, in which a reactor keeps keys of its own. Every notification does
// nothing unless overridden.
class CZrProfileManagerReactor
{
public:
    virtual ~CZrProfileManagerReactor() = default;
    virtual void ProfileDeactivated(const QString& /*name*/) {}
    virtual void ProfileActivated(const QString& /*name*/) {}
    virtual void CurrentProfileWillReset(const QString& /*name*/) {}
    virtual void CurrentProfileReset(const QString& /*name*/) {}
    virtual void CurrentProfileSaving(const QString& /*name*/, CZrSettings& /*settings*/) {}
    virtual void CurrentProfileLoading(const QString& /*name*/, CZrSettings& /*settings*/) {}
    virtual void CurrentProfileSaved(const QString& /*name*/) {}
    virtual void CurrentProfileLoaded(const QString& /*name*/) {}
    virtual void ProfileWillReset(const QString& /*name*/) {}
    virtual void ProfileReset(const QString& /*name*/) {}
    virtual void ProfileSaving(const QString& /*name*/, CZrSettings& /*settings*/) {}
    virtual void ProfileLoading(const QString& /*name*/, CZrSettings& /*settings*/) {}
    virtual void ProfileSaved(const QString& /*name*/) {}
    virtual void ProfileLoaded(const QString& /*name*/) {}
};

// Owns the user profiles. Operations that can fail answer a result code:
// 0 done, 4 not applicable, 5 invalid input, 48 cannot open a file, 51 no file
// name, 359 no such profile, 363 the profile is the current one, 366 a file
// step failed.
class CZrProfileManager
{
public:
    virtual ~CZrProfileManager() = default;
    virtual int GetProfileNames(QStringList& names) const = 0;
    virtual int ExportProfile(const QString& name, const QString& fileName) = 0;
    virtual int ImportProfile(const QString& name, const QString& fileName, const QString& description,
                              bool includePathInfo) = 0;
    virtual int DeleteProfile(const QString& name) = 0;
    virtual int ResetProfile(const QString& name) = 0;
    virtual int SetActiveProfile(const QString& name) = 0;
    virtual CZrProfile* GetCurrentProfile() const = 0;
    virtual CZrProfile* GetFixedProfile() const = 0;
    virtual CZrProfile* FindProfile(const QString& name) const = 0;
    virtual int CopyProfile(const QString& newName, const QString& sourceName, const QString& description) = 0;
    virtual int RenameProfile(const QString& newName, const QString& oldName, const QString& description) = 0;
    virtual int SaveProfile(const QString& name) = 0;
    virtual void AddReactor(CZrProfileManagerReactor* reactor) = 0;
    virtual void RemoveReactor(CZrProfileManagerReactor* reactor) = 0;
    // Makes one of this manager's profiles current (null: none); 4 for a
    // profile the manager does not own.
    virtual int SetCurrentProfile(CZrProfile* profile) = 0;
    // Start-up, once: false when the program cannot go on (the user has been told).
    virtual bool Initialize() = 0;
    // Shut-down, once: saves and releases every profile; their number.
    virtual int Terminate() = 0;
    virtual void InitializeUserInterface() = 0;
    virtual void UninitializeUserInterface() = 0;
};
