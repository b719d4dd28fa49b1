// The LISP engine module: the dialect drafters' routines are written in. One
// engine per document, created through the module's export; its symbols,
// definitions and open files belong to that document alone. Entities,
// selection sets, tables and user input go through the document's add-on
// interface, the same operations an add-on library calls.
#include "platform/lisp/LispEngine.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lisp {

namespace {

// How deep evaluation may nest. Every level costs a few frames of the
// program's stack (a few hundred bytes, several times that under the address
// checker, whose frames carry guard zones); the count ends a runaway recursion
// with "stack overflow" while the stack used stays within 4 MB either way.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_LISP_WIDE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the address checker through __has_feature, GCC through the macro tested first.
// The test is nested because a compiler without __has_feature could not parse the call in the
// #elif itself.
#define ORVEL_LISP_WIDE_FRAMES 1
#endif
#endif
#ifdef ORVEL_LISP_WIDE_FRAMES
constexpr int kMaxDepth = 3000;
#else
// One call of a routine takes two levels, one in Eval and one in CallUsubr, and a list being
// evaluated inside it takes another. A routine whose body is just a call of itself thus stops
// after about 6000 calls.
constexpr int kMaxDepth = 12000;
#endif
// Room for *error* to run after the limit was hit.
constexpr int kHandlerDepth = 400;

// How often a running evaluation lets the program repaint and hear an
// interrupt: often enough to answer Esc well within a second.
constexpr std::chrono::milliseconds kPollInterval{50};

} // namespace

// ---- reader
class Reader
{
public:
    // Keeps a reference to the text, which must outlive the reader.
    Reader(Engine& engine, const std::u16string& text) : m_engine(engine), m_text(text) {}

    // Skips blanks and comments first, so text that ends in a comment counts as finished and
    // ReadAll does not ask for a form that is not there.
    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }

    // Reads one form from m_pos and leaves m_pos just behind it, calling itself for list items,
    // quoted forms and dotted tails. Text that ends inside a list or string fails and is not
    // returned half read.
    Ref Read()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            Fail("malformed list on input");
        const char16_t c = m_text[m_pos];
        if (c == u'(' || c == u'\'') {
            // Each level is one call deeper: refused before the stack could run out.
            if (m_depth >= static_cast<int>(kMaxNesting))
                Fail("lists nested too deep on input");
        }
        // Gives the level back on every way out, be it a return or a failure deeper down.
        struct Level
        {
            explicit Level(int& depth) : m_depth(++depth) {}
            ~Level() { --m_depth; }
            int& m_depth;
        } level(m_depth);
        if (c == u'(') {
            ++m_pos;
            ListBuilder items;
            for (;;) {
                SkipBlanks();
                if (m_pos >= m_text.size())
                    Fail("malformed list on input");
                if (m_text[m_pos] == u')') {
                    ++m_pos;
                    return items.Take();
                }
                // A point is the dot of a pair only with a delimiter behind it: (1 . 2) is a pair,
                // while in (.5 2) the point begins the number .5.
                if (m_text[m_pos] == u'.' && m_pos + 1 < m_text.size() && IsDelimiter(m_text[m_pos + 1])) {
                    ++m_pos;
                    items.Tail(Read());
                    SkipBlanks();
                    // Just one form may follow the dot, so (1 . 2 3) is refused.
                    if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                        Fail("invalid dotted pair");
                    ++m_pos;
                    return items.Take();
                }
                items.Add(Read());
            }
        }
        if (c == u')')
            Fail("extra right paren on input");
        if (c == u'\'') {
            ++m_pos;
            Ref quoted = Read();
            // 'x is read as (QUOTE x), so the evaluator needs no case for the apostrophe.
            return Cons(m_engine.Intern(u"QUOTE"), Cons(std::move(quoted), Ref()));
        }
        if (c == u'"') {
            ++m_pos;
            std::u16string text;
            while (m_pos < m_text.size() && m_text[m_pos] != u'"') {
                char16_t ch = m_text[m_pos++];
                if (ch == u'\\' && m_pos < m_text.size()) {
                    const char16_t e = m_text[m_pos++];
                    ch = e == u'n' ? u'\n' : e == u't' ? u'\t' : e == u'r' ? u'\r' : e == u'e' ? u'\x1b' : e;
                }
                text += ch;
            }
            if (m_pos >= m_text.size())
                Fail("malformed string on input");
            ++m_pos;
            return MakeString(std::move(text));
        }
        std::u16string atom;
        // At least one character is taken here, as blanks and comments were skipped and the other
        // delimiters handled above. An empty atom would leave m_pos where it was, and the list
        // loop would never end.
        while (m_pos < m_text.size() && !IsDelimiter(m_text[m_pos]))
            atom += m_text[m_pos++];
        return Atom(atom);
    }

