/*
 * Serves add-ons with LISP calls, return values, application loading, system variables and
 * expression evaluation for one document. LISP data travels as result-buffer lists, which
 * ReadValues and AppendValue turn into ViVOROValue and back. The narrow methods convert their
 * arguments and forward to the wide ones, which reset ERRNO and pass engine calls to the Engine
 * methods. AttachDocument has to set m_document first: without it Engine and GetDatabaseIfAny
 * return null, and the calls that need them fail.
 */
#include "addon_api/CHRTWrapper.h"
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTTableUtils.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "documents/ProgramDatabase.h"
#include "input/CZrUserIOImpl.h"
#include "input/CZrUserImageTracker.h"
#include "platform/drawing/VariableWholeNumber.h"
#include "platform/commandsbase/CZrSetVarValidator.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrHRTDialogs.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/lisp/ViVOROInterface.h"

#include <QCoreApplication>

#include <cstdint>
#include <new>
#include <utility>

namespace {

std::u16string Wide(const char16_t* text)
{
    // A std::u16string must not be built from a null pointer, so null becomes an empty string
    // here.
    return text ? std::u16string(text) : std::u16string();
}

std::u16string Wide(const char* text)
{
    return HrtNarrowToString(text).toStdU16String();
}

// A LISP value as a list of records: numbers, texts, T and nil as single
// records, a list between list begin and end.
int AppendValue(hrt_resbufW*& list, const ViVOROValue& value)
{
    switch (value.kind) {
    case ViVOROValue::Kind::Nil:
        return HrtAppendItemW(list, HRTRT_NIL, nullptr, 0, 0.0);
    case ViVOROValue::Kind::True:
        return HrtAppendItemW(list, HRTRT_T, nullptr, 0, 0.0);
    case ViVOROValue::Kind::Int: {
        // The smallest fitting record type is used: 32767 goes out as a short, 32768 as a long.
        if (value.integer >= INT16_MIN && value.integer <= INT16_MAX) {
            const int16_t small = static_cast<int16_t>(value.integer);
            return HrtAppendItemW(list, HRTRT_SHORT, &small, 0, 0.0);
        }
        return HrtAppendItemW(list, HRTRT_LONG, &value.integer, 0, 0.0);
    }
    case ViVOROValue::Kind::Real:
        return HrtAppendItemW(list, HRTRT_REAL, &value.real, 0, 0.0);
    case ViVOROValue::Kind::String:
    // A symbol leaves as plain text, so reading the list back with ReadValues gives a string and
    // not a symbol.
    case ViVOROValue::Kind::Symbol:
        return HrtAppendItemW(list, HRTRT_STR, value.text.c_str(), 0, 0.0);
    case ViVOROValue::Kind::List: {
        // A failure inside the list returns at once and leaves the records appended so far in
        // place. ListOfValues and ListOfValue free them.
        if (HrtAppendItemW(list, HRTRT_LB, nullptr, 0, 0.0) != 0)
            return -1;
        for (const ViVOROValue& item : value.items)
            if (AppendValue(list, item) != 0)
                return -1;
        return HrtAppendItemW(list, HRTRT_LE, nullptr, 0, 0.0);
    }
    }
    return -1;
}

// Values one after another as one list; null when a record cannot be made.
hrt_resbufW* ListOfValues(const std::vector<ViVOROValue>& values)
{
    hrt_resbufW* list = nullptr;
    for (const ViVOROValue& value : values)
        if (AppendValue(list, value) != 0) {
            HrtFreeListW(list);
            return nullptr;
        }
    return list;
}

ViVOROValue Real(double value)
{
    return ViVOROValue::Real(value);
}

// Records back to one LISP value; a list of several records is a LISP list.
// False for records that carry nothing LISP can hold or unbalanced lists.
bool ReadValues(const hrt_resbufW*& item, std::vector<ViVOROValue>& values, bool nested)
{
    // The cursor is passed by reference, so a nested call leaves it on the closing record and the
    // loop's own step moves past that. For the records begin, 1, 2, end, 3 the outer call meets
    // the begin, the nested call collects 1 and 2, and the outer call goes on with 3, which gives
    // two values: the list (1 2) and 3.
    for (; item != nullptr; item = item->rbnext) {
        ViVOROValue value;
        switch (HrtGroupCodeType(item->restype)) {
        case HRTRT_LE:
            // An end record closes a nested list; at the top level it has no partner, so the whole
            // read fails.
            return nested;
        case HRTRT_LB: {
            value.kind = ViVOROValue::Kind::List;
            item = item->rbnext;
            if (!ReadValues(item, value.items, true) || item == nullptr)
                return false;
            break;
        }
        // Void and nil records both leave the value as constructed, so LISP sees no difference
        // between them.
        case HRTRT_NIL:
        case HRTRT_VOID:
            break;
        case HRTRT_T:
            value.kind = ViVOROValue::Kind::True;
            break;
        case HRTRT_SHORT:
            value = ViVOROValue::Int(item->resval.rint);
            break;
        case HRTRT_LONG:
            value = ViVOROValue::Int(item->resval.rlong);
            break;
        case HRTRT_REAL:
        case HRTRT_ANGLE:
        case HRTRT_ORINT:
            value = Real(item->resval.rreal);
            break;
        case HRTRT_STR:
            value = ViVOROValue::String(Wide(item->resval.rstring));
            break;
        case HRTRT_POINT:
        // A point becomes a list of reals, two for a 2D point and three for a 3D one.
        case HRTRT_3DPOINT:
            value.kind = ViVOROValue::Kind::List;
            value.items = {Real(item->resval.rpoint[0]), Real(item->resval.rpoint[1])};
            if (HrtGroupCodeType(item->restype) == HRTRT_3DPOINT)
                value.items.push_back(Real(item->resval.rpoint[2]));
            break;
        default:
            return false;
        }
        values.push_back(std::move(value));
    }
    // Running out of records is the normal end at the top level, but inside a list it means that
    // the end record is absent.
    return !nested;
}

// A list an add-on hands the engine as one LISP value: a single record is
// that value, several make a LISP list. False for records LISP cannot hold.
bool ValueOfList(const hrt_resbufW* list, ViVOROValue& value)
{
    std::vector<ViVOROValue> values;
    const hrt_resbufW* cursor = list;
    if (!ReadValues(cursor, values, false))
        return false;
    // With no records at all, value keeps what the caller put into it and the result is still
    // true.
    if (values.size() == 1) {
        value = std::move(values.front());
    } else if (!values.empty()) {
        value.kind = ViVOROValue::Kind::List;
        value.items = std::move(values);
    }
    return true;
}

// A value the engine gave as a new list for the caller; false without memory.
bool ListOfValue(const ViVOROValue& value, hrt_resbufW*& list)
{
    list = nullptr;
    if (AppendValue(list, value) == 0)
        return true;
    HrtFreeListW(list);
    list = nullptr;
    return false;
}

// A result handed back as the engine's 16 bits, sign-extended.
int32_t Engine16(int result)
{
    // Values from -32768 to 32767 pass unchanged; above that the sign bit takes over, so 65535
    // becomes -1 and 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(result & 0xffff));
}

OdSysVarInfoPtr VariableEntry(const OdString& name)
{
    // Null comes back when there is no variable dictionary or when the name has no entry of this
    // class, so callers test one pointer for both cases.
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    return dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(name).get());
}

} // namespace

