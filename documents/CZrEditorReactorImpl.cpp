/*
 * Receives events of the editor and the command stack and passes them on to add-on notices, to the
 * callbacks in the panels, and to the documents and host services. Manager() and DocumentOf() find
 * the target, and a reaction does without it when there is none. A starting command first gets its
 * undo record and then may empty the pick-first set; a changed variable first gets its own
 * reaction and then the mode macro. Between events the object remembers the outermost attach
 * target with its depth, and whether the macro is being evaluated.
 */
#include "documents/CZrEditorReactorImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"
#include "documents/ProgramDatabase.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentIterator.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QCoreApplication>

namespace {

// Bits of DYNASNAP as this code tests them: 8 lights POLAR alone, 16 lights ETRACK alone, and 24
// lights both.
constexpr short kPolarBit = 8;
constexpr short kTrackingBit = 16;

} // namespace

CZrDocumentManager* CZrEditorReactorImpl::Manager() const
{
    // A manager given to the constructor wins over the services' one. The services may be absent,
    // so callers must expect null.
    if (m_manager != nullptr)
        return m_manager;
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

CZrDocument* CZrEditorReactorImpl::DocumentOf(OdEdCommandContext* context) const
{
    // The command's own document comes first, as it need not be the current one. A null context,
    // one of another class, or one without a document falls back to the current document.
    if (auto* commandContext = dynamic_cast<CZrCommandContext*>(context))
        if (CZrDocument* document = commandContext->GetDocument())
            return document;
    CZrDocumentManager* manager = Manager();
    return manager ? manager->GetCurrentDocument() : nullptr;
}

void CZrEditorReactorImpl::NotifyAddOns(int code, const CZrString& text) const
{
    // The callback lives in the environment of CZrDocumentManagerImpl; with another kind of
    // manager, or with no callback set, the notice is dropped.
    auto* manager = dynamic_cast<CZrDocumentManagerImpl*>(Manager());
    if (manager && manager->GetEnvironment().notifyAddOns)
        manager->GetEnvironment().notifyAddOns(code, text);
}

void CZrEditorReactorImpl::Button(const char* name, bool checked) const
{
    if (m_panels.statusButton)
        m_panels.statusButton(name, checked);
}

// ---------------------------------------------------------------- saves and attaches

void CZrEditorReactorImpl::beginSave(OdDbDatabase*, const OdString& intendedName)
{
    NotifyAddOns(AddOnNotice::kSaveBegins, CZrString(intendedName.text()));
}

void CZrEditorReactorImpl::saveComplete(OdDbDatabase* database, const OdString& actualName)
{
    CZrDocumentManager* manager = Manager();
    CZrDocument* active = manager ? manager->GetCurrentDocument() : nullptr;
    // Only a save of the current document's drawing changes a title; add-ons are told of every
    // completed save below. Without file data the title is shown as not read-only.
    if (active && database && active->GetZrDatabase().get() == database && m_panels.setTitle) {
        CZrDatabase* program = ProgramDatabaseOf(database);
        CZrFileData* data = program ? program->GetFileData() : nullptr;
        m_panels.setTitle(active, actualName, data && data->IsReadOnly());
    }
    NotifyAddOns(AddOnNotice::kSaveCompleted, CZrString(actualName.text()));
}

void CZrEditorReactorImpl::beginAttach(OdDbDatabase* to, const OdString& fileName, OdDbDatabase*)
{
    // A nested attach keeps the outer target until every attach has ended.
    if (m_attachDepth == 0)
        m_attachTarget = to;
    ++m_attachDepth;
    NotifyAddOns(AddOnNotice::kAttachBegins, CZrString(fileName.text()));
}

void CZrEditorReactorImpl::abortAttach(OdDbDatabase*)
{
    // Going from depth 2 to 1 keeps the target, and from 1 to 0 clears it. The first test stops an
    // unmatched call from taking the depth below zero, which would make the next beginAttach miss
    // its target.
    if (m_attachDepth > 0 && --m_attachDepth == 0)
        m_attachTarget = nullptr;
}

void CZrEditorReactorImpl::endAttach(OdDbDatabase* to)
{
    // Unwinds one level just as an abort does, so when the outermost attach ends the target is
    // already null by the time add-ons hear of it. An abort by itself sends no notice.
    abortAttach(to);
    NotifyAddOns(AddOnNotice::kAttachEnded, CZrString());
}

// ---------------------------------------------------------------- commands

void CZrEditorReactorImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
    if (command == nullptr)
        return;
    CZrDocument* document = DocumentOf(context);
    if (document == nullptr)
        return;
    CZrCommandContext* commandContext = document->GetCommandContext();
    // The flag spares a command its undo record only; the pick-first check below still runs for
    // it.
    if (!(static_cast<std::uint32_t>(command->flags()) & OdEdCommand::kNoUndoMarker)) {
        // A transparent command runs inside the step of the command it interrupts.
        CZrDatabase* database = ProgramDatabaseOf(document->GetZrDatabase().get());
        // Without a command context nothing counts as nested, and the record is started.
        if (database && !(commandContext && commandContext->HasNestedQuoted()))
            database->StartCommandUndoRecord(CZrString(command->localName()));
    }
    DropPickFirst(command, commandContext, document);
}

