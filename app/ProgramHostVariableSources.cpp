/*
 * Answers questions about the running program by walking from a manager or the main window to the
 * object that holds the value. The private helpers CurrentFiles, ActiveDocument, ActiveDatabase
 * and ActiveRefEdits do the walking and return null at the first missing link, so the public
 * methods have one pointer to test. A missing link is not an error: optionals come back empty,
 * setters return false, and texts and flags come back empty or false. The only state kept besides
 * the two managers is the window pointer and the clean-screen query, which arrive through setters
 * after construction.
 */
#include "app/ProgramHostVariableSources.h"

#include "database/CZrDatabaseHistory.h"
#include "database/CZrRefEditHistory.h"
#include "database/PathVariableValues.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"

#include <QStringList>
#include <QWidget>

// Only stores the references; neither manager is asked for anything yet, so this object can be
// built before a profile or document is current.
ProgramHostVariableSources::ProgramHostVariableSources(CZrProfileManagerImpl& profiles,
                                                       CZrDocumentManagerImpl& documents)
    : m_profiles(profiles), m_documents(documents)
{}

void ProgramHostVariableSources::SetMainWindow(CZrMainWindowImpl* window)
{
    // The member is a QPointer, which turns null by itself when the window is destroyed. The null
    // tests further down depend on that; a plain pointer would dangle at shutdown.
    m_mainWindow = window;
}

// --- The current profile ---------------------------------------------------------