private:
    static bool IsDelimiter(char16_t ch)
    {
        return ch == u'(' || ch == u')' || ch == u'\'' || ch == u'"' || ch == u';' || ch == u' ' || ch == u'\t' ||
               ch == u'\n' || ch == u'\r';
    }

    // Tries integer, then real, then symbol; a number must use up the whole atom. 12 is an
    // integer, 3000000000 exceeds 32 bits and becomes a real, and 1+ leaves its plus sign unread
    // and so is a symbol.
    Ref Atom(const std::u16string& atom)
    {
        const std::string narrow = Narrow(atom);
        char* end = nullptr;
        const long long integer = std::strtoll(narrow.c_str(), &end, 10);
        if (!narrow.empty() && *end == '\0' && integer >= INT32_MIN && integer <= INT32_MAX)
            return MakeInt(static_cast<std::int32_t>(integer));
        const double real = std::strtod(narrow.c_str(), &end);
        // strtod also accepts words and hexadecimal. These tests turn away inf and 0x10, which
        // both become symbols.
        if (!narrow.empty() && *end == '\0' && std::isfinite(real) &&
            narrow.find_first_of("0123456789") != std::string::npos &&
            narrow.find_first_of("xXnN") == std::string::npos)
            return MakeReal(real);
        const std::u16string name = Upper(atom);
        if (name == u"NIL")
            return Ref();
        return m_engine.Intern(name);
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos];
            if (c == u';') {
                // ";|...|;" is a comment over lines, ";" one to the end of its line.
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'|') {
                    // The search starts behind the opening mark, so ;|; does not close itself. A
                    // comment that is never closed takes the rest of the text.
                    const size_t close = m_text.find(u"|;", m_pos + 2);
                    m_pos = close == std::u16string::npos ? m_text.size() : close + 2;
                    continue;
                }
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
                    ++m_pos;
            } else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    Engine& m_engine;
    const std::u16string& m_text;
    size_t m_pos = 0;
    int m_depth = 0;
};

// ---- the engine's life
Engine::Engine() : m_depthLimit(kMaxDepth)
{
    // T is its own value, so evaluating it gives T again; FSetq refuses to change it.
    m_t = Intern(u"T");
    As<SymbolCell>(m_t)->value = m_t;
    // Kept as cells so that later code can compare pointers, Intern giving one cell per name.
    // documentClosing need not fetch these again, as ForgetValues leaves the symbols in place.
    m_quote = Intern(u"QUOTE");
    m_lambda = Intern(u"LAMBDA");
    m_errorHandler = Intern(u"*ERROR*");
    As<SymbolCell>(Intern(u"PI"))->value = MakeReal(3.14159265358979323846);
    As<SymbolCell>(Intern(u"PAUSE"))->value = MakeString(u"\\");
    DefineCore();
    DefineLists();
    DefineNumbers();
    DefineStrings();
    DefineDrawing();
    DefineInput();
    DefineFiles();
}

Engine::~Engine()
{
    // Add-ons go first: their entries still get the unload message together with the interface,
    // which is out of reach once ForgetValues clears m_kernel.
    UnloadAllAddOns();
    ForgetValues();
}

// Values hold the lists, routines and selection sets; the symbols they name
// stay until the engine goes. Values first, so that a routine naming itself
// is freed too, and selection sets go back to the interface while it is there.
void Engine::ForgetValues()
{
    // These two can hold a selection set or a routine that no symbol names.
    m_last = Ref();
    m_externalResult = Ref();
    // Clearing the values breaks the loop between a symbol and a routine whose body names it,
    // which counting alone would never free.
    for (auto& [name, symbol] : m_symbols)
        As<SymbolCell>(symbol)->value = Ref();
    // Cleared only now, because freeing a selection set above goes through PicksetGone and Api,
    // which need the kernel.
    m_kernel = nullptr;
    // Sets still listed are held from elsewhere. Without an owner, their later Destroy does not
    // call back into the engine.
    for (auto& [name, set] : m_picksets)
        set->owner = nullptr;
    m_picksets.clear();
}

// Ends the document's LISP state but leaves the engine usable: user definitions are gone, the
// built-ins are bound again, and NeedApi fails with "no drawing" as long as m_kernel stays null.
void Engine::documentClosing()
{
    UnloadAllAddOns();
    ForgetValues();
    // Definitions of the built-in functions again, for a document that goes on.
    m_t = Intern(u"T");
    As<SymbolCell>(m_t)->value = m_t;
    As<SymbolCell>(Intern(u"PI"))->value = MakeReal(3.14159265358979323846);
    As<SymbolCell>(Intern(u"PAUSE"))->value = MakeString(u"\\");
    DefineCore();
    DefineLists();
    DefineNumbers();
    DefineStrings();
    DefineDrawing();
    DefineInput();
    DefineFiles();
}

// Returns the one cell for a name and creates it on first use. The name must already be in upper
// case; Box and BOX passed in as they stand would be two symbols.
Ref Engine::Intern(const std::u16string& upperName)
{
    auto found = m_symbols.find(upperName);
    if (found != m_symbols.end())
        return found->second;
    Ref symbol(new SymbolCell(upperName));
    m_symbols.emplace(upperName, symbol);
    return symbol;
}

// Binds a function that receives evaluated arguments. Of the two pointers in a SubrCell one is
// set, here function and in DefineForm form, and Eval and Call choose by that.
void Engine::Define(const char16_t* name, Function function)
{
    As<SymbolCell>(Intern(name))->value = Ref(new SubrCell(name, function, nullptr));
}

// Binds a form that receives its arguments unevaluated, so that FIf or FSetq can decide what to
// evaluate.
void Engine::DefineForm(const char16_t* name, SpecialForm form)
{
    As<SymbolCell>(Intern(name))->value = Ref(new SubrCell(name, nullptr, form));
}

CZrAPI* Engine::Api() const
{
    return m_kernel ? static_cast<CZrAPI*>(m_kernel->GetAddOnInterface()) : nullptr;
}

// Throws where Api would give null, so callers use the result directly; Run turns the failure into
// a return code.
CZrAPI* Engine::NeedApi()
{
    CZrAPI* api = Api();
    if (api == nullptr)
        Fail("no drawing");
    return api;
}

