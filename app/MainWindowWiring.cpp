// The main window's links: the command window and its history, the drawing
// views, and the dock and window state kept in the profile.
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"
#include "app/ProgramCustomisation.h"

#include "app/CZrApplication.h"
#include "app/CommandWindowLog.h"
#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramLogFolder.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/InputOverlay.h"
#include "platform/resources/CZrResources.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>

#include <cstdio>

QTextDocument* ProgramWindowServices::HistoryDocument(CZrDocument* document)
{
    return m_windows.HistoryOf(document);
}

QWidget* ProgramWindowServices::CreateDocumentView(CZrDocument* document, QWidget* parent)
{
    CZrOverallWindow* view = CZrOverallWindow::CreateOverallWindow(parent, [this, document]() -> OdDbDatabase* {
        if (!IsDocumentOpen(document))
            return nullptr;
        return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    });
    m_windows.SetView(document, view);
    if (CZrDocumentImpl* impl = AsDocumentImpl(document)) {
        impl->SetDocumentWindow(parent ? parent : view);
        // The document's active view maps picks as this window draws.
        impl->GetInputPointManager().GetActiveView()->SetWindow(view);
        // The active viewport record shows the width the window shows.
        view->SetViewResized([this, document, view]() {
            CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
            if (open && open->GetInputPointManager().GetActiveView()->GetWindow() == view)
                open->GetInputPointManager().GetActiveView()->FollowWindowSize();
        });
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
        // A picture the memory does not suffice for is dropped by the view;
        // the platform's message says so once, after the paint, in the
        // drawing's command window, and the drawing stays open to be saved.
        view->SetPaintFailed([this, document, view] {
            QMetaObject::invokeMethod(
                view,
                [this, document] {
                    if (IsDocumentOpen(document))
                        m_services.WriteLineToCommandWindow(
                            CZrString(OdError(eOutOfMemory).description().toQString().toHtmlEscaped()), document);
                },
                Qt::QueuedConnection);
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

CZrString ProgramWindowServices::DocumentTitle(CZrDocument* document)
{
    const QString name = document->GetFileName().toQString();
    return CZrString(name.isEmpty() ? QStringLiteral("Drawing%1").arg(document->GetZrNumber())
                                    : QFileInfo(name).fileName());
}

void ProgramWindowServices::SetLastPrompt(const CZrString& line)
{
    if (m_host)
        m_host->setLASTPROMPT(line.toOdString());
}

void ProgramWindowServices::HistoryLinesWritten(const std::vector<CZrString>& lines)
{
    if (!m_host || m_host->getLOGFILEMODE() != 1)
        return;
    QString folder = m_host->getLOGFILEPATH().toQString();
    if (folder.isEmpty())
        folder = ProgramLogFolder(&m_profiles);
    CZrDatabase* database = DatabaseOf(ActiveDocument());
    const QString name = database ? database->GetLOGFILENAME().toQString() : QString();
    QString reason;
    if (AppendCommandWindowLog(folder, name, lines, &reason)) {
        m_logFailureTold.clear();
        return;
    }
    // Said once for each reason, not for every line it keeps from the log;
    // noted first, as the notice is a history line of its own that fails too.
    if (reason.isEmpty() || reason == m_logFailureTold)
        return;
    m_logFailureTold = reason;
    const QString notice = QStringLiteral("The command log cannot be written: %1").arg(reason);
    // A run nobody watches has no command window to read: the error stream
    // is where its user looks for what it could not do.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || m_application.IsEmbedding())
        std::fprintf(stderr, "%s\n", qUtf8Printable(notice));
    // Posted: the lines that failed are still being written to the command
    // window, and a line written in their midst would take the place of the
    // last of them on screen. Written as the drawing's own line, so that the
    // idle prompt is said again after it.
    CZrDocument* document = ActiveDocument();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, document, notice] {
            if (CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr)
                open->WriteLineToCommandWindow(CZrString(notice.toHtmlEscaped()));
        },
        Qt::QueuedConnection);
}

CZrString ProgramWindowServices::ProgramName()
{
    return CZrString(CZrResources().getProgramName());
}

bool ProgramWindowServices::AskYesNo(const CZrString& caption, const CZrString& text)
{
    return m_services.MessageBox(text, caption, 0x34) == 6;
}

void ProgramWindowServices::WriteToCommandWindow(const CZrString& text)
{
    m_services.WriteToCommandWindow(text, ActiveDocument());
}

void ProgramWindowServices::WriteNotice(const CZrString& text)
{
    CZrMainWindowImpl* main = m_windows.Main();
    if (CZrCommandWindow* commands = main ? main->GetCommandWindow() : nullptr)
        commands->WriteNotice(text);
    else
        WriteToCommandWindow(text);
}

QWidget* ProgramWindowServices::ViewWidget(CZrDocument* document)
{
    return m_windows.ViewOf(document);
}

void ProgramWindowServices::ShowWarning(const CZrString& caption, const CZrString& text)
{
    m_services.MessageBox(text, caption, 0x30); // OK with the warning icon
}

bool ProgramWindowServices::IsSeparateWindowsMode()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return groups && groups->GetSystem()->GetTopLevelMode();
}

bool ProgramWindowServices::MatrixExtendedView()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return !groups || groups->GetMatrixToolbar()->GetExtendedView();
}

int ProgramWindowServices::MatrixPreferredColumnCount()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return groups ? groups->GetMatrixToolbar()->GetPreferredColumnCount() : 1;
}

void ProgramWindowServices::SaveMatrixPreferences(bool extendedView, int columnCount)
{
    if (CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles)) {
        groups->GetMatrixToolbar()->SetExtendedView(extendedView);
        groups->GetMatrixToolbar()->SetPreferredColumnCount(columnCount);
    }
}

QByteArray ProgramWindowServices::SavedDockState(const CZrString& name)
{
    CZrSettings* settings = CurrentSettingsOf(m_profiles);
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), name.toQString()) : QByteArray();
}

void ProgramWindowServices::DockVisibilityChanged(const CZrString& name, bool)
{
    // The workspace remembers which panels the user keeps open.
    if (m_customisation)
        m_customisation->Root().FindWorkspaceDockableWindow(name);
}

bool ProgramWindowServices::RestoreDockWidgetState(QWidget* dock)
{
    return m_customisation && m_customisation->Root().RestoreDockWidgetState(dock);
}

void ProgramWindowServices::SaveDockState(const CZrString& name, const QByteArray& record)
{
    if (CZrSettings* settings = CurrentSettingsOf(m_profiles))
        settings->SetValue(QStringLiteral("window"), name.toQString(), record);
}

QByteArray ProgramWindowServices::TextWindowGeometry()
{
    CZrSettings* settings = CurrentSettingsOf(m_profiles);
    return settings ? settings->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"))
                    : QByteArray();
}

void ProgramWindowServices::SaveTextWindowGeometry(const QByteArray& geometry)
{
    if (CZrSettings* settings = CurrentSettingsOf(m_profiles))
        settings->SetValue(QStringLiteral("window"), QStringLiteral("second_cmdwnd_geometry"), geometry);
}