// Construction stores the owner but attaches nothing; the dialogs object is made later, in
// AttachDocument.
CHRTWrapper::CHRTWrapper(CZrDocumentImpl& document, const AddOnInterfaceEnvironment& environment)
    : m_owner(document), m_environment(environment)
{}

CHRTWrapper::~CHRTWrapper()
{
    // The exchange empties the member first, so the loop walks a list of its own whatever
    // ReleaseImageTracker does to m_imageTrackers.
    for (CZrUserImageTracker* tracker : std::exchange(m_imageTrackers, {}))
        ReleaseImageTracker(tracker);
    if (m_dialogs != nullptr && m_environment.deleteDialogs)
        m_environment.deleteDialogs(m_dialogs);
}

CZrAPI* CHRTWrapper::Destroy(unsigned flags)
{
    // The destructor runs on each call, while the memory is freed only when bit 0 is set: flags 1
    // and 3 free it, 0 and 2 leave it to the caller. The returned pointer must not be used as an
    // object afterwards.
    this->~CHRTWrapper();
    if (flags & 1u)
        ::operator delete(this);
    return this;
}

void CHRTWrapper::AttachDocument(CZrDocument* document)
{
    // Only the owning document can be attached. Null or a different document counts as detaching
    // and takes the clean-up path below.
    m_document = document == &m_owner ? &m_owner : nullptr;
    // The dialogs object is made on the first attach and kept when the same document is attached
    // again.
    if (m_document != nullptr && m_dialogs == nullptr && m_environment.createDialogs)
        m_dialogs = m_environment.createDialogs();
    if (m_dialogs != nullptr)
        m_dialogs->SetDocument(m_document);
    if (m_document == nullptr) {
        // Detached, the object keeps no sets (their names die with the drawing),
        // no table ids and no dialogs object.
        m_selectionSets.Clear();
        ForgetTables();
        if (m_dialogs != nullptr) {
            // The links back to this object are cut before the dialogs object is deleted, so its
            // deletion finds no pointer to the interface or its images.
            m_dialogs->SetLispData(nullptr);
            m_dialogs->SetImages(nullptr);
            m_dialogs->SetInterface(nullptr);
            if (m_environment.deleteDialogs)
                m_environment.deleteDialogs(m_dialogs);
            m_dialogs = nullptr;
        }
        return;
    }
    if (m_dialogs != nullptr) {
        // The engine keeps no dialog data of its own; the images are this
        // object's collection.
        m_dialogs->SetLispData(nullptr);
        m_dialogs->SetImages(GetImages());
        m_dialogs->SetInterface(this);
    }
}

CZrDocument* CHRTWrapper::GetDocument()
{
    return m_document;
}

OdDbDatabase* CHRTWrapper::GetDatabase()
{
    return GetDatabaseIfAny();
}

OdDbDatabase* CHRTWrapper::GetDatabaseIfAny()
{
    // A null result covers both a detached object and a document database of another class, so
    // callers need a single test.
    return m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr;
}

void CHRTWrapper::ResetErrno()
{
    // Public calls reset ERRNO on entry, so that a value read after a call belongs to that call.
    // While detached there is no database to hold it and nothing happens.
    if (m_document == nullptr)
        return;
    if (CZrDatabase* database = ProgramDatabaseOf(m_document->GetZrDatabase().get()))
        database->SetERRNO(0);
}