// Called from Destroy when the last holder of a set is gone. The table entry goes first, so
// NameValue cannot hand out the dying cell, and then the interface frees the set itself.
void Engine::PicksetGone(const std::int32_t name[2])
{
    m_picksets.erase({name[0], name[1]});
    if (CZrAPI* api = Api())
        api->FreeSelectionSet(name);
}

// Keeps one cell per selection set, found through m_picksets, because a second cell for the same
// set would free it while the first was still in use. The table holds plain pointers, so it does
// not keep a set alive. Entity names free nothing and get a new cell each time.
Ref Engine::NameValue(Kind kind, const std::int32_t name[2])
{
    if (kind == Kind::Pickset) {
        auto found = m_picksets.find({name[0], name[1]});
        if (found != m_picksets.end())
            return Ref(found->second);
        auto* set = new NameCell(kind, name, this);
        m_picksets[{name[0], name[1]}] = set;
        return Ref(set);
    }
    return Ref(new NameCell(kind, name, nullptr));
}

// A wrong kind leaves through Fail, so a return is always true.
bool Engine::NameArg(const Ref& r, Kind kind, std::int32_t name[2])
{
    if (!r.Is(kind)) {
        Fail(std::string(kind == Kind::Ename ? "bad argument type: lentityp " : "bad argument type: lselsetp ") +
             Shown(r));
    }
    name[0] = As<NameCell>(r)->name[0];
    name[1] = As<NameCell>(r)->name[1];
    return true;
}

// ---- evaluations
int Engine::evaluate(const std::u16string& expression, ViVOROValue& result, bool resultWanted)
{
    Ref value;
    const int code = Run([&] { value = ReadAll(expression, true); });
    if (code != kNormal)
        return code;
    // Reached on success alone; after an error result keeps what the caller put in it.
    result = ToValue(value);
    if (!resultWanted)
        Print(u"\n" + Show(value, true));
    return kNormal;
}

// Reads and evaluates one form at a time, so the forms before a malformed one have already taken
// effect. With evaluate false it returns the first form as read. Empty text gives nil, otherwise
// the value of the last form is returned.
Ref Engine::ReadAll(const std::u16string& text, bool evaluate)
{
    Reader reader(*this, text);
    Ref value;
    while (!reader.AtEnd()) {
        Ref form = reader.Read();
        value = evaluate ? Eval(form) : form;
        if (!evaluate)
            break;
    }
    return value;
}

int Engine::loadFile(const std::u16string& name)
{
    return Run([&] { Load(name); });
}

// Runs one evaluation. Evaluations nest (a command run from LISP may run a
// LISP-defined command), so the state of the outer one stays as it is.
int Engine::Run(const std::function<void()>& body)
{
    const int depth = m_depth;
    // The outermost evaluation restarts the clock, so the idle time since the previous one does
    // not count towards the first poll.
    if (m_depth == 0)
        m_lastPoll = std::chrono::steady_clock::now();
    try {
        body();
        return kNormal;
    } catch (LispError& error) {
        m_depth = depth;
        // CallUsubr reports an error raised in a routine's body; what arrives here unreported came
        // from outside one, such as a failed LOAD at top level.
        if (!error.reported)
            Report(error);
        return error.why == LispError::Why::Cancel ? kCancelled : kError;
    } catch (const std::bad_alloc&) {
        m_depth = depth;
        LispError error{"out of memory"};
        Report(error);
        return kError;
    }
}

// Hands the message to *error* where it is defined, else prints it. Called
// where the error happened, before the locals of the routines it ends are
// given back, so that a handler sees what they held.
void Engine::Report(LispError& error)
{
    // Set before the handler runs, so neither an outer CallUsubr nor Run reports the same error
    // again.
    error.reported = true;
    const Ref handler = As<SymbolCell>(m_errorHandler)->value;
    // An error inside the handler is only printed; calling the handler for it could go on for
    // ever.
    if (m_inErrorHandler || !(handler.Is(Kind::Usubr) || handler.Is(Kind::Subr))) {
        PrintError(Widen(error.message));
        return;
    }
    m_inErrorHandler = true;
    const int limit = m_depthLimit;
    // Counted from the current depth: after an overflow near 12000 the handler may go to about
    // 12400, after an error at depth 10 to 410.
    m_depthLimit = m_depth + kHandlerDepth;
    try {
        Args args{MakeString(Widen(error.message))};
        Call(handler, args);
    } catch (LispError& inner) {
        // An error in the body of a handler written in LISP was already printed by the nested
        // Report, so it is not printed twice.
        if (!inner.reported && inner.why != LispError::Why::Exit)
            PrintError(Widen(inner.message));
    } catch (const std::bad_alloc&) {
        PrintError(u"out of memory");
    }
    m_depthLimit = limit;
    m_inErrorHandler = false;
}

// Without a kernel the text is dropped.
void Engine::Print(const std::u16string& text)
{
    if (m_kernel)
        m_kernel->Print(text);
}

// Every evaluation step passes here; now and then the kernel is asked
// whether to stop, however the program loops or recurses.
void Engine::Poll()
{
    // The clock is read on every 256th step and the kernel asked only once kPollInterval has
    // passed, which keeps the cost of a step low.
    if ((++m_steps & 0xFF) != 0 || m_kernel == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPoll < kPollInterval)
        return;
    m_lastPoll = now;
    if (m_kernel->Interrupted())
        throw LispError{"Function cancelled", LispError::Why::Cancel};
}

