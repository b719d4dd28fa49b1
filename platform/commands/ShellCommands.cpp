#include "platform/commands/ShellCommands.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/commands/CZrShellCommandHost.h"
#include "platform/commands/SaveAsAnswer.h"
#include "platform/commands/GripCommands.h"
#include "platform/commands/SelectionCommands.h"
#include "platform/commands/ViewCommands.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

constexpr std::uint32_t kNoHistory = OdEdCommand::kNoHistory;
constexpr std::uint32_t kStartupScripts = OdEdCommand::kStartupScriptsFollow;
constexpr std::uint32_t kTransparent = OdEdCommand::kTransparent;
// Commands that change nothing in the drawing, or replay its steps, open no
// undo step of their own: UNDO must not undo itself, and SAVE between UNDO
// and REDO must not discard the step REDO brings back.
constexpr std::uint32_t kNoUndo = OdEdCommand::kNoUndoMarker;
// Runs while no drawing is open (the start-up menus offer it).
constexpr std::uint32_t kWithoutDocument = 0x40000000;

OdString Tr(const char* text)
{
    return OdString(QCoreApplication::translate("ShellCommands", text));
}

OdEdUserIO& UserIO(OdEdCommandContext* context)
{
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (io == nullptr)
        throw OdError(eNotInitializedYet);
    return *io;
}

CZrDocument& Document(OdEdCommandContext* context)
{
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* document = commandContext ? commandContext->GetDocument() : nullptr;
    if (document == nullptr)
        throw OdError(eNotInitializedYet);
    return *document;
}

CZrDocumentManager& Manager(OdEdCommandContext* context)
{
    CZrDocumentManager* manager = Document(context).GetDocumentManager();
    if (manager == nullptr)
        throw OdError(eNotInitializedYet);
    return *manager;
}

OdDbDatabase* Drawing(OdEdCommandContext* context)
{
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    return databaseContext ? databaseContext->database() : nullptr;
}

CZrShellCommandHost& Host(const char* what)
{
    CZrShellCommandHost* host = GetShellCommandHost();
    if (host == nullptr) {
        ThrowRefusal(
            QCoreApplication::translate("ShellCommands", "%1 is not available.").arg(QString::fromLatin1(what)),
            eNotImplementedYet);
    }
    return *host;
}

// A host's refusal, with its reason when it gave one.
[[noreturn]] void Refuse(const CZrString& error, OdResult code)
{
    if (!error.isEmpty())
        ThrowRefusal(OdString(error.str()), code);
    throw OdError(code);
}

// The second phase of an open or new request starts alike: the document it
// answers for, the request's number and one more value (an open's user
// value; a new request's is not used).
CZrOpenDocumentRequest OpenRequestOf(OdEdUserIO& io, CZrDocument& document)
{
    CZrOpenDocumentRequest open;
    open.code = 43;
    open.document = &document;
    open.previousNumber = io.getInt(OdString());
    open.userValue = io.getInt(OdString());
    return open;
}

CZrNewDocumentRequest NewRequestOf(OdEdUserIO& io, CZrDocument& document)
{
    CZrNewDocumentRequest create;
    create.code = 44;
    create.document = &document;
    create.previousNumber = io.getInt(OdString());
    io.getInt(OdString());
    return create;
}

// ---- DOCINIT: the first command of a new document; it answers the document
// manager with the second phase of the request it was started for.
void DocInit(OdEdCommandContext* context)
{
    CZrDocument& document = Document(context);
    CZrDocumentManager& manager = Manager(context);
    OdEdUserIO& io = UserIO(context);

    const int request = io.getInt(OdString());
    switch (request) {
    case 41: {
        CZrOpenDocumentRequest open = OpenRequestOf(io, document);
        const int codePage = io.getInt(OdString());
        open.flags = io.getInt(OdString());
        const OdString password = io.getString(OdString());
        io.getString(OdString());
        const OdString path = io.getString(OdString());
        const OdCodePageId codePageId = static_cast<OdCodePageId>(codePage);
        manager.OpenDocument(CZrString(path.text()), codePage >= 0 ? &codePageId : nullptr, open, password);
        break;
    }
    case 32:
    case 34:
    case 35:
    case 36: {
        CZrOpenDocumentRequest open = OpenRequestOf(io, document);
        const OdString path = io.getString(OdString());
        manager.OpenDocument(CZrString(path.text()), nullptr, open, OdString());
        break;
    }
    case 42: {
        CZrNewDocumentRequest create = NewRequestOf(io, document);
        io.getInt(OdString());
        create.measurement = io.getInt(OdString());
        const OdString text = io.getString(OdString());
        const OdString name = io.getString(OdString());
        const OdString templatePath = io.getString(OdString());
        manager.NewDocument(CZrString(templatePath.text()), create, text, CZrString(name.text()));
        break;
    }
    case 38:
    case 40: {
        CZrNewDocumentRequest create = NewRequestOf(io, document);
        manager.NewDocument(CZrString(), create, OdString(), CZrString());
        break;
    }
    default:
        throw OdError(eInvalidInput);
    }
    if (document.GetZrDatabase().isNull())
        throw OdError(eCantOpenFile);
}

