/*
 * Carries out shell commands on drawings, scripts, the main window and the clipboard. Methods that
 * take an error text fill it and return false on failure, leaving it alone on success, so it is to
 * be read only after false. Drawing work goes through the document's database, script work through
 * the document's own engine, and the window methods answer false or an empty list without a main
 * window. Questions and dialogs are skipped where CZrMessageBox has an answerer, because nobody is
 * there to reply.
 */
#include "app/ProgramShellCommandHost.h"

#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramWindows.h"
#include "automation/ole/CZrOleMime.h"
#include "automation/ole/CZrOleObject.h"
#include "automation/ole/CZrOleServer.h"
#include "automation/ole/MimeDataObject.h"
#include "database/CZrDatabaseImpl.h"
#include "platform/com/ClipboardFormatNames.h"
#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/drawing/OdCmColor.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrScriptEngineImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/resources/CZrResources.h"
#include "platform/win/MessageBoxFlags.h"
#include "services/CZrSystemServicesImpl.h"

#include <QCoreApplication>
#include <QFileInfo>

bool ProgramShellCommandHost::SaveDrawing(CZrDocument* document, const CZrString& path,
                                          const std::optional<CZrSaveAsFormat>& format, CZrString& error)
{
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    // Without a format asked for, the drawing keeps its format and version;
    // a new name may change the format by its extension, never the version.
    CZrFileDataPtr target = CZrFileData::Create(CZrString());
    // The changes below are made to a copy, so the drawing's own file data is not touched before
    // Save is called.
    target->CopyFrom(*database->GetFileData());
    target->SetFileName(path);
    // Tested after the name is set, because the name can settle the type. DXF is only the last
    // resort, and a format asked for replaces it just below.
    if (target->GetFileType() == CZrFileData::kNone)
        target->SetFileType(CZrFileData::kDXF);
    if (format) {
        target->SetFileType(format->type);
        // Version 0 means that none was asked for: a request for kDXF with version 0 changes the
        // type and keeps the version copied from the drawing.
        if (format->version != 0)
            target->SetVersion(format->version);
    }
    if (!database->Save(target.get(), false)) {
        // The reason goes with the failure: a run without a window shows the
        // user nothing but this.
        const auto* impl = dynamic_cast<const CZrDatabaseImpl*>(database);
        const QString reason = impl ? impl->SaveFailure() : QString();
        error = CZrString(reason.isEmpty() ? QStringLiteral("Could not save %1.").arg(path.toQString())
                                           : QStringLiteral("Could not save %1: %2").arg(path.toQString(), reason));
        return false;
    }
    // Done only after a successful save; after a failure the document keeps its old name and
    // titled state.
    document->SetFileName(path);
    if (CZrDocumentImpl* impl = AsDocumentImpl(document))
        impl->SetTitled(true);
    return true;
}

CZrString ProgramShellCommandHost::EmbeddedDrawingFile(CZrDocument* document)
{
    // Each step is tried only if the one before it gave something. An empty text means that the
    // drawing is not known to the OLE server as an embedded object.
    CZrOleServer* server = m_services.GetOleServer();
    CZrDatabase* database = server ? DatabaseOf(document) : nullptr;
    const CZrOleObject* object = database ? server->FindObject(database) : nullptr;
    return object ? CZrString(object->GetTempFileName()) : CZrString();
}

bool ProgramShellCommandHost::Undo(CZrDocument* document, int steps, CZrString& error)
{
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    // Running out of steps is not a failure: asked for 5 with 2 recorded, this undoes 2 and
    // returns true. A count of 0 or less undoes nothing.
    for (int i = 0; i < steps && database->hasUndo(); ++i)
        database->undo();
    return true;
}

bool ProgramShellCommandHost::Redo(CZrDocument* document, CZrString& error)
{
    CZrDatabase* database = DatabaseOf(document);
    if (!database) {
        error = CZrString("The document has no drawing.");
        return false;
    }
    // One step at most, and having nothing to redo still counts as success.
    if (database->hasRedo())
        database->redo();
    return true;
}

namespace {

CZrString TooDeep(const CZrString& path)
{
    return CZrString(QStringLiteral("Scripts are nested too deeply: %1 was not started.").arg(path.toQString()));
}

// Why a script was not run: what the engine found wrong in it, or else that its file could not be read.
CZrString ReadFailure(const CZrScriptEngineImpl& engine, const CZrString& path)
{
    // The engine's error text belongs to its latest run, so this must be called straight after the
    // failed run and before another one starts.
    if (!engine.GetLastError().isEmpty())
        return engine.GetLastError();
    return CZrString(QStringLiteral("Cannot read the script %1.").arg(path.toQString()));
}

} // namespace

bool ProgramShellCommandHost::LoadScript(CZrDocument* document, const CZrString& path, CZrString& error)
{
    if (!document) {
        error = CZrString("A script needs an open drawing.");
        return false;
    }
    auto* own = dynamic_cast<CZrDocumentImpl*>(document);
    if (!own) {
        error = CZrString("The document runs no scripts.");
        return false;
    }
    // Checked before the engine is touched, so a script that calls itself ends with a message
    // instead of recursing without limit. At kMaxNesting - 1 a script still starts; at kMaxNesting
    // it is refused.
    if (own->GetContext().GetScriptNesting() >= CZrScriptEngineImpl::kMaxNesting) {
        error = TooDeep(path);
        return false;
    }
    if (!own->GetScriptEngine().RunScript(path)) {
        error = ReadFailure(own->GetScriptEngine(), path);
        return false;
    }
    return true;
}

