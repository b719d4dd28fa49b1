#include "documents/CZrDocumentImpl.h"

#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"
#include "documents/HistoryFileWriter.h"
#include "documents/ProgramDatabase.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrAlloc.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrTextEngine.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrCommand.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QCoreApplication>
#include <QDir>

CZrDocumentImpl::CZrDocumentImpl(CZrDocumentManagerImpl* manager, const DocumentEnvironment* environment)
    : m_manager(manager), m_environment(environment), m_context(this), m_history(*this), m_inputHost(*this),
      m_input(this, &m_inputHost), m_databaseReactor(*this)
{
    m_input.SetMainTracker(&m_mainTracker);
    m_lispKernel = std::make_unique<CViVOROKernelImpl>(*this);
    m_workingSelection = std::make_unique<CZrWorkingSelectionSet>(this);
    if (m_environment && m_environment->makeAddOnInterface)
        m_api = m_environment->makeAddOnInterface(*this);
    if (m_api)
        m_api->AttachDocument(this);
}

CZrDocumentImpl::~CZrDocumentImpl()
{
    m_input.SetMainSelectionSet(nullptr);
    m_mainSelection.reset();
    // A closed drawing leaves much of the heap free: give it back.
    zrShrinkAllPools();
    // The engine and the document's LISP-defined commands go first, while the
    // document they answer for is still whole.
    m_lispKernel.reset();
    if (m_api) {
        m_api->AttachDocument(nullptr);
        m_api->Destroy(1);
        m_api = nullptr;
    }
}

CZrString CZrDocumentImpl::GetCommandWindowText() const
{
    return CZrString(m_commandWindowBlocks.join(QLatin1Char('\n')));
}

void CZrDocumentImpl::AppendCommandWindowText(const CZrString& text, bool newLine)
{
    LineWritten();
    // Every command passes here several times (echo, prompts, answers): the
    // lines are taken straight from the text, without a list of copies.
    const std::u16string_view all = text.view();
    auto startBlock = [this](QStringView piece) {
        if (m_commandWindowBlocks.size() < kCommandWindowBlocks) {
            m_commandWindowBlocks.append(piece.toString());
            return;
        }
        // Once the window keeps its most blocks, the oldest block's memory takes
        // the new line.
        QString block = m_commandWindowBlocks.takeFirst();
        block.resize(0);
        block.append(piece);
        m_commandWindowBlocks.append(std::move(block));
    };
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = all.find(u'\n', start);
        const std::u16string_view line = all.substr(start, end == std::u16string_view::npos ? end : end - start);
        const QStringView piece(line.data(), static_cast<qsizetype>(line.size()));
        if (m_commandWindowBlocks.isEmpty() || newLine || !first)
            startBlock(piece);
        else
            m_commandWindowBlocks.last().append(piece);
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    while (m_commandWindowBlocks.size() > kCommandWindowBlocks)
        m_commandWindowBlocks.removeFirst();
}

void CZrDocumentImpl::WriteToCommandWindow(const CZrString& text)
{
    AppendCommandWindowText(text, false);
    if (m_environment->writeToCommandWindow)
        m_environment->writeToCommandWindow(text, this);
}

void CZrDocumentImpl::WriteLineToCommandWindow(const CZrString& text)
{
    AppendCommandWindowText(text, true);
    if (m_environment->writeLineToCommandWindow)
        m_environment->writeLineToCommandWindow(text, this);
}

void CZrDocumentImpl::InitializeDocument()
{
    m_layoutReactor.Listen();
}

void CZrDocumentImpl::AttachDatabase(const OdRxObjectPtr& database)
{
    // Opening a large drawing spends much of its time here; the performance
    // figures show how much.
    CZrIncrementalTimerHelper timer(CZrString(u"Attach database"));
    DetachDatabase();
    SetZrDatabaseValue(database);
    if (database.isNull())
        return;
    // Each drawing gets a device of its own: what the view showed of the
    // drawing before is not this one's.
    m_displayDevice = std::make_unique<CZrDisplayDeviceImpl>(m_input);
    if (auto* drawing = dynamic_cast<OdDbDatabase*>(database.get())) {
        drawing->addReactor(&m_databaseReactor);
        CZrTextEngine::Instance()->LoadStyleFonts(drawing);
        m_displayDevice->InitializeLayout(drawing->currentLayoutId());
    }
    m_input.AddInputContextReactor(&m_history);
    m_mainSelection = std::make_unique<CZrMainSelectionSet>(this);
    m_input.SetMainSelectionSet(m_mainSelection.get());
    if (m_api)
        m_api->AttachDocument(this);
    m_lispKernel->Attach(m_api);
    if (CZrDatabase* program = ProgramDatabaseOf(database.get())) {
        if (!m_fileName.isEmpty())
            program->GetFileData()->SetFileName(m_fileName);
        // Building or reading the drawing is not a change the user made.
        program->SetDBMOD(0);
    }
    if (m_manager)
        m_manager->FireDatabaseAttached(this);
    WritePromptLine();
}

void CZrDocumentImpl::DetachDatabase()
{
    if (!GetZrDatabase().isNull() && m_manager)
        m_manager->FireDatabaseDetached(this);
    if (m_displayDevice) {
        m_displayDevice->LeaveLayout();
        m_displayDevice.reset();
    }
    if (auto* drawing = dynamic_cast<OdDbDatabase*>(GetZrDatabase().get()))
        drawing->removeReactor(&m_databaseReactor);
    m_input.SetMainSelectionSet(nullptr);
    m_mainSelection.reset();
    if (!GetZrDatabase().isNull()) {
        m_input.RemoveInputContextReactor(&m_history);
        m_input.ShutDown();
    }
    SetZrDatabaseValue(OdRxObjectPtr());
    if (m_api)
        m_api->AttachDocument(nullptr);
}