namespace {
struct DepthScope
{
    DepthScope(int& depth, int limit) : m_depth(depth)
    {
        if (++m_depth > limit) {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand.
            --m_depth;
            Fail("stack overflow");
        }
    }
    ~DepthScope() { --m_depth; }
    int& m_depth;
};
} // namespace

// Evaluates one form. Nil, numbers, strings and other plain values give themselves, a symbol gives
// its value, and a list is a call. Only lists count as a level and poll.
Ref Engine::Eval(const Ref& form)
{
    if (form.IsNil())
        return form;
    switch (form.kind()) {
    case Kind::Symbol:
        return As<SymbolCell>(form)->value;
    case Kind::Cons:
        break;
    default:
        return form;
    }
    DepthScope depth(m_depth, m_depthLimit);
    Poll();
    auto* call = As<ConsCell>(form);
    const Ref& head = call->car;
    Ref function;
    if (head.Is(Kind::Symbol)) {
        function = As<SymbolCell>(head)->value;
        // A function defined by an add-on is looked up when the symbol has no value, so a LISP
        // definition of the same name takes precedence.
        if (function.IsNil()) {
            auto external = m_externals.find(As<SymbolCell>(head)->name);
            if (external == m_externals.end())
                Fail("no function definition: " + Narrow(As<SymbolCell>(head)->name));
            Args args;
            for (const Cell* p = call->cdr.get(); p && p->kind == Kind::Cons;
                 p = static_cast<const ConsCell*>(p)->cdr.get())
                args.push_back(Eval(static_cast<const ConsCell*>(p)->car));
            return CallExternal(external->second, args);
        }
    } else {
        // The head may itself be a form that yields a function, as in ((lambda (x) x) 5).
        function = Eval(head);
    }
    // A special form gets the rest of the list as it stands, before any argument is evaluated.
    if (function.Is(Kind::Subr) && As<SubrCell>(function)->form)
        return (this->*(As<SubrCell>(function)->form))(call->cdr);
    // Checked before the arguments are evaluated, so a call that cannot work has no side effects
    // from them.
    if (!function.Is(Kind::Subr) && !function.Is(Kind::Usubr))
        Fail("bad function: " + Shown(function));
    Args args;
    for (const Cell* p = call->cdr.get(); p && p->kind == Kind::Cons; p = static_cast<const ConsCell*>(p)->cdr.get())
        args.push_back(Eval(static_cast<const ConsCell*>(p)->car));
    return Call(function, args);
}

// Calls a function with values already evaluated, for invokeList and Report as well as Eval. It
// accepts more than the head of a form does: a lambda list or a symbol naming a function will
// serve too. args is used up, since CallUsubr moves the values out.
Ref Engine::Call(const Ref& function, Args& args)
{
    if (function.Is(Kind::Subr)) {
        SubrCell* subr = As<SubrCell>(function);
        if (subr->function)
            return (this->*(subr->function))(args);
        // A special form handed over as a value (apply 'and ...): its
        // arguments are already values, so each goes in quoted.
        ListBuilder quoted;
        // (apply 'and (list 'a 'b)) hands over ((QUOTE A) (QUOTE B)); without the quotes A and B
        // would be evaluated a second time.
        for (Ref& arg : args)
            quoted.Add(Cons(m_quote, Cons(arg, Ref())));
        return (this->*(subr->form))(quoted.Take());
    }
    if (function.Is(Kind::Usubr))
        return CallUsubr(As<UsubrCell>(function), args);
    // A list (lambda (args) ...) written where a function goes.
    if (function.Is(Kind::Cons) && Car(function).get() == m_lambda.get()) {
        // made keeps the new routine alive for the call, because nothing else holds it.
        Ref made = FLambda(Cdr(function));
        return CallUsubr(As<UsubrCell>(made), args);
    }
    if (function.Is(Kind::Symbol)) {
        Ref value = As<SymbolCell>(function)->value;
        // The symbol is followed one step only, so symbols whose values name each other cannot
        // lead round in a circle.
        if (value.Is(Kind::Subr) || value.Is(Kind::Usubr))
            return Call(value, args);
        auto external = m_externals.find(As<SymbolCell>(function)->name);
        if (external != m_externals.end())
            return CallExternal(external->second, args);
        Fail("no function definition: " + Narrow(As<SymbolCell>(function)->name));
    }
    Fail("bad function: " + Shown(function));
}

// Runs a routine with dynamic scope: its parameters and locals are the shared symbols themselves,
// given new values for the call, so the routines it calls see them as well.
Ref Engine::CallUsubr(UsubrCell* function, Args& args)
{
    if (args.size() < function->parameters.size())
        Fail("too few arguments");
    if (args.size() > function->parameters.size())
        Fail("too many arguments");
    DepthScope depth(m_depth, m_depthLimit);
    // Parameters and locals are bound for the call's extent; the values they
    // had come back however it ends.
    struct Bindings
    {
        std::vector<std::pair<SymbolCell*, Ref>> saved;
        ~Bindings()
        {
            // In reverse, so that a name listed twice comes out right: for (a / a) the second
            // entry puts back the argument, then the first the value from before the call.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it)
                it->first->value = std::move(it->second);
        }
    } bindings;
    // Room for all entries in advance, so that saving cannot run out of memory between taking a
    // value out and recording it.
    bindings.saved.reserve(args.size() + function->locals.size());
    Ref keep(function); // a routine that redefines itself runs to its end
    for (size_t i = 0; i < args.size(); ++i) {
        auto* symbol = As<SymbolCell>(function->parameters[i]);
        bindings.saved.emplace_back(symbol, std::move(symbol->value));
        symbol->value = std::move(args[i]);
    }
    for (const Ref& local : function->locals) {
        auto* symbol = As<SymbolCell>(local);
        bindings.saved.emplace_back(symbol, std::move(symbol->value));
    }
    try {
        return Progn(function->body);
    } catch (LispError& error) {
        // bindings is still alive here, so *error* sees the routine's own locals. The rethrow
        // passes on the same object with reported set, and the outer routines just unwind.
        if (!error.reported)
            Report(error);
        throw;
    }
}