bool ProgramShellCommandHost::RunLastScript(CZrDocument* document, CZrString& error)
{
    // A null document also ends up here as null, so it gets the same message as a document of
    // another kind.
    auto* own = dynamic_cast<CZrDocumentImpl*>(document);
    if (!own) {
        error = CZrString("The document runs no scripts.");
        return false;
    }
    if (own->GetContext().GetScriptNesting() >= CZrScriptEngineImpl::kMaxNesting) {
        // The caller passes no path, so the messages take it from the engine's record of the last
        // script.
        error = TooDeep(own->GetScriptEngine().GetLastScript());
        return false;
    }
    if (!own->GetScriptEngine().RunLastScript()) {
        error = ReadFailure(own->GetScriptEngine(), own->GetScriptEngine().GetLastScript());
        return false;
    }
    return true;
}

void ProgramShellCommandHost::Exit()
{
    // Leaving the event loop ends the session; main then shuts down in order.
    m_services.Quit(0);
    QCoreApplication::exit(0);
}

// Decides only what should happen to the changes; saving and closing are left to the caller. A
// document without a drawing or with DBMOD at 0 has nothing to save and is not asked about.
CZrShellCommandHost::ChangesOnClose ProgramShellCommandHost::AskToSaveChanges(CZrDocument* document)
{
    CZrDatabase* database = DatabaseOf(document);
    // Where the program's questions answer themselves nobody sees this one:
    // an unattended run closes as it always has, and says nothing.
    if (database == nullptr || database->GetDBMOD() == 0 || CZrMessageBox::HasAnswerer())
        return ChangesOnClose::Discard;
    // Only the file's name goes into the question: C:/work/plan.dwg is asked about as plan.dwg.
    const QString name = QFileInfo(document->GetFileName().toQString()).fileName();
    const QString question = QCoreApplication::translate("ProgramShellCommandHost", "Save changes to %1?").arg(name);
    switch (m_services.MessageBox(CZrString(question), CZrString(CZrResources().getProgramNamePretty()),
                                  MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        return ChangesOnClose::Save;
    case IDNO:
        return ChangesOnClose::Discard;
    // Whatever is neither yes nor no, such as closing the box with Escape, cancels the close, so
    // unsaved work is not dropped by accident.
    default:
        return ChangesOnClose::Cancel;
    }
}

std::vector<std::pair<CZrString, bool>> ProgramShellCommandHost::ToolBars()
{
    CZrMainWindowImpl* window = m_windows.Main();
    return window ? window->ToolBarStates() : std::vector<std::pair<CZrString, bool>>();
}

bool ProgramShellCommandHost::ShowToolBar(const CZrString& title, bool show)
{
    CZrMainWindowImpl* window = m_windows.Main();
    // False covers both a missing main window and a refusal by the window for this title.
    return window && window->ShowToolBarByTitle(title, show);
}

bool ProgramShellCommandHost::ShowLayersPanel()
{
    CZrMainWindowImpl* window = m_windows.Main();
    if (!window)
        return false;
    window->ShowLayersWindow(true);
    return true;
}

// The return value says whether the dialog could be shown, and chosen whether the user accepted
// it. On false, chosen is not written, so read it only after true. The colour passed in is the
// dialog's starting colour and is kept when the user cancels.
bool ProgramShellCommandHost::PickColour(OdCmColor& colour, bool& chosen)
{
    CZrMainWindowImpl* window = m_windows.Main();
    // Where the program's questions answer themselves nobody would see the dialog.
    if (!window || CZrMessageBox::HasAnswerer())
        return false;
    CZrQtColorPicker picker(window, QColor(Qt::black), true, false);
    picker.setWriteForeground(false);
    picker.setTrueColorOffered(true);
    picker.setColor(colour);
    chosen = picker.exec() == QDialog::Accepted;
    // The picker names its choice as a drafter types a colour (ByLayer,
    // ByBlock, an index or RGB:r,g,b).
    OdCmEntityColor picked;
    if (chosen && odcmColorFromText(OdString(picker.getColor()), picked))
        colour = OdCmColor(picked);
    return true;
}

QByteArray ProgramShellCommandHost::NewestClipboardDrawing(const QMimeData* mime)
{
    if (!mime)
        return {};
    const CZrOleMime converter;
    CComPtr<IDataObject> data;
    // Attach takes over the reference that NewMimeDataObject hands out without adding another. A
    // plain assignment would add one that is never released.
    data.Attach(NewMimeDataObject(mime));
    const QStringList& names = ClipboardFormatNames::DrawingData();
    // The names are walked from the end, so the last listed format that can be converted wins.
    // With A, B and C listed and only A and B on the clipboard, B is returned.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (converter.canConvertToMime(*name, data))
            return converter.convertToMime(*name, data, 0).toByteArray();
    // An empty array means that no listed format was found, the same answer as for a null mime.
    return {};
}
