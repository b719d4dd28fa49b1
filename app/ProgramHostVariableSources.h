#pragma once

#include "hostservices/HostVariableSources.h"

#include <QPointer>

#include <functional>

class CZrDocument;
class CZrDocumentManagerImpl;
class CZrMainWindowImpl;
class CZrProfileManagerImpl;
class CZrRefEditHistory;
class CZrSystemFilesImpl;
class OdDbDatabase;

// The running program's answers behind the computed application variables:
// file locations and folders of the current profile, the active document and
// its drawing, and the state of the main window. Each question is asked anew
// at every read, so a variable follows the profile and the document that are
// current at that moment.
class ProgramHostVariableSources final : public HostVariableSources
{
public:
    // Neither manager is owned; both outlive this object.
    ProgramHostVariableSources(CZrProfileManagerImpl& profiles, CZrDocumentManagerImpl& documents);

    // The main window comes later in start-up; it is watched, so a window
    // that goes first leaves the window states at 0.
    void SetMainWindow(CZrMainWindowImpl* window);
    // The clean-screen state belongs to the customisation root, which comes
    // after this object; until it is given the state reads 0.
    void SetCleanScreenQuery(std::function<bool()> query) { m_cleanScreen = std::move(query); }

    std::optional<OdString> fileLocation(FileLocation location) const override;
    bool setFileLocation(FileLocation location, const OdString& value) override;
    OdString searchPathPrefix() const override;
    OdString tempFolder() const override;
    OdString userAppDataFolder() const override;
    OdString currentProfileName() const override;

    std::optional<short> activeDocumentNumber() const override;
    bool hasDocumentNumber(short number) const override;
    void activateDocument(short number) override;
    std::optional<short> activeDimfit() const override;
    bool setActiveDimfit(short value) override;
    std::optional<OdString> refEditName() const override;
    bool setRefEditName(const OdString& name) override;
    std::optional<OdGePoint2d> screenSize() const override;
    bool hasMaximizedView() const override;

    bool isCleanScreen() const override;
    bool isPropertiesPaletteShown() const override;
    bool isCommandLineShown() const override;

private:
    CZrSystemFilesImpl* CurrentFiles() const;
    CZrDocument* ActiveDocument() const;
    OdDbDatabase* ActiveDatabase() const;
    CZrRefEditHistory* ActiveRefEdits() const;

    CZrProfileManagerImpl& m_profiles;
    CZrDocumentManagerImpl& m_documents;
    QPointer<CZrMainWindowImpl> m_mainWindow;
    std::function<bool()> m_cleanScreen;
};