// Evaluates the forms in order for the value of the last; an empty body gives nil.
Ref Engine::Progn(const Ref& forms)
{
    Ref value;
    for (const Cell* p = forms.get(); p && p->kind == Kind::Cons; p = static_cast<const ConsCell*>(p)->cdr.get())
        value = Eval(static_cast<const ConsCell*>(p)->car);
    return value;
}

// ---- special forms
Ref Engine::FQuote(const Ref& a)
{
    if (a.IsNil())
        Fail("too few arguments");
    if (!Cdr(a).IsNil())
        Fail("too many arguments");
    return Car(a);
}

// Assigns pair by pair, so (setq a 1 b a) gives B the value 1 and returns 1. In (setq a 1 b) A is
// already set when the missing value fails.
Ref Engine::FSetq(const Ref& a)
{
    if (a.IsNil())
        Fail("too few arguments");
    Ref value;
    for (Ref p = a; !p.IsNil(); p = Cdr(Cdr(p))) {
        SymbolCell* symbol = SymbolArg(Car(p));
        if (Cdr(p).IsNil())
            Fail("too few arguments");
        value = Eval(Car(Cdr(p)));
        if (symbol == m_t.get())
            Fail("attempt to set constant symbol: T");
        symbol->value = value;
    }
    return value;
}

namespace {
// Reads "(a b / c d)" into parameters and locals.
void ReadParameters(const Ref& list, UsubrCell& function)
{
    if (!list.IsNil() && !list.Is(Kind::Cons))
        Fail("bad DEFUN syntax");
    bool local = false;
    for (Ref p = list; !p.IsNil(); p = Cdr(p)) {
        if (!p.Is(Kind::Cons) || !Car(p).Is(Kind::Symbol))
            Fail("bad argument list");
        // For (a b / c d), A and B become parameters, C and D locals. The slash must stand alone,
        // since Reader takes a/b as one name.
        if (As<SymbolCell>(Car(p))->name == u"/") {
            local = true;
            continue;
        }
        (local ? function.locals : function.parameters).push_back(Car(p));
    }
}
} // namespace

Ref Engine::FDefun(const Ref& a)
{
    if (!Car(a).Is(Kind::Symbol) || Cdr(a).IsNil())
        Fail("bad DEFUN syntax");
    Ref made(new UsubrCell());
    auto* function = As<UsubrCell>(made);
    function->name = As<SymbolCell>(Car(a))->name;
    // Read before the symbol is bound, so a bad argument list leaves an earlier definition as it
    // was.
    ReadParameters(Car(Cdr(a)), *function);
    function->body = Cdr(Cdr(a));
    As<SymbolCell>(Car(a))->value = made;
    // "C:NAME" makes NAME a command of the document.
    const std::u16string& name = function->name;
    // C:BOX registers BOX; the size test keeps a bare C: from registering an empty name.
    if (name.size() > 2 && name.compare(0, 2, u"C:") == 0 && m_kernel)
        m_kernel->RegisterCommand(name.substr(2), 0);
    return Car(a);
}

// Makes a routine without a name, which ShowInto prints as -lambda-. Its body sees the values its
// symbols have when it is called, not when it is made.
Ref Engine::FLambda(const Ref& a)
{
    if (a.IsNil())
        Fail("too few arguments");
    Ref made(new UsubrCell());
    ReadParameters(Car(a), *As<UsubrCell>(made));
    As<UsubrCell>(made)->body = Cdr(a);
    return made;
}

// Works as FQuote does, except that a lambda list becomes a routine at once, so Call need not
// build one on each use.
Ref Engine::FFunction(const Ref& a)
{
    Ref given = FQuote(a);
    if (given.Is(Kind::Cons) && Car(given).get() == m_lambda.get())
        return FLambda(Cdr(given));
    return given;
}

Ref Engine::FIf(const Ref& a)
{
    const size_t n = Length(a);
    if (n < 2)
        Fail("too few arguments");
    if (n > 3)
        Fail("too many arguments");
    if (!Eval(Car(a)).IsNil())
        return Eval(Car(Cdr(a)));
    // With no third argument this evaluates nil, so a failed test gives nil.
    return Eval(Car(Cdr(Cdr(a))));
}

Ref Engine::FCond(const Ref& a)
{
    for (Ref p = a; !p.IsNil(); p = Cdr(p)) {
        const Ref& clause = Car(p);
        if (!clause.Is(Kind::Cons))
            Fail("bad argument type: consp " + Shown(clause));
        Ref test = Eval(Car(clause));
        // A clause that holds only a test gives the test's value, as in (cond (x)).
        if (!test.IsNil())
            return Cdr(clause).IsNil() ? test : Progn(Cdr(clause));
    }
    return Ref();
}

