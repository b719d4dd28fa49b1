// Documents and the command road: what a document asks of the program (the
// command window, new and read drawings, its log folder, start-up scripts),
// the document queries of the main window and the nested wait, and the road
// by which the services, posted commands and the main window run commands.
#include "app/ProgramComposition.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "app/ProgramLogFolder.h"
#include "profiles/CZrPreferencesGroups.h"

#include "app/CZrApplication.h"
#include "app/CZrApplicationsImpl.h"
#include "app/LastNewFileTemplate.h"
#include "app/ProgramCompositionHelpers.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandRunner.h"
#include "hostservices/CZrAuditInfoOnlyToFile.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/render/CZrOverallWindow.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "services/CZrSystemServicesImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextDocument>
#include <QElapsedTimer>
#include <QLoggingCategory>

// The end of each drawing's read with its time, for measuring the program
// from outside (QT_LOGGING_RULES="orvel.documents.read=true").
Q_LOGGING_CATEGORY(lcDrawingRead, "orvel.documents.read", QtWarningMsg)

void ProgramComposition::FillDocumentEnvironment()
{
    DocumentEnvironment& environment = m_documents->GetEnvironment();
    environment.writeToCommandWindow = [this](const CZrString& text) {
        m_services.WriteToCommandWindow(text, ActiveDocument());
    };
    environment.writeLineToCommandWindow = [this](const CZrString& text) {
        m_services.WriteLineToCommandWindow(text, ActiveDocument());
    };
    environment.takePostedCommand = [this] { return m_application.TakePostedCommand(); };
    environment.templateUsed = [this](const CZrString& templatePath) {
        const QFileInfo file(templatePath.toQString());
        SetLastNewFileTemplatePath(m_profiles ? m_profiles->GetCurrentProfile() : nullptr,
                                   QDir::toNativeSeparators(file.absolutePath() + QLatin1Char('/')), file.fileName());
    };
    environment.quiescent = [this](CZrDocument* document) { DocumentBecameQuiescent(document); };
    environment.viewVariablesChanged = [this](CZrDocument* document) {
        if (CZrStatusBarImpl* bar = m_mainWindow ? m_mainWindow->GetStatusBarImpl() : nullptr)
            bar->UpdateButtons(document);
    };
    environment.createDatabase = [this](bool imperial) -> OdRxObjectPtr {
        if (!m_host)
            return OdRxObjectPtr();
        return OdRxObjectPtr(m_host->createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
    };
    environment.colourDependentPlotStyles = [this] { return !m_host || m_host->getPSTYLEPOLICY() != 0; };
    environment.saveAsType = [this] {
        CZrPreferencesGroups* groups = CurrentPreferences();
        return groups ? groups->GetOpenSave()->GetSaveAsType() : 36;
    };
    environment.convertNamedPlotStylesOnOpen = [this] {
        CZrPreferencesGroups* groups = CurrentPreferences();
        return groups && groups->GetOpenSave()->GetForceOpenWithCtbPrintMode();
    };
    environment.loadDrawing = [this](const CZrString& path, const OdCodePageId*, const OdString& password,
                                     CZrString& error) -> OdRxObjectPtr {
        if (!m_host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            QElapsedTimer readTime;
            readTime.start();
            OdRxObjectPtr read(m_host->readFile(path.toOdString(), true, false, 0, password).get());
            qCInfo(lcDrawingRead, "read: in %lld ms", static_cast<long long>(readTime.elapsed()));
            return read;
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.recoverDrawing = [this](const CZrString& path, const CZrString&, const OdString& password,
                                        CZrString& error) -> OdRxObjectPtr {
        if (!m_host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            OdStreamBufPtr stream = odSystemServices()->createFile(path.toOdString());
            CZrAuditInfoOnlyToFile audit;
            return OdRxObjectPtr(m_host->recoverFile(stream.get(), &audit, password).get());
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.logFolder = [this] { return CZrString(ProgramLogFolder(m_profiles.get())); };
    // The document's start-up applications and, for the first drawing, the
    // script named with "-b".
    environment.loadStartupScripts = [this](CZrDocument* document) { m_applications->InitializeDocument(document); };
    environment.isReferenceEditing = [this] { return m_host && !m_host->getREFEDITNAME().isEmpty(); };
    ConnectInputEngine(environment);
    ConnectGeometryDrags(environment);
}

CZrDocument* ProgramComposition::ActiveDocument()
{
    return m_documents ? m_documents->GetCurrentDocument() : nullptr;
}

std::vector<CZrDocument*> ProgramComposition::OpenDocuments()
{
    std::vector<CZrDocument*> open;
    for (const auto& document : m_documents->GetDocuments())
        if (document->IsOpen())
            open.push_back(document.get());
    return open;
}

bool ProgramComposition::IsDocumentOpen(CZrDocument* document)
{
    if (!document)
        return false;
    for (const auto& listed : m_documents->GetDocuments())
        if (listed.get() == document)
            return document->IsOpen();
    return false;
}

bool ProgramComposition::HasQueuedTokens(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && !impl->GetContext().IsEmpty();
}

bool ProgramComposition::IsCommandActive(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasCommand();
}

bool ProgramComposition::IsEvaluatingLisp(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasLISP();
}

int ProgramComposition::DocumentNumber(CZrDocument* document)
{
    return document ? document->GetZrNumber() : 0;
}

void ProgramComposition::RunItems(CZrDocument* document, const CZrExpressionParserData& options,
                                  const OdResBufPtr& items)
{
    ::RunExpression(true, document ? document : ActiveDocument(), &options, items);
}

bool ProgramComposition::RunPostedCommand()
{
    OdResBufPtr chain = m_application.TakePostedCommand();
    if (chain.isNull())
        return false;
    const CZrExpressionParserData options;
    ::RunExpression(true, ActiveDocument(), &options, chain);
    return true;
}

CZrDocument* ProgramComposition::OpenDocument(const CZrString& path, int flag)
{
    CZrOpenDocumentRequest request;
    request.code = 32;
    request.userValue = flag;
    return m_documents->OpenDocument(path, nullptr, request, OdString());
}

void ProgramComposition::OpenDocumentOrNew(const CZrString& path)
{
    if (!path.isEmpty() && OpenDocument(path, 0))
        return;
    const QString startTemplate = StartupNewDrawingTemplate(m_host && m_host->getAUTONEW(),
                                                            m_profiles ? m_profiles->GetCurrentProfile() : nullptr);
    m_documents->NewDocument(CZrString(startTemplate), CZrNewDocumentRequest(), OdString(), CZrString());
}

CZrString ProgramComposition::StartupDrawingPath()
{
    return m_application.GetStartupSwitches().GetDrawingPath();
}

void ProgramComposition::StartupDrawingOpened()
{
    m_application.DeliverPendingCommandText();
}

CZrString ProgramComposition::DrawingPathFromArguments(const std::vector<CZrString>& arguments)
{
    std::vector<std::string> storage;
    for (const CZrString& argument : arguments)
        storage.push_back(argument.toQString().toStdString());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = int(storage.size());
    QStringList unicode;
    for (const CZrString& argument : arguments)
        unicode << argument.toQString();
    CZrStartupSwitches switches(argc, argv.data(), unicode);
    return switches.GetDrawingName();
}

CZrString ProgramComposition::FindDrawing(const CZrString& name)
{
    return m_application.GetStartupSwitches().FindDrawing(name);
}

void ProgramComposition::AddDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    m_documents->AddReactor(reactor);
}

void ProgramComposition::RemoveDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    if (m_documents)
        m_documents->RemoveReactor(reactor);
}

void ProgramComposition::AddEditorReactor(CZrEditorReactor* reactor)
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(reactor);
}

void ProgramComposition::RemoveEditorReactor(CZrEditorReactor* reactor)
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(reactor);
}

bool ProgramComposition::IsCommandOutputSuppressed(CZrDocument*, bool)
{
    CZrExpressionParser* parser = CZrExpressionParser::GetStaticExpressionParser();
    return parser && parser->IsCommandOutputSuppressed();
}

OdResBufPtr ProgramComposition::RunExpression(bool commandMode, const CZrExpressionParserData& options,
                                              const OdResBufPtr& chain)
{
    return ::RunExpression(commandMode, ActiveDocument(), &options, chain);
}

OdResBufPtr ProgramComposition::BuildResBufChainFromArgs(int firstTypeCode, va_list pairs)
{
    return ::BuildResBufChainFromArgs(firstTypeCode, pairs);
}

void ProgramComposition::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    // The command window may still show this history while the notification
    // goes round; it is deleted once control is back in the event loop.
    if (auto found = m_histories.find(document); found != m_histories.end()) {
        found->second.release()->deleteLater();
        m_histories.erase(found);
    }
    m_views.erase(document);
}

void ProgramComposition::DatabaseAttached(CZrDocument* document)
{
    if (m_mainWindow) {
        std::vector<CZrString> early;
        early.swap(m_earlyHostMessages);
        for (const CZrString& text : early)
            m_services.WriteLineToCommandWindow(text, document);
    }
    if (CZrOverallWindow* view = ViewOf(document))
        view->update();
    if (m_mainWindow)
        if (CZrDocumentWindow* window = m_mainWindow->GetDocumentWindow(document))
            window->UpdateFromDatabase();
}
