// The main window's links: the command window and its history, the drawing
// views, dock and window state kept in the profile, display preferences, and
// what the services show through the window (text, status, disabling).
#include "app/ProgramComposition.h"
#include "app/ProgramCustomisation.h"

#include "app/CommandWindowLog.h"
#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramHostVariableSources.h"
#include "app/StatusBarProgress.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/InputOverlay.h"
#include "platform/resources/CZrResources.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>

void ProgramComposition::SetMainWindow(CZrMainWindowImpl* window)
{
    m_mainWindow = window;
    m_documents->GetEnvironment().mainWindow = window;
    m_variableSources->SetMainWindow(window);
    m_statusProgress.reset(window && window->GetStatusBarImpl() ? new StatusBarProgress(window->GetStatusBarImpl())
                                                                : nullptr);
    if (window)
        ApplyCommandWindowPreferences();
}

void ProgramComposition::ApplyCommandWindowPreferences()
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    if (!m_mainWindow || !groups)
        return;
    CZrPreferencesDisplay* display = groups->GetDisplay();
    m_mainWindow->GetCommandWindow()->ApplyDisplayPreferences(
        display->GetTextWinBackgrndColor(), display->GetTextWinTextColor(), display->GetTextFont().toQString(),
        display->GetTextFontSize());
}

void ProgramComposition::RefreshToolbarButtonSize(int)
{
    if (!m_mainWindow)
        return;
    if (m_customisation)
        m_customisation->Root().UpdateToolbarIconSizes();
    if (CZrMatrixToolbar* matrix = m_mainWindow->GetMatrixToolbar())
        matrix->CheckLayoutSize();
}

std::optional<bool> ProgramComposition::IsModelLayoutCurrent() const
{
    CZrDocument* active = m_documents ? m_documents->GetCurrentDocument() : nullptr;
    CZrDatabase* database = DatabaseOf(active);
    if (!database)
        return std::nullopt;
    return database->getTILEMODE() != 0;
}

QTextDocument* ProgramComposition::HistoryDocument(CZrDocument* document)
{
    auto& history = m_histories[document];
    if (!history)
        history = std::make_unique<QTextDocument>();
    return history.get();
}

QWidget* ProgramComposition::CreateDocumentView(CZrDocument* document, QWidget* parent)
{
    CZrOverallWindow* view = CZrOverallWindow::CreateOverallWindow(parent, [this, document]() -> OdDbDatabase* {
        if (!IsDocumentOpen(document))
            return nullptr;
        return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    });
    m_views[document] = view;
    if (CZrDocumentImpl* impl = AsDocumentImpl(document)) {
        impl->SetDocumentWindow(parent ? parent : view);
        // The document's active view maps picks as this window draws.
        impl->GetInputPointManager().GetActiveView()->SetWindow(view);
        // The view's input goes to the document's trackers.
        view->SetInputSink([this, document](QEvent* event) {
            CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
            if (!open)
                return;
            CZrUserIOImpl& engine = open->GetInputEngine();
            // While a request waits, the wait hands the cursor and the picks
            // over itself; the wheel, the middle button (a pan) and the right
            // button still come from here.
            const bool button =
                (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
                (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ||
                 static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton);
            if (engine.IsPending() && event->type() != QEvent::Wheel && !button)
                return;
            engine.UpdateTrackers(event);
        });
        // The pick-first set and the set a request is filling show highlighted.
        view->SetHighlightSource([this, document]() {
            std::vector<OdDbObjectId> ids;
            CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
            if (!open)
                return ids;
            const auto add = [&ids](const CZrSelectionSetImpl* set) {
                if (set && set->IsHighlightEnabled())
                    for (const OdDbObjectId& id : set->objectIdArray())
                        ids.push_back(id);
            };
            add(open->GetMainSelectionSet());
            CZrSelectionSetImplPrivate* request = ss_impl(open->GetInputEngine().GetRequestSelectionSet());
            if (request != open->GetMainSelectionSet())
                add(request);
            return ids;
        });
        // Over the drawing: temporary vectors, the drag band and the trackers
        // (add-on pictures, rubber bands, dragged sets).
        // Input arriving while a large drawing is drawn stops the picture,
        // as the document's main tracker judges it.
        view->SetRegenAbort(
            [this, document] {
                if (CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr)
                    open->GetMainTracker().BeginRegen();
            },
            [this, document] {
                CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
                return open && open->GetMainTracker().CheckRegenAbort();
            });
        view->SetOverlay([this, document](QPainter& painter) {
            CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
            if (!open)
                return;
            DrawInputOverlay(open->GetInputPointManager(), painter);
        });
    }
    return view;
}

CZrString ProgramComposition::DocumentTitle(CZrDocument* document)
{
    const QString name = document->GetFileName().toQString();
    return CZrString(name.isEmpty() ? QStringLiteral("Drawing%1").arg(document->GetZrNumber())
                                    : QFileInfo(name).fileName());
}

void ProgramComposition::SetLastPrompt(const CZrString& line)
{
    if (m_host)
        m_host->setLASTPROMPT(line.toOdString());
}

void ProgramComposition::HistoryLinesWritten(const std::vector<CZrString>& lines)
{
    if (!m_host || m_host->getLOGFILEMODE() != 1)
        return;
    QString folder = m_host->getLOGFILEPATH().toQString();
    if (folder.isEmpty() && m_documents->GetEnvironment().logFolder)
        folder = m_documents->GetEnvironment().logFolder().toQString();
    CZrDatabase* database = DatabaseOf(ActiveDocument());
    const QString name = database ? database->GetLOGFILENAME().toQString() : QString();
    AppendCommandWindowLog(folder, name, lines);
}

CZrString ProgramComposition::ProgramName()
{
    return CZrString(CZrResources().getProgramName());
}

bool ProgramComposition::AskYesNo(const CZrString& caption, const CZrString& text)
{
    return m_services.MessageBox(text, caption, 0x34) == 6;
}

void ProgramComposition::WriteToCommandWindow(const CZrString& text)
{
    m_services.WriteToCommandWindow(text, ActiveDocument());
}

CZrOverallWindow* ProgramComposition::ViewOf(CZrDocument* document) const
{
    auto found = m_views.find(document);
    return found == m_views.end() ? nullptr : found->second.data();
}

QWidget* ProgramComposition::ViewWidget(CZrDocument* document)
{
    return ViewOf(document);
}

void ProgramComposition::ShowWarning(const CZrString& caption, const CZrString& text)
{
    m_services.MessageBox(text, caption, 0x30); // OK with the warning icon
}

CZrSettings* ProgramComposition::CurrentSettings() const
{
    CZrProfile* profile = m_profiles ? m_profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

CZrPreferencesGroups* ProgramComposition::CurrentPreferences() const
{
    CZrProfile* profile = m_profiles ? m_profiles->GetCurrentProfile() : nullptr;
    return profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
}

bool ProgramComposition::SystemPreference(bool (*read)(CZrPreferencesSystem&)) const
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return groups && read(*groups->GetSystem());
}

void ProgramComposition::SetSystemPreference(void (*write)(CZrPreferencesSystem&))
{
    if (CZrPreferencesGroups* groups = CurrentPreferences())
        write(*groups->GetSystem());
}

bool ProgramComposition::IsSeparateWindowsMode()
{
    return SystemPreference([](CZrPreferencesSystem& system) { return system.GetTopLevelMode(); });
}

bool ProgramComposition::MatrixExtendedView()
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return !groups || groups->GetMatrixToolbar()->GetExtendedView();
}

