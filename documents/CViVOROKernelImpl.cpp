/*
 * Connects one document to its LISP engine in both directions. The document asks for expressions
 * and files to be evaluated, which creates the engine on first use; the engine calls back for
 * variables, commands, paths, libraries and output. Values cross as ViVOROValue on the engine's
 * side and as result buffers on the program's side, with the helpers at the top converting between
 * them. Many callbacks answer 0 for success and -1 for failure, and those that touch variables or
 * the command stack turn OdError into such a code. Evaluations may nest, and they share one
 * interrupt flag.
 */
#include "documents/CViVOROKernelImpl.h"

#include "documents/CViVOROCommand.h"
#include "documents/CViVOROModule.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "documents/DocumentEnvironment.h"
#include "documents/ProgramDatabase.h"
#include "platform/drawing/VariableWholeNumber.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <variant>
#include <dlfcn.h>

namespace {

constexpr int kNoDatabaseErrno = 74;

// The command window holds its lines as HTML, which drops the spaces a line
// starts with and folds a run of them into one; what a routine prints keeps
// its spacing (`(princ "  total=")`), so those spaces go as non-breaking ones.
std::u16string KeepSpaces(std::u16string text)
{
    // Starting with a newline makes the text's first character count as the start of a line. Since
    // `before` takes the replaced character, a whole run is caught: in "a   b" the first space
    // stays plain and the next two become non-breaking.
    char16_t before = u'\n';
    for (char16_t& ch : text) {
        if (ch == u' ' && (before == u' ' || before == u'\u00A0' || before == u'\n' || before == u'\r'))
            ch = u'\u00A0';
        before = ch;
    }
    return text;
}

// A LISP-defined command's name in upper case, letter for letter: a letter
// whose upper case is longer (the sharp s) stays, so the name keeps the
// spelling under which the engine defined its function and typing the name
// in any case finds the command.
OdString CommandName(const std::u16string& name)
{
    QString upper = QString::fromStdU16String(name);
    for (QChar& c : upper)
        c = c.toUpper();
    return OdString(upper);
}

OdSysVarInfoPtr Entry(const std::u16string& name)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    return dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
}

// The document's value of a variable as the program shows it, through the
// variable's mapper (a value of type 5011 only when `mapEveryType`); null
// without a drawing or a variable that can be read.
OdResBufPtr ShownValue(CZrDocumentImpl& document, const std::u16string& name, bool mapEveryType)
{
    auto* drawing = dynamic_cast<OdDbDatabase*>(document.GetZrDatabase().get());
    OdSysVarInfoPtr entry = Entry(name);
    if (drawing == nullptr || entry.isNull() || entry->getter == nullptr)
        return OdResBufPtr();
    // Mapper direction 0 turns the stored form into the shown one; SetVariable uses 1 for the way
    // back. An OdError from the getter or mapper passes through here, so both callers wrap the
    // call in a try block.
    OdResBufPtr value = entry->getter(drawing);
    if (!value.isNull() && entry->mapper != nullptr && (mapEveryType || value->restype() != 5011))
        entry->mapper(drawing, value.get(), 0);
    return value;
}

void CopyTo(const std::u16string& text, char16_t* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    // One place is kept for the terminator, so longer text is cut: "abcdef" into a buffer of 5
    // leaves "abcd".
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = u'\0';
}

// Accepts integers as well as reals, so a routine may give 3 where 3.0 is meant. Infinity and NaN
// are refused; `number` may have been written even then, so callers must look at the return value
// first.
bool NumberOf(const ViVOROValue& value, double& number)
{
    if (value.kind == ViVOROValue::Kind::Int)
        number = value.integer;
    else if (value.kind == ViVOROValue::Kind::Real)
        number = value.real;
    else
        return false;
    return std::isfinite(number);
}

// Gives the text a user would type for the value. Lists recurse, so (1 2 3) becomes "1,2,3", and a
// nil inside one leaves an empty place, as in "1,,3".
CZrString TokenText(const ViVOROValue& value)
{
    switch (value.kind) {
    case ViVOROValue::Kind::Nil:
        return CZrString(); // Enter
    case ViVOROValue::Kind::True:
        return CZrString(u"T");
    case ViVOROValue::Kind::Int:
        return CZrString(QString::number(value.integer));
    case ViVOROValue::Kind::Real:
        return CZrUtils::RealToText(value.real);
    case ViVOROValue::Kind::String:
    case ViVOROValue::Kind::Symbol:
        return CZrString(value.text);
    case ViVOROValue::Kind::List: {
        // A point: its coordinates joined with commas.
        QStringList parts;
        for (const ViVOROValue& item : value.items)
            parts << TokenText(item).toQString();
        return CZrString(parts.join(QLatin1Char(',')));
    }
    }
    return CZrString();
}