Ref Engine::FWhile(const Ref& a)
{
    if (a.IsNil())
        Fail("too few arguments");
    Ref value;
    while (!Eval(Car(a)).IsNil()) {
        // Needed because Eval returns a symbol's value or a constant before it polls; (while t)
        // would otherwise never hear an interrupt.
        Poll();
        value = Progn(Cdr(a));
    }
    return value;
}

// The count is evaluated once and must be an integer; zero or a negative one runs no pass and
// gives nil.
Ref Engine::FRepeat(const Ref& a)
{
    if (a.IsNil())
        Fail("too few arguments");
    const std::int32_t times = IntArg(Eval(Car(a)));
    Ref value;
    for (std::int32_t i = 0; i < times; ++i) {
        Poll();
        value = Progn(Cdr(a));
    }
    return value;
}

Ref Engine::FForeach(const Ref& a)
{
    if (Length(a) < 2)
        Fail("too few arguments");
    SymbolCell* symbol = SymbolArg(Car(a));
    // Evaluated before the variable is bound, so (foreach x x ...) walks the old value of x. The
    // local Ref also keeps the list alive if the body assigns the variable that held it.
    Ref list = Eval(Car(Cdr(a)));
    ListArg(list);
    // Puts the loop variable's former value back on a normal end and on an error alike.
    struct Restore
    {
        SymbolCell* symbol;
        Ref saved;
        ~Restore() { symbol->value = std::move(saved); }
    } restore{symbol, symbol->value};
    Ref value;
    for (Ref p = list; p.Is(Kind::Cons); p = Cdr(p)) {
        Poll();
        symbol->value = Car(p);
        value = Progn(Cdr(Cdr(a)));
    }
    return value;
}

Ref Engine::FProgn(const Ref& a)
{
    return Progn(a);
}

// Stops at the first nil. The answer is T, not the last value, and with no arguments it is T as
// well.
Ref Engine::FAnd(const Ref& a)
{
    for (Ref p = a; !p.IsNil(); p = Cdr(p))
        if (Eval(Car(p)).IsNil())
            return Ref();
    return m_t;
}

// Stops at the first value that is not nil and gives T, not that value; with no arguments the
// answer is nil.
Ref Engine::FOr(const Ref& a)
{
    for (Ref p = a; !p.IsNil(); p = Cdr(p))
        if (!Eval(Car(p)).IsNil())
            return m_t;
    return Ref();
}

// ---- values across the boundary
ViVOROValue Engine::ToValue(const Ref& r)
{
    ViVOROValue v;
    if (r.IsNil())
        return v;
    switch (r.kind()) {
    case Kind::Int:
        return ViVOROValue::Int(As<IntCell>(r)->value);
    case Kind::Real:
        return ViVOROValue::Real(As<RealCell>(r)->value);
    case Kind::String:
        return ViVOROValue::String(As<StringCell>(r)->text);
    case Kind::Symbol:
        if (r.get() == m_t.get()) {
            v.kind = ViVOROValue::Kind::True;
            return v;
        }
        v.kind = ViVOROValue::Kind::Symbol;
        v.text = As<SymbolCell>(r)->name;
        return v;
    case Kind::Cons: {
        // A dotted pair's tail goes as the last item.
        v.kind = ViVOROValue::Kind::List;
        Ref p = r;
        // (1 . 2) thus goes out as a list of 1 and 2, and FromValue would bring it back as (1 2).
        for (; p.Is(Kind::Cons); p = Cdr(p))
            v.items.push_back(ToValue(Car(p)));
        if (!p.IsNil())
            v.items.push_back(ToValue(p));
        return v;
    }
    default:
        // Entity names, selection sets, functions and files go out as their printed text, which
        // does not lead back to the object.
        v.kind = ViVOROValue::Kind::Symbol;
        v.text = Show(r, false);
        return v;
    }
}

// Builds cells from a boundary value. A symbol's name is put in upper case before Intern, so a
// caller may write it in either case, and an empty name becomes nil.
Ref Engine::FromValue(const ViVOROValue& v)
{
    switch (v.kind) {
    case ViVOROValue::Kind::Nil:
        return Ref();
    case ViVOROValue::Kind::True:
        return m_t;
    case ViVOROValue::Kind::Int:
        return MakeInt(v.integer);
    case ViVOROValue::Kind::Real:
        return MakeReal(v.real);
    case ViVOROValue::Kind::String:
        return MakeString(v.text);
    case ViVOROValue::Kind::Symbol:
        return v.text.empty() ? Ref() : Intern(Upper(v.text));
    case ViVOROValue::Kind::List: {
        ListBuilder items;
        for (const ViVOROValue& item : v.items)
            items.Add(FromValue(item));
        return items.Take();
    }
    }
    return Ref();
}

// Calls the function named by the first item with the remaining items as arguments; they are
// values already and are not evaluated. A list that cannot be a call returns kError without a
// message, and result is written on success alone.
int Engine::invokeList(const std::vector<ViVOROValue>& list, ViVOROValue& result)
{
    if (list.empty() ||
        (list.front().kind != ViVOROValue::Kind::Symbol && list.front().kind != ViVOROValue::Kind::String) ||
        list.front().text.empty())
        return kError;
    Ref value;
    const int code = Run([&] {
        Ref function = Intern(Upper(list.front().text));
        Args args;
        for (size_t i = 1; i < list.size(); ++i)
            args.push_back(FromValue(list[i]));
        value = Call(function, args);
    });
    if (code != kNormal)
        return code;
    result = ToValue(value);
    return kNormal;
}