void CHRTWrapper::SetErrno(int value)
{
    if (m_document == nullptr)
        return;
    if (CZrDatabase* database = ProgramDatabaseOf(m_document->GetZrDatabase().get()))
        database->SetERRNO(static_cast<short>(value));
}

OdDbObjectId CHRTWrapper::GetLastEntity()
{
    // This goes through m_owner and not m_document, so the last entity can be read and set while
    // the object is detached.
    return m_owner.GetDocumentDatabaseReactor().LastAppendedEntity();
}

void CHRTWrapper::SetLastEntity(const OdDbObjectId& id)
{
    m_owner.GetDocumentDatabaseReactor().SetLastAppendedEntity(id);
}

void CHRTWrapper::SetLastInputText(const OdString& text)
{
    if (m_document != nullptr)
        m_document->GetInputEngine().GetLastInputRef() = CZrString(text.c_str());
}

void CHRTWrapper::StartUndoRecord()
{
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return;
    // A running command (other than a LISP-defined one) groups its own changes.
    if (m_document->GetContext().HasCommand() && !m_document->GetContext().HasLISP())
        return;
    // The flag makes later changes share the record already started; a new one begins only after
    // ResetUndoRecord or ResetUndoRecord2 has cleared it.
    if (m_undoRecord)
        return;
    // The flag is set before the call, so a throw from startUndoRecord is swallowed and not tried
    // again at the next change. The change itself still goes ahead without a new record.
    m_undoRecord = true;
    try {
        database->startUndoRecord();
    } catch (...) {
    }
}

void CHRTWrapper::ResetUndoRecord()
{
    m_undoRecord = false;
}

void CHRTWrapper::ResetUndoRecord2()
{
    m_undoRecord = false;
}

// ---- the LISP engine

ViVOROEngine* CHRTWrapper::Engine() const
{
    return m_document ? m_document->GetLISPKernel().TakeEngine() : nullptr;
}