// ---- SETVAR: a variable by name through the platform's variable dictionary.
// `current` is the variable's present value, whose kind the typed value takes.
OdResBufPtr ParseValue(const OdResBuf& current, QStringView text)
{
    const int type = current.restype();
    bool ok = true;
    OdResBufPtr value;
    switch (type) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient: {
        // The number reader takes "nan" and "inf" too; no variable holds them.
        const double number = text.toDouble(&ok);
        ok = ok && std::isfinite(number);
        value = OdResBuf::newRb(type, number);
        break;
    }
    case OdResBuf::kRtInt16:
        value = OdResBuf::newRb(type, static_cast<std::int16_t>(text.toShort(&ok)));
        break;
    case OdResBuf::kRtInt32:
        // An unsigned variable holds its value whole (64 bits): it takes
        // every number up to 4294967295 and no negative one.
        if (std::holds_alternative<std::int64_t>(current.value()))
            value = OdResBuf::newRb(type, static_cast<std::int64_t>(text.toUInt(&ok)));
        else
            value = OdResBuf::newRb(type, static_cast<std::int32_t>(text.toInt(&ok)));
        break;
    case OdResBuf::kRtColor: // typed as a colour text, which the variable's mapper reads
    case OdResBuf::kRtString:
        value =
            OdResBuf::newRb(OdResBuf::kRtString, OdString(std::u16string_view(text.utf16(), std::size_t(text.size()))));
        break;
    case 280: { // an 8-bit integer
        const int number = text.toInt(&ok);
        ok = ok && number >= -128 && number <= 127;
        value = OdResBuf::newRb(type);
        if (ok)
            value->setInt8(static_cast<std::int8_t>(number));
        break;
    }
    case 290: { // a yes/no value written as 0 or 1
        const int number = text.toInt(&ok);
        ok = ok && (number == 0 || number == 1);
        value = OdResBuf::newRb(type, number == 1);
        break;
    }
    default:
        ok = false;
    }
    return ok ? value : OdResBufPtr();
}

// The pattern with each "%1" and "%2" given its text, in whatever order the
// translation puts them.
OdString FillIn(const QString& pattern, std::u16string_view first, std::u16string_view second)
{
    std::u16string text;
    text.reserve(std::size_t(pattern.size()) + first.size() + second.size());
    const std::u16string_view source(reinterpret_cast<const char16_t*>(pattern.utf16()), std::size_t(pattern.size()));
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == u'%' && i + 1 < source.size() && (source[i + 1] == u'1' || source[i + 1] == u'2')) {
            text += source[i + 1] == u'1' ? first : second;
            ++i;
        } else {
            text += source[i];
        }
    }
    return OdString(std::move(text));
}