// Nil, true and numbers keep a type of their own. Strings, symbols and lists all end up as a
// string, so a point comes back as its comma-joined coordinates.
OdResBufPtr ToResBuf(const ViVOROValue& value)
{
    switch (value.kind) {
    case ViVOROValue::Kind::Nil:
        return OdResBuf::newRb(5019);
    case ViVOROValue::Kind::True:
        return OdResBuf::newRb(5021);
    case ViVOROValue::Kind::Int:
        return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<std::int32_t>(value.integer));
    case ViVOROValue::Kind::Real:
        return OdResBuf::newRb(OdResBuf::kRtDouble, value.real);
    default:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString(TokenText(value).str()));
    }
}

} // namespace

CViVOROKernelImpl::CViVOROKernelImpl(CZrDocumentImpl& document) : m_document(document) {}

CViVOROKernelImpl::~CViVOROKernelImpl()
{
    // The engine is told first, while this object can still answer its callbacks, and only then
    // deleted by the module that created it. The commands must go as well, because each holds a
    // reference to this kernel.
    if (m_engine != nullptr) {
        m_engine->documentClosing();
        if (m_module)
            m_module->DeleteEngine(m_engine);
        m_engine = nullptr;
    }
    // The document's LISP-defined commands go with it.
    if (OdEdCommandStack* stack = odedRegCmds()) {
        try {
            stack->removeGroup(OdString(CZrCommand::GetLISPGroupName(&m_document).str()));
        } catch (const OdError&) {
            // no command was ever defined
        }
    }
}

void CViVOROKernelImpl::Attach(void* addOnInterface)
{
    m_addOnInterface = addOnInterface;
}

// Creates the engine on first need and keeps it until the destructor. When the module is missing
// or does not load, m_engine stays null, so the next call tries again. Callers must check for
// null.
ViVOROEngine* CViVOROKernelImpl::TakeEngine()
{
    if (m_engine != nullptr)
        return m_engine;
    CZrSystemServices* services = GetZrSystemServices();
    m_module = services ? services->GetLISPModule() : nullptr;
    m_engine = m_module && m_module->Load() ? m_module->CreateEngine() : nullptr;
    if (m_engine)
        m_engine->attach(this);
    return m_engine;
}

// Marks an evaluation as running for as long as it lives. Only the outermost one clears the
// interrupt flag, at its start so an old request cannot stop new work, and at its end so nothing
// is left over. A nested evaluation leaves the flag alone, so an interrupt raised inside it also
// reaches the outer one.
class CViVOROKernelImpl::EvaluationScope
{
public:
    explicit EvaluationScope(CViVOROKernelImpl& kernel) : m_kernel(kernel)
    {
        if (m_kernel.m_evaluations++ == 0)
            m_kernel.m_interruptRequested = false;
    }
    ~EvaluationScope()
    {
        if (--m_kernel.m_evaluations == 0)
            m_kernel.m_interruptRequested = false;
    }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    CViVOROKernelImpl& m_kernel;
};

bool CViVOROKernelImpl::RequestInterrupt()
{
    // With nothing running the request is turned down instead of stored, and false tells the
    // caller that there was nothing to interrupt.
    if (m_evaluations == 0)
        return false;
    m_interruptRequested = true;
    return true;
}

bool CViVOROKernelImpl::Interrupted()
{
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    // The host's callback is called at each check, and true from it counts as an interrupt
    // request. The flag then stays set until the outermost evaluation ends, so later checks answer
    // true even if the callback does not.
    if (environment.keepResponsive && environment.keepResponsive())
        m_interruptRequested = true;
    return m_interruptRequested;
}