// Each early return leaves the selection as it is. The underscore put before the name lets
// "MAINSELECT" and "_MAINSELECT" both match, while a name such as "DOMAINSELECT" does not, since
// it becomes "_DOMAINSELECT".
void CZrEditorReactorImpl::DropPickFirst(OdEdCommand* command, CZrCommandContext* tokens, CZrDocument* document)
{
    // What the user selected before typing a command is that command's only
    // when it says it works on it; the click's own selection command keeps it.
    if ((QStringLiteral("_") + command->globalName().toQString()).contains(QLatin1String("_MAINSELECT")))
        return;
    const CZrCommandToken* top = tokens ? tokens->GetTop() : nullptr;
    if (top == nullptr || !top->HasMark())
        return;
    // One token passes, and three pass only when HasLISP() is true; two tokens, or three without
    // it, keep the selection.
    const int count = tokens->GetCount();
    if (count != 1 && !(count == 3 && tokens->HasLISP()))
        return;
    if (command->flags() & OdEdCommand::kUsePickset)
        return;
    auto* documentImpl = dynamic_cast<CZrDocumentImpl*>(document);
    CZrSelectionSetImplPrivate* pickFirst = documentImpl ? documentImpl->GetMainSelectionSet() : nullptr;
    if (pickFirst == nullptr)
        return;
    // Read before Clear() so that the palette is refreshed only when something was really dropped.
    const int length = pickFirst->GetLength();
    pickFirst->Clear();
    // Calling an empty std::function throws, hence the test of each callback before its use.
    if (length > 0 && m_panels.hasMainWindow && m_panels.hasMainWindow() && m_panels.refreshProperties)
        m_panels.refreshProperties();
}

void CZrEditorReactorImpl::commandFailed(OdEdCommand*, OdEdCommandContext*)
{
    // The command parser says "Command failed." once, after the failure's
    // reason, where it reports the failure.
}

// ---------------------------------------------------------------- variables

void CZrEditorReactorImpl::sysVarChanged(const OdDbDatabase* database, const OdString& name)
{
    // The comparisons below are exact and case-sensitive; a name that matches none of them still
    // reaches the mode macro.
    const QString changed = name.toQString();
    CZrHostAppServices* host = GetZrHostAppServices();
    if (changed == QLatin1String("OSMODE")) {
        if (auto* platformHost = dynamic_cast<OdDbHostAppServices*>(host)) {
            const short mode = platformHost->getOSMODE();
            // Mode 0 shows the button off, and so does a mode with a bit in common with the
            // converted mask, even if other snaps are set.
            Button("ESNAP", mode != 0 && !(mode & CZrUtils::ConvertToOSMODE(15)));
            // A point asked for while the snaps were switched (F3 at the
            // prompt) is picked with the snaps the status bar now shows.
            if (CZrDocumentManager* manager = Manager())
                for (int i = 0; i < manager->GetDocumentCount(); ++i)
                    if (auto* document = dynamic_cast<CZrDocumentImpl*>(manager->GetDocumentAt(i)))
                        document->GetInputEngine().RunningSnapsChanged(mode);
        }
    } else if (changed == QLatin1String("ORTHOMODE")) {
        OnORTHOMODE(database);
    } else if (changed == QLatin1String("LANGUAGE")) {
        OnLANGUAGE();
    } else if (changed == QLatin1String("DYNASNAP")) {
        OnDYNASNAP();
    } else if (changed == QLatin1String("DYNMODE")) {
        // Zero and negative values both show the button off.
        if (host)
            Button("DYN", host->getDYNMODE() > 0);
    } else if (changed == QLatin1String("LOCKUI")) {
        if (m_panels.applyToolbarLocks)
            m_panels.applyToolbarLocks();
    } else if (changed == QLatin1String("PICKADD")) {
        if (m_panels.showPickAdd)
            m_panels.showPickAdd();
    } else if (IsViewVariable(changed)) {
        OnViewVariable(database);
    }
    // Evaluating the mode macro may itself change a variable; that change
    // does not evaluate it again.
    if (m_panels.updateModeMacro && !m_updatingModeMacro) {
        // A nested change still gets its own reaction above; only this last step is skipped for
        // it.
        m_updatingModeMacro = true;
        // The destructor clears the flag even when the callback throws. A flag left set would stop
        // the mode macro from being evaluated after later changes.
        struct Reset
        {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_updatingModeMacro};
        m_panels.updateModeMacro(database, name);
    }
}

