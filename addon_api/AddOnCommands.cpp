// Commands sent by add-ons: they travel the road typed input takes, as tokens
// for the document's command runner, never as text pasted into a line.
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTWrapper.h"
#include "addon_api/TypedArgumentReader.h"

#include "documents/CViVOROCommand.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrCommand.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/HrtResBuf.h"

#include <cstring>

namespace {

// Reads a system variable as a double whatever its stored type: a real such as ELEVATION comes
// through getDouble, any other type through getInt16, so CMDECHO 1 becomes 1.0. A null database, a
// variable without a value and an exception all give 0.0, so a caller that must tell a real zero
// from a missing database has to test the database itself.
double CommandDatabaseValue(OdDbDatabase* database, const char16_t* name)
{
    if (database == nullptr)
        return 0.0;
    try {
        OdResBufPtr value = database->getSysVar(OdString(name));
        if (value.isNull())
            return 0.0;
        if (value->restype() == OdResBuf::kRtDouble)
            return value->getDouble();
        return value->getInt16();
    } catch (...) {
        return 0.0;
    }
}

// The command stack for a question about a command's name, with the answer
// cleared; none without a stack, a name or a place for the answer.
template <class Char>
OdEdCommandStack* StackForNameQuery(const void* name, Char** out)
{
    // The answer is set to null before the name is looked at, so a caller refused for a missing
    // name or stack still finds null there.
    if (out == nullptr)
        return nullptr;
    *out = nullptr;
    return name != nullptr ? odedRegCmds() : nullptr;
}

} // namespace

// Shared body of the narrow and wide variadic forms: it gathers the arguments into a list of
// Record, runs that list through the list form of the same width and frees it. Reading faults are
// reported through errno and never reach the command runner.
template <class Record>
int32_t CHRTWrapper::CommandFromArguments(int32_t first, va_list arguments)
{
    ResetErrno();
    // A first code of 0 is a call without arguments; it gets HRT_NONE, as a null list does in
    // CommandListW, before anything is read.
    if (first == 0)
        return HRT_NONE;
    // The command runner takes every point whole, so a plane point is raised
    // to the current elevation here.
    const double elevation = CommandDatabaseValue(GetDatabaseIfAny(), u"ELEVATION");
    TypedArgumentList<Record> read =
        ReadTypedArguments<Record>(first, arguments, elevation, PlanePointForm::RaiseToSpace);
    switch (read.fault) {
    case TypedArgumentFault::UnknownCode:
        SetErrno(AddOnErrno::kBadType);
        return HRT_ERROR;
    case TypedArgumentFault::NoMemory:
        SetErrno(AddOnErrno::kNoMemory);
        return HRT_NOMEM;
    case TypedArgumentFault::None:
        break;
    }
    // Stays an error unless the list is balanced: an unbalanced one is not run but still goes on
    // to be freed below.
    int32_t result = HRT_ERROR;
    if (read.balanced) {
        if constexpr (std::is_same_v<Record, hrt_resbufW>)
            result = CommandListW(read.list);
        else
            result = CommandListA(read.list);
    }
    // The list belongs to this method and has to go back through the free function of its own
    // record width, after the command has run.
    if constexpr (std::is_same_v<Record, hrt_resbufW>)
        HrtFreeListW(read.list);
    else
        HrtFreeListA(read.list);
    return result;
}

int32_t CHRTWrapper::CommandVaA(int32_t first, va_list arguments)
{
    return CommandFromArguments<hrt_resbufA>(first, arguments);
}

int32_t CHRTWrapper::CommandVaW(int32_t first, va_list arguments)
{
    return CommandFromArguments<hrt_resbufW>(first, arguments);
}

int32_t CHRTWrapper::CommandA(int32_t first, ...)
{
    va_list arguments;
    va_start(arguments, first);
    // The result is kept in a local because va_end has to run before the return, and the argument
    // list cannot be read again after this call.
    const int32_t result = CommandVaA(first, arguments);
    va_end(arguments);
    return result;
}

int32_t CHRTWrapper::CommandW(int32_t first, ...)
{
    va_list arguments;
    va_start(arguments, first);
    const int32_t result = CommandVaW(first, arguments);
    va_end(arguments);
    return result;
}

