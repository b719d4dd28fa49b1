// Documents for add-ons: menu commands, support files, new, replaced, opened,
// loaded, saved and closed drawings, the document list and the display
// colours. Narrow forms convert their texts and call the wide forms.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"
#include "database/DrawingFileReplacer.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"
#include "documents/ProgramDatabase.h"
#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/DocumentInUse.h"
#include "shared/CZrMainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>

#include <cstring>

namespace {

// The drawing-platform save version written by saving under a path.
constexpr int32_t kSaveAsVersion = 29;

// The narrow forms take c_str() of the returned temporary. It lives until the wide call returns,
// so a wide form may read the text but must not keep the pointer.
std::u16string DocumentsWide(const char* text)
{
    return HrtNarrowToString(text).toStdU16String();
}

// Null becomes an empty string, so the wide forms need one isEmpty() test for a missing and an
// empty text.
CZrString DocumentsText(const char16_t* text)
{
    return text ? CZrString(text) : CZrString();
}

// Whether something below the add-on's call still holds the document's
// drawing: a prompt that waits in it, or, in a document other than the
// add-on's own (whose command is the add-on's call), a command or LISP
// evaluation that lets this call in while it runs.
bool DrawingInUse(CZrDocument* document, const CZrDocument* own)
{
    return PromptWaitsIn(document) || (document != own && EvaluationRunsIn(document));
}

// A support file by the system services' search; empty when none is found.
CZrString FindSupportFile(const CZrString& name, bool report, OdRxObject* database)
{
    CZrSystemServices* services = GetZrSystemServices();
    // An empty name is answered here without a search, so callers can pass an optional template or
    // path on unchecked.
    if (services == nullptr || name.isEmpty())
        return CZrString();
    return services->FindFile(name, report, database, 0);
}

// An add-on's own search sees the disk as it is now and reports every miss:
// the cache is off for it and on again afterwards, whatever it was before.
CZrString FindSupportFileUncached(const CZrString& name, bool report, OdRxObject* database)
{
    CZrSystemServices* services = GetZrSystemServices();
    if (services == nullptr)
        return CZrString();
    // The search runs inside its own try so that the line switching the cache on again is reached
    // on each path; leaving early would keep it off for later searches.
    services->SetFindFileCacheEnabled(false);
    CZrString found;
    try {
        found = FindSupportFile(name, report, database);
    } catch (...) {
        found = CZrString(); // a search that failed found nothing
    }
    services->SetFindFileCacheEnabled(true);
    return found;
}

// Saves the drawing (under what `target` describes, when given) and marks it
// unmodified; a save that fails or throws is the error answer and leaves the
// mark as it was.
int32_t SaveAndMarkUnmodified(CZrDatabase& database, const CZrFileData* target)
{
    bool saved = false;
    try {
        saved = database.Save(target, true);
    } catch (...) {
        saved = false;
    }
    if (!saved)
        return HRT_ERROR;
    database.SetDBMOD(0);
    return HRT_NORM;
}

// Borrowed from the document's database and not to be freed by callers. Null stands for any
// missing link: no document, no program database or no file data.
CZrFileData* FileDataOf(const CZrDocument* document)
{
    CZrDatabase* database = document ? ProgramDatabaseOf(document->GetZrDatabase().get()) : nullptr;
    return database ? database->GetFileData() : nullptr;
}

} // namespace

CZrDocumentManagerImpl* CHRTWrapper::Documents() const
{
    return m_owner.GetManager();
}

// The manager's current document, which need not be m_document, the one this wrapper belongs to.
// The methods that replace or close a drawing compare the two.
CZrDocument* CHRTWrapper::ActiveDocument() const
{
    CZrDocumentManagerImpl* manager = Documents();
    return manager ? manager->GetCurrentDocument() : nullptr;
}

// ---- menu commands and support files

int32_t CHRTWrapper::MenuCommandA(const char* text)
{
    return MenuCommandW(DocumentsWide(text).c_str());
}