bool CZrEditorReactorImpl::IsViewVariable(const QString& name)
{
    // The layout and the viewport worked in, and the view's own aids.
    for (const char* view : {"TILEMODE", "CVPORT", "SNAPMODE", "GRIDMODE", "SNAPSTYL", "LWDISPLAY"})
        if (name == QLatin1String(view))
            return true;
    return false;
}

void CZrEditorReactorImpl::OnViewVariable(const OdDbDatabase* database) const
{
    // The cast is needed for GetEnvironment(), which the base manager does not offer here.
    auto* manager = dynamic_cast<CZrDocumentManagerImpl*>(Manager());
    CZrDocument* active = manager ? manager->GetCurrentDocument() : nullptr;
    // A change in a background drawing is not reported, as the callback is about the active
    // document.
    if (!active || !database || active->GetZrDatabase().get() != database)
        return;
    if (manager->GetEnvironment().viewVariablesChanged)
        manager->GetEnvironment().viewVariablesChanged(active);
}

void CZrEditorReactorImpl::OnORTHOMODE(const OdDbDatabase* database)
{
    if (database == nullptr)
        return;
    const bool on = database->getORTHOMODE() == 1;
    Button("ORTHO", on);
    // Orthogonal mode and polar tracking exclude each other.
    if (CZrHostAppServices* host = GetZrHostAppServices(); on && host && (host->getDYNASNAP() & kPolarBit)) {
        try {
            // Clears the polar bit alone: 24 becomes 16, so tracking stays on. Should this write
            // come back as a DYNASNAP change, OnDYNASNAP finds polar off and leaves ORTHOMODE
            // alone, so the two reactions do not chase each other. A refused write is swallowed so
            // that the refresh below is still posted.
            host->setDYNASNAP(static_cast<short>(host->getDYNASNAP() & ~kPolarBit));
        } catch (const OdError&) {
        }
    }
    auto* manager = dynamic_cast<CZrDocumentManagerImpl*>(Manager());
    CZrDocument* owner = manager ? manager->GetDocumentByDatabase(database) : nullptr;
    // Posted when the mode goes off as well as on. Qt's event queue takes ownership of the event,
    // and the window handles it later, outside this notification.
    if (manager && owner && manager->GetEnvironment().mainWindow)
        QCoreApplication::postEvent(manager->GetEnvironment().mainWindow,
                                    new CZrCustomEvent(owner, CustomEventTypes::RefreshTrackers, nullptr));
}

void CZrEditorReactorImpl::OnDYNASNAP()
{
    CZrHostAppServices* host = GetZrHostAppServices();
    if (host == nullptr)
        return;
    const short value = host->getDYNASNAP();
    const bool polar = value & kPolarBit;
    Button("POLAR", polar);
    if (polar) {
        // DYNASNAP is read from the host but ORTHOMODE belongs to each drawing, so turning polar
        // on has to visit all open documents, not just the current one.
        if (CZrDocumentManager* manager = Manager()) {
            for (int i = 0; i < manager->GetDocumentCount(); ++i) {
                CZrDocument* document = manager->GetDocumentAt(i);
                auto* drawing = document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
                // Drawings already at 0 are not written to, which spares them a needless change.
                if (drawing && drawing->getORTHOMODE() != 0)
                    drawing->setORTHOMODE(0);
            }
        }
    }
    Button("ETRACK", value & kTrackingBit);
}

void CZrEditorReactorImpl::OnLANGUAGE()
{
    // Before the main window exists the program's language reactor installs
    // the new language's translators (LoadTranslators); afterwards the new
    // language's menus apply from the next start.
    if (m_panels.hasMainWindow && m_panels.hasMainWindow() && m_panels.saveGroupsAndClearMenuFile)
        m_panels.saveGroupsAndClearMenuFile();
}

// ---------------------------------------------------------------- attaching

void CZrEditorReactorImpl::Attach()
{
    // The cast selects the editor face of this object, which also serves as a command-stack
    // reactor; Detach must pass the same face to be recognised.
    if (OdEditorPtr editor = odedEditor())
        editor->addReactor(static_cast<OdEditorReactor*>(this));
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(this);
}

void CZrEditorReactorImpl::Detach()
{
    // Leaves in the reverse order of Attach. The class has no destructor that does this, so the
    // owner must call it before destroying the object.
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(this);
    if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(static_cast<OdEditorReactor*>(this));
}