// A name that was never set gives nil and kNormal; Intern creates the symbol for it.
int Engine::getNamedValue(const std::u16string& name, ViVOROValue& value)
{
    if (name.empty())
        return kError;
    value = ToValue(As<SymbolCell>(Intern(Upper(name)))->value);
    return kNormal;
}

int Engine::setNamedValue(const std::u16string& name, const ViVOROValue& value)
{
    if (name.empty())
        return kError;
    As<SymbolCell>(Intern(Upper(name)))->value = FromValue(value);
    return kNormal;
}

// ---- add-on libraries
int Engine::loadAddOn(const std::u16string& name)
{
    if (!m_kernel)
        return kError;
    std::u16string path = name;
    if (path.empty() || path.front() != u'/') {
        // A bare name is looked for on the support paths only.
        std::u16string found;
        // The answer has to be an absolute path, since the path is what identifies an add-on in
        // m_addOns and m_externals.
        if (m_kernel->FindFile(name, found) != 0 || found.empty() || found.front() != u'/')
            return AddOnRefused(u"not found", name);
        path = found;
    }
    // A library that is already loaded counts as a success and gets no second load message.
    for (const AddOn& addOn : m_addOns)
        if (addOn.path == path)
            return kNormal;
    void* handle = m_kernel->LoadLibrary(path);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return AddOnRefused(reason ? Widen(reason) : std::u16string(u"cannot be loaded"), path);
    }
    auto entry = reinterpret_cast<hrt_addon_entry_function>(dlsym(handle, HRT_ENTRY_EXPORT));
    if (entry == nullptr) {
        dlclose(handle);
        return AddOnRefused(u"has no entry " + Widen(HRT_ENTRY_EXPORT), path);
    }
    // Listed before the entry runs, because the functions it defines are recorded under the path
    // found in m_addOns.
    m_addOns.push_back({path, handle, entry});
    CallEntry(m_addOns.size() - 1, HRT_MSG_LOAD, 0);
    return kNormal;
}

// Accepts the full path or the file name alone: tools.so matches /x/tools.so but not
// /x/mytools.so, since a slash must stand before the name.
int Engine::unloadAddOn(const std::u16string& name)
{
    for (size_t i = 0; i < m_addOns.size(); ++i) {
        const std::u16string& path = m_addOns[i].path;
        const bool sameName = path == name || (name.find(u'/') == std::u16string::npos && path.size() > name.size() &&
                                               path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                                               path[path.size() - name.size() - 1] == u'/');
        if (sameName) {
            // The call removes the entry that path refers to and shifts the ones behind it, so the
            // loop must not go on after this.
            UnloadAddOn(i);
            return kNormal;
        }
    }
    return kError;
}

std::vector<std::u16string> Engine::loadedAddOns()
{
    std::vector<std::u16string> paths;
    for (const AddOn& addOn : m_addOns)
        paths.push_back(addOn.path);
    return paths;
}

// Works only while an add-on's entry is running, which tells whose function it is. The path is
// stored and not the index, because indexes shift when another add-on is unloaded.
int Engine::defineExternal(const std::u16string& name, int code)
{
    if (m_runningAddOn < 0 || name.empty())
        return kError;
    const std::u16string upper = Upper(name);
    m_externals[upper] = External{m_addOns[static_cast<size_t>(m_runningAddOn)].path, code};
    if (upper.size() > 2 && upper.compare(0, 2, u"C:") == 0 && m_kernel)
        m_kernel->RegisterCommand(upper.substr(2), 0);
    return kNormal;
}

int Engine::undefineExternal(const std::u16string& name)
{
    const std::u16string upper = Upper(name);
    auto found = m_externals.find(upper);
    if (found == m_externals.end())
        return kError;
    m_externals.erase(found);
    if (upper.size() > 2 && upper.compare(0, 2, u"C:") == 0 && m_kernel)
        m_kernel->UnregisterCommand(upper.substr(2));
    return kNormal;
}

// The local name gets a copy of the global name's entry, so both lead to the same add-on and code.
int Engine::defineExternalPair(const std::u16string& global, const std::u16string& local, int code)
{
    if (m_runningAddOn < 0 || global.empty() || local.empty())
        return kError;
    defineExternal(global, code);
    if (Upper(local) != Upper(global))
        m_externals[Upper(local)] = m_externals[Upper(global)];
    return kNormal;
}

int Engine::undefineExternalPair(const std::u16string& global, const std::u16string& local)
{
    const int first = undefineExternal(global);
    const int second = undefineExternal(local);
    // One success is enough: when both names are the same, the second removal finds nothing.
    return first == kNormal || second == kNormal ? kNormal : kError;
}

int Engine::externalFunctions(std::vector<ViVOROValue>& list)
{
    if (m_runningAddOn < 0)
        return kError;
    list.clear();
    const std::u16string& path = m_addOns[static_cast<size_t>(m_runningAddOn)].path;
    for (const auto& [name, external] : m_externals)
        if (external.path == path) {
            ViVOROValue pair;
            pair.kind = ViVOROValue::Kind::List;
            pair.items = {ViVOROValue::String(name), ViVOROValue::Int(external.code)};
            list.push_back(std::move(pair));
        }
    return kNormal;
}

int Engine::servesCode(int code)
{
    if (m_runningAddOn < 0)
        return kError;
    const std::u16string& path = m_addOns[static_cast<size_t>(m_runningAddOn)].path;
    for (const auto& entry : m_externals)
        if (entry.second.path == path && entry.second.code == code)
            return kNormal;
    return kError;
}