void SetVar(OdEdCommandContext* context)
{
    OdEdUserIO& io = UserIO(context);
    const OdString name = io.getString(Tr("Enter variable name: "));
    if (name.isEmpty())
        return;

    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry = dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(name).get());
    if (entry.isNull() || entry->getter == nullptr) {
        ThrowRefusal(Tr("Unknown variable name."), eKeyNotFound);
    }
    OdDbDatabase* database = Drawing(context);
    // A variable with a value mapper is shown and typed in its mapped form
    // (CTAB: the layout's name, stored as the layout's id).
    const OdResBufPtr current = entry->getter(database);
    if (entry->mapper != nullptr && !current.isNull())
        entry->mapper(database, current.get(), 0);
    // An angle is held in radians but typed and shown in the drawing's
    // angular units, as every angle at the command line is.
    CZrDatabase* drawing = CZrDatabase::cast(database).get();
    CZrUnitsFormatter* units = drawing != nullptr ? drawing->GetUnitsFormatter() : nullptr;
    const bool angle =
        units != nullptr && !current.isNull() && current->restype() == OdResBuf::kRtDouble && odSysVarIsAngle(name);
    CZrString shown = current.isNull() ? CZrString() : CZrUtils::ConvertToString(current.get());
    if (angle)
        units->AngleToString(shown, current->getDouble(), -1, -1, -1, true);
    if (entry->setter == nullptr) {
        // Reading a read-only variable is what SETVAR is for here: it shows the value.
        io.putString(OdString(QCoreApplication::translate("ShellCommands", "%1 = %2 (read only)")
                                  .arg(name.toQString().toUpper(), shown.toQString())));
        return;
    }

    const OdString prompt = FillIn(QCoreApplication::translate("ShellCommands", "Enter new value for %1 <%2>: "),
                                   name.text(), shown.view());
    const bool isPoint =
        !current.isNull() && (current->restype() == OdResBuf::kRtPoint || current->restype() == OdResBuf::kRtPoint3d);
    auto* pointIO = isPoint ? dynamic_cast<OdDbUserIO*>(&io) : nullptr;
    if (pointIO) {
        // A point is asked as a point: typed coordinates, a relative or polar
        // point, or a pick in the view. Enter keeps the current value. The
        // drawing's limits do not bound it: the value may be a limit itself
        // (enlarging them), a spacing or a direction, none of them a place.
        const bool flat = current->restype() == OdResBuf::kRtPoint;
        const OdGePoint3d now =
            flat ? OdGePoint3d(current->getPoint2d().x, current->getPoint2d().y, 0.0) : current->getPoint3d();
        const OdGePoint3d chosen = pointIO->getPoint(prompt, OdEd::kGptNoLimCheck, &now);
        if (chosen.x == now.x && chosen.y == now.y && chosen.z == now.z)
            return;
        const OdResBufPtr value = flat ? OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(chosen.x, chosen.y))
                                       : OdResBuf::newRb(OdResBuf::kRtPoint3d, chosen);
        entry->setter(database, value.get());
        return;
    }
    const OdString typed = io.getString(prompt);
    if (typed.isEmpty() || current.isNull())
        return;
    OdResBufPtr value;
    double radians = 0.0;
    if (!angle)
        value = ParseValue(*current, QStringView(typed.c_str(), typed.getLength()).trimmed());
    else if (units->StringToAngle(radians, CZrString(typed), true) == OdRoadResult::kNormal)
        value = OdResBuf::newRb(OdResBuf::kRtDouble, radians);
    if (value.isNull()) {
        ThrowRefusal(Tr("Invalid value."), eInvalidInput);
    }
    if (entry->mapper != nullptr)
        entry->mapper(database, value.get(), 1);
    // A refused value is the command's failure, reported with the variable's
    // reason; a script stops at it.
    entry->setter(database, value.get());
}