CZrSystemFilesImpl* ProgramHostVariableSources::CurrentFiles() const
{
    CZrProfileImpl* profile = m_profiles.GetCurrentProfileImpl();
    // A dynamic_cast of null gives null, so a profile without system files and one with another
    // implementation of them both end as no files.
    return profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

// An empty optional means that there is no profile to ask. A location that is blank in the profile
// still comes back as a value, an empty text, so callers can tell the two apart.
std::optional<OdString> ProgramHostVariableSources::fileLocation(FileLocation location) const
{
    const CZrSystemFilesImpl* files = CurrentFiles();
    if (!files)
        return std::nullopt;
    // Each case returns, so the line after the switch is reached only by a location that has no
    // case here. A new FileLocation needs a case both here and in setFileLocation.
    switch (location) {
    case FileLocation::CustomDictionary:
        return OdString(files->GetCustomDictionary());
    case FileLocation::MainDictionary:
        return OdString(files->GetMainDictionary());
    case FileLocation::FontMapFile:
        return OdString(files->GetFontFileMap());
    case FileLocation::TextEditor:
        return OdString(files->GetTextEditor());
    }
    return std::nullopt;
}

// True means that the text was handed to the current profile. Whether the file exists is not
// checked here.
bool ProgramHostVariableSources::setFileLocation(FileLocation location, const OdString& value)
{
    CZrSystemFilesImpl* files = CurrentFiles();
    if (!files)
        return false;
    const QString text = value.toQString();
    switch (location) {
    case FileLocation::CustomDictionary:
        files->SetCustomDictionary(text);
        return true;
    case FileLocation::MainDictionary:
        files->SetMainDictionary(text);
        return true;
    case FileLocation::FontMapFile:
        files->SetFontFileMap(text);
        return true;
    case FileLocation::TextEditor:
        files->SetTextEditor(text);
        return true;
    }
    return false;
}

// The support paths with the paths added for this run, each once, then the
// driver paths; only folders that exist.
OdString ProgramHostVariableSources::searchPathPrefix() const
{
    const CZrSystemFilesImpl* files = CurrentFiles();
    if (!files)
        return {};
    // A local copy: the folders appended below must not end up in the profile's own support paths.
    QStringList paths = files->GetSupportPaths();
    for (const QString& added : CZrSystemFilesImpl::SplitList(files->GetAdditionalSupportPaths())) {
        // The added path is brought to folder form before the comparison, so that the spelling
        // compared is also the spelling appended. If support holds C:\A and C:\B, and the folder
        // forms of the added paths are c:\a and C:\C, the first is skipped and the result is C:\A,
        // C:\B, C:\C. Since paths grows in the loop, a folder added twice is caught too.
        const QString folder = CZrSystemFilesImpl::FolderForm(added);
        if (!paths.contains(folder, Qt::CaseInsensitive))
            paths.append(folder);
    }
    return OdString(GetACADPREFIXValue(paths, files->GetDriversPaths()));
}

// Stays empty without a profile; unlike ProgramTemporaryFolder it does not fall back to the
// system's temporary folder.
OdString ProgramHostVariableSources::tempFolder() const
{
    const CZrSystemFilesImpl* files = CurrentFiles();
    return files ? OdString(files->GetTempPath()) : OdString();
}

// This release's per-user folder: where the user's support files and
// profiles live. Empty until start-up has named the release.
OdString ProgramHostVariableSources::userAppDataFolder() const
{
    // Asked of the manager's folders, not of a profile, so this needs no current profile.
    return OdString(m_profiles.GetFolders().GetUserAppDataPath(0, true, false, false));
}

OdString ProgramHostVariableSources::currentProfileName() const
{
    const CZrProfileImpl* profile = m_profiles.GetCurrentProfileImpl();
    return profile ? OdString(profile->GetName()) : OdString();
}

// --- The active document -----------------------------------------------------------

CZrDocument* ProgramHostVariableSources::ActiveDocument() const
{
    return m_documents.GetCurrentDocument();
}

OdDbDatabase* ProgramHostVariableSources::ActiveDatabase() const
{
    CZrDocument* document = ActiveDocument();
    // The raw pointer carries no ownership. The methods here use it within one call and do not
    // keep it, because the active document may be another one at the next read.
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

CZrRefEditHistory* ProgramHostVariableSources::ActiveRefEdits() const
{
    // Four things must be there in turn: an active drawing of type CZrDatabase, its history, an
    // entry under REFEDIT, and that entry being a CZrRefEditHistory. The first that is missing
    // makes the result null.
    auto* database = dynamic_cast<CZrDatabase*>(ActiveDatabase());
    CZrDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
    return history ? dynamic_cast<CZrRefEditHistory*>(history->GetHistory(CZrString(u"REFEDIT"))) : nullptr;
}

// The optional keeps "no document" apart from a document whose number is 0.
std::optional<short> ProgramHostVariableSources::activeDocumentNumber() const
{
    const CZrDocument* document = ActiveDocument();
    if (!document)
        return std::nullopt;
    return static_cast<short>(document->GetZrNumber());
}

bool ProgramHostVariableSources::hasDocumentNumber(short number) const
{
    // Negative numbers are turned away before the lookup; 0 is a number like the others.
    return number >= 0 && m_documents.GetDocumentByNumber(number) != nullptr;
}

void ProgramHostVariableSources::activateDocument(short number)
{
    // A negative number, or one that no document has, leaves the active document as it is, and the
    // caller is not told. Ask hasDocumentNumber first where that matters.
    if (number < 0)
        return;
    if (CZrDocument* document = m_documents.GetDocumentByNumber(number))
        m_documents.ActivateDocument(document);
}

std::optional<short> ProgramHostVariableSources::activeDimfit() const
{
    const OdDbDatabase* database = ActiveDatabase();
    if (!database)
        return std::nullopt;
    return database->dimfit();
}

bool ProgramHostVariableSources::setActiveDimfit(short value)
{
    OdDbDatabase* database = ActiveDatabase();
    if (!database)
        return false;
    // The value is written to the active drawing and not to the profile, so after a switch to
    // another drawing activeDimfit reads that drawing's own value.
    database->setDimfit(value);
    return true;
}

std::optional<OdString> ProgramHostVariableSources::refEditName() const
{
    const CZrRefEditHistory* edits = ActiveRefEdits();
    if (!edits)
        return std::nullopt;
    // A history whose name is blank still gives a value, the empty name; only a missing drawing or
    // history gives none.
    return edits->GetRefEditName();
}

bool ProgramHostVariableSources::setRefEditName(const OdString& name)
{
    CZrRefEditHistory* edits = ActiveRefEdits();
    if (!edits)
        return false;
    edits->SetRefEditName(CZrString(name));
    return true;
}

// The display device of a document is its drawing window.
std::optional<OdGePoint2d> ProgramHostVariableSources::screenSize() const
{
    const CZrDocument* document = ActiveDocument();
    const QWidget* window = document ? document->GetDocumentWindow() : nullptr;
    if (!window)
        return std::nullopt;
    // Qt measures widgets in device-independent pixels, so on a scaled display this is less than
    // the physical pixel count. A window 1200 wide and 800 high gives the point (1200, 800).
    return OdGePoint2d(window->width(), window->height());
}

// The drawing window shows every viewport at its own size; none is ever
// maximised in it.
bool ProgramHostVariableSources::hasMaximizedView() const
{
    return false;
}

// --- The user interface ----------------------------------------------------------------

bool ProgramHostVariableSources::isCleanScreen() const
{
    // The query is tested before it is called, since calling an empty std::function throws.
    return m_cleanScreen && m_cleanScreen();
}

bool ProgramHostVariableSources::isPropertiesPaletteShown() const
{
    return m_mainWindow && m_mainWindow->IsPropertiesWindowShown();
}

bool ProgramHostVariableSources::isCommandLineShown() const
{
    const CZrDockWidgetImpl* dock = m_mainWindow ? m_mainWindow->GetCommandWindowDock() : nullptr;
    // Qt's isVisible is also false while a parent is hidden, so a command line that is switched on
    // still reads as not shown inside a hidden main window.
    return dock && dock->GetQWidget()->isVisible();
}
