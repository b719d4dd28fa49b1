// Documents and the command road: what a document asks of the program (the
// command window, new and read drawings, its log folder, start-up scripts),
// the document queries of the main window and the nested wait, and the road
// by which posted commands and the main window run commands.
#include "app/DocumentEnvironmentWiring.h"
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"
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
#include "platform/drawing/db/DrawingReadInAdvance.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/render/CZrOverallWindow.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "shared/CZrProfile.h"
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

void FillDocumentEnvironment(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts)
{
    // The drawing that writes goes with its text: the command window keeps
    // what a command says after it made another drawing current (NEW, OPEN,
    // a switch) on that command's own drawing's line.
    environment.writeToCommandWindow = [parts](const CZrString& text, CZrDocument* document) {
        // The links below keep their own copy of parts, so the struct passed in need not outlive
        // this call. A null document means the one current when the text is written, looked up
        // afresh each time.
        parts.services.WriteToCommandWindow(text, document ? document : parts.documents.GetCurrentDocument());
    };
    environment.writeLineToCommandWindow = [parts](const CZrString& text, CZrDocument* document) {
        parts.services.WriteLineToCommandWindow(text, document ? document : parts.documents.GetCurrentDocument());
    };
    environment.takePostedCommand = [parts] { return parts.application.TakePostedCommand(); };
    environment.templateUsed = [parts](const CZrString& templatePath) {
        // The folder and the name are kept apart: on Windows "C:/Templates/metric.dwt" gives the
        // folder "C:\Templates\", with its closing separator, and the name "metric.dwt".
        const QFileInfo file(templatePath.toQString());
        SetLastNewFileTemplatePath(parts.profiles.GetCurrentProfile(),
                                   QDir::toNativeSeparators(file.absolutePath() + QLatin1Char('/')), file.fileName());
    };
    environment.quiescent = [parts](CZrDocument* document) { parts.windowServices.DocumentBecameQuiescent(document); };
    environment.viewVariablesChanged = [parts](CZrDocument* document) {
        CZrMainWindowImpl* window = parts.windows.Main();
        if (CZrStatusBarImpl* bar = window ? window->GetStatusBarImpl() : nullptr)
            bar->UpdateButtons(document);
    };
    // Without a host the answer is a null object, which the caller has to test for.
    environment.createDatabase = [parts](bool imperial) -> OdRxObjectPtr {
        if (!parts.host)
            return OdRxObjectPtr();
        return OdRxObjectPtr(parts.host->createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
    };
    // Only a host whose PSTYLEPOLICY is 0 gives false; with no host the answer is true, as for any
    // non-zero value.
    environment.colourDependentPlotStyles = [parts] { return !parts.host || parts.host->getPSTYLEPOLICY() != 0; };
    // The preferences are fetched on each call and not kept, so the answer follows the profile
    // that is current at that moment.
    environment.saveAsType = [parts] {
        CZrPreferencesGroups* groups = CurrentPreferencesOf(parts.profiles);
        return groups ? groups->GetOpenSave()->GetSaveAsType() : 36;
    };
    environment.convertNamedPlotStylesOnOpen = [parts] {
        CZrPreferencesGroups* groups = CurrentPreferencesOf(parts.profiles);
        return groups && groups->GetOpenSave()->GetForceOpenWithCtbPrintMode();
    };
    // A failure comes back as a null object with the reason in error. On success error is left as
    // the caller passed it, so the returned pointer, not the text, tells the outcome.
    environment.loadDrawing = [parts](const CZrString& path, const OdCodePageId*, const OdString& password,
                                      CZrString& error) -> OdRxObjectPtr {
        if (!parts.host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            QElapsedTimer readTime;
            readTime.start();
            OdRxObjectPtr read(parts.host->readFile(path.toOdString(), true, false, 0, password).get());
            // Reached only when readFile did not throw, so a failed read leaves no line in the
            // log.
            qCInfo(lcDrawingRead, "read: in %lld ms", static_cast<long long>(readTime.elapsed()));
            return read;
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.recoverDrawing = [parts](const CZrString& path, const CZrString&, const OdString& password,
                                         CZrString& error) -> OdRxObjectPtr {
        if (!parts.host) {
            error = CZrString("No drawing services");
            return OdRxObjectPtr();
        }
        try {
            // The stream is opened inside the try, so an OdError from opening the file ends up in
            // the caller's error text just like one from the recovery itself.
            OdStreamBufPtr stream = odSystemServices()->createFile(path.toOdString());
            // Handed over by address, so it has to live until recoverFile has returned.
            CZrAuditInfoOnlyToFile audit;
            return OdRxObjectPtr(parts.host->recoverFile(stream.get(), &audit, password).get());
        } catch (const OdError& failure) {
            error = CZrString(failure.description());
            return OdRxObjectPtr();
        }
    };
    environment.logFolder = [parts] { return CZrString(ProgramLogFolder(&parts.profiles)); };
    // The document's start-up applications and, for the first drawing, the
    // script named with "-b".
    environment.loadStartupScripts = [parts](CZrDocument* document) {
        parts.applications.InitializeDocument(document);
    };
    environment.isReferenceEditing = [parts] { return parts.host && !parts.host->getREFEDITNAME().isEmpty(); };
    // With no current profile the name goes back unchanged, so commands typed in full still work.
    environment.resolveAlias = [parts](const CZrString& name) {
        CZrProfile* profile = parts.profiles.GetCurrentProfile();
        return profile ? CZrString(profile->ResolveAlias(name.toQString())) : name;
    };
    // Only the address is stored here, so the object behind parts.modalWait must outlive the
    // environment.
    environment.modalWait = &parts.modalWait;
    ConnectInputEngine(environment, parts);
    ConnectGeometryDrags(environment, parts);
}

// The host comes as the owner's unique_ptr, which cannot be copied, so m_host refers to the
// owner's pointer itself. A host made or released later is therefore seen here, and each use of
// m_host tests it for null first.
ProgramWindowServices::ProgramWindowServices(CZrApplication& application, CZrSystemServicesImpl& services,
                                             CZrDocumentManagerImpl& documents, CZrProfileManagerImpl& profiles,
                                             const std::unique_ptr<CZrHostAppServicesImpl>& host,
                                             ProgramWindows& windows)
    : m_application(application), m_services(services), m_documents(documents), m_profiles(profiles), m_host(host),
      m_windows(windows)
{}

CZrDocument* ProgramWindowServices::ActiveDocument()
{
    return m_documents.GetCurrentDocument();
}

// The manager's list can hold documents that are not open, and these are left out. The pointers
// are borrowed from that list and give the caller no ownership.
std::vector<CZrDocument*> ProgramWindowServices::OpenDocuments()
{
    std::vector<CZrDocument*> open;
    for (const auto& document : m_documents.GetDocuments())
        if (document->IsOpen())
            open.push_back(document.get());
    return open;
}

bool ProgramWindowServices::IsDocumentOpen(CZrDocument* document)
{
    if (!document)
        return false;
    // The pointer is compared with the listed documents before anything is called through it, so
    // one that has already left the list is answered false without being followed. The queries
    // that start with this test depend on that order.
    for (const auto& listed : m_documents.GetDocuments())
        if (listed.get() == document)
            return document->IsOpen();
    return false;
}

// Unlike IsDocumentOpen, this and the two queries below use the pointer without looking it up in
// the manager's list, so a document passed here must still exist.
bool ProgramWindowServices::HasQueuedTokens(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && !impl->GetContext().IsEmpty();
}

bool ProgramWindowServices::IsCommandActive(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasCommand();
}

bool ProgramWindowServices::IsEvaluatingLisp(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl && impl->GetContext().HasLISP();
}

int ProgramWindowServices::DocumentNumber(CZrDocument* document)
{
    return document ? document->GetZrNumber() : 0;
}

void ProgramWindowServices::RunItems(CZrDocument* document, const CZrExpressionParserData& options,
                                     const OdResBufPtr& items)
{
    ::RunExpression(true, document ? document : ActiveDocument(), &options, items);
}

// Draws on the same TakePostedCommand as the environment's takePostedCommand link. True says that
// a chain was waiting and was handed to RunExpression, not that its command succeeded; false means
// that none was waiting, so a caller can repeat until then.
bool ProgramWindowServices::RunPostedCommand()
{
    OdResBufPtr chain = m_application.TakePostedCommand();
    if (chain.isNull())
        return false;
    const CZrExpressionParserData options;
    ::RunExpression(true, ActiveDocument(), &options, chain);
    return true;
}

CZrDocument* ProgramWindowServices::OpenDocument(const CZrString& path, int flag)
{
    CZrOpenDocumentRequest request;
    request.code = 32;
    // The caller's flag travels in the request beside a code that is the same for every open made
    // here; OpenDocumentOrNew passes 0.
    request.userValue = flag;
    return m_documents.OpenDocument(path, nullptr, request, OdString());
}

void ProgramWindowServices::OpenDocumentOrNew(const CZrString& path)
{
    // The open answers no document when the start-up script it ran made
    // another drawing current (OLEOPEN does); the drawing is open all the
    // same, and a new one beside it would only stand empty.
    const int before = m_documents.GetDocumentCount();
    // The count has to be taken before the open. If it was 1 and the open answers null but leaves
    // 2 documents, the drawing is there and no new one is made; if it is still 1, the open failed
    // and a new drawing follows. An empty path skips the open altogether.
    if (!path.isEmpty() && (OpenDocument(path, 0) || m_documents.GetDocumentCount() > before))
        return;
    // Without a host AUTONEW counts as off; the template is then chosen from the current profile
    // with that setting.
    const QString startTemplate =
        StartupNewDrawingTemplate(m_host && m_host->getAUTONEW(), m_profiles.GetCurrentProfile());
    m_documents.NewDocument(CZrString(startTemplate), CZrNewDocumentRequest(), OdString(), CZrString());
}

CZrString ProgramWindowServices::StartupDrawingPath()
{
    return m_application.GetStartupSwitches().GetDrawingPath();
}

void ProgramWindowServices::StartupDrawingOpened()
{
    // A drawing read ahead that no open took (the open failed before it read,
    // or opened another file) goes now rather than with the program.
    if (DrawingReadInAdvance* ahead = m_host ? m_host->readInAdvance() : nullptr) {
        // The host gives up its pointer before Drop is called, so nothing can reach the read
        // through the host while it is being dropped.
        m_host->setReadInAdvance(nullptr);
        ahead->Drop();
    }
    // Comes last and does not depend on a read-ahead or a host, so pending command text is
    // delivered in either case.
    m_application.DeliverPendingCommandText();
}

CZrString ProgramWindowServices::DrawingPathFromArguments(const std::vector<CZrString>& arguments)
{
    // All strings are stored before any pointer to them is taken. A growing vector moves its
    // strings, and the characters of a short string move with it, so pointers gathered in the same
    // loop could be left dangling.
    std::vector<std::string> storage;
    for (const CZrString& argument : arguments)
        storage.push_back(argument.toQString().toStdString());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    // Closes the array as main's argv is closed. The count comes from storage and leaves the null
    // out: two arguments give three pointers and an argc of 2.
    argv.push_back(nullptr);
    int argc = int(storage.size());
    QStringList unicode;
    for (const CZrString& argument : arguments)
        unicode << argument.toQString();
    // These arguments get a switches object of their own, so the ones the program itself was
    // started with stay as they were.
    CZrStartupSwitches switches(argc, argv.data(), unicode);
    return switches.GetDrawingName();
}

CZrString ProgramWindowServices::FindDrawing(const CZrString& name)
{
    return m_application.GetStartupSwitches().FindDrawing(name);
}

void ProgramWindowServices::AddDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    m_documents.AddReactor(reactor);
}

void ProgramWindowServices::RemoveDocumentManagerReactor(CZrDocumentManagerReactor* reactor)
{
    m_documents.RemoveReactor(reactor);
}

void ProgramWindowServices::AddEditorReactor(CZrEditorReactor* reactor)
{
    // Without a command stack the reactor is not added and nothing reports it, so registration has
    // to wait until the stack exists.
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(reactor);
}

void ProgramWindowServices::RemoveEditorReactor(CZrEditorReactor* reactor)
{
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(reactor);
}