int32_t CHRTWrapper::EngineNamePair(const char16_t* a, const char16_t* b, const int32_t* number)
{
    // With a number: one external function under a global and a local name;
    // without: both names dropped again.
    ViVOROEngine* engine = Engine();
    // The engine may throw, and the result goes back to an add-on, so an exception ends here as
    // HRT_ERROR. The other Engine methods follow the same rule.
    try {
        if (engine == nullptr)
            return HRT_ERROR;
        return number ? engine->defineExternalPair(Wide(a), Wide(b), *number)
                      : engine->undefineExternalPair(Wide(a), Wide(b));
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineNameNumber(const char16_t* name, int32_t number)
{
    ViVOROEngine* engine = Engine();
    try {
        return engine ? engine->defineExternal(Wide(name), number) : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineName(const char16_t* name)
{
    ViVOROEngine* engine = Engine();
    try {
        return engine ? engine->undefineExternal(Wide(name)) : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineAddOnDll(const char16_t* file, int32_t flag)
{
    ViVOROEngine* engine = Engine();
    if (engine == nullptr)
        return HRT_ERROR;
    try {
        // Only 1 means load; any other flag unloads. LoadAddOnDllW passes 1 and UnloadAddOnDllW
        // passes 0.
        return flag == 1 ? engine->loadAddOn(Wide(file)) : engine->unloadAddOn(Wide(file));
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineLoadLispFile(const char16_t* file)
{
    ViVOROEngine* engine = Engine();
    try {
        return engine ? engine->loadFile(Wide(file)) : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

hrt_resbufW* CHRTWrapper::EngineStateList()
{
    // The external functions the calling add-on defined, each a (name code) list.
    return EngineValues(&ViVOROEngine::externalFunctions);
}

hrt_resbufW* CHRTWrapper::EngineCurrentList()
{
    return EngineValues(&ViVOROEngine::currentArguments);
}

hrt_resbufW* CHRTWrapper::EngineValues(int (ViVOROEngine::*hand)(std::vector<ViVOROValue>&))
{
    // The member pointer chooses which values the engine hands over, so the state list and the
    // current list share one error path. A null list can mean no engine, a refusal, an exception,
    // no memory or simply no values; the caller cannot tell these apart.
    ViVOROEngine* engine = Engine();
    std::vector<ViVOROValue> values;
    try {
        if (engine == nullptr || (engine->*hand)(values) != HRT_NORM)
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    return ListOfValues(values);
}

int32_t CHRTWrapper::EngineSetReturnValue(hrt_resbufW* list)
{
    ViVOROEngine* engine = Engine();
    if (engine == nullptr) {
        // The list belongs to this method from the moment of the call, so it is freed on this
        // early exit as well.
        HrtFreeListW(list);
        return HRT_ERROR;
    }
    // The engine takes the list: it is read here and freed.
    std::vector<ViVOROValue> values;
    const hrt_resbufW* cursor = list;
    const bool readable = ReadValues(cursor, values, false);
    // The values read so far are copies, so the list can be freed before the outcome is tested,
    // once for success and failure alike.
    HrtFreeListW(list);
    if (!readable)
        return HRT_ERROR;
    ViVOROValue value;
    // One top-level value is returned as itself and several as one list: a record 5 gives 5, the
    // records 5 and 6 give (5 6). With none, value stays as constructed.
    if (values.size() == 1) {
        value = values.front();
    } else if (!values.empty()) {
        value.kind = ViVOROValue::Kind::List;
        value.items = std::move(values);
    }
    try {
        return engine->setReturnValue(value);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineInvokeList(hrt_resbufW* list, hrt_resbufW** result)
{
    ViVOROEngine* engine = Engine();
    // The result pointer is required, since an invocation always has a value to hand back. The
    // argument list stays with the caller on every path.
    if (engine == nullptr || result == nullptr)
        return HRT_ERROR;
    *result = nullptr;
    // The call is a list: the function's name first, then its arguments.
    std::vector<ViVOROValue> call;
    const hrt_resbufW* cursor = list;
    if (!ReadValues(cursor, call, false))
        return HRT_ERROR;
    try {
        ViVOROValue value;
        // A code other than HRT_NORM is passed on unchanged and leaves *result null, so the caller
        // has a list to free only after success.
        const int code = engine->invokeList(call, value);
        if (code != HRT_NORM)
            return code;
        return ListOfValue(value, *result) ? HRT_NORM : HRT_NOMEM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineGetNamedValue(const char16_t* name, hrt_resbufW** value)
{
    ViVOROEngine* engine = Engine();
    // The null tests come before *value is written. After that the output stays null unless the
    // engine finds the name and a list can be built.
    if (engine == nullptr || name == nullptr || value == nullptr)
        return HRT_ERROR;
    *value = nullptr;
    try {
        ViVOROValue held;
        const int code = engine->getNamedValue(Wide(name), held);
        if (code != HRT_NORM)
            return code;
        return ListOfValue(held, *value) ? HRT_NORM : HRT_NOMEM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineSetNamedValue(const char16_t* name, hrt_resbufW* value)
{
    ViVOROEngine* engine = Engine();
    if (engine == nullptr || name == nullptr)
        return HRT_ERROR;
    // The list stays the caller's; the engine keeps a value of its own.
    ViVOROValue given;
    // Records that LISP cannot hold are refused before the engine is called, so the name keeps its
    // earlier value.
    if (!ValueOfList(value, given))
        return HRT_ERROR;
    try {
        return engine->setNamedValue(Wide(name), given);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::LispNamePairA(const char* a, const char* b)
{
    // The strings made by Wide live until the end of the full expression, so the pointers stay
    // valid throughout the wide call. The other narrow methods rely on this too.
    return LispNamePairW(Wide(a).c_str(), Wide(b).c_str());
}

int32_t CHRTWrapper::LispNamePairW(const char16_t* a, const char16_t* b)
{
    ResetErrno();
    if (Engine() == nullptr)
        return HRT_ERROR;
    // The null number is what makes EngineNamePair drop both names; LispNamePairNumberW passes an
    // address to define them.
    return Engine16(EngineNamePair(a, b, nullptr));
}

int32_t CHRTWrapper::LispNamePairNumberA(const char* a, const char* b, int32_t number)
{
    return LispNamePairNumberW(Wide(a).c_str(), Wide(b).c_str(), number);
}

int32_t CHRTWrapper::LispNamePairNumberW(const char16_t* a, const char16_t* b, int32_t number)
{
    ResetErrno();
    if (Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineNamePair(a, b, &number));
}

int32_t CHRTWrapper::LispInvokeListA(hrt_resbufA* list, hrt_resbufA** result)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    hrt_resbufW* wideResult = nullptr;
    // A null result is passed on as null, so that the wide call refuses it just as it would for a
    // wide caller. Both wide lists belong to this method and are freed here, whatever the code.
    const int32_t code = LispInvokeListW(wide, result != nullptr ? &wideResult : nullptr);
    HrtFreeListW(wide);
    if (result != nullptr)
        *result = HrtConvertListToA(wideResult);
    HrtFreeListW(wideResult);
    return code;
}

int32_t CHRTWrapper::LispInvokeListW(hrt_resbufW* list, hrt_resbufW** result)
{
    ResetErrno();
    return Engine16(EngineInvokeList(list, result));
}

hrt_resbufA* CHRTWrapper::LispStateListA()
{
    hrt_resbufW* wide = LispStateListW();
    // The narrow list is a separate conversion, so the wide one is freed here and the caller frees
    // only what it receives.
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return narrow;
}

hrt_resbufW* CHRTWrapper::LispStateListW()
{
    ResetErrno();
    return EngineStateList();
}

int32_t CHRTWrapper::LispGetNamedValueA(const char* name, hrt_resbufA** value)
{
    hrt_resbufW* wide = nullptr;
    const int32_t code = LispGetNamedValueW(Wide(name).c_str(), value != nullptr ? &wide : nullptr);
    if (value != nullptr)
        *value = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return code;
}

int32_t CHRTWrapper::LispGetNamedValueW(const char16_t* name, hrt_resbufW** value)
{
    ResetErrno();
    return Engine16(EngineGetNamedValue(name, value));
}

int32_t CHRTWrapper::LispSetNamedValueA(const char* name, hrt_resbufA* value)
{
    hrt_resbufW* wide = HrtConvertListToW(value);
    const int32_t code = LispSetNamedValueW(Wide(name).c_str(), wide);
    // The engine keeps a value of its own and does not take this list, so the converted copy has
    // to be freed here, unlike a list given to GiveBack.
    HrtFreeListW(wide);
    return code;
}

int32_t CHRTWrapper::LispSetNamedValueW(const char16_t* name, hrt_resbufW* value)
{
    ResetErrno();
    return Engine16(EngineSetNamedValue(name, value));
}

int32_t CHRTWrapper::LispNameNumberA(const char* name, int32_t number)
{
    return LispNameNumberW(Wide(name).c_str(), number);
}

int32_t CHRTWrapper::LispNameNumberW(const char16_t* name, int32_t number)
{
    ResetErrno();
    if (Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineNameNumber(name, number));
}

int32_t CHRTWrapper::LispNameA(const char* name)
{
    return LispNameW(Wide(name).c_str());
}

int32_t CHRTWrapper::LispNameW(const char16_t* name)
{
    ResetErrno();
    if (Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineName(name));
}

int32_t CHRTWrapper::LoadLispFileW(const char16_t* file)
{
    ResetErrno();
    if (Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineLoadLispFile(file));
}

int32_t CHRTWrapper::LoadAddOnDllA(const char* file)
{
    return LoadAddOnDllW(Wide(file).c_str());
}

int32_t CHRTWrapper::LoadAddOnDllW(const char16_t* file)
{
    ResetErrno();
    if (m_document == nullptr || Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineAddOnDll(file, 1));
}

int32_t CHRTWrapper::UnloadAddOnDllA(const char* file)
{
    return UnloadAddOnDllW(Wide(file).c_str());
}

int32_t CHRTWrapper::UnloadAddOnDllW(const char16_t* file)
{
    ResetErrno();
    if (m_document == nullptr || Engine() == nullptr)
        return HRT_ERROR;
    return Engine16(EngineAddOnDll(file, 0));
}

hrt_resbufA* CHRTWrapper::LispCurrentListA()
{
    hrt_resbufW* wide = LispCurrentListW();
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return narrow;
}

hrt_resbufW* CHRTWrapper::LispCurrentListW()
{
    ResetErrno();
    return EngineCurrentList();
}

int32_t CHRTWrapper::GiveBack(hrt_resbufW* list)
{
    // A null list means that the record could not be made, hence HRT_NOMEM. Any other list is
    // consumed by EngineSetReturnValue, so the Return methods must not touch or free it after this
    // call.
    if (list == nullptr)
        return HRT_NOMEM;
    return Engine16(EngineSetReturnValue(list));
}

int32_t CHRTWrapper::ReturnShort(int16_t value)
{
    ResetErrno();
    hrt_resbufW* list = nullptr;
    // The append result is not tested, because GiveBack reports a list that stayed null.
    // ReturnReal and ReturnPoint work the same way.
    HrtAppendItemW(list, HRTRT_SHORT, &value, 0, 0.0);
    return GiveBack(list);
}

int32_t CHRTWrapper::ReturnReal(double value)
{
    ResetErrno();
    hrt_resbufW* list = nullptr;
    HrtAppendItemW(list, HRTRT_REAL, &value, 0, 0.0);
    return GiveBack(list);
}

int32_t CHRTWrapper::ReturnPoint(const double* point)
{
    ResetErrno();
    if (point == nullptr)
        return HRT_ERROR;
    hrt_resbufW* list = nullptr;
    // The record is a 3D point, so the caller's array must hold three doubles.
    HrtAppendItemW(list, HRTRT_3DPOINT, point, 0, 0.0);
    return GiveBack(list);
}

int32_t CHRTWrapper::ReturnNil()
{
    ResetErrno();
    return GiveBack(HrtNewRecordW(HRTRT_NIL));
}

int32_t CHRTWrapper::ReturnTrue()
{
    ResetErrno();
    return GiveBack(HrtNewRecordW(HRTRT_T));
}

int32_t CHRTWrapper::ReturnVoid()
{
    ResetErrno();
    // ReadValues treats a void record like a nil one, so the engine receives the same value as
    // from ReturnNil.
    return GiveBack(HrtNewRecordW(HRTRT_VOID));
}

int32_t CHRTWrapper::ReturnStringA(const char* text)
{
    return ReturnStringW(Wide(text).c_str());
}

int32_t CHRTWrapper::ReturnStringW(const char16_t* text)
{
    ResetErrno();
    hrt_resbufW* list = nullptr;
    if (HrtAppendItemW(list, HRTRT_STR, text ? text : u"", 0, 0.0) != 0)
        return HRT_NOMEM;
    return GiveBack(list);
}

int32_t CHRTWrapper::ReturnListW(hrt_resbufW* list)
{
    ResetErrno();
    hrt_resbufW* copy = nullptr;
    // The copy is wrapped in its own begin and end records, so even one value comes back as a
    // list: a single short 7 becomes (7). The caller's list is only read and stays the caller's to
    // free.
    if (HrtAppendItemW(copy, HRTRT_LB, nullptr, 0, 0.0) != 0)
        return HRT_NOMEM;
    bool any = false;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        const int type = item->restype;
        // Records outside these type ranges are left out without an error, so a mixed list keeps
        // its usable items in their order.
        const bool accepted =
            (type >= HRTRT_REAL && type <= HRTRT_LONG) || (type >= HRTRT_LB && type <= HRTRT_NIL) || type == HRTRT_T;
        if (!accepted)
            continue;
        any = true;
        // Text is appended from the string pointer itself, other types from the address of the
        // value union, because that is how HrtAppendItemW is given its data throughout this code.
        const void* value = HrtIsTextType(type) ? static_cast<const void*>(item->resval.rstring)
                                                : static_cast<const void*>(&item->resval);
        if (HrtAppendItemW(copy, item->restype, value, 0, item->resval.rpoint[2]) != 0) {
            HrtFreeListW(copy);
            return HRT_NOMEM;
        }
    }
    // When nothing was accepted the copy holds only its begin record. It is dropped and nil is
    // returned, so an empty or null list also becomes nil.
    if (!any) {
        HrtFreeListW(copy);
        return ReturnNil();
    }
    if (HrtAppendItemW(copy, HRTRT_LE, nullptr, 0, 0.0) != 0) {
        HrtFreeListW(copy);
        return HRT_NOMEM;
    }
    return GiveBack(copy);
}

int32_t CHRTWrapper::ReturnResBufW(hrt_resbufW* list)
{
    ResetErrno();
    if (list == nullptr)
        return HRT_ERROR;
    // A deep copy: chunks and 5023 pointers are copied too, so the caller's list
    // stays the caller's to free.
    hrt_resbufW* copy = nullptr;
    // Unlike ReturnListW this adds no enclosing list and leaves out no records: one record comes
    // back as itself, and a type that ReadValues does not know makes the whole return fail.
    const int32_t result = HrtDuplicateListW(list, copy);
    if (result != HRT_NORM)
        return result;
    return GiveBack(copy);
}

int32_t CHRTWrapper::LoadApplicationA(const char* file)
{
    return LoadApplicationW(Wide(file).c_str());
}

int32_t CHRTWrapper::LoadApplicationW(const char16_t* file)
{
    ResetErrno();
    // Loading is done by a callback of the environment, and an interface without one refuses. The
    // null test on file serves wide callers; the narrow method passes a c_str(), which is never
    // null.
    if (m_document == nullptr || !m_environment.loadApplication || file == nullptr)
        return HRT_ERROR;
    try {
        return m_environment.loadApplication(m_document, QString::fromStdU16String(file)) ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::UnloadApplicationA(const char* file)
{
    return UnloadApplicationW(Wide(file).c_str());
}

int32_t CHRTWrapper::UnloadApplicationW(const char16_t* file)
{
    ResetErrno();
    if (m_document == nullptr || !m_environment.unloadApplication || file == nullptr)
        return HRT_ERROR;
    try {
        return m_environment.unloadApplication(m_document, QString::fromStdU16String(file)) ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

// ---- commands and variables

int32_t CHRTWrapper::RegAppA(const char* name)
{
    return RegAppW(Wide(name).c_str());
}

int32_t CHRTWrapper::RegAppW(const char16_t* name)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || name == nullptr)
        return HRT_ERROR;
    // Names are upper-cased for both the lookup and the stored record, so "MyApp" and "MYAPP"
    // count as duplicates.
    const OdString upper(QString::fromStdU16String(name).toUpper().toStdU16String());
    try {
        // safeOpenObject throws when the table cannot be opened, so there is no null test here and
        // the outer catch turns the failure into HRT_ERROR.
        OdDbSymbolTablePtr table = database->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
        if (table->has(upper)) {
            SetErrno(AddOnErrno::kDuplicate);
            return HRT_ERROR;
        }
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
        if (record.isNull()) {
            SetErrno(AddOnErrno::kNoMemory);
            return HRT_NOMEM;
        }
        // The inner try separates a name that the record refuses from other failures, so it can
        // set an ERRNO of its own.
        try {
            record->setName(upper);
        } catch (const OdError&) {
            SetErrno(AddOnErrno::kRefused);
            return HRT_ERROR;
        }
        // Started only after the duplicate and name checks, so a refused registration opens no
        // undo record.
        StartUndoRecord();
        if (table->add(record.get()).isNull()) {
            SetErrno(AddOnErrno::kNotAdded);
            return HRT_ERROR;
        }
        return HRT_NORM;
    } catch (const std::bad_alloc&) {
        SetErrno(AddOnErrno::kNoMemory);
        return HRT_NOMEM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::SetVariableA(const char* name, hrt_resbufA* value)
{
    if (value == nullptr)
        return SetVariableW(Wide(name).c_str(), nullptr);
    // Only the first item counts; its link is ignored.
    hrt_resbufA* next = value->rbnext;
    value->rbnext = nullptr;
    hrt_resbufW* wide = HrtConvertListToW(value);
    // The caller's link is put back right after the conversion and before the variable is set, so
    // the list is whole again on every later path.
    value->rbnext = next;
    const int32_t result = SetVariableW(Wide(name).c_str(), wide);
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::SetVariableW(const char16_t* name, hrt_resbufW* value)
{
    ResetErrno();
    OdResBufPtr chain;
    // The conversion runs before the other checks, so its own error code reaches the caller even
    // when there is no database.
    const int32_t converted = ConvertToResBufChain(value, chain);
    if (converted != HRT_NORM)
        return converted;
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || name == nullptr || chain.isNull())
        return HRT_ERROR;
    const QString upper = QString::fromStdU16String(name).toUpper();
    const OdString key(upper.toStdU16String());
    OdSysVarInfoPtr entry = VariableEntry(key);
    if (entry.isNull())
        return HRT_ERROR;
    try {
        OdResBufPtr current = database->getSysVar(key);
        if (current.isNull())
            return HRT_ERROR;
        // An entry without a setter is read only. The user gets a message, and the caller gets
        // HRTRT_NIL instead of HRT_ERROR, so the two cases can be told apart.
        if (entry->setter == nullptr) {
            const QString text = QCoreApplication::translate("CZrAPIImpl", "%1 is read only.\n").arg(upper);
            m_owner.WriteLineToCommandWindow(CZrString(text));
            return HRTRT_NIL;
        }
        // The commands layer judges the value by the variable's own rules.
        CZrSetVarValidator* validator = CZrSetVarValidator::GetValidator();
        if (validator == nullptr || !validator->IsValid(key, chain.get(), database))
            return HRT_ERROR;
        // The new value takes the type of the current one, not that of the add-on's record. For a
        // yes/no variable any nonzero number becomes true, and a 2D point variable drops the z it
        // is given.
        OdResBufPtr next = OdResBuf::newRb(current->restype());
        switch (current->restype()) {
        case OdResBuf::kRtInt16:
        case 280:
            // A number the variable cannot hold is refused, not cut to its width.
            next = VariableWholeNumber(*current, chain->getInt32());
            if (next.isNull())
                return HRT_ERROR;
            break;
        case OdResBuf::kRtInt32:
            next->setInt32(chain->getInt32());
            break;
        case 290:
            next->setBool(chain->getInt32() != 0);
            break;
        case OdResBuf::kRtDouble:
        case OdResBuf::kRtAngle:
        case OdResBuf::kRtOrient:
            next->setDouble(chain->getDouble());
            break;
        case OdResBuf::kRtString:
            next->setString(chain->getString());
            break;
        case OdResBuf::kRtPoint:
            next->setPoint2d(OdGePoint2d(chain->getPoint3d().x, chain->getPoint3d().y));
            break;
        case OdResBuf::kRtPoint3d:
            next->setPoint3d(chain->getPoint3d());
            break;
        default:
            // Types without a rule of their own take the converted chain as it stands.
            next = chain;
            break;
        }
        // The mapper is called with 1 for a value going in and with 0 in GetVariableW for one
        // coming out. It has to run before the comparison below, which needs both values in stored
        // form.
        if (entry->mapper != nullptr)
            entry->mapper(database, next.get(), 1);
        // The value the variable already holds: no undo record, no setter.
        if (*next == *current)
            return HRT_NORM;
        StartUndoRecord();
        database->setSysVar(key, next.get());
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::GetVariableW(const char16_t* name, hrt_resbufW* out)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || name == nullptr || out == nullptr)
        return HRT_ERROR;
    const OdString key(QString::fromStdU16String(name).toUpper().toStdU16String());
    try {
        OdResBufPtr value = database->getSysVar(key);
        OdSysVarInfoPtr entry = VariableEntry(key);
        if (value.isNull() || entry.isNull())
            return HRT_ERROR;
        // Read-only variables skip the mapper, so their value is handed out just as getSysVar gave
        // it.
        if (entry->setter != nullptr && entry->mapper != nullptr)
            entry->mapper(database, value.get(), 0);
        // Clearing the whole union first keeps bytes that a smaller type does not write from
        // showing old data; a 2D point, for example, leaves its third coordinate zero.
        std::memset(&out->resval, 0, sizeof(out->resval));
        switch (value->restype()) {
        case 280:
            out->restype = HRTRT_SHORT, out->resval.rint = value->getInt8();
            break;
        case 290:
            out->restype = HRTRT_SHORT, out->resval.rint = value->getBool() ? 1 : 0;
            break;
        case OdResBuf::kRtDouble:
        case OdResBuf::kRtAngle:
        case OdResBuf::kRtOrient:
            out->restype = HRTRT_REAL, out->resval.rreal = value->getDouble();
            break;
        case OdResBuf::kRtPoint: {
            const OdGePoint2d p = value->getPoint2d();
            out->restype = HRTRT_POINT;
            out->resval.rpoint[0] = p.x;
            out->resval.rpoint[1] = p.y;
            break;
        }
        case OdResBuf::kRtInt16:
            out->restype = HRTRT_SHORT, out->resval.rint = value->getInt16();
            break;
        case OdResBuf::kRtString:
            out->restype = HRTRT_STR;
            // The record gets its own copy of the text, because the buffer inside value goes away
            // when this method returns.
            out->resval.rstring = HrtCopyStringW(value->getString().c_str());
            break;
        case OdResBuf::kRtPoint3d: {
            const OdGePoint3d p = value->getPoint3d();
            out->restype = HRTRT_3DPOINT;
            out->resval.rpoint[0] = p.x;
            out->resval.rpoint[1] = p.y;
            out->resval.rpoint[2] = p.z;
            break;
        }
        case OdResBuf::kRtInt32:
            out->restype = HRTRT_LONG, out->resval.rlong = value->getInt32();
            break;
        case 330: { // a record by id: its name, or empty when it is none
            OdSmartPtr<OdDbSymbolTableRecord> record =
                OdDbSymbolTableRecord::cast(value->getObjectId(database).openObject(OdDb::kForRead));
            out->restype = HRTRT_STR;
            out->resval.rstring = HrtCopyStringW(record.isNull() ? u"" : record->getName().c_str());
            break;
        }
        case OdResBuf::kRtColor: {
            OdCmEntityColor color;
            // A true colour goes out as its full number in a long. ByLayer, ByBlock and indexed
            // colours go out as their index in a short, and any other colour method is refused.
            color.setColor(static_cast<std::uint32_t>(value->getColor()));
            if (color.isByColor()) {
                out->restype = HRTRT_LONG, out->resval.rlong = static_cast<std::int32_t>(color.color());
            } else if (color.isByLayer() || color.isByBlock() || color.isByACI()) {
                out->restype = HRTRT_SHORT, out->resval.rint = color.colorIndex();
            } else {
                return HRT_ERROR;
            }
            break;
        }
        default:
            return HRT_ERROR;
        }
        // The filled record stands alone; a link it had before the call is cut on success.
        out->rbnext = nullptr;
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

// ---- evaluation

namespace {

// One evaluation at a time in the whole process: an evaluation started from
// inside another (a hook, a reactor, another document) is refused.
int16_t EvaluationDepth = 0;

// Counts one running evaluation for as long as the object lives. The destructor lowers the count
// on every exit, exceptions included; otherwise one throw would block all later evaluations.
// Copying is disabled because a copy would lower the count twice for one raise.
struct EvaluationScope
{
    EvaluationScope() { ++EvaluationDepth; }
    ~EvaluationScope() { --EvaluationDepth; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;
};

} // namespace

int32_t CHRTWrapper::EvaluateExpression(const char16_t* text, hrt_resbufW** list)
{
    // This exit does not write to *list; EvaluateW has already set it to null.
    if (m_document == nullptr || !m_document->GetLISPKernel().HasEngine() || text == nullptr)
        return 0;
    try {
        CZrExpressionParserData options;
        options.Set(CZrExpressionParserData::SuppressCommandNames);
        // The arguments are pairs of type and value ended by HRTRT_NONE, so the text goes in as
        // one string record.
        OdResBufPtr result = RunExpressionArgs(true, m_document, &options, HRTRT_STR, text, HRTRT_NONE);
        if (list != nullptr) {
            *list = nullptr;
            // An empty or cancelled result leaves the list null, which is how the caller learns
            // that there is no value.
            if (!result.isNull() && result->restype() != HRTRT_NONE && result->restype() != HRT_CANCEL)
                ConvertFromResBufPtr(result, list, true, true);
        }
    } catch (...) {
        // An exception during the conversion may leave part of a list behind. It is freed and set
        // to null, so the caller does not receive half a result.
        if (list != nullptr && *list != nullptr) {
            HrtFreeListW(*list);
            *list = nullptr;
        }
    }
    return 0;
}

int32_t CHRTWrapper::EvaluateA(const char* text, hrt_resbufA** list)
{
    hrt_resbufW* wide = nullptr;
    // The string is kept in a local variable because utf16() points into it and has to stay valid
    // until EvaluateW returns.
    const QString converted = HrtNarrowToString(text);
    const int32_t result = EvaluateW(reinterpret_cast<const char16_t*>(converted.utf16()), list ? &wide : nullptr);
    // The output is written only after HRT_NORM, so a refused nested evaluation leaves the
    // caller's pointer alone, as the wide method does.
    if (list != nullptr && result == HRT_NORM)
        *list = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::EvaluateW(const char16_t* text, hrt_resbufW** list)
{
    ResetErrno();
    // The test comes before the counter is raised and before *list is cleared. With the depth at
    // 1, a nested call returns here and changes neither.
    if (EvaluationDepth != 0)
        return HRT_ERROR;
    if (list != nullptr)
        *list = nullptr;
    EvaluationScope evaluating;
    EvaluateExpression(text, list);
    // Failures inside the expression are not reported by the code: HRT_NORM means that the
    // evaluation was allowed to run, and a null list that it gave no value.
    return HRT_NORM;
}

int32_t CHRTWrapper::EngineCall(int32_t value)
{
    // Whether the calling add-on serves an external function of that number.
    ViVOROEngine* engine = Engine();
    try {
        return engine ? engine->servesCode(value) : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::EngineCallChecked(int32_t value)
{
    ResetErrno();
    // A database is required as well as an engine, which EngineCall alone does not ask for.
    return GetDatabaseIfAny() ? EngineCall(value) : HRT_ERROR;
}

int32_t CHRTWrapper::ReturnEntityName(const hrt_name name)
{
    ResetErrno();
    if (name == nullptr)
        return HRT_ERROR;
    hrt_resbufW* list = nullptr;
    if (HrtAppendItemW(list, HRTRT_ENAME, name, 0, 0.0) != 0)
        return HRT_NOMEM;
    return GiveBack(list);
}

int32_t CHRTWrapper::ReturnListA(hrt_resbufA* list)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    const int32_t result = ReturnListW(wide);
    // ReturnListW gives the engine a copy of its own, so the converted list is still this method's
    // to free.
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::ReturnResBufA(hrt_resbufA* list)
{
    // The lambda only borrows the wide list; ReturnResBufW duplicates it before the engine
    // consumes anything, so the converted list is not freed by the engine.
    return addon_text::WithWideList(list, HRT_NOMEM, [this](hrt_resbufW* wide) { return ReturnResBufW(wide); });
}
