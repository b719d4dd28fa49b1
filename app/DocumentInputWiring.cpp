// Where a document gets its input engine: what the engine each document
// builds reaches in the program (the nested wait itself is ProgramModalWait),
// and the input history, parser modes and picks in a view that the command
// line and the wait read back.
#include "app/DocumentEnvironmentWiring.h"
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"

#include "app/CZrApplication.h"
#include "app/CZrEventFilter.h"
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

// Each callback captures its own copy of the parts. The members are references, so only the
// references are copied: the struct passed in may go away, but the objects behind it must outlive
// the environment. The host member refers to the owning slot itself and not to the services in it,
// so a callback sees whatever the slot holds when it is called, even if it was filled or emptied
// after this function ran.
void ConnectInputEngine(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts)
{
    // Unsuppressed prompt text, the nested wait, message boxes, file dialogs
    // and the variables the engine reads.
    environment.putTextToCommandWindow = [parts](const CZrString& text, CZrDocument* document) {
        parts.services.PutTextToCommandWindow(text, document);
    };
    environment.isQuitting = [parts] { return parts.services.IsQuitting(); };
    environment.messageBoxWithStyle = [parts](const CZrString& text, const CZrString& caption, int style) {
        return parts.services.MessageBox(text, caption, style);
    };
    environment.getFileName = [parts](int* answerKind, CZrString* path, int type, const CZrString& title,
                                      const CZrString& defaultSuffix, const CZrString& filter,
                                      const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                      int flags) {
        // The engine can't choose the third argument, fixed at 0, or the last, which is null here;
        // the call for several files passes its code page in that last place.
        return parts.services.GetFileName(answerKind, path, 0, type, title, defaultSuffix, filter, initialPath,
                                          filterIndex, chosenFilter, flags, nullptr);
    };
    environment.getFileNames = [parts](int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                                       const CZrString& defaultSuffix, const CZrString& filter,
                                       const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter,
                                       int flags, int* codePage) {
        return parts.services.GetFileNames(answerKind, paths, 0, type, title, defaultSuffix, filter, initialPath,
                                           filterIndex, chosenFilter, flags, codePage);
    };
    environment.systemCodePage = [parts] { return int(parts.services.GetSystemCodePage()); };
    // The host slot may be empty when the engine asks, so it is tested at each call. The answers
    // without host services are no file dialogs, an object snap mode of 0 and an aperture of 10.
    environment.fileDialogs = [parts] { return parts.host && parts.host->getFILEDIA() != 0; };
    environment.osnapMode = [parts] { return parts.host ? int(parts.host->getOSMODE()) : 0; };
    environment.aperture = [parts] { return parts.host ? int(parts.host->getAPERTURE()) : 10; };
    environment.setInputStateFlag = [parts](bool flag) { parts.services.SetInputStateFlag(flag); };
    environment.statusBar = [parts]() -> CZrStatusBar* {
        CZrMainWindowImpl* window = parts.windows.Main();
        return window ? window->GetStatusBarInterface() : nullptr;
    };
    // The customised mouse actions and menus live in the customisation root.
    environment.runMouseButton = [parts](int button, int modifiers) {
        // Mouse buttons are dropped while there is no main window, and the shortcut menu below
        // answers false without asking the root. The two double-click actions further down go to
        // the root without this test.
        if (parts.windows.Main())
            parts.customisation.Root().RunMouseButton(button, modifiers);
    };
    environment.showShortcutMenu = [parts] {
        return parts.windows.Main() && parts.customisation.Root().ShowContextMenu();
    };
    environment.runDoubleClickAction = [parts] { return parts.customisation.Root().RunDoubleClickAction(); };
    environment.runMiddleButtonDoubleClick = [parts] {
        return parts.customisation.Root().RunMiddleButtonDoubleClick();
    };
    environment.hasInputActivity = [parts](bool anyMouse, bool wheel, bool move, bool key) {
        return parts.customisation.Root().HasInputActivity(anyMouse, wheel, move, key);
    };
    environment.resetInputActivity = [parts] { parts.customisation.Root().ResetInputActivity(); };
}

// Returns false, with no parent changed, when there is no customisation root or it builds no
// actions. On success each action in the list gets the given parent, including any that the caller
// had put there before the call. Qt then deletes the actions together with that parent, so the
// caller must not keep them longer.
bool ProgramWindowServices::BuildKeywordActions(QList<QAction*>& actions, QObject* parent)
{
    if (!m_customisation || !m_customisation->Root().BuildKeywordActions(actions, true))
        return false;
    for (QAction* action : actions)
        action->setParent(parent);
    return true;
}

// The return value says whether the history had an entry in the wanted direction; hasText says
// whether that entry could be turned into text. The two can differ: a found entry that is null, or
// whose conversion doesn't end normally, gives true with hasText false. When the document has no
// implementation object, text and hasText are left untouched, so callers set hasText to false
// first.
bool ProgramWindowServices::RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText)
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

// Copies six settings of the parser the document's engine is using into the options. When there is
// no such parser it returns false and leaves the options as they were, so the caller's own
// defaults stay in force.
bool ProgramWindowServices::WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options)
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

// Tells whether the document's engine is pending while no wait of that document still lacks its
// answer. An engine that isn't pending gives false straight away.
bool ProgramWindowServices::IsBetweenRequests(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    if (!impl || !impl->GetInputEngine().IsPending())
        return false;
    // The newest wait of the document tells: once it has its answer, it only
    // finishes the events it is handling before it returns to its request.
    const std::vector<CZrModalEventLoop*>& loops = m_application.GetEventFilter().Loops();
    // The search runs from the back, where the newest wait is, and the first one for this document
    // decides. With waits for A, B and A in that order, a question about A is settled by the third
    // and never reaches the first; one about B passes over the third.
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        if ((*it)->WaitingDocument() == document)
            return (*it)->IsDone();
    // The engine is pending but none of the waits belongs to this document, so nothing is held up
    // for an answer.
    return true;
}

// Unlike WaitingParserOptions this gives out the engine's own parser, not a copy of its settings,
// so a change made through the pointer acts on the running input. Null means no document
// implementation or no parser at present.
CZrExpressionParser* ProgramWindowServices::ParameterParser(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? impl->GetInputEngine().GetParameterParser() : nullptr;
}

bool ProgramWindowServices::ViewAccepts(CZrDocument* document, double x, double y)
{
    CZrOverallWindow* view = m_windows.ViewOf(document);
    // A document without a view accepts no point.
    return view && view->HitTest(x, y);
}

bool ProgramWindowServices::TakesViewportClick(CZrDocument* document, double x, double y)
{
    // The document is checked to be open before anything else is asked of it, so a click that
    // arrives for a closed one gives false and never reaches the tracker.
    CZrDocumentImpl* impl = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl && impl->GetMainTracker().SwitchViewportAt(QPointF(x, y));
}

CZrInputPointManagerImpl* ProgramWindowServices::InputPointManager(CZrDocument* document)
{
    CZrDocumentImpl* impl = AsDocumentImpl(document);
    return impl ? &impl->GetInputPointManager() : nullptr;
}

bool ProgramWindowServices::TouchScreenMode()
{
    // Without host services the mode counts as off.
    return m_host && m_host->getTOUCHSCREENMODE();
}