// Gives the arguments of the external call being served, and kError outside one. CallExternal sets
// and restores the pointer, so after a nested call the outer arguments are visible again.
int Engine::currentArguments(std::vector<ViVOROValue>& arguments)
{
    if (m_externalArguments == nullptr)
        return kError;
    arguments.clear();
    for (const Ref& argument : *m_externalArguments)
        arguments.push_back(ToValue(argument));
    return kNormal;
}

// Keeps the value for CallExternal to collect; a later call replaces it, and without one the
// function gives nil.
int Engine::setReturnValue(const ViVOROValue& value)
{
    if (m_externalArguments == nullptr)
        return kError;
    m_externalResult = FromValue(value);
    return kNormal;
}
int Engine::AddOnRefused(const std::u16string& reason, const std::u16string& name)
{
    PrintError(u"add-on " + name + u": " + reason);
    return kError;
}

// Calls an add-on's entry while it counts as the running one, so what it
// defines belongs to it. Nothing an add-on throws gets past here.
int Engine::CallEntry(size_t index, int message, int code)
{
    // Entries can nest, as when an add-on runs LISP that calls another add-on, so the outer one is
    // remembered.
    const int outer = m_runningAddOn;
    m_runningAddOn = static_cast<int>(index);
    int result = kError;
    try {
        result = m_addOns[index].entry(message, code,
                                       static_cast<CZrAPI*>(m_kernel ? m_kernel->GetAddOnInterface() : nullptr));
    } catch (...) {
        // This also stops a LispError raised below; CallExternal sees only the code and raises an
        // error of its own.
        result = kError;
    }
    m_runningAddOn = outer;
    return result;
}

// The order matters: the entry hears of the unload while its library is mapped and its functions
// are still defined, then the functions and their commands go, and only then is the library
// closed, so that nothing in m_externals leads into unmapped code.
void Engine::UnloadAddOn(size_t index)
{
    CallEntry(index, HRT_MSG_UNLOAD, 0);
    const std::u16string path = m_addOns[index].path;
    for (auto it = m_externals.begin(); it != m_externals.end();) {
        if (it->second.path == path) {
            if (it->first.size() > 2 && it->first.compare(0, 2, u"C:") == 0 && m_kernel)
                m_kernel->UnregisterCommand(it->first.substr(2));
            it = m_externals.erase(it);
        } else {
            ++it;
        }
    }
    dlclose(m_addOns[index].handle);
    m_addOns.erase(m_addOns.begin() + static_cast<std::ptrdiff_t>(index));
}

// Libraries go in the reverse order of loading.
void Engine::UnloadAllAddOns()
{
    while (!m_addOns.empty())
        UnloadAddOn(m_addOns.size() - 1);
}

// Serves a call of an external function through its add-on's entry.
Ref Engine::CallExternal(const External& external, Args& args)
{
    // The add-on is found by its path; the size of the list stands for not found.
    size_t index = m_addOns.size();
    for (size_t i = 0; i < m_addOns.size(); ++i)
        if (m_addOns[i].path == external.path)
            index = i;
    if (index == m_addOns.size())
        Fail("no function definition");
    // Saved because the add-on may run LISP that calls another external function. CallEntry lets
    // no exception out, so the lines that restore both are reached.
    const Args* outerArguments = m_externalArguments;
    Ref outerResult = m_externalResult;
    m_externalArguments = &args;
    m_externalResult = Ref();
    const int result = CallEntry(index, HRT_MSG_INVOKE, external.code);
    Ref value = m_externalResult;
    m_externalArguments = outerArguments;
    m_externalResult = outerResult;
    if (result != kNormal)
        Fail("add-on function failed");
    return value;
}

// Tries the name as given, then with .lsp if its last part has no extension. In v1.2/office the
// dot lies before the slash, so v1.2/office.lsp is still tried.
bool Engine::FindRoutineFile(const std::u16string& name, std::u16string& path)
{
    if (m_kernel == nullptr)
        return false;
    if (m_kernel->FindFile(name, path) == 0 && !path.empty())
        return true;
    // A name without an extension is a routine file: "office" is office.lsp.
    const size_t folder = name.find_last_of(u"/\\");
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && (folder == std::u16string::npos || dot > folder))
        return false;
    return m_kernel->FindFile(name + u".lsp", path) == 0 && !path.empty();
}

Ref Engine::Load(const std::u16string& name)
{
    std::u16string path;
    if (!FindRoutineFile(name, path))
        Fail("LOAD failed: \"" + Narrow(name) + "\"");
    // Only a plain file is read: a named pipe nobody writes to would hold
    // the open for ever, and a device may never end.
    struct stat info = {};
    if (::stat(Narrow(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        Fail("LOAD failed: \"" + Narrow(name) + "\"");
    std::ifstream file(Narrow(path), std::ios::binary);
    if (!file)
        Fail("LOAD failed: \"" + Narrow(name) + "\"");
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The whole file is in memory before the first form runs, so a routine may change its own file
    // while it loads.
    const std::u16string text = Widen(bytes.str());
    return ReadAll(text, true);
}

} // namespace lisp

extern "C" __attribute__((visibility("default"))) ViVOROEngine* CreateViVORO()
{
    // With nothrow, a failed allocation of the engine object gives null, which the caller has to
    // check.
    return new (std::nothrow) lisp::Engine();
}

extern "C" __attribute__((visibility("default"))) void DeleteViVORO(ViVOROEngine* engine)
{
    // Deleted in the module that allocated it; null does nothing.
    delete engine;
}