int32_t CHRTWrapper::MenuCommandW(const char16_t* text)
{
    ResetErrno();
    // Both tests are needed: a wide caller may pass null, while the narrow form passes c_str(),
    // which is never null but may be empty.
    if (text == nullptr || *text == 0)
        return HRT_ERROR;
    CZrSystemServices* services = GetZrSystemServices();
    CZrUI* ui = services ? services->GetUI() : nullptr;
    if (ui == nullptr)
        return HRT_ERROR;
    CZrString out;
    try {
        // The menu command's output text is required by the call but not handed on, and any answer
        // other than HRT_NORM becomes an error.
        return ui->MenuCommand(CZrString(text), out) == HRT_NORM ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

// Searches without a database, whereas the wide form passes the attached one. The caller's buffer
// must hold HRT_FIND_FILE_BUFFER bytes, and on a miss it is left as it was.
int32_t CHRTWrapper::FindFileA(const char* name, char* buffer)
{
    ResetErrno();
    if (buffer == nullptr)
        return HRT_ERROR;
    // With a drawing attached a name that is not found is also reported on the
    // command line.
    const CZrString found =
        FindSupportFileUncached(CZrString::from_ansi_str(name ? name : ""), m_document != nullptr, nullptr);
    if (found.isEmpty()) {
        SetErrno(AddOnErrno::kFileNotFound);
        return HRT_ERROR;
    }
    const std::string bytes = found.ansi_str();
    // One byte is kept for the terminator, so a path longer than HRT_FIND_FILE_BUFFER - 1 bytes is
    // cut to that length.
    const size_t n = std::min<size_t>(bytes.size(), HRT_FIND_FILE_BUFFER - 1);
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = 0;
    return HRT_NORM;
}

int32_t CHRTWrapper::FindFileW(const char16_t* name, char16_t* buffer)
{
    ResetErrno();
    if (buffer == nullptr)
        return HRT_ERROR;
    // The wide form never reports a miss on the command line; the caller learns of it from the
    // error answer and errno alone.
    const CZrString found = FindSupportFileUncached(DocumentsText(name), false, GetDatabaseIfAny());
    if (found.isEmpty()) {
        SetErrno(AddOnErrno::kFileNotFound);
        return HRT_ERROR;
    }
    const std::u16string text = found.toQString().toStdU16String();
    const size_t n = std::min<size_t>(text.size(), HRT_FIND_FILE_BUFFER - 1);
    // The length n counts char16_t units and memcpy counts bytes: a path of 10 units copies 20
    // bytes.
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return HRT_NORM;
}

// ---- drawings

int32_t CHRTWrapper::NewDocumentA(const char* name, const char* templateName)
{
    return NewDocumentW(DocumentsWide(name).c_str(), DocumentsWide(templateName).c_str());
}

// Finds the template, has the manager make the document from it, then puts the given name into the
// new document's file data. Both texts are optional.
int32_t CHRTWrapper::NewDocumentW(const char16_t* name, const char16_t* templateName)
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    if (manager == nullptr)
        return HRT_ERROR;
    const CZrString given = DocumentsText(templateName);
    CZrString found;
    // No template is a valid request, but one that was named and cannot be found ends the call
    // with a message before any document is made.
    if (!given.isEmpty()) {
        found = FindSupportFile(given, false, nullptr);
        if (found.isEmpty()) {
            if (CZrSystemServices* services = GetZrSystemServices())
                services->WriteToCommandWindow(
                    CZrString(u"\n") +
                        CZrString(QCoreApplication::translate("CZrAPIImpl", "Template \"%1\" cannot be loaded.")
                                      .arg(given.toQString())),
                    nullptr);
            return HRT_ERROR;
        }
    }
    CZrDocument* made = nullptr;
    try {
        CZrNewDocumentRequest request;
        request.code = given.isEmpty() ? 1 : 0;
        made = manager->NewDocument(found, request, OdString(), CZrString());
        // The template is remembered in FCTEMPLATE only once a document has been made with it, so
        // a failed creation leaves the setting as it was.
        if (made != nullptr && !found.isEmpty())
            if (CZrSystemServices* services = GetZrSystemServices())
                if (CZrHostAppServices* host = services->GetHostAppServices())
                    host->setFCTEMPLATE(OdString(found.c_str()));
    } catch (...) {
        made = nullptr;
    }
    const CZrString newName = DocumentsText(name);
    if (made != nullptr && !newName.isEmpty())
        if (CZrFileData* file = FileDataOf(made)) {
            // The name is only recorded and nothing is written to disk. The type kNone is none of
            // those SaveActiveDocument saves in place, so the first save goes through
            // SaveActiveDocumentAsW.
            file->SetFileName(newName);
            file->SetFileType(CZrFileData::kNone);
        }
    return HRT_NORM;
}

int32_t CHRTWrapper::ReplaceDrawingA(const char* name, const char* templateName)
{
    return ReplaceDrawingW(DocumentsWide(name).c_str(), DocumentsWide(templateName).c_str());
}

// Builds the new drawing completely, settings and name included, and attaches it to the active
// document as the last step. The document object stays the same; only its drawing changes.
int32_t CHRTWrapper::ReplaceDrawingW(const char16_t* name, const char16_t* templateName)
{
    ResetErrno();
    CZrDocument* active = ActiveDocument();
    auto* activeImpl = dynamic_cast<CZrDocumentImpl*>(active);
    // The old drawing is needed as a platform database because its measurement and plot style
    // settings are read below.
    OdDbDatabase* current = active ? dynamic_cast<OdDbDatabase*>(active->GetZrDatabase().get()) : nullptr;
    if (activeImpl == nullptr || current == nullptr || DrawingInUse(active, m_document))
        return HRT_ERROR;
    const DocumentEnvironment& environment = activeImpl->GetEnvironment();
    const CZrString found = FindSupportFile(DocumentsText(templateName), false, nullptr);
    OdRxObjectPtr made;
    try {
        // No template and a template that was not found look the same here: both lead to a blank
        // drawing in the old one's measurement system. NewDocumentW refuses the second case
        // instead.
        if (found.isEmpty()) {
            if (environment.createDatabase)
                made = environment.createDatabase(current->getMEASUREMENT() != 0);
        } else if (environment.loadDrawing) {
            CZrString error;
            made = environment.loadDrawing(found, nullptr, OdString(), error);
        }
    } catch (...) {
        // Dropping the result lets one null test below cover an exception, a failed load and an
        // environment function that is not set.
        made.release();
    }
    // Without a new drawing the document keeps the one it has.
    CZrDatabase* program = ProgramDatabaseOf(made.get());
    if (program == nullptr)
        return HRT_ERROR;
    try {
        // Has to happen before the attach: the old database belongs to the document and is read
        // here for the last time.
        program->setPSTYLEMODE(current->getPSTYLEMODE());
        CZrFileData* file = program->GetFileData();
        const CZrString newName = DocumentsText(name);
        if (newName.isEmpty())
            file->GetAutoName();
        else
            file->SetFileName(newName);
        // As in NewDocumentW, the type kNone marks a drawing that has a name but no file of its
        // own yet.
        file->SetFileType(CZrFileData::kNone);
        // The document names its drawing on attaching; it takes the new name.
        active->SetFileName(file->GetFileName());
        active->AttachDatabase(made);
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::OpenDocumentA(const char* path, int32_t readOnly)
{
    return OpenDocumentW(DocumentsWide(path).c_str(), readOnly);
}

// Opens a file in a document of its own, whereas LoadIntoActiveDocumentW puts it into the current
// one.
int32_t CHRTWrapper::OpenDocumentW(const char16_t* path, int32_t readOnly)
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    const CZrString found = FindSupportFile(DocumentsText(path), false, nullptr);
    // The path is first resolved by the support file search, so the readability test applies to
    // the file found and not to the text given. An unreadable file never reaches the manager.
    if (manager == nullptr || found.isEmpty() || !QFileInfo(found.toQString()).isReadable())
        return HRT_ERROR;
    try {
        CZrOpenDocumentRequest request;
        // The mode travels as the request's code, which the new document's first
        // command hands on as the flags of the drawing's own open.
        request.code = readOnly == 1 ? CZrOpenDocumentRequest::kReadOnly : 0;
        // A drawing that could not be opened is a failure, not a success.
        return manager->OpenDocument(found, nullptr, request, OdString()) != nullptr ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::LoadIntoActiveDocumentA(const char* path, int32_t readOnly)
{
    return LoadIntoActiveDocumentW(DocumentsWide(path).c_str(), readOnly);
}

int32_t CHRTWrapper::LoadIntoActiveDocumentW(const char16_t* path, int32_t readOnly)
{
    ResetErrno();
    CZrDocument* active = ActiveDocument();
    // Tested before the file is read, because swapping the drawing would pull it away from under a
    // waiting prompt or a running command.
    if (active == nullptr || DrawingInUse(active, m_document))
        return HRT_ERROR;
    const CZrString found = FindSupportFile(DocumentsText(path), false, nullptr);
    if (found.isEmpty())
        return HRT_ERROR;
    OdSmartPtr<CZrDatabase> loaded;
    try {
        // The file is read into a database of its own, so the active document is untouched until
        // the whole load has succeeded.
        loaded = CZrDatabase::LoadFile(found, nullptr, OdString());
    } catch (...) {
        loaded.release();
    }
    // A file that does not read leaves the document its drawing.
    if (loaded.isNull())
        return HRT_ERROR;
    try {
        // Only the value 1 means read-only; 2, for example, opens for writing. The flag is set
        // before attaching, and both save methods refuse a drawing that carries it.
        loaded->GetFileData()->SetReadOnly(readOnly == 1);
        active->SetFileName(loaded->GetFileData()->GetFileName());
        active->AttachDatabase(OdRxObjectPtr(loaded.get()));
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

// Saves the active drawing in place after making its backup, or hands it to SaveActiveDocumentAsW
// when its type or flag rules out saving in place.
int32_t CHRTWrapper::SaveActiveDocument()
{
    ResetErrno();
    CZrDocument* active = ActiveDocument();
    CZrDatabase* database = active ? ProgramDatabaseOf(active->GetZrDatabase().get()) : nullptr;
    // Two databases are asked for: this wrapper's must exist, but the active document's is the one
    // saved.
    if (GetDatabaseIfAny() == nullptr || database == nullptr)
        return HRT_ERROR;
    CZrFileData* file = database->GetFileData();
    if (file == nullptr || file->IsReadOnly())
        return HRT_ERROR;
    const CZrFileData::FileType type = file->GetFileType();
    // A drawing of type kNone or kDWT, or one with the save-as flag, is saved under its present
    // name by the other method, which chooses the file type from the suffix.
    if ((type != CZrFileData::kDWG && type != CZrFileData::kDXF && type != CZrFileData::kDXB) || file->GetSaveAsFlag())
        return SaveActiveDocumentAsW(file->GetFileName().toQString().toStdU16String().c_str());
    try {
        CZrSystemServices* services = GetZrSystemServices();
        CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
        const QString name = file->GetFileName().toQString();
        // A backup needs ISAVEBAK on and a file on disk; without an existing file there is nothing
        // to copy.
        if (host != nullptr && host->getISAVEBAK() && QFileInfo(name).isFile()) {
            // A drawing named as its own backup (plan.bak) keeps none: removing
            // "the old backup" would remove the drawing itself.
            if (!DrawingFileReplacer::IsItsOwnBackup(name)) {
                const QString backup = QDir::fromNativeSeparators(DrawingFileReplacer::BackupPathFor(name));
                // QFile::copy does not overwrite, so an older backup has to go first. If the copy
                // then fails the call ends before the drawing's own file is written.
                QFile::remove(backup);
                if (!QFile::copy(name, backup))
                    return HRT_ERROR;
            }
        }
    } catch (...) {
        return HRT_ERROR;
    }
    // No target is passed, so the database saves with the file data it already has.
    return SaveAndMarkUnmodified(*database, nullptr);
}

int32_t CHRTWrapper::SaveActiveDocumentAsA(const char* path)
{
    return SaveActiveDocumentAsW(DocumentsWide(path).c_str());
}

int32_t CHRTWrapper::SaveActiveDocumentAsW(const char16_t* path)
{
    ResetErrno();
    CZrDocument* active = ActiveDocument();
    CZrDatabase* database = active ? ProgramDatabaseOf(active->GetZrDatabase().get()) : nullptr;
    CZrFileData* file = database ? database->GetFileData() : nullptr;
    if (file == nullptr || file->IsReadOnly())
        return HRT_ERROR;
    QString target = DocumentsText(path).toQString();
    if (!QFileInfo(target).isFile())
        return HRT_ERROR;
    CZrFileDataPtr copy = CZrFileData::Create(CZrString());
    // Name, type and version are changed on a copy, so this method does not alter the drawing's
    // own file data, even when the save fails.
    copy->CopyFrom(*file);
    // The suffix decides the type without regard to case, so PLAN.DXF is saved as DXF. One that is
    // not listed stays in the name: plan.old becomes plan.old.dwg.
    const QString suffix = QFileInfo(target).suffix().toLower();
    CZrFileData::FileType type = copy->GetFileType();
    if (suffix == QLatin1String("dwg"))
        type = CZrFileData::kDWG;
    else if (suffix == QLatin1String("dwt"))
        type = CZrFileData::kDWT;
    else if (suffix == QLatin1String("dxf"))
        type = CZrFileData::kDXF;
    else if (suffix == QLatin1String("vkr"))
        type = CZrFileData::kVKR;
    else
        target += QStringLiteral(".dwg");
    copy->SetFileName(CZrString(target));
    copy->SetFileType(type);
    copy->SetVersion(kSaveAsVersion);
    copy->SetVkrVersion(CZrFileData::kVkrVersionDefault);
    return SaveAndMarkUnmodified(*database, copy.get());
}

// Closes the active document, saving it first when asked. The document this call runs in is closed
// later from the event loop, any other one at once.
int32_t CHRTWrapper::CloseActiveDocument(int32_t save)
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    CZrDocument* active = ActiveDocument();
    // The add-on's call runs in this object's document: that one cannot be
    // taken away under the call.
    if (manager == nullptr || active == nullptr)
        return HRT_ERROR;
    // Comes before the save, so a close that is refused has not written the file either.
    if (DrawingInUse(active, m_document))
        return HRT_ERROR; // the drawing stays open
    // Only the value 1 saves; with any other value changes are given up. A save that fails returns
    // its code and keeps the document open.
    if (save == 1) {
        const int32_t saved = SaveActiveDocument();
        if (saved != HRT_NORM)
            return saved;
    }
    if (active == m_document) {
        // The add-on's call runs in this very document: it closes once the call
        // has returned, never under it. Found again by number, so a document
        // that went meanwhile is not touched.
        const int32_t number = active->GetZrNumber();
        // A zero timer fires from the event loop, so the HRT_NORM below means that the close has
        // been scheduled, not that it has happened.
        QTimer::singleShot(0, QCoreApplication::instance(), [manager, number] {
            if (CZrDocument* document = manager->FindDocumentByNumber(number))
                manager->CloseDocument(document);
        });
        return HRT_NORM;
    }
    try {
        manager->CloseDocument(active);
    } catch (...) {
        return HRT_ERROR;
    }
    return HRT_NORM;
}

// ---- the document list

// (5003 number)(5005 file name) of a document, or null.
static hrt_resbufW* DocumentPairOf(CZrAPI& api, CZrDocument* document)
{
    // Missing file data gives an empty name here. ListDocumentsW rules that case out before it
    // calls, while GetActiveDocumentW passes the empty name on.
    CZrFileData* file = FileDataOf(document);
    const std::u16string name = file ? file->GetFileName().toQString().toStdU16String() : std::u16string();
    // The final 0 ends the variable argument list; without it BuildListW would read past the name.
    return api.BuildListW(HRTRT_SHORT, static_cast<int16_t>(document->GetZrNumber()), HRTRT_STR, name.c_str(), 0);
}

int32_t CHRTWrapper::ListDocumentsA(hrt_resbufA** list)
{
    hrt_resbufW* wide = nullptr;
    ListDocumentsW(&wide);
    if (list != nullptr)
        *list = wide ? HrtConvertListToA(wide) : nullptr;
    // The wide list served only for the conversion; the caller receives and owns the narrow one.
    HrtFreeListW(wide);
    return HRT_NORM;
}

// Builds one flat chain with two records for each document: drawings 1 and 2 give number, name,
// number, name. The caller's pointer is written only at the end, so an error leaves it unchanged,
// and no listed documents gives null with HRT_NORM.
int32_t CHRTWrapper::ListDocumentsW(hrt_resbufW** list)
{
    ResetErrno();
    CZrDocumentManagerImpl* manager = Documents();
    if (list == nullptr || manager == nullptr)
        return HRT_ERROR;
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    const int count = manager->GetDocumentCount();
    for (int index = 0; index < count; ++index) {
        CZrDocument* document = manager->GetDocumentAt(static_cast<int16_t>(index));
        // The number is tested as the 16-bit value the list will carry: 40000 would turn into
        // -25536 and is left out, as are numbers that are negative to begin with.
        if (document == nullptr || static_cast<int16_t>(document->GetZrNumber()) < 0)
            continue;
        CZrFileData* file = FileDataOf(document);
        // A document without a drawing or file data ends the whole call, and the part of the chain
        // built so far is freed. A document without a name is merely passed over.
        if (document->GetZrDatabase().isNull() || file == nullptr) {
            HrtFreeListW(head);
            return HRT_ERROR;
        }
        if (file->GetFileName().isEmpty())
            continue;
        hrt_resbufW* pair = DocumentPairOf(*this, document);
        if (pair == nullptr) {
            HrtFreeListW(head);
            return HRT_ERROR;
        }
        (last == nullptr ? head : last->rbnext) = pair;
        // Moves on to the tail of the pair just added, so that the next pair is linked behind its
        // name record and not behind its number.
        for (last = pair; last->rbnext != nullptr; last = last->rbnext) {
        }
    }
    *list = head;
    return HRT_NORM;
}

int32_t CHRTWrapper::GetActiveDocumentA(hrt_resbufA** list)
{
    hrt_resbufW* wide = nullptr;
    // A null target is passed on as null so that the wide form refuses it; only then is writing
    // through list below sound, since HRT_NORM implies a target.
    const int32_t result = GetActiveDocumentW(list ? &wide : nullptr);
    if (result == HRT_NORM)
        *list = wide ? HrtConvertListToA(wide) : nullptr;
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::GetActiveDocumentW(hrt_resbufW** list)
{
    ResetErrno();
    CZrDocument* active = ActiveDocument();
    // The active document may exist for a moment without a drawing; it then has no file name to
    // give.
    if (list == nullptr || active == nullptr || active->GetZrDatabase().isNull())
        return HRT_ERROR;
    *list = DocumentPairOf(*this, active);
    return HRT_NORM;
}

// ---- the file dialog

// The dialog's filter from an add-on's extension list: each extension as
// "*.ext&*.ext&", the whole ended by one more "&". Line feeds part the list
// before semicolons, semicolons before commas.
QString BuildFileDialogFilter(const QString& extensions)
{
    // Without extensions all files are shown. Otherwise the list "dwg;dxf" ends up as
    // "*.dwg&*.dwg&*.dxf&*.dxf&&".
    if (extensions.isEmpty())
        return QStringLiteral("*.*&*.*&&");
    QString filter;
    QString rest = extensions;
    for (;;) {
        // The separator is chosen anew for what is left on each pass, and a weaker one counts only
        // when no stronger one remains: "a,b;c" is cut at the semicolon first, which leaves "a,b"
        // as one piece.
        qsizetype cut = rest.indexOf(QLatin1Char('\n'));
        if (cut < 0)
            cut = rest.indexOf(QLatin1Char(';'));
        if (cut < 0)
            cut = rest.indexOf(QLatin1Char(','));
        const QString extension = (cut < 0 ? rest : rest.left(cut)).left(255);
        // A single arg() fills both places, since it replaces each occurrence of %1. One half of
        // the pair is the shown text and the other the pattern.
        filter += QStringLiteral("*.%1&*.%1&").arg(extension);
        if (cut < 0)
            break;
        rest = rest.mid(cut + 1);
    }
    return filter + QLatin1Char('&');
}

int32_t CHRTWrapper::GetFileDialogA(const char* title, const char* defaultPath, const char* extensions, int32_t flags,
                                    hrt_resbufA* record)
{
    // The wide form writes a found support file into storage the record
    // points to; the narrow caller's record has none, so a scratch of the
    // documented size takes it here.
    char16_t scratch[HRT_FILE_DIALOG_BUFFER] = {};
    hrt_resbufW wide;
    std::memset(&wide, 0, sizeof(wide));
    // Flag 0x08 means that the caller supplies the storage. Without it the wide form allocates the
    // string, and this method has to free it.
    if (flags & 0x08)
        wide.resval.rstring = scratch;
    const std::u16string wideTitle = DocumentsWide(title);
    const std::u16string wideDefault = DocumentsWide(defaultPath);
    const std::u16string wideExtensions = DocumentsWide(extensions);
    // Null default path and null extensions are passed on as null, because the wide form tells a
    // missing default path from an empty one. A null record is also passed on and refused there,
    // so record is valid once HRT_NORM comes back.
    const int32_t result =
        GetFileDialogW(wideTitle.c_str(), defaultPath ? wideDefault.c_str() : nullptr,
                       extensions ? wideExtensions.c_str() : nullptr, flags, record ? &wide : nullptr);
    if (result != HRT_NORM)
        return result;
    // The wide record is a single zeroed one on the stack, so its next pointer is null and the
    // conversion sees a list of one. For the same reason only its string is freed below, never the
    // record.
    hrt_resbufA* narrow = HrtConvertListToA(&wide);
    if ((flags & 0x08) == 0)
        FreeStringW(wide.resval.rstring);
    if (narrow == nullptr)
        return HRT_ERROR;
    record->restype = narrow->restype;
    // The caller's record takes over the narrow string. Clearing the pointer in the converted
    // record keeps HrtFreeListA from freeing what the caller now owns.
    record->resval.rstring = narrow->resval.rstring;
    narrow->resval.rstring = nullptr;
    HrtFreeListA(narrow);
    return HRT_NORM;
}

// Prepares filter, start folder and default suffix, shows the dialog, then checks the chosen
// file's suffix and delivers the path. An answer other than HRT_NORM from the dialog, such as a
// cancel, is returned as it came.
int32_t CHRTWrapper::GetFileDialogW(const char16_t* title, const char16_t* defaultPath, const char16_t* extensions,
                                    int32_t flags, hrt_resbufW* record)
{
    ResetErrno();
    CZrSystemServices* services = GetZrSystemServices();
    if (services == nullptr)
        return HRT_ERROR;
    const QString extensionList = extensions ? QString::fromStdU16String(extensions) : QString();
    const QString filter = BuildFileDialogFilter(extensionList);
    QString initialPath, defaultBase, defaultSuffix;
    // Without a default path the dialog starts in the folder remembered under number 5, and
    // default name and suffix stay empty.
    if (defaultPath == nullptr) {
        CZrString folder;
        services->GetFolderPath(5, folder, nullptr);
        initialPath = folder.toQString();
    } else {
        QString given = QString::fromStdU16String(defaultPath);
        if (given.isEmpty()) {
            CZrString folder;
            services->GetFolderPath(5, folder, nullptr);
            given = folder.toQString();
        }
        // Taken before trailing separators are cut: "/work/" has no base name here, while "/work"
        // would give "work" as a file name.
        const QFileInfo info(given);
        // Used only in the message about an invalid file type further down.
        defaultBase = info.completeBaseName().left(HRT_FOLDER_BUFFER - 1);
        defaultSuffix = info.suffix();
        // The length test keeps a lone "/" from being cut down to nothing.
        while (given.size() > 1 && (given.endsWith(QLatin1Char('/')) || given.endsWith(QDir::separator())))
            given.chop(1);
        initialPath = given;
    }
    // Flag 0x01 wins over 0x10 when both are set.
    const int type = (flags & 0x01) ? 4 : (flags & 0x10) ? 2 : 258;
    CZrMainFrame* frame = services->GetMainFrame();
    const quintptr parent = frame ? frame->GetWindowHandle() : 0;
    CZrString chosen;
    const int answered =
        services->GetFileName(nullptr, &chosen, parent, type, CZrString(title ? title : u""), CZrString(defaultSuffix),
                              CZrString(filter), CZrString(initialPath), nullptr, nullptr, 0, nullptr);
    if (answered != HRT_NORM)
        return answered;
    // Stored under the number read above, so the next dialog without a default path starts from
    // this choice.
    services->StoreFolderPath(5, chosen);
    // The test comes after the dialog, so the choice is remembered even when there is no record to
    // put it in.
    if (record == nullptr) {
        SetErrno(AddOnErrno::kNoMemory);
        return HRT_ERROR;
    }
    QString path = chosen.toQString();
    const QString asChosen = path;
    const QString suffix = QFileInfo(path).completeSuffix();
    // The suffix is left unchecked when there is no extension list, when flag 0x04 is set, or when
    // it equals the default suffix in any case.
    if (!extensionList.isEmpty() && (flags & 0x04) == 0 && suffix.compare(defaultSuffix, Qt::CaseInsensitive) != 0) {
        if (suffix.isEmpty()) {
            // "plan" with the default suffix "dwg" becomes "plan.dwg". The default is never empty
            // here, because two empty suffixes compare equal and skip this block.
            path += QLatin1Char('.') + defaultSuffix;
        } else if (WcMatchW(suffix.toUpper().toStdU16String().c_str(),
                            extensionList.toUpper().toStdU16String().c_str()) != HRT_NORM) {
            services->MessageBox(
                CZrString(QCoreApplication::translate("CZrAPIImpl", "%1 : Invalid file type.").arg(defaultBase)),
                CZrString(QCoreApplication::translate("CZrAPIImpl", "WARNING")), 0x2000);
            return HRT_ERROR;
        }
    }
    if (flags & 0x08) {
        // The found file goes into the caller's own storage of the documented size.
        if (record->resval.rstring == nullptr)
            return HRT_ERROR;
        // The search uses the path as the user chose it, without an added suffix; when it finds
        // nothing, the completed path is delivered instead.
        CZrString found = services->FindFile(CZrString(QFileInfo(asChosen).absoluteFilePath()), false, nullptr, 0);
        const std::u16string text = (found.isEmpty() ? path : found.toQString()).toStdU16String();
        const size_t n = std::min<size_t>(text.size(), HRT_FILE_DIALOG_BUFFER - 1);
        std::memcpy(record->resval.rstring, text.data(), n * sizeof(char16_t));
        record->resval.rstring[n] = 0;
    } else {
        // This string is newly allocated and belongs to the caller, unlike the storage used with
        // flag 0x08.
        record->resval.rstring = HrtCopyStringW(path);
    }
    record->restype = HRTRT_STR;
    return HRT_NORM;
}

// ---- colours

int32_t CHRTWrapper::GetScreenColor(int32_t index, int32_t* out)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (out == nullptr || index < 0 || database == nullptr)
        return HRT_ERROR;
    try {
        // By layer is replaced by the current layer's own index, which then runs through the tests
        // below: with a current layer of colour 3 the answer is that of index 3.
        if (index == 256) {
            OdDbLayerTableRecordPtr layer =
                OdDbLayerTableRecord::cast(database->getCLAYER().openObject(OdDb::kForRead));
            if (layer.isNull())
                return HRT_ERROR;
            index = layer->colorIndex();
        }
        if (index == 0) {
            // By block shows in the model background's colour.
            int32_t background = 0;
            if (!m_environment.displayColour || !m_environment.displayColour(0, background))
                return HRT_ERROR;
            *out = background;
            return HRT_NORM;
        }
        // Only the palette's entries have a screen colour.
        if (index > 255)
            return HRT_ERROR;
        *out = static_cast<int32_t>(OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(index)));
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::GetDisplayColor(int32_t type, int32_t* out)
{
    ResetErrno();
    // Narrowing to 16 unsigned bits makes one upper limit enough: -1 becomes 65535 and is refused.
    const uint16_t kind = static_cast<uint16_t>(type);
    if (kind > 5 || out == nullptr)
        return HRT_ERROR;
    // Kinds 1 and 5 have no stored colour: they are answered with the fixed index 7, and
    // SetDisplayColor accepts them without doing anything.
    if (kind == 1 || kind == 5) {
        *out = 7;
        return HRT_NORM;
    }
    // The environment gives a packed colour and the caller wants a palette index. The bytes are
    // passed on from the lowest up, so 0x112233 is looked up as 0x33, 0x22, 0x11.
    int32_t colour = 0;
    if (!m_environment.displayColour || !m_environment.displayColour(kind, colour))
        return HRT_ERROR;
    *out = OdCmEntityColor::lookUpACI(static_cast<std::uint8_t>(colour & 0xff),
                                      static_cast<std::uint8_t>((colour >> 8) & 0xff),
                                      static_cast<std::uint8_t>((colour >> 16) & 0xff));
    return HRT_NORM;
}

int32_t CHRTWrapper::SetDisplayColor(int32_t type, int32_t index)
{
    ResetErrno();
    const uint16_t kind = static_cast<uint16_t>(type);
    // The same narrowing refuses negative indices: -1 turns into 65535, which is above 256.
    if (kind > 5 || static_cast<uint16_t>(index) > 256)
        return HRT_ERROR;
    if (kind == 1 || kind == 5)
        return HRT_NORM;
    const int32_t colour = static_cast<int32_t>(OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(index & 0xff)));
    // An environment without a setter and a setter that refuses give the same error.
    if (!m_environment.setDisplayColour || !m_environment.setDisplayColour(kind, colour))
        return HRT_ERROR;
    return HRT_NORM;
}

int32_t CHRTWrapper::ShowColorDialog(int32_t, int32_t index, int32_t flag, int32_t* out)
{
    ResetErrno();
    if (out == nullptr)
        return HRT_ERROR;
    CZrSystemServices* services = GetZrSystemServices();
    CZrMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CZrQtColorPicker picker(frame ? frame->GetMainWindow() : nullptr, QColor(Qt::black), true, flag != 0);
    OdCmColor colour;
    // The given index is the colour the dialog starts with, so 256 opens it on ByLayer.
    colour.setColorIndex(static_cast<int16_t>(index));
    picker.setWriteForeground(false);
    picker.setColor(colour);
    // Any way out of the dialog other than accepting it is an error, and the caller's value stays
    // as it was.
    if (picker.exec() != QDialog::Accepted)
        return HRT_ERROR;
    const QString chosen = picker.getColor();
    // The picker answers in text. ByLayer and ByBlock become 256 and 0, the same codes
    // GetScreenColor takes, and a text of up to three characters is read as a palette number, so
    // "7" gives 7.
    if (chosen == QLatin1String("ByLayer"))
        *out = 256;
    else if (chosen == QLatin1String("ByBlock"))
        *out = 0;
    else if (chosen.size() <= 3)
        *out = chosen.toInt(nullptr, 10);
    return HRT_NORM;
}