// Null means that there is no engine. Otherwise the buffer carries either a status code (cancel,
// error, or normal when no result was wanted) or the converted value, so the caller tells them
// apart by restype().
OdResBufPtr CViVOROKernelImpl::Evaluate(const CZrString& expression, bool resultWanted)
{
    if (TakeEngine() == nullptr)
        return OdResBufPtr();
    const EvaluationScope running(*this);
    ViVOROValue value;
    const int code = m_engine->evaluate(expression.str(), value, resultWanted);
    if (code != ViVOROEngine::kNormal)
        return OdResBuf::newRb(code == ViVOROEngine::kCancelled ? OdRoadResult::kCancel : OdRoadResult::kError);
    return resultWanted ? ToResBuf(value) : OdResBuf::newRb(OdRoadResult::kNormal);
}

int CViVOROKernelImpl::LoadFile(const CZrString& name)
{
    if (TakeEngine() == nullptr)
        return OdRoadResult::kError;
    const EvaluationScope running(*this);
    // Unlike Evaluate(), a cancelled load is reported as an error too.
    return m_engine->loadFile(name.str()) == ViVOROEngine::kNormal ? OdRoadResult::kNormal : OdRoadResult::kError;
}

void CViVOROKernelImpl::NotifyDocumentStart()
{
    // An engine not taken yet starts fresh when it is.
    if (m_engine)
        m_engine->reset();
}

std::uintptr_t CViVOROKernelImpl::GetMainWindowHandle()
{
    // Without a main window there is no handle to give.
    const DocumentEnvironment& environment = m_document.GetEnvironment();
    return environment.mainWindowHandle ? environment.mainWindowHandle() : 0;
}

int CViVOROKernelImpl::FormatReal(double value, char16_t* buffer, int size)
{
    if (!std::isfinite(value))
        return -1;
    // A value within 1e-10 of a whole number counts as whole and takes the drawing's precision, or
    // 4 without a drawing; others get 8 places. So 2.5 gives "2.50000000", 3.0 at precision 4
    // gives "3.0000", and 0.0005 gives "5.00000000E-04".
    const bool fraction = std::fabs(value - std::trunc(value)) > 1e-10;
    const bool scientific = value != 0.0 && std::fabs(value) < 0.001; // unit mode 1, else 2 (decimal)
    int precision = 8;
    if (!fraction) {
        // Parameters 1 and -1: the drawing's own precision.
        auto* drawing = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
        precision = drawing ? drawing->getLUPREC() : 4;
    }
    char text[128];
    std::snprintf(text, sizeof text, scientific ? "%.*E" : "%.*f", precision, value);
    CopyTo(QString::fromLatin1(text).toStdU16String(), buffer, size);
    return 0;
}

int CViVOROKernelImpl::FindFile(const std::u16string& name, std::u16string& result)
{
    CZrSystemServices* services = GetZrSystemServices();
    // Cleared before the checks, so a failed search never leaves the caller an earlier path.
    result.clear();
    if (services == nullptr || name.empty())
        return -1;
    result = services->FindFile(CZrString(name), false, m_document.GetZrDatabase().get(), 0).str();
    return result.empty() ? -1 : 0;
}

int CViVOROKernelImpl::SetCommandDefined(const std::u16string& name, int mode)
{
    // The look-up includes undefined commands; without that flag a command switched off by mode 0
    // could not be found again to switch it back on. A mode other than 0 or 1 changes nothing and
    // only tells whether the command exists.
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr ||
        stack->lookupCmd(OdString(name), OdEdCommandStack::kBothNames | OdEdCommandStack::kIncludeUndefined).isNull())
        return -1;
    if (mode == 0 || mode == 1)
        stack->setCommandDefined(OdString(name), mode == 1);
    return 0;
}

int CViVOROKernelImpl::RegisterCommand(const std::u16string& name, int number)
{
    if (name.empty())
        return -1;
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr)
        return -1;
    const OdString upper(CommandName(name));
    const OdString group(CZrCommand::GetLISPGroupName(&m_document).str());
    // Defining a function again replaces its command. The search is limited to this document's
    // LISP group, so commands of the same name in other groups are left alone. This block has its
    // own try so that a failed look-up still goes on to addCommand().
    try {
        if (!stack->lookupCmd(upper, OdEdCommandStack::kBothNames, group).isNull())
            stack->removeCmd(group, upper);
    } catch (const OdError&) {
        // a failed look-up counts as not found
    }
    try {
        stack->addCommand(OdRxObjectImpl<CViVOROCommand, OdEdCommand>::createObject(upper, number, *this).get());
    } catch (const OdError&) {
        return -1;
    }
    return 0;
}