int32_t CHRTWrapper::CommandListA(hrt_resbufA* list)
{
    return addon_text::WithWideList(list, HRT_NOMEM, [this](hrt_resbufW* wide) { return CommandListW(wide); });
}

// All other command forms end here. The list is put into the shape the runner takes, converted to
// a platform chain and evaluated in this wrapper's document; the type code of the evaluation's
// result then decides the answer.
int32_t CHRTWrapper::CommandListW(hrt_resbufW* list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_NONE;
    if (m_document == nullptr)
        return HRT_ERROR;
    OdDbDatabase* database = GetDatabaseIfAny();
    const double elevation = CommandDatabaseValue(database, u"ELEVATION");
    // Changes the given records in place: with an elevation of 2.5 a plane point (3, 4) becomes
    // the space point (3, 4, 2.5). Points raised earlier by CommandFromArguments already have the
    // space type and are passed over.
    for (hrt_resbufW* item = list; item != nullptr; item = item->rbnext)
        if (item->restype == HRTRT_POINT) {
            item->restype = HRTRT_3DPOINT;
            item->resval.rpoint[2] = elevation;
        }
    OdResBufPtr chain;
    if (ConvertToResBufChain(list, chain) != HRT_NORM || chain.isNull())
        return HRT_ERROR;
    CZrExpressionParserData options;
    // The database test is needed because CommandDatabaseValue also answers 0.0 without a
    // database, which would otherwise read as CMDECHO 0 and silence the command.
    const bool quiet = database != nullptr && CommandDatabaseValue(database, u"CMDECHO") == 0.0;
    options.Set(CZrExpressionParserData::SuppressSystemOutput, quiet);
    options.Set(CZrExpressionParserData::SuppressCommandOutput, quiet);
    options.Set(CZrExpressionParserData::SuppressCommandNames, quiet);
    options.Set(CZrExpressionParserData::UCS);
    try {
        OdResBufPtr result = RunExpression(true, m_document, &options, chain);
        if (result.isNull())
            return HRT_ERROR;
        // Success is told by the type of the result, not by its value: both the none code and
        // HRT_NORM count as done, a cancel is passed on, and any other type is an error.
        const int type = result->restype();
        if (type == HRTRT_NONE || type == HRT_NORM)
            return HRT_NORM;
        return type == HRT_CANCEL ? HRT_CANCEL : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

// Fetches through the wide form into a zeroed record and converts that. The value is detached as a
// single record, and the caller's record is left alone when the variable could not be read.
int32_t CHRTWrapper::GetVariableA(const char* name, hrt_resbufA* value)
{
    hrt_resbufW wide;
    std::memset(&wide, 0, sizeof(wide));
    const int32_t result = GetVariableW(reinterpret_cast<const char16_t*>(HrtNarrowToString(name).utf16()), &wide);
    if (result == HRT_NORM && value != nullptr) {
        CZrAPI::ConvertToA(&wide, value);
        value->rbnext = nullptr;
    }
    // The string in the wide record is freed here on each path, also when there was no target to
    // convert into.
    if (wide.restype == HRTRT_STR)
        HrtFreeMemory(wide.resval.rstring);
    return result;
}

// ---- switching commands off and on, names and texts

namespace {

// A command by either name in any group, undefined ones included: a command
// switched off must be found to be switched on again.
CZrCommand* CommandNamed(const char16_t* name)
{
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr || name == nullptr)
        return nullptr;
    OdEdCommandPtr command =
        stack->lookupCmd(OdString(name), OdEdCommandStack::kBothNames | OdEdCommandStack::kIncludeUndefined);
    // A registered command of another class gives null here, so the callers treat it as not found.
    return dynamic_cast<CZrCommand*>(command.get());
}

// Hides a command from typed input, or brings it back.
int32_t MarkUndefined(const char16_t* name, bool undefined)
{
    try {
        CZrCommand* command = CommandNamed(name);
        if (command == nullptr)
            return HRT_ERROR;
        command->undefine(undefined);
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

// Borrows the text's own storage: the pointer is good only as long as the QString lives. A
// temporary passed in a call lasts until that call returns.
const char16_t* CommandText(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

int32_t CHRTWrapper::RedefineCommandA(const char* name)
{
    return RedefineCommandW(CommandText(HrtNarrowToString(name)));
}

int32_t CHRTWrapper::RedefineCommandW(const char16_t* name)
{
    ResetErrno();
    return MarkUndefined(name, false);
}

int32_t CHRTWrapper::UndefineCommandA(const char* name)
{
    return UndefineCommandW(CommandText(HrtNarrowToString(name)));
}

// Only the flag of the registered command is changed; it stays on the stack, and RedefineCommandW
// finds it there and clears the flag again.
int32_t CHRTWrapper::UndefineCommandW(const char16_t* name)
{
    ResetErrno();
    return MarkUndefined(name, true);
}

int32_t CHRTWrapper::GetCommandGlobalNameA(const char* name, char** out)
{
    ResetErrno();
    OdEdCommandStack* stack = StackForNameQuery(name, out);
    if (stack == nullptr)
        return HRT_ERROR;
    try {
        // Unlike CommandNamed this lookup does not ask for undefined commands. Either the local or
        // the global name may be given.
        OdEdCommandPtr command =
            stack->lookupCmd(OdString(CommandText(HrtNarrowToString(name))), OdEdCommandStack::kBothNames);
        if (command.isNull())
            return HRT_ERROR;
        *out = HrtCopyStringA(QString::fromStdU16String(command->globalName().c_str()).toUtf8().constData());
        return *out ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::TranslateCommandNameW(const char16_t* name, char16_t** out)
{
    ResetErrno();
    OdEdCommandStack* stack = StackForNameQuery(name, out);
    if (stack == nullptr)
        return HRT_ERROR;
    try {
        // Global names are tried first, so a name that is global for one command and local for
        // another is translated as the global one. Found as global it gives the local name, found
        // as local it gives the global one.
        OdEdCommandPtr command = stack->lookupCmd(OdString(name), OdEdCommandStack::kGlobalNames);
        OdString translated;
        if (!command.isNull()) {
            translated = command->localName();
        } else {
            command = stack->lookupCmd(OdString(name), OdEdCommandStack::kLocalNames);
            if (command.isNull())
                return HRT_ERROR;
            translated = command->globalName();
        }
        *out = HrtCopyStringW(translated.c_str());
        return *out ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

// The three converted texts are named locals so that their storage outlasts the call. Null stays
// null, because the wide form refuses a missing name or second text but accepts a missing first
// one.
int32_t CHRTWrapper::SetLispCommandTextsA(const char* name, const char* first, const char* second)
{
    const QString wideName = HrtNarrowToString(name);
    const QString wideFirst = HrtNarrowToString(first);
    const QString wideSecond = HrtNarrowToString(second);
    return SetLispCommandTextsW(name ? CommandText(wideName) : nullptr, first ? CommandText(wideFirst) : nullptr,
                                second ? CommandText(wideSecond) : nullptr);
}

int32_t CHRTWrapper::SetLispCommandTextsW(const char16_t* name, const char16_t* first, const char16_t* second)
{
    ResetErrno();
    if (m_document == nullptr || name == nullptr || second == nullptr || name[0] == 0 || second[0] == 0)
        return HRT_ERROR;
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr)
        return HRT_ERROR;
    try {
        // The name is upper-cased and searched only in the LISP group of this wrapper's document,
        // so "test" finds TEST there and a built-in command of that name is not touched.
        OdEdCommandPtr command =
            stack->lookupCmd(OdString(QString::fromStdU16String(name).toUpper().toStdU16String()),
                             OdEdCommandStack::kBothNames, OdString(CZrCommand::GetLISPGroupName(m_document).str()));
        auto* lisp = dynamic_cast<CViVOROCommand*>(command.get());
        if (lisp == nullptr)
            return HRT_ERROR;
        // A missing first text is stored as an empty one.
        lisp->SetTexts(OdString(first ? first : u""), OdString(second));
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::LoadLispFileA(const char* file)
{
    return LoadLispFileW(CommandText(HrtNarrowToString(file)));
}
