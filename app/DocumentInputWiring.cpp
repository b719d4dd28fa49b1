// Where a document gets its input engine: the engine each document builds,
// the nested wait that answers it from typing or a pick in the drawing view,
// and the input history and parser modes the command line reads back.
#include "app/ProgramComposition.h"

#include "app/CZrApplication.h"
#include "app/CZrModalEventLoop.h"
#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramCustomisation.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrOverallWindow.h"
#include "services/CZrSystemServicesImpl.h"

#include <QAction>

void ProgramComposition::ConnectInputEngine(DocumentEnvironment& environment)
{
    // Unsuppressed prompt text, the nested wait, message boxes, file dialogs
    // and the variables the engine reads.
    environment.putTextToCommandWindow = [this](const CZrString& text, CZrDocument* document) {
        m_services.PutTextToCommandWindow(text, document);
    };
    environment.modalWait = this;
    environment.isQuitting = [this] { return m_services.IsQuitting(); };
    environment.messageBoxWithStyle = [this](const CZrString& text, const CZrString& caption, int style) {
        return m_services.MessageBox(text, caption, style);
    };
    environment.getFileName = [this](int* answerKind, CZrString* path, int type, const CZrString& title,
                                     const CZrString& defaultSuffix, const CZrString& filter,
                                     const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                     int flags) {
        return m_services.GetFileName(answerKind, path, 0, type, title, defaultSuffix, filter, initialPath, filterIndex,
                                      chosenFilter, flags, nullptr);
    };
    environment.getFileNames = [this](int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                                      const CZrString& defaultSuffix, const CZrString& filter,
                                      const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                      int flags, int* codePage) {
        return m_services.GetFileNames(answerKind, paths, 0, type, title, defaultSuffix, filter, initialPath,
                                       filterIndex, chosenFilter, flags, codePage);
    };
    environment.systemCodePage = [this] { return int(m_services.GetSystemCodePage()); };
    environment.fileDialogs = [this] { return m_host && m_host->getFILEDIA() != 0; };
    environment.osnapMode = [this] { return m_host ? int(m_host->getOSMODE()) : 0; };
    environment.aperture = [this] { return m_host ? int(m_host->getAPERTURE()) : 10; };
    environment.setInputStateFlag = [this](bool flag) { m_services.SetInputStateFlag(flag); };
    environment.statusBar = [this]() -> CZrStatusBar* {
        return m_mainWindow ? m_mainWindow->GetStatusBarInterface() : nullptr;
    };
    // The customised mouse actions and menus live in the customisation root.
    environment.runMouseButton = [this](int button, int modifiers) {
        if (m_customisation && m_mainWindow)
            m_customisation->Root().RunMouseButton(button, modifiers);
    };
    environment.showShortcutMenu = [this] {
        return m_customisation && m_mainWindow && m_customisation->Root().ShowContextMenu();
    };
    environment.runDoubleClickAction = [this] {
        return m_customisation && m_customisation->Root().RunDoubleClickAction();
    };
    environment.runMiddleButtonDoubleClick = [this] {
        return m_customisation && m_customisation->Root().RunMiddleButtonDoubleClick();
    };
    environment.hasInputActivity = [this](bool anyMouse, bool wheel, bool move, bool key) {
        return m_customisation && m_customisation->Root().HasInputActivity(anyMouse, wheel, move, key);
    };
    environment.resetInputActivity = [this] {
        if (m_customisation)
            m_customisation->Root().ResetInputActivity();
    };
}

bool ProgramComposition::BuildKeywordActions(QList<QAction*>& actions, QObject* parent)
{
    if (!m_customisation || !m_customisation->Root().BuildKeywordActions(actions, true))
        return false;
    for (QAction* action : actions)
        action->setParent(parent);
    return true;
}

OdResBufPtr ProgramComposition::WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks)
{
    // Without a window there is nobody to answer: the prompt is cancelled.
    if (!m_mainWindow || !IsDocumentOpen(document))
        return OdResBufPtr();
    CZrModalEventLoop loop(m_application.GetEventFilter());
    loop.SetWaitingDocument(document);
    loop.SetPickOnPress(pressPicks);
    loop.SetPickOnRelease(releasePicks);
    const OdResBufPtr result = loop.Run();
    if (!loop.IsDone())
        return OdResBufPtr(); // the program is ending
    return result;
}

bool ProgramComposition::RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    if (!impl)
        return false;
    OdResBufPtr entry;
    const bool found =
        previous ? impl->GetHistory().GetPreviousInput(entry, true) : impl->GetHistory().GetNextInput(entry, true);
    hasText = found && !entry.isNull() && DatabaseOf(document) != nullptr;
    if (hasText)
        hasText = CZrUtils::ConvertToString(text, entry.get()) == OdRoadResult::kNormal;
    return found;
}

bool ProgramComposition::WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    CZrExpressionParser* parser = impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
    if (!parser)
        return false;
    options.Set(CZrExpressionParserData::IgnoreDoubleQuotes, parser->AreDoubleQuotesIgnored());
    options.Set(CZrExpressionParserData::SuppressSystemOutput, parser->IsSystemOutputSuppressed());
    options.Set(CZrExpressionParserData::SuppressCommandOutput, parser->IsCommandOutputSuppressed());
    options.Set(CZrExpressionParserData::SuppressCommandNames, parser->AreCommandNamesSuppressed());
    options.Set(CZrExpressionParserData::IgnoreLISP, parser->IsLISPIgnored());
    options.Set(CZrExpressionParserData::IgnoreWhiteSpace, parser->IsWhiteSpaceIgnored());
    return true;
}

CZrExpressionParser* ProgramComposition::ParameterParser(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
}

bool ProgramComposition::ViewAccepts(CZrDocument* document, double x, double y)
{
    CZrOverallWindow* view = ViewOf(document);
    return view && view->HitTest(x, y);
}

bool ProgramComposition::TakesViewportClick(CZrDocument* document, double x, double y)
{
    CZrDocumentImpl* impl = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl && impl->GetMainTracker().SwitchViewportAt(QPointF(x, y));
}

CZrInputPointManagerImpl* ProgramComposition::InputPointManager(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? &impl->GetInputPointManager() : nullptr;
}

bool ProgramComposition::TouchScreenMode()
{
    return m_host && m_host->getTOUCHSCREENMODE();
}