int CViVOROKernelImpl::UnregisterCommand(const std::u16string& name)
{
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr)
        return -1;
    try {
        // The name goes through CommandName() as in RegisterCommand(), so both use the same
        // spelling for the same function.
        stack->removeCmd(OdString(CZrCommand::GetLISPGroupName(&m_document).str()), CommandName(name));
        return 0;
    } catch (const OdError&) {
        return -1;
    }
}

int CViVOROKernelImpl::SetCommandTexts(const std::u16string& name, const std::u16string& first,
                                       const std::u16string& second)
{
    if (OdEdCommandStack* stack = odedRegCmds()) {
        OdEdCommandPtr command = stack->lookupCmd(CommandName(name), OdEdCommandStack::kBothNames,
                                                  OdString(CZrCommand::GetLISPGroupName(&m_document).str()));
        // The cast picks out LISP-defined commands, the only kind here that carries these two
        // texts; a null or different command is passed over.
        if (auto* lisp = dynamic_cast<CViVOROCommand*>(command.get()))
            lisp->SetTexts(OdString(first), OdString(second));
    }
    return -1;
}

int CViVOROKernelImpl::GetVariableType(const std::u16string& name, int)
{
    try {
        OdResBufPtr value = ShownValue(m_document, name, false);
        if (value.isNull())
            return -1;
        // A boolean is announced as a 16-bit integer, matching GetVariable(), which hands it out
        // as 0 or 1.
        return value->restype() == 290 ? OdResBuf::kRtInt16 : value->restype();
    } catch (const OdError&) {
        return -1;
    }
}

int CViVOROKernelImpl::GetVariable(const std::u16string& name, ViVOROValue& result)
{
    try {
        OdResBufPtr value = ShownValue(m_document, name, true);
        if (value.isNull())
            return -1;
        switch (value->restype()) {
        case OdResBuf::kRtInt16:
            result = ViVOROValue::Int(value->getInt16());
            return 0;
        case OdResBuf::kRtInt32: {
            // An unsigned variable's value past LISP's 32-bit integers comes
            // as a real, never as a negative number.
            const std::int64_t whole = value->getInt64();
            // The cast back to 64 bits shows whether the value fits: 4294967295 would turn into
            // -1, which differs, so it is returned as the real 4294967295.0.
            result =
                whole == std::int32_t(whole) ? ViVOROValue::Int(std::int32_t(whole)) : ViVOROValue::Real(double(whole));
            return 0;
        }
        case OdResBuf::kRtColor: // as its colour text
        case 5:                  // a handle, as its hexadecimal text
            result = ViVOROValue::String(CZrUtils::ConvertToString(value.get()).str());
            return 0;
        case 280:
            result = ViVOROValue::Int(value->getInt8());
            return 0;
        case 290:
            result = ViVOROValue::Int(value->getBool() ? 1 : 0);
            return 0;
        case OdResBuf::kRtDouble:
        case OdResBuf::kRtAngle:
        case OdResBuf::kRtOrient:
            result = ViVOROValue::Real(value->getDouble());
            return 0;
        case OdResBuf::kRtString:
            result = ViVOROValue::String(value->getString().text());
            return 0;
        case OdResBuf::kRtPoint: {
            const OdGePoint2d p = value->getPoint2d();
            // Starts from an empty value so that nothing the caller's object held before, such as
            // text, stays beside the list.
            result = ViVOROValue();
            result.kind = ViVOROValue::Kind::List;
            result.items = {ViVOROValue::Real(p.x), ViVOROValue::Real(p.y)};
            return 0;
        }
        case OdResBuf::kRtPoint3d: {
            const OdGePoint3d p = value->getPoint3d();
            result = ViVOROValue();
            result.kind = ViVOROValue::Kind::List;
            result.items = {ViVOROValue::Real(p.x), ViVOROValue::Real(p.y), ViVOROValue::Real(p.z)};
            return 0;
        }
        default:
            return -1;
        }
    } catch (const OdError&) {
        return -1;
    }
}