int ProgramComposition::MatrixPreferredColumnCount()
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return groups ? groups->GetMatrixToolbar()->GetPreferredColumnCount() : 1;
}

void ProgramComposition::SaveMatrixPreferences(bool extendedView, int columnCount)
{
    if (CZrPreferencesGroups* groups = CurrentPreferences()) {
        groups->GetMatrixToolbar()->SetExtendedView(extendedView);
        groups->GetMatrixToolbar()->SetPreferredColumnCount(columnCount);
    }
}

QByteArray ProgramComposition::SavedDockState(const CZrString& name)
{
    CZrSettings* settings = CurrentSettings();
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), name.toQString()) : QByteArray();
}

void ProgramComposition::DockVisibilityChanged(const CZrString& name, bool)
{
    // The workspace remembers which panels the user keeps open.
    if (m_customisation)
        m_customisation->Root().FindWorkspaceDockableWindow(name);
}

bool ProgramComposition::RestoreDockWidgetState(QWidget* dock)
{
    return m_customisation && m_customisation->Root().RestoreDockWidgetState(dock);
}

void ProgramComposition::SaveDockState(const CZrString& name, const QByteArray& record)
{
    if (CZrSettings* settings = CurrentSettings())
        settings->SetValue(QStringLiteral("window"), name.toQString(), record);
}

QByteArray ProgramComposition::TextWindowGeometry()
{
    CZrSettings* settings = CurrentSettings();
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"))
                    : QByteArray();
}

void ProgramComposition::SaveTextWindowGeometry(const QByteArray& geometry)
{
    if (CZrSettings* settings = CurrentSettings())
        settings->SetValue(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"), geometry);
}

bool ProgramComposition::WriteCommandText(const QString& text, CZrDocument* document)
{
    if (!m_mainWindow)
        return false;
    m_mainWindow->GetCommandWindow()->WriteText(CZrString(text), document);
    return true;
}

void ProgramComposition::SetMainWindowDisabled(bool disabled, bool includeCommandWindow)
{
    if (m_mainWindow)
        m_mainWindow->SetFrameDisabled(disabled, includeCommandWindow);
}

void ProgramComposition::ShowPropertiesWindow(bool show)
{
    if (m_mainWindow)
        m_mainWindow->ShowPropertiesWindow(show);
}

QObject* ProgramComposition::EventTarget()
{
    return m_mainWindow;
}

QString ProgramComposition::StatusMessage()
{
    CZrStatusBarImpl* bar = m_mainWindow ? m_mainWindow->GetStatusBarImpl() : nullptr;
    return bar ? bar->LabelText(true).toQString() : QString();
}

void ProgramComposition::SetStatusMessage(const QString& text)
{
    // The left label: a temporary message of the bar would hide the toggles.
    if (m_mainWindow)
        if (CZrStatusBarImpl* bar = m_mainWindow->GetStatusBarImpl())
            bar->UpdateRefEditLabel(CZrString(text), true);
}