// ---- the commands the shell runs through the runner.
void SetActiveDocument(OdEdCommandContext* context)
{
    OdEdUserIO& io = UserIO(context);
    QString word = io.getString(OdString()).toQString();
    if (word.compare(QLatin1String("_NU"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("NU"), Qt::CaseInsensitive) == 0)
        word = QString::number(io.getInt(OdString()));
    bool ok = false;
    const int number = word.toInt(&ok);
    CZrDocumentManager& manager = Manager(context);
    CZrDocument* target = ok ? manager.GetDocumentByNumber(number) : nullptr;
    if (target == nullptr)
        throw OdError(eInvalidInput);
    manager.ActivateDocument(target);
}

bool MayClose(OdEdCommandContext* context, CZrDocument& document);

void Close(OdEdCommandContext* context)
{
    CZrDocument& document = Document(context);
    if (!MayClose(context, document))
        throw OdEdCancel();
    Manager(context).CloseDocument(&document);
}

// NEW also runs with no drawing open (the start-up menu offers it); then the
// services' document manager makes the drawing.
void New(OdEdCommandContext* context)
{
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* document = commandContext ? commandContext->GetDocument() : nullptr;
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = document   ? document->GetDocumentManager()
                                  : services ? services->GetDocumentManager()
                                             : nullptr;
    if (manager == nullptr)
        throw OdError(eNotInitializedYet);
    CZrNewDocumentRequest request;
    if (manager->NewDocument(CZrString(), request, OdString(), CZrString()) == nullptr)
        throw OdError(eCantOpenFile);
}

// A typed name without an extension names a drawing file all the same:
// drawings are DXF files, so the name gets ".dxf" as a chosen file would.
OdString WithDrawingExtension(const OdString& path)
{
    const QString name = path.toQString();
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return path;
    return OdString(name + QStringLiteral(".dxf"));
}

void Open(OdEdCommandContext* context)
{
    // The dialog lists drawings first, and a name typed without its
    // extension names the drawing file, as it does for a save (unless a file
    // has that very name).
    OdString path = UserIO(context).getFilePath(Tr("Enter name of drawing to open"), 0, OdString(), OdString(u"dxf"));
    if (!QFileInfo::exists(path.toQString()))
        path = WithDrawingExtension(path);
    if (path.isEmpty())
        return;
    CZrOpenDocumentRequest request;
    if (Manager(context).OpenDocument(CZrString(path.text()), nullptr, request, OdString()) == nullptr)
        throw OdError(eCantOpenFile);
}

// The name SAVE offers: the drawing's own; for a drawing never saved whose
// name has no folder (a new drawing's), that name in the folder where
// drawings are saved, never the working folder.
OdString OfferedSaveName(CZrDocument& document)
{
    const QString name = document.GetFileName().toQString();
    auto* database = dynamic_cast<CZrDatabase*>(document.GetZrDatabase().get());
    CZrFileData* file = database ? database->GetFileData() : nullptr;
    CZrSystemServices* services = GetZrSystemServices();
    if (file == nullptr || file->IsTitled() || services == nullptr || !QFileInfo(name).isRelative())
        return OdString(name);
    CZrString folder;
    services->GetFolderPath(6, folder, file);
    if (folder.isEmpty())
        return OdString(name);
    return OdString(QDir(folder.toQString()).filePath(QFileInfo(name).fileName()));
}

void SaveTo(CZrShellCommandHost& host, CZrDocument& document, const OdString& path,
            const std::optional<CZrSaveAsFormat>& format = std::nullopt)
{
    CZrString error;
    if (!host.SaveDrawing(&document, CZrString(path.text()), format, error))
        Refuse(error, eCantOpenFile);
    document.SetFileName(CZrString(path.text()));
}

// Saves `document` under a name asked for, the offered one its own.
void SaveUnderAskedName(OdEdCommandContext* context, CZrDocument& document)
{
    CZrShellCommandHost& host = Host("Saving");
    // An embedded drawing is saved into the file that stands for it, without
    // a question: the file dialog could only lead the edit away from its
    // container.
    const CZrString embedded = host.EmbeddedDrawingFile(&document);
    if (!embedded.isEmpty()) {
        SaveTo(host, document, OdString(embedded.str()));
        return;
    }
    const auto askName = [&] {
        return UserIO(context)
            .getFilePath(Tr("Save drawing as"), OdEd::kGfpForSave, OdString(), OdString(u"dxf"),
                         OfferedSaveName(document))
            .toQString();
    };
    // A script may name the format and version before the file
    // ("DXF 2018 plan.dxf"); given alone, they are followed by the name.
    SaveAsAnswer answer = ReadSaveAsAnswer(askName());
    if (answer.format && answer.path.isEmpty())
        answer.path = askName();
    const OdString path = WithDrawingExtension(OdString(answer.path));
    if (path.isEmpty())
        throw OdEdCancel();
    SaveTo(host, document, path, answer.format);
}

void Save(OdEdCommandContext* context)
{
    SaveUnderAskedName(context, Document(context));
}

// The file a drawing was opened from or last saved to; empty for one never
// saved, whose name has no folder (or names no file there yet).
OdString OwnFile(CZrDocument& document)
{
    const QString name = document.GetFileName().toQString();
    if (name.isEmpty() || QFileInfo(name).isRelative() || !QFileInfo(name).isFile())
        return OdString();
    return OdString(name);
}

// A drawing with a file of its own is saved there without a question, and
// says so; one never saved asks for its name.
void QuickSave(OdEdCommandContext* context, CZrDocument& document)
{
    CZrShellCommandHost& host = Host("Saving");
    const CZrString embedded = host.EmbeddedDrawingFile(&document);
    const OdString own = embedded.isEmpty() ? OwnFile(document) : OdString(embedded.str());
    if (own.isEmpty()) {
        SaveUnderAskedName(context, document);
        return;
    }
    SaveTo(host, document, own);
    UserIO(context).putString(OdString(
        QCoreApplication::translate("ShellCommands", "Saved %1.").arg(QDir::toNativeSeparators(own.toQString()))));
}

void QSave(OdEdCommandContext* context)
{
    QuickSave(context, Document(context));
}

// Whether closing `document` may go on: a changed drawing asks first whether
// its changes are saved (as QSAVE saves), dropped, or the close given up.
bool MayClose(OdEdCommandContext* context, CZrDocument& document)
{
    CZrShellCommandHost* host = GetShellCommandHost();
    if (host == nullptr)
        return true;
    switch (host->AskToSaveChanges(&document)) {
    case CZrShellCommandHost::ChangesOnClose::Discard:
        return true;
    case CZrShellCommandHost::ChangesOnClose::Cancel:
        return false;
    case CZrShellCommandHost::ChangesOnClose::Save:
        break;
    }
    QuickSave(context, document);
    return true;
}

// The options of UNDO besides a count: a group of commands that is undone as
// one step, and a mark that "Back" undoes to.
void UndoOption(OdEdCommandContext* context, OdDbDatabase& drawing, int option)
{
    switch (option) {
    case 0: // Begin
        drawing.startUndoBlock();
        return;
    case 1: // End
        if (drawing.isUndoBlockStarted())
            drawing.endUndoBlock();
        return;
    case 2: // Mark
        drawing.setUndoMark();
        return;
    default: // Back
        if (!drawing.undoBack())
            UserIO(context).putString(Tr("Everything has been undone."));
        else
            UserIO(context).putString(Tr("Mark encountered"));
        return;
    }
}

// Undo and redo replay the drawing's own undo steps; a document whose drawing is
// not a platform database asks the program's host.
void UndoSteps(OdEdCommandContext* context, OdDbDatabase* drawing, int steps)
{
    if (drawing) {
        for (int i = 0; i < steps; ++i) {
            if (!drawing->undo()) {
                UserIO(context).putString(Tr("Everything has been undone."));
                break;
            }
        }
        return;
    }
    CZrString error;
    if (!Host("Undo").Undo(&Document(context), steps, error))
        Refuse(error, eInvalidInput);
}

void Undo(OdEdCommandContext* context)
{
    OdDbDatabase* drawing = Drawing(context);
    int steps = 1;
    try {
        steps =
            UserIO(context).getInt(drawing ? Tr("Enter the number of operations to undo or [Begin/End/Mark/Back] <1>: ")
                                           : Tr("Enter the number of operations to undo <1>: "),
                                   0, 1, drawing ? OdString(u"Begin End Mark Back") : OdString());
    } catch (const OdEdKeyword& keyword) {
        if (drawing == nullptr)
            throw;
        UndoOption(context, *drawing, keyword.keywordIndex());
        return;
    }
    if (steps < 1) {
        ThrowRefusal(Tr("Requires a positive number of operations."), eInvalidInput);
    }
    UndoSteps(context, drawing, steps);
}

// U: the last step back without a question, as UNDO 1 takes it.
void UndoLastStep(OdEdCommandContext* context)
{
    UndoSteps(context, Drawing(context), 1);
}

void Redo(OdEdCommandContext* context)
{
    if (OdDbDatabase* drawing = Drawing(context)) {
        drawing->redo();
        return;
    }
    CZrString error;
    if (!Host("Redo").Redo(&Document(context), error))
        Refuse(error, eInvalidInput);
}

void LoadScript(OdEdCommandContext* context)
{
    CZrShellCommandHost& host = Host("Scripts");
    const OdString path = UserIO(context).getString(Tr("Enter script file name: "));
    if (path.isEmpty())
        throw OdEdCancel();
    CZrString error;
    if (!host.LoadScript(&Document(context), CZrString(path.text()), error))
        Refuse(error, eCantOpenFile);
}

void RunLastScript(OdEdCommandContext* context)
{
    CZrString error;
    if (!Host("Scripts").RunLastScript(&Document(context), error))
        Refuse(error, eCantOpenFile);
}

void Exit(OdEdCommandContext* context)
{
    CZrShellCommandHost& host = Host("Exit");
    // Each changed drawing is asked about before anything ends; Cancel for
    // any of them keeps the session (those saved by then stay saved).
    auto* commandContext = dynamic_cast<CZrCommandContext*>(context);
    CZrDocument* current = commandContext ? commandContext->GetDocument() : nullptr;
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = current    ? current->GetDocumentManager()
                                  : services ? services->GetDocumentManager()
                                             : nullptr;
    for (int i = 0; manager != nullptr && i < manager->GetDocumentCount(); ++i)
        if (CZrDocument* document = manager->GetDocumentAt(i))
            if (!MayClose(context, *document))
                throw OdEdCancel();
    host.Exit();
}

void Help(OdEdCommandContext* context)
{
    if (CZrSystemServices* services = GetZrSystemServices()) {
        services->OpenHelp(0);
        return;
    }
    UserIO(context).putString(Tr("No help is available."));
}

struct CommandRow
{
    const char16_t* name;
    std::uint32_t flags;
    void (*body)(OdEdCommandContext*);
};

const CommandRow kCommands[] = {
    {u"DOCINIT", kStartupScripts | kNoHistory | kNoUndo, DocInit},
    {u"SETVAR", kTransparent, SetVar},
    {u"SETACTIVEDOCUMENT", kNoUndo, SetActiveDocument},
    {u"CLOSE", kNoUndo, Close},
    {u"NEW", kNoUndo | kWithoutDocument, New},
    {u"OPEN", kNoUndo, Open},
    {u"SAVE", kNoUndo, Save},
    {u"SAVEAS", kNoUndo, Save},
    {u"QSAVE", kNoUndo, QSave},
    {u"UNDO", kNoUndo, Undo},
    {u"U", kNoUndo, UndoLastStep},
    {u"REDO", kNoUndo, Redo},
    {u"LOADSCRIPT", kNoUndo, LoadScript},
    {u"RUNLASTSCRIPT", kNoUndo, RunLastScript},
    {u"EXIT", kNoUndo | kWithoutDocument, Exit},
    {u"HELP", kTransparent | kNoHistory | kNoUndo, Help},
    {u"REPEAT", kNoUndo, [](OdEdCommandContext*) {}},
    {u"DELETE", OdEdCommand::kUsePickset, SelectionCommands::Delete},
    {u"MAINSELECT", kNoUndo, SelectionCommands::MainSelect},
    // Both leave their result in the pick-first set, which must outlast them.
    {u"PSELECT", OdEdCommand::kUsePickset | kNoUndo, SelectionCommands::PSelect},
    {u"SMARTSELECT", OdEdCommand::kUsePickset | kTransparent | kNoUndo, SelectionCommands::SmartSelect},
    // The view changes made by the mouse, and grip editing of the pick-first set.
    {u"ZOOM", kTransparent, ViewCommands::Zoom},
    // A view change: a click in another viewport while it waits answers it
    // rather than making that viewport current.
    {u"PAN", kTransparent | OdEdCommand::kSmartViewChange, ViewCommands::Pan},
    {u"SNAPGRIP", OdEdCommand::kUsePickset, GripCommands::SnapGrip},
    {u"GRIP_MOVE", OdEdCommand::kUsePickset, GripCommands::GripMove},
};

CZrShellCommandHost* g_host = nullptr;

} // namespace

void SetShellCommandHost(CZrShellCommandHost* host)
{
    g_host = host;
}

CZrShellCommandHost* GetShellCommandHost()
{
    return g_host;
}

void RegisterShellCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    for (const CommandRow& row : kCommands)
        stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(row.name), row.flags,
                                                                                     CZrShellCommand::Body(row.body))
                              .get());
}

void UnregisterShellCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    const OdString group(CZrCommand::GetBuiltInGroupName().str());
    for (const CommandRow& row : kCommands) {
        try {
            stack->removeCmd(group, OdString(row.name));
        } catch (const OdError&) {
            // Already removed: nothing to do.
        }
    }
}