// The variable's current value decides which type is accepted. The new value is checked against
// it, put into a buffer, mapped to the stored form and only then given to the setter, so a value
// refused along the way leaves the variable as it was.
int CViVOROKernelImpl::SetVariable(const std::u16string& name, const ViVOROValue& value)
{
    auto* drawing = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
    OdSysVarInfoPtr entry = Entry(name);
    if (drawing == nullptr || entry.isNull() || entry->getter == nullptr || entry->setter == nullptr)
        return -1;
    try {
        OdResBufPtr current = entry->getter(drawing);
        if (current.isNull())
            return -1;
        // The value is given in the form the variable is read in (CTAB: a
        // layout's name); the mapper turns it into the stored form below.
        if (entry->mapper != nullptr)
            entry->mapper(drawing, current.get(), 0);
        const int type = current->restype();
        OdResBufPtr rb = OdResBuf::newRb(type);
        double number = 0.0;
        switch (type) {
        case OdResBuf::kRtColor:
            // A colour text or an index; the mapper makes the colour of either.
            if (value.kind == ViVOROValue::Kind::String)
                rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(value.text));
            else if (value.kind == ViVOROValue::Kind::Int)
                rb = OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<std::int32_t>(value.integer));
            else
                return -1;
            break;
        case OdResBuf::kRtInt16:
        case OdResBuf::kRtInt32:
        case 280:
        case 290: {
            // A number the variable cannot hold is refused, as SETVAR refuses it.
            const bool isUnsigned =
                type == OdResBuf::kRtInt32 && std::holds_alternative<std::int64_t>(current->value());
            // A 32-bit item that holds a 64-bit integer is an unsigned variable. For it the real
            // 3000000000.0 is taken, while 2.5, -1.0 and anything above 2^32-1 are refused; a
            // signed variable takes no reals at all.
            std::int64_t whole = 0;
            if (value.kind == ViVOROValue::Kind::Int)
                whole = value.integer;
            else if (isUnsigned && value.kind == ViVOROValue::Kind::Real && value.real == std::floor(value.real) &&
                     value.real >= 0.0 && value.real <= 4294967295.0)
                // (getvar) hands an unsigned value past 2^31-1 out as a real;
                // it goes back in the same way.
                whole = static_cast<std::int64_t>(value.real);
            else
                return -1;
            // A boolean takes only 0 and 1. For the other types VariableWholeNumber() builds the
            // buffer from the current value's type, and null from it means that the number does
            // not fit.
            if (type == 290) {
                if (whole != 0 && whole != 1)
                    return -1;
                rb->setBool(whole == 1);
            } else if ((rb = VariableWholeNumber(*current, whole)).isNull()) {
                return -1;
            }
            break;
        }
        case OdResBuf::kRtDouble:
        case OdResBuf::kRtAngle:
        case OdResBuf::kRtOrient:
            if (!NumberOf(value, number))
                return -1;
            rb->setDouble(number);
            break;
        case OdResBuf::kRtString:
            if (value.kind != ViVOROValue::Kind::String)
                return -1;
            rb->setString(OdString(value.text));
            break;
        case OdResBuf::kRtPoint:
        case OdResBuf::kRtPoint3d: {
            double c[3] = {0.0, 0.0, 0.0};
            // Two coordinates suffice for either type. For a 3D point a missing z stays 0.0, so (1
            // 2) sets 1,2,0; a 2D point refuses a third coordinate.
            const size_t wanted = type == OdResBuf::kRtPoint ? 2 : 3;
            if (value.kind != ViVOROValue::Kind::List || value.items.size() < 2 || value.items.size() > wanted)
                return -1;
            for (size_t i = 0; i < value.items.size(); ++i)
                if (!NumberOf(value.items[i], c[i]))
                    return -1;
            if (type == OdResBuf::kRtPoint)
                rb->setPoint2d(OdGePoint2d(c[0], c[1]));
            else
                rb->setPoint3d(OdGePoint3d(c[0], c[1], c[2]));
            break;
        }
        default:
            return -1;
        }
        // Direction 1 goes from shown to stored form and must come before the setter. For a colour
        // it also replaces the text or index put in the buffer above.
        if (entry->mapper != nullptr)
            entry->mapper(drawing, rb.get(), 1);
        entry->setter(drawing, rb.get());
        return 0;
    } catch (const OdError&) {
        return -1;
    }
}

