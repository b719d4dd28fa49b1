#pragma once

#include "platform/drawing/OdResult.h"

// What the program and the LISP engine module (libVIVORO.so) hand each other.
// Header-only on purpose: the module links none of the program's libraries,
// so everything crossing the boundary is a virtual call or a plain value.

#include <cstdint>
#include <string>
#include <vector>

// One LISP value as the program sees it.
struct ViVOROValue
{
    enum class Kind
    {
        Nil,
        True,
        Int,
        Real,
        String,
        Symbol,
        List
    };

    Kind kind = Kind::Nil;
    std::int32_t integer = 0;
    double real = 0.0;
    std::u16string text; // a string's text or a symbol's name
    std::vector<ViVOROValue> items;

    static ViVOROValue Int(std::int32_t value)
    {
        ViVOROValue v;
        v.kind = Kind::Int;
        v.integer = value;
        return v;
    }
    static ViVOROValue Real(double value)
    {
        ViVOROValue v;
        v.kind = Kind::Real;
        v.real = value;
        return v;
    }
    static ViVOROValue String(std::u16string value)
    {
        ViVOROValue v;
        v.kind = Kind::String;
        v.text = std::move(value);
        return v;
    }
};

class ViVOROEngine;

// The program's side, one per document: the engine asks it about variables,
// files, paths and numbers, and has it print, alert and run commands.
// Answers are 0 for success and -1 (or the codes given) otherwise.
class CViVOROKernel
{
public:
    virtual std::uintptr_t GetMainWindowHandle() = 0;
    virtual int FormatReal(double value, char16_t* buffer, int size) = 0;
    virtual int FindFile(const std::u16string& name, std::u16string& result) = 0;
    virtual int SetCommandDefined(const std::u16string& name, int mode) = 0;
    virtual int RegisterCommand(const std::u16string& name, int number) = 0;
    virtual int UnregisterCommand(const std::u16string& name) = 0;
    virtual int SetCommandTexts(const std::u16string& name, const std::u16string& first,
                                const std::u16string& second) = 0;
    // The result type of a variable's value (5001, 5003, 5005 ...), -1 when unknown.
    virtual int GetVariableType(const std::u16string& name, int spare) = 0;
    virtual int Answer0() = 0;
    // Reads a system variable of the document's drawing.
    virtual int GetVariable(const std::u16string& name, ViVOROValue& value) = 0;
    // Absolute, resolved paths only; null otherwise.
    virtual void* LoadLibrary(const std::u16string& path) = 0;
    virtual int GetLanguage() = 0;
    // Writes a system variable; -1 for an unknown name or a refused value.
    virtual int SetVariable(const std::u16string& name, const ViVOROValue& value) = 0;
    virtual int GetErrno() = 0;
    virtual void SetErrno(int value) = 0;
    // Runs a command given as a list of its tokens: 0 done, -3 done and waiting,
    // -1000 cancelled, -1 failed.
    virtual int RunCommandList(const std::vector<ViVOROValue>& list) = 0;
    virtual int IsNotHelpFile(const std::u16string& path) = 0;
    virtual int GetPath(int code, char16_t* buffer, int size) = 0;
    virtual char16_t Answer1() = 0;
    virtual int Alert(const std::u16string& text) = 0;
    virtual void Nothing() = 0;
    virtual int Print(const std::u16string& text) = 0;
    virtual ViVOROEngine* GetEngine() = 0;
    virtual void* GetAddOnInterface() = 0;
    // Asked now and then while an evaluation runs (not while it waits for
    // input): lets the program repaint and hear an interrupt. True when the user
    // or a client asked the evaluation to stop; it then ends as cancelled.
    virtual bool Interrupted() { return false; }
    virtual ~CViVOROKernel() = default;
};

// The engine's side, one instance per document.
class ViVOROEngine
{
public:
    // Result codes of evaluate and loadFile.
    static constexpr int kNormal = OdRoadResult::kNormal;
    static constexpr int kError = OdRoadResult::kError;
    static constexpr int kCancelled = OdRoadResult::kCancel;

    virtual ~ViVOROEngine() = default;
    virtual void attach(CViVOROKernel* kernel) = 0;
    // Evaluates every expression of the text; the last value goes to `result`.
    // Without `resultWanted` the value is echoed as the command line shows it.
    virtual int evaluate(const std::u16string& expression, ViVOROValue& result, bool resultWanted) = 0;
    // Before a document's start-up files load: nothing of the old run is kept
    // but the definitions.
    virtual void reset() = 0;
    virtual void documentClosing() = 0;
    // Loads a LISP file by its name (searched with the kernel's FindFile).
    virtual int loadFile(const std::u16string& name) = 0;

    // ---- add-on libraries (kNormal, or kError with the reason printed)
    // Loads an add-on library: an absolute path, or a bare name found on the
    // support paths; then calls its entry with the load message.
    virtual int loadAddOn(const std::u16string& name) = 0;
    // Calls the entry with the unload message, drops the library's external
    // functions and closes it.
    virtual int unloadAddOn(const std::u16string& name) = 0;
    // The loaded add-on libraries' paths, in loading order.
    virtual std::vector<std::u16string> loadedAddOns() = 0;
    // Defines an external function served by the add-on whose entry is running
    // (a "C:" name also becomes a command); kError when no entry runs.
    virtual int defineExternal(const std::u16string& name, int code) = 0;
    virtual int undefineExternal(const std::u16string& name) = 0;
    // The arguments of the external function being served; kError outside one.
    virtual int currentArguments(std::vector<ViVOROValue>& arguments) = 0;
    // The value the external function being served gives back; kError outside one.
    virtual int setReturnValue(const ViVOROValue& value) = 0;

    // ---- values by name, for add-ons (kNormal, or kError)
    // Calls the function named by the list's first item (a symbol or a text:
    // a defined, built-in or external function) with the other items as its
    // arguments, unevaluated; its value goes to `result`.
    virtual int invokeList(const std::vector<ViVOROValue>&, ViVOROValue&) { return kError; }
    // The value a symbol holds (nil when it holds none).
    virtual int getNamedValue(const std::u16string&, ViVOROValue&) { return kError; }
    // Gives a symbol a value, as setq would where the call is made.
    virtual int setNamedValue(const std::u16string&, const ViVOROValue&) { return kError; }

    // ---- more about external functions, for add-ons (kNormal, or kError)
    // Defines one external function under a global and a local name (a "C:"
    // pair also becomes a command, by its global name); kError when no entry runs.
    virtual int defineExternalPair(const std::u16string&, const std::u16string&, int) { return kError; }
    // Drops the functions of both names; kError when neither was defined.
    virtual int undefineExternalPair(const std::u16string&, const std::u16string&) { return kError; }
    // The external functions of the add-on whose entry runs, in name order: a
    // (name code) list for each; kError when no entry runs.
    virtual int externalFunctions(std::vector<ViVOROValue>&) { return kError; }
    // kNormal when the add-on whose entry runs serves a function of that code.
    virtual int servesCode(int) { return kError; }

    // ---- programmable dialogs made by add-ons of this document: one was
    // made (its handle), a start has returned, every dialog was ended.
    virtual void dialogMade(std::intptr_t) {}
    virtual void dialogStartReturned() {}
    virtual void dialogsTerminated() {}
};

extern "C" {
using CreateViVOROFunction = ViVOROEngine* (*)();
using DeleteViVOROFunction = void (*)(ViVOROEngine*);
}