void CZrDocumentImpl::CloseDocument()
{
    m_context.SetRepeating(false);
    m_layoutReactor.StopListening();

    if (m_environment->logFolder) {
        const QString folder = m_environment->logFolder().toQString();
        if (!folder.isEmpty()) {
            // The history written is the active document's, as the close happens in it.
            CZrDocumentImpl* active =
                m_manager ? dynamic_cast<CZrDocumentImpl*>(m_manager->GetCurrentDocument()) : nullptr;
            const CZrDocumentImpl& source = active ? *active : *this;
            WriteHistoryFile(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("history.txt"))),
                             source.GetHistoryText());
        }
    }
    m_history.Clear();

    if (OdEdCommandStack* stack = odedRegCmds()) {
        try {
            stack->removeGroup(OdString(CZrCommand::GetLISPGroupName(this).str()));
        } catch (const OdError&) {
            // A document that defined no LISP commands has no group to remove.
        }
    }
    DetachDatabase();
    m_closed = true;
    m_idlePromptCheck.reset();
}

void CZrDocumentImpl::BeginQuiescentState()
{
    if (GetZrDatabase().isNull())
        return;
    if (!m_showsIdlePrompt)
        WritePromptLine();
    if (m_environment->quiescent)
        m_environment->quiescent(this);
}

void CZrDocumentImpl::EndQuiescentState()
{
    // A run that echoes nothing, answers nothing and says nothing (the switch
    // to another drawing by a window gesture) leaves the line as it was.
    const CZrExpressionParser* parser = GetInputEngine().GetParameterParser();
    if (parser && !parser->IsUserInput() && parser->AreCommandNamesSuppressed() && parser->IsSystemOutputSuppressed() &&
        parser->IsCommandOutputSuppressed())
        return;
    m_showsIdlePrompt = false;
}

void CZrDocumentImpl::LineWritten()
{
    m_showsIdlePrompt = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (m_idlePromptCheckPosted || !application || m_closed)
        return;
    m_idlePromptCheckPosted = true;
    // Checked from the event loop: a command or prompt that wrote the text
    // says its own prompt when it ends, and many lines written at once get
    // one prompt after them. The check never outlives the document, nor
    // keeps it: a batch that closes drawings returns to the loop only at its
    // end.
    if (!m_idlePromptCheck)
        m_idlePromptCheck = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        m_idlePromptCheck.get(),
        [document = this] {
            document->m_idlePromptCheckPosted = false;
            if (document->m_showsIdlePrompt || document->m_closed || !document->m_manager ||
                !document->m_manager->IsListed(document) || document->GetZrDatabase().isNull())
                return;
            if (document->m_context.GetCount() != 0 || document->m_input.IsPending() ||
                document->m_input.GetParameterParser())
                return;
            document->WritePromptLine();
        },
        Qt::QueuedConnection);
}

void CZrDocumentImpl::WritePromptLine()
{
    const CZrString prompt = m_environment->commandLineText ? m_environment->commandLineText() : CZrString(u"Command");
    WriteLineToCommandWindow(prompt + CZrString(u": "));
    m_showsIdlePrompt = true;
}

QString CZrDocumentImpl::GetHistoryText() const
{
    QString text;
    for (const OdResBufPtr& entry : m_history.GetInputList(CZrCommandsHistoryImpl::kCommandPrompt).GetItems())
        if (entry && entry->restype() == OdResBuf::kRtString)
            text += entry->getString().toQString() + QLatin1Char('\n');
    return text;
}

CZrDocumentManager* CZrDocumentImpl::GetDocumentManager() const
{
    return m_manager;
}

void CZrDocumentImpl::OnHeaderSysVarChanged(const OdString& name)
{
    // Grid and snap only concern the status bar's toggles.
    if (name == OdString(u"GRIDMODE") || name == OdString(u"SNAPMODE"))
        return;
    if (name == OdString(u"CVPORT")) {
        // Posted, so that the trackers refresh once the change has completed.
        if (m_environment->mainWindow)
            QCoreApplication::postEvent(m_environment->mainWindow,
                                        new CZrCustomEvent(this, CustomEventTypes::RefreshTrackers, nullptr));
    } else if (name == OdString(u"UCS") || name == OdString(u"PUCS") || name == OdString(u"ELEVATION") ||
               name == OdString(u"SNAPANG") || name == OdString(u"SNAPSTYL") || name == OdString(u"SNAPISOPAIR")) {
        // The coordinate system or the snap grid moved under the running requests.
        m_input.ResetGridSnapFlags();
    } else if (name == OdString(u"LTSCALE")) {
        const bool regenerate = !m_environment->isRegenModeOn || m_environment->isRegenModeOn();
        WriteLineToCommandWindow(CZrString(regenerate
                                               ? QCoreApplication::translate("CZrDocumentImpl", "Rebuilding model.")
                                               : QCoreApplication::translate("CZrDocumentImpl", "Rebuild queued.")));
    }
}

CZrSelectionSetImplPrivate* CZrDocumentImpl::GetMainSelectionSet() const
{
    return m_mainSelection.get();
}

CZrSelectionSetImplPrivate* CZrDocumentImpl::CreateSelectionSet(int flag, int)
{
    return CreateSelectionSetImpl(const_cast<CZrDocumentImpl*>(this), flag);
}