void* CViVOROKernelImpl::LoadLibrary(const std::u16string& path)
{
    // Only what the engine names by an absolute path that is already resolved:
    // no search path, no working folder, no link to somewhere else.
    const QString file = QString::fromStdU16String(path);
    const QFileInfo info(file);
    if (!info.isAbsolute() || !info.exists() || info.canonicalFilePath() != QDir::cleanPath(file))
        return nullptr;
    // RTLD_NOW resolves every symbol at once, so a library with an unresolved one gives null here
    // instead of failing at a later call. RTLD_LOCAL keeps its symbols from being used by
    // libraries loaded afterwards.
    return dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
}

int CViVOROKernelImpl::GetLanguage()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->getLANGUAGE() : 0;
}

int CViVOROKernelImpl::GetErrno()
{
    CZrDatabase* database = ProgramDatabaseOf(m_document.GetZrDatabase().get());
    return database ? database->GetERRNO() : kNoDatabaseErrno;
}

void CViVOROKernelImpl::SetErrno(int value)
{
    // Without a program database the value is dropped, and GetErrno() keeps answering its fixed
    // number.
    if (CZrDatabase* database = ProgramDatabaseOf(m_document.GetZrDatabase().get()))
        database->SetERRNO(static_cast<short>(value));
}

int CViVOROKernelImpl::RunCommandList(const std::vector<ViVOROValue>& list)
{
    // Each item is one token of its own: a name with blanks or ";" stays one
    // answer and cannot add commands.
    OdResBufPtr head;
    OdResBufPtr tail;
    // Builds a chain in list order, with head kept for the call and tail for appending. A list of
    // "LINE", (0 0), (5 5) and nil gives the tokens "LINE", "0,0", "5,5" and an empty one, which
    // stands for Enter.
    for (const ViVOROValue& item : list) {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(TokenText(item).str()));
        if (head.isNull())
            head = rb;
        else
            tail->setNext(rb.get());
        tail = rb;
    }
    // An empty list runs nothing and counts as success.
    if (head.isNull())
        return 0;
    CZrExpressionParserData options;
    OdResBufPtr result = RunExpression(true, &m_document, &options, head);
    // No result at all is treated as an error. Cancel and done get codes of their own, so the
    // engine can tell a cancelled command from a failed one.
    const int code = result.isNull() ? OdRoadResult::kError : result->restype();
    switch (code) {
    case OdRoadResult::kNormal:
        return 0;
    case OdRoadResult::kDone:
        return -3;
    case OdRoadResult::kCancel:
        return -1000;
    default:
        return -1;
    }
}

int CViVOROKernelImpl::IsNotHelpFile(const std::u16string& path)
{
    // The answer is inverted: 0 for a help file, 1 for anything else. Only the name's last suffix
    // counts, in any case, so "Manual.HLP" gives 0 whether or not the file exists.
    return QFileInfo(QString::fromStdU16String(path)).suffix().compare(QLatin1String("hlp"), Qt::CaseInsensitive) == 0
               ? 0
               : 1;
}

int CViVOROKernelImpl::GetPath(int code, char16_t* buffer, int size)
{
    QString answer;
    // These two codes mean the program's own folder; others go to the environment's callback.
    // Without a callback the answer stays empty, and the engine receives an empty string together
    // with 0.
    if (code == 0 || code == 8) {
        answer = CZrUtils::applicationDirPath().toQString();
    } else if (const auto& locate = m_document.GetEnvironment().fileLocation) {
        answer = locate(code).toQString();
    }
    // The engine's paths use backslashes, a root "/" stays as it is.
    if (answer != QLatin1String("/"))
        answer.replace(QLatin1Char('/'), QLatin1Char('\\'));
    CopyTo(answer.toStdU16String(), buffer, size);
    return 0;
}

int CViVOROKernelImpl::Alert(const std::u16string& text)
{
    // The LISP program composed the text; it is shown as it stands.
    m_document.WriteLineToCommandWindow(CZrString(text));
    return -1;
}

int CViVOROKernelImpl::Print(const std::u16string& text)
{
    if (text.empty())
        return 0;
    // Spaces are replaced in the raw text, before encoding, so that KeepSpaces() sees the
    // characters and line breaks as the routine printed them.
    CZrString encoded(KeepSpaces(text));
    encoded.EncodeHTML();
    m_document.WriteToCommandWindow(encoded);
    return 0;
}
