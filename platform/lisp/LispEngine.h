/*
 * Declares the interpreter that runs Lisp for one drawing document, with the free helpers that
 * build, test and print its values. The program talks to it through the ViVOROEngine overrides,
 * and attach has to supply the kernel first, as m_kernel starts out null. Values cross that
 * boundary as ViVOROValue and are turned into Ref cells by FromValue and back by ToValue; add-on
 * and drawing data travels as resbuf chains instead. Inside, special forms take their argument
 * list as one Ref, while built-in functions take a vector of arguments. Calls into add-ons share
 * the running index, argument pointer and result kept at the end of the class.
 */
#pragma once

// The engine of one document: its symbols, the evaluator and the built-in
// functions, which are spread over the files of this folder by family.

#include "platform/kernel/CZrAPI.h"
#include "platform/lisp/LispCell.h"
#include "platform/lisp/ViVOROInterface.h"

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace lisp {

// Why an evaluation stops early. An error's message is what "; error: "
// precedes; `reported` once *error* (or the default report) has had it.
struct LispError
{
    enum class Why
    {
        Error,
        Cancel,
        Exit
    };
    std::string message;
    // Defaults to Error, so an object given only a message counts as an ordinary error; Cancel and
    // Exit must be set explicitly.
    Why why = Why::Error;
    bool reported = false;
};

// Because it is marked noreturn, callers need no return statement after it; an implementation that
// came back normally would be undefined behaviour.
[[noreturn]] void Fail(const std::string& message);

std::string Narrow(const std::u16string& text);
// LispError carries bytes while Print and PrintError take UTF-16, so an error message has to be
// widened before it can be shown.
std::u16string Widen(const std::string& bytes);
std::u16string Upper(std::u16string text);
std::u16string Lower(std::u16string text);
std::u16string RealText(double value);

Ref MakeInt(std::int32_t v);
Ref MakeReal(double v);
Ref MakeString(std::u16string v);
Ref Cons(Ref car, Ref cdr);
// The static nil exists because a reference is returned: a temporary would dangle. Anything that
// is not a cons gives nil instead of an error. For a cons the reference points into the cell, so
// copy the Ref if the cell may change or go away.
inline const Ref& Car(const Ref& r)
{
    static const Ref nil;
    return r.Is(Kind::Cons) ? As<ConsCell>(r)->car : nil;
}
// A non-cons gives nil here too, so a loop stepping through (1 2 . 3) ends quietly at the 3. Code
// that must tell a dotted tail from a proper end has to test the cell itself.
inline const Ref& Cdr(const Ref& r)
{
    static const Ref nil;
    return r.Is(Kind::Cons) ? As<ConsCell>(r)->cdr : nil;
}
bool IsNumber(const Ref& r);
double Number(const Ref& r);
// How a value is written: `quoted` as prin1 shows it, else as princ does.
std::u16string Show(const Ref& r, bool quoted);
std::string Shown(const Ref& r);

// Builds a proper list front to back.
class ListBuilder
{
public:
    void Add(Ref item);
    // Ends the list with a dotted tail.
    void Tail(Ref tail);
    Ref Take();

private:
    // Items are collected first because Cons needs its cdr up front, so the cells can be linked
    // from the back.
    std::vector<Ref> m_items;
    // Stays nil unless Tail is called. Adding 1 and 2 gives (1 2); with a tail of 3 it gives (1 2
    // . 3).
    Ref m_tail;
};

// Argument checks with the messages drafters know.
double NumberArg(const Ref& r);
std::int32_t IntArg(const Ref& r);
// Returns a reference, not a copy, so the argument's cell must stay alive while the text is in
// use.
const std::u16string& StringArg(const Ref& r);
SymbolCell* SymbolArg(const Ref& r);
void ListArg(const Ref& r);
void Count(const Args& args, size_t least, size_t most);
// A point: a list of two or three numbers.
bool PointOf(const Ref& r, double point[3], bool* is3d = nullptr);
// The compiler does not check the [3], here or in PointOf, since an array parameter is a plain
// pointer. Callers must provide room for three doubles even for a flat point.
double* PointArg(const Ref& r, double point[3]);
Ref MakePoint(const double point[3], bool is3d = true);
size_t Length(const Ref& list);
bool Equal(const Ref& a, const Ref& b, double fuzz);

class Engine final : public ViVOROEngine
{
public:
    Engine();
    ~Engine() override;

    // ---- the program's interface
    void attach(CViVOROKernel* kernel) override { m_kernel = kernel; }
    int evaluate(const std::u16string& expression, ViVOROValue& result, bool resultWanted) override;
    // Does nothing, so symbols, loaded add-ons and the last value all survive a reset.
    void reset() override {}
    void documentClosing() override;
    int loadFile(const std::u16string& name) override;
    int loadAddOn(const std::u16string& name) override;
    int unloadAddOn(const std::u16string& name) override;
    std::vector<std::u16string> loadedAddOns() override;
    int defineExternal(const std::u16string& name, int code) override;
    int undefineExternal(const std::u16string& name) override;
    int currentArguments(std::vector<ViVOROValue>& arguments) override;
    int setReturnValue(const ViVOROValue& value) override;
    int invokeList(const std::vector<ViVOROValue>& list, ViVOROValue& result) override;
    int getNamedValue(const std::u16string& name, ViVOROValue& value) override;
    int setNamedValue(const std::u16string& name, const ViVOROValue& value) override;
    int defineExternalPair(const std::u16string& global, const std::u16string& local, int code) override;
    int undefineExternalPair(const std::u16string& global, const std::u16string& local) override;
    int externalFunctions(std::vector<ViVOROValue>& list) override;
    int servesCode(int code) override;

    // ---- for the cells
    void PicksetGone(const std::int32_t name[2]);

    // Expects the name in upper case already. The table compares keys exactly, so foo and FOO
    // would otherwise be two symbols.
    Ref Intern(const std::u16string& upperName);
    Ref Eval(const Ref& form);
    // The arguments go by non-const reference, so the callee may alter them; do not rely on the
    // vector being unchanged afterwards.
    Ref Call(const Ref& function, Args& args);
    Ref ReadAll(const std::u16string& text, bool evaluate);

private:
    friend class Reader;

    struct AddOn
    {
        std::u16string path;
        void* handle;
        // Points into the loaded module, so it must not be called once the handle has been
        // released.
        hrt_addon_entry_function entry;
    };
    struct External
    {
        // A path, unlike an index into m_addOns, stays right when another add-on is removed from
        // that vector.
        std::u16string path; // the add-on serving it
        int code;
    };

    int Run(const std::function<void()>& body);
    void ForgetValues();
    void Report(LispError& error);
    void Print(const std::u16string& text);
    // Starts on a fresh line and adds no newline at the end: "bad argument" appears as "; error:
    // bad argument".
    void PrintError(const std::u16string& what) { Print(u"\n; error: " + what); }
    void Poll();
    Ref CallUsubr(UsubrCell* function, Args& args);
    Ref Progn(const Ref& forms);
    void Define(const char16_t* name, Function function);
    // A special form receives its arguments unevaluated: (setq x 5) hands FSetq the list (x 5),
    // with x still a symbol. Functions given to Define receive values instead.
    void DefineForm(const char16_t* name, SpecialForm form);
    void DefineCore();
    void DefineLists();
    void DefineNumbers();
    void DefineStrings();
    void DefineDrawing();
    void DefineInput();
    void DefineFiles();
    CZrAPI* Api() const;
    CZrAPI* NeedApi();

    // values across the boundary
    ViVOROValue ToValue(const Ref& r);
    Ref FromValue(const ViVOROValue& v);

    // lists of the interface
    Ref FromChain(const hrt_resbufW* chain);
    hrt_resbufW* ToChain(const Ref& list);
    hrt_resbufW* ArgumentChain(const Args& args, size_t from);
    // Chains are raw pointers with no destructor behind them, so one made by ToChain or
    // ArgumentChain needs this call on every way out, including when an error cuts the work short.
    void FreeChain(hrt_resbufW* chain);
    int GroupType(int code);
    Ref NameValue(Kind kind, const std::int32_t name[2]);
    bool NameArg(const Ref& r, Kind kind, std::int32_t name[2]);

    // add-ons
    int AddOnRefused(const std::u16string& reason, const std::u16string& name);
    // The index is a position in m_addOns. Erasing an entry moves the later ones down, so do not
    // keep an index across an unload.
    int CallEntry(size_t index, int message, int code);
    void UnloadAddOn(size_t index);
    void UnloadAllAddOns();
    Ref CallExternal(const External& external, Args& args);
    // The file `load` reads for a name, found by the program's search.
    bool FindRoutineFile(const std::u16string& name, std::u16string& path);
    Ref Load(const std::u16string& name);

    // ---- special forms
    Ref FQuote(const Ref& a);
    Ref FSetq(const Ref& a);
    Ref FDefun(const Ref& a);
    Ref FLambda(const Ref& a);
    Ref FFunction(const Ref& a);
    Ref FIf(const Ref& a);
    Ref FCond(const Ref& a);
    Ref FWhile(const Ref& a);
    Ref FRepeat(const Ref& a);
    Ref FForeach(const Ref& a);
    Ref FProgn(const Ref& a);
    Ref FAnd(const Ref& a);
    Ref FOr(const Ref& a);

    // ---- core
    Ref BEval(Args& a);
    Ref BApply(Args& a);
    Ref BMapcar(Args& a);
    Ref BRead(Args& a);
    Ref BSet(Args& a);
    Ref BType(Args& a);
    Ref BExit(Args& a);
    Ref BBoundp(Args& a);
    Ref BAtom(Args& a);
    Ref BNull(Args& a);
    Ref BEq(Args& a);
    Ref BEqual(Args& a);
    Ref BListp(Args& a);
    Ref BNumberp(Args& a);
    Ref BVlSymbolName(Args& a);

    // ---- lists
    Ref BCar(Args& a);
    Ref BCdr(Args& a);
    Ref BCxr(Args& a, const char* path);
    // Bakes the path into the type, so each combination becomes a function with the same
    // Ref(Args&) shape as the other built-ins. BCxrOf<'a', 'd'> passes "ad" to BCxr.
    template <char... Path>
    Ref BCxrOf(Args& a)
    {
        // The closing 0 makes the characters a C string, which lets BCxr find the end without a
        // length.
        static const char path[] = {Path..., 0};
        return BCxr(a, path);
    }
    Ref BCons(Args& a);
    Ref BList(Args& a);
    Ref BAppend(Args& a);
    Ref BReverse(Args& a);
    Ref BLength(Args& a);
    Ref BNth(Args& a);
    Ref BMember(Args& a);
    Ref BAssoc(Args& a);
    Ref BSubst(Args& a);
    Ref BLast(Args& a);

    // ---- numbers
    Ref BAdd(Args& a);
    Ref BSubtract(Args& a);
    Ref BMultiply(Args& a);
    Ref BDivide(Args& a);
    Ref BCompare(Args& a, int which);
    // Fixes the comparison at compile time to keep the one-argument shape: BCompareOf<2> calls
    // BCompare(a, 2).
    template <int Which>
    Ref BCompareOf(Args& a)
    {
        return BCompare(a, Which);
    }
    Ref BNotEqual(Args& a);
    Ref BIncrement(Args& a);
    Ref BDecrement(Args& a);
    Ref BRem(Args& a);
    Ref BAbs(Args& a);
    Ref BFix(Args& a);
    Ref BFloat(Args& a);
    Ref BMinMax(Args& a, bool max);
    template <bool Max>
    Ref BMinMaxOf(Args& a)
    {
        return BMinMax(a, Max);
    }
    Ref BSqrt(Args& a);
    Ref BExpt(Args& a);
    Ref BExp(Args& a);
    Ref BLog(Args& a);
    Ref BSin(Args& a);
    Ref BCos(Args& a);
    Ref BAtan(Args& a);
    Ref BZerop(Args& a);
    Ref BMinusp(Args& a);
    Ref BGcd(Args& a);
    Ref BLogand(Args& a);
    Ref BLogior(Args& a);
    Ref BLognot(Args& a);
    Ref BLsh(Args& a);
    Ref BBoole(Args& a);
    Ref BPolar(Args& a);
    Ref BDistance(Args& a);
    Ref BAngle(Args& a);
    Ref BInters(Args& a);

    // ---- strings
    Ref BStrcat(Args& a);
    Ref BStrlen(Args& a);
    Ref BSubstr(Args& a);
    Ref BStrcase(Args& a);
    Ref BAtoi(Args& a);
    Ref BAtof(Args& a);
    Ref BItoa(Args& a);
    Ref BChr(Args& a);
    Ref BAscii(Args& a);
    Ref BWcmatch(Args& a);
    Ref BRtos(Args& a);
    Ref BAngtos(Args& a);
    Ref BDistof(Args& a);
    Ref BAngtof(Args& a);

    // ---- the drawing: entities, selection sets, tables, variables, commands
    Ref BEntget(Args& a);
    Ref BEntmod(Args& a);
    Ref BEntmake(Args& a);
    Ref BEntmakex(Args& a);
    Ref BEntdel(Args& a);
    Ref BEntlast(Args& a);
    Ref BEntnext(Args& a);
    Ref BEntupd(Args& a);
    Ref BHandent(Args& a);
    Ref BSsget(Args& a);
    Ref BSsname(Args& a);
    Ref BSslength(Args& a);
    Ref BSsadd(Args& a);
    Ref BSsdel(Args& a);
    Ref BSsmemb(Args& a);
    Ref BTblsearch(Args& a);
    Ref BTblnext(Args& a);
    Ref BTblobjname(Args& a);
    Ref BRegapp(Args& a);
    Ref BTrans(Args& a);
    Ref BOsnap(Args& a);
    Ref BGetvar(Args& a);
    Ref BSetvar(Args& a);
    Ref BCommand(Args& a);

    // ---- input
    Ref BInitget(Args& a);
    Ref BGetpoint(Args& a);
    Ref BGetcorner(Args& a);
    Ref BGetdist(Args& a);
    Ref BGetangle(Args& a);
    Ref BGetorient(Args& a);
    Ref BGetint(Args& a);
    Ref BGetreal(Args& a);
    Ref BGetstring(Args& a);
    Ref BGetkword(Args& a);
    Ref BEntsel(Args& a);
    Ref BNentsel(Args& a);
    // The value comes as a callable, so it can be left unbuilt when the code says there is no
    // answer to convert.
    Ref InputAnswer(int code, const std::function<Ref()>& value);

    // ---- files and output
    Ref BOpen(Args& a);
    Ref BClose(Args& a);
    Ref BReadLine(Args& a);
    Ref BWriteLine(Args& a);
    Ref BReadChar(Args& a);
    Ref BWriteChar(Args& a);
    Ref BFindfile(Args& a);
    Ref BGetenv(Args& a);
    Ref BLoad(Args& a);
    Ref BPrinc(Args& a);
    Ref BPrin1(Args& a);
    Ref BPrint(Args& a);
    Ref BPrompt(Args& a);
    Ref BTerpri(Args& a);
    Ref BAlert(Args& a);
    Ref Output(Args& a, bool quoted, bool newlineFirst);
    Ref BAddOnLoad(Args& a);
    Ref BAddOnUnload(Args& a);

    CViVOROKernel* m_kernel = nullptr;
    std::unordered_map<std::u16string, Ref> m_symbols;
    Ref m_t;
    Ref m_quote;
    Ref m_lambda;
    Ref m_errorHandler; // the symbol *ERROR*
    Ref m_last;         // the value of the last top-level expression
    // Must come back down on error exits as well as normal returns, or later evaluations would
    // start with part of the limit used up.
    int m_depth = 0;
    // Has no initial value here, so the constructor must set it before the depth is compared with
    // it.
    int m_depthLimit;
    // Without this mark, an error raised inside *ERROR* could start the handler again without end.
    bool m_inErrorHandler = false;
    std::uint32_t m_steps = 0;
    // A steady clock, so changing the system time cannot stretch or shrink the interval between
    // polls.
    std::chrono::steady_clock::time_point m_lastPoll;
    std::vector<AddOn> m_addOns;
    std::map<std::u16string, External> m_externals;
    // -1 means that no add-on is running. Test for it before converting to the size_t that
    // CallEntry takes, where it would become a huge index.
    int m_runningAddOn = -1;
    // Borrowed from the call in progress and null outside one. A nested call has to restore the
    // outer pointer, or it would be left pointing at arguments that are gone.
    const Args* m_externalArguments = nullptr;
    Ref m_externalResult;
    std::vector<int> m_groupTypes;
    // Plain pointers that do not keep their cells alive. An entry must be removed when its cell
    // goes, which is what PicksetGone is told about, or a later lookup would find a dead cell.
    std::map<std::pair<std::int32_t, std::int32_t>, NameCell*> m_picksets;
    // What the last initget asked of the next request, while no request has
    // taken it: getint asks again with it after an answer out of its range.
    struct InputRules
    {
        std::int32_t bits = 0;
        std::u16string keywords;
        // Needed because bits of 0 with no keywords cannot by themselves show whether an initget
        // is waiting.
        bool pending = false;
    } m_inputRules;
};

} // namespace lisp
