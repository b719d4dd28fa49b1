// The LISP engine module: a small real LISP. Atoms, strings, lists, quote,
// setq, defun, if, while, progn, arithmetic, comparison, strings, and the
// program's variables, commands and files through the kernel. Anything else is
// an "unknown function" error. Symbols live in the engine instance, which is
// one per document and is deleted with it.
#include "platform/kernel/CZrAPI.h"
#include "platform/lisp/ViVOROInterface.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

struct Cell;
using Ref = std::shared_ptr<const Cell>;
using List = std::vector<Ref>;

struct Cell
{
    enum class Kind
    {
        Nil,
        True,
        Int,
        Real,
        String,
        Symbol,
        List,
        Function
    } kind = Kind::Nil;
    std::int32_t integer = 0;
    double real = 0.0;
    std::u16string text;
    List items;
    // How deep a list's items nest (1 for a list of atoms); kept within
    // kMaxNesting, so that printing, converting and freeing a value never
    // descend further than that.
    int depth = 0;
    // A user function: its parameters, its locals and its body.
    std::vector<std::u16string> parameters;
    std::vector<std::u16string> locals;
    List body;
};

struct LispError : std::runtime_error
{
    explicit LispError(const std::string& what) : std::runtime_error(what) {}
};
struct LispCancel
{};

// The deepest a list may nest, whether read or built. Real programs stay far
// below; the bound keeps every walk over a value (reading, printing, handing
// it to the program, freeing it) within a small stack.
constexpr int kMaxNesting = 256;

const Ref kNil = std::make_shared<Cell>();
const Ref kTrue = [] {
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::True;
    return c;
}();

Ref MakeInt(std::int32_t v)
{
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::Int;
    c->integer = v;
    return c;
}
Ref MakeReal(double v)
{
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::Real;
    c->real = v;
    return c;
}
Ref MakeString(std::u16string v)
{
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::String;
    c->text = std::move(v);
    return c;
}
Ref MakeSymbol(std::u16string v)
{
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::Symbol;
    c->text = std::move(v);
    return c;
}
Ref MakeList(List items)
{
    if (items.empty())
        return kNil;
    int depth = 0;
    for (const Ref& item : items)
        depth = std::max(depth, item->depth);
    if (depth >= kMaxNesting)
        throw LispError("lists nested too deep");
    auto c = std::make_shared<Cell>();
    c->kind = Cell::Kind::List;
    c->depth = depth + 1;
    c->items = std::move(items);
    return c;
}
Ref Bool(bool b)
{
    return b ? kTrue : kNil;
}

bool IsNil(const Ref& r)
{
    return r->kind == Cell::Kind::Nil;
}
bool IsNumber(const Ref& r)
{
    return r->kind == Cell::Kind::Int || r->kind == Cell::Kind::Real;
}
double Number(const Ref& r)
{
    return r->kind == Cell::Kind::Int ? r->integer : r->real;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Widen(const std::string& bytes)
{
    std::u16string out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        char32_t c = b;
        int more = 0;
        if (b >= 0xF0) {
            c = b & 0x07;
            more = 3;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            more = 2;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            more = 1;
        }
        ++i;
        for (int k = 0; k < more && i < bytes.size(); ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Letters change case by Unicode's simple mapping, one character for one, as
// the program folds command names: a name with an umlaut or in Cyrillic is
// the same symbol and the same command whichever case it is written in, and
// STRCASE changes every letter. The mapping comes from the built-in C.UTF-8
// locale, whatever locale the program runs in; without it only ASCII
// letters change.
// Held for the module's life and freed as it is unloaded.
class UnicodeCaseLocale
{
public:
    UnicodeCaseLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {}
    ~UnicodeCaseLocale()
    {
        if (m_locale != locale_t(nullptr))
            freelocale(m_locale);
    }
    UnicodeCaseLocale(const UnicodeCaseLocale&) = delete;
    UnicodeCaseLocale& operator=(const UnicodeCaseLocale&) = delete;
    locale_t Get() const { return m_locale; }

private:
    locale_t m_locale;
};
locale_t UnicodeCase()
{
    static const UnicodeCaseLocale locale;
    return locale.Get();
}
template <class Map>
std::u16string MapCase(std::u16string text, Map map)
{
    const locale_t locale = UnicodeCase();
    for (char16_t& c : text) {
        if (c < 0x80 || locale == locale_t(nullptr) || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        const wint_t mapped = map(static_cast<wint_t>(c), locale);
        if (mapped <= 0xFFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF))
            c = static_cast<char16_t>(mapped);
    }
    return text;
}
std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return MapCase(std::move(text), [](wint_t c, locale_t locale) { return towupper_l(c, locale); });
}
std::u16string Lower(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return MapCase(std::move(text), [](wint_t c, locale_t locale) { return towlower_l(c, locale); });
}

std::u16string RealText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    std::string text(buffer);
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return Widen(text);
}

// How a value is written: `quoted` as print shows it, else as princ does.
std::u16string Show(const Ref& r, bool quoted)
{
    switch (r->kind) {
    case Cell::Kind::Nil:
        return u"nil";
    case Cell::Kind::True:
        return u"T";
    case Cell::Kind::Int:
        return Widen(std::to_string(r->integer));
    case Cell::Kind::Real:
        return RealText(r->real);
    case Cell::Kind::Symbol:
        return r->text;
    case Cell::Kind::Function:
        return u"#<FUNCTION>";
    case Cell::Kind::String: {
        if (!quoted)
            return r->text;
        std::u16string out = u"\"";
        for (char16_t c : r->text) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            if (c == u'\n') {
                out += u"\\n";
                continue;
            }
            out += c;
        }
        return out + u"\"";
    }
    case Cell::Kind::List: {
        std::u16string out = u"(";
        for (size_t i = 0; i < r->items.size(); ++i) {
            if (i)
                out += u' ';
            out += Show(r->items[i], quoted);
        }
        return out + u")";
    }
    }
    return u"";
}

// ---- reader
class Reader
{
public:
    explicit Reader(const std::u16string& text) : m_text(text) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }

    Ref Read()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            throw LispError("malformed list on input");
        const char16_t c = m_text[m_pos];
        if (c == u'(' || c == u'\'') {
            // Each level is one call deeper: refused before the stack could run out.
            if (m_depth >= kMaxNesting)
                throw LispError("lists nested too deep on input");
        }
        struct Level
        {
            explicit Level(int& depth) : m_depth(++depth) {}
            ~Level() { --m_depth; }
            int& m_depth;
        } level(m_depth);
        if (c == u'(') {
            ++m_pos;
            List items;
            for (;;) {
                SkipBlanks();
                if (m_pos >= m_text.size())
                    throw LispError("malformed list on input");
                if (m_text[m_pos] == u')') {
                    ++m_pos;
                    return MakeList(std::move(items));
                }
                items.push_back(Read());
            }
        }
        if (c == u')')
            throw LispError("extra right paren on input");
        if (c == u'\'') {
            ++m_pos;
            return MakeList({MakeSymbol(u"QUOTE"), Read()});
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
                throw LispError("malformed string on input");
            ++m_pos;
            return MakeString(std::move(text));
        }
        std::u16string atom;
        while (m_pos < m_text.size()) {
            const char16_t ch = m_text[m_pos];
            if (ch == u'(' || ch == u')' || ch == u'\'' || ch == u'"' || ch == u';' || ch == u' ' || ch == u'\t' ||
                ch == u'\n' || ch == u'\r')
                break;
            atom += ch;
            ++m_pos;
        }
        return Atom(atom);
    }

private:
    static Ref Atom(const std::u16string& atom)
    {
        const std::string narrow = Narrow(atom);
        char* end = nullptr;
        const long integer = std::strtol(narrow.c_str(), &end, 10);
        if (!narrow.empty() && *end == '\0' && integer >= INT32_MIN && integer <= INT32_MAX)
            return MakeInt(static_cast<std::int32_t>(integer));
        const double real = std::strtod(narrow.c_str(), &end);
        if (!narrow.empty() && *end == '\0' && std::isfinite(real) &&
            narrow.find_first_of("0123456789") != std::string::npos)
            return MakeReal(real);
        const std::u16string name = Upper(atom);
        if (name == u"NIL")
            return kNil;
        if (name == u"T")
            return kTrue;
        return MakeSymbol(name);
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos];
            if (c == u';') {
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
                    ++m_pos;
            } else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    const std::u16string& m_text;
    size_t m_pos = 0;
    int m_depth = 0;
};

// ---- the engine
class Engine final : public ViVOROEngine
{
public:
    void attach(CViVOROKernel* kernel) override { m_kernel = kernel; }

    int evaluate(const std::u16string& expression, ViVOROValue& result, bool resultWanted) override
    {
        Ref value = kNil;
        const int code = Run([&] {
            Reader reader(expression);
            while (!reader.AtEnd())
                value = Eval(reader.Read());
        });
        if (code != kNormal)
            return code;
        result = ToValue(value);
        if (!resultWanted)
            Print(u"\n" + Show(value, true));
        return kNormal;
    }

    ~Engine() override { UnloadAllAddOns(); }

    void reset() override {}
    void documentClosing() override
    {
        UnloadAllAddOns();
        m_globals.clear();
        m_kernel = nullptr;
    }

    // ---- add-on libraries
    int loadAddOn(const std::u16string& name) override
    {
        if (!m_kernel)
            return kError;
        std::u16string path = name;
        if (path.empty() || path.front() != u'/') {
            // A bare name is looked for on the support paths only.
            std::u16string found;
            if (m_kernel->FindFile(name, found) != 0 || found.empty() || found.front() != u'/')
                return AddOnRefused(u"not found", name);
            path = found;
        }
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
        m_addOns.push_back({path, handle, entry});
        CallEntry(m_addOns.size() - 1, HRT_MSG_LOAD, 0);
        return kNormal;
    }

    int unloadAddOn(const std::u16string& name) override
    {
        for (size_t i = 0; i < m_addOns.size(); ++i) {
            const std::u16string& path = m_addOns[i].path;
            const bool sameName =
                path == name || (name.find(u'/') == std::u16string::npos && path.size() > name.size() &&
                                 path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                                 path[path.size() - name.size() - 1] == u'/');
            if (sameName) {
                UnloadAddOn(i);
                return kNormal;
            }
        }
        return kError;
    }

    std::vector<std::u16string> loadedAddOns() override
    {
        std::vector<std::u16string> paths;
        for (const AddOn& addOn : m_addOns)
            paths.push_back(addOn.path);
        return paths;
    }

    int defineExternal(const std::u16string& name, int code) override
    {
        if (m_runningAddOn < 0 || name.empty())
            return kError;
        const std::u16string upper = Upper(name);
        m_externals[upper] = External{m_addOns[static_cast<size_t>(m_runningAddOn)].path, code};
        if (upper.size() > 2 && upper.compare(0, 2, u"C:") == 0 && m_kernel)
            m_kernel->RegisterCommand(upper.substr(2), 0);
        return kNormal;
    }

    int undefineExternal(const std::u16string& name) override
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

    int defineExternalPair(const std::u16string& global, const std::u16string& local, int code) override
    {
        if (m_runningAddOn < 0 || global.empty() || local.empty())
            return kError;
        defineExternal(global, code);
        if (Upper(local) != Upper(global))
            m_externals[Upper(local)] = m_externals[Upper(global)];
        return kNormal;
    }

    int undefineExternalPair(const std::u16string& global, const std::u16string& local) override
    {
        const int first = undefineExternal(global);
        const int second = undefineExternal(local);
        return first == kNormal || second == kNormal ? kNormal : kError;
    }

    int externalFunctions(std::vector<ViVOROValue>& list) override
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

    int servesCode(int code) override
    {
        if (m_runningAddOn < 0)
            return kError;
        const std::u16string& path = m_addOns[static_cast<size_t>(m_runningAddOn)].path;
        for (const auto& entry : m_externals)
            if (entry.second.path == path && entry.second.code == code)
                return kNormal;
        return kError;
    }

    int currentArguments(std::vector<ViVOROValue>& arguments) override
    {
        if (m_externalArguments == nullptr)
            return kError;
        arguments.clear();
        for (const Ref& argument : *m_externalArguments)
            arguments.push_back(ToValue(argument));
        return kNormal;
    }

    int setReturnValue(const ViVOROValue& value) override
    {
        if (m_externalArguments == nullptr)
            return kError;
        m_externalResult = FromValue(value);
        return kNormal;
    }

    int loadFile(const std::u16string& name) override
    {
        return Run([&] { Load(name); });
    }

    int invokeList(const std::vector<ViVOROValue>& list, ViVOROValue& result) override
    {
        if (list.empty() ||
            (list.front().kind != ViVOROValue::Kind::Symbol && list.front().kind != ViVOROValue::Kind::String) ||
            list.front().text.empty())
            return kError;
        // The call as a form whose arguments are quoted, so each is handed over
        // as it is instead of being evaluated again.
        List form{MakeSymbol(Upper(list.front().text))};
        for (size_t i = 1; i < list.size(); ++i)
            form.push_back(MakeList({MakeSymbol(u"QUOTE"), FromValue(list[i])}));
        Ref value = kNil;
        const int code = Run([&] { value = Eval(MakeList(std::move(form))); });
        if (code != kNormal)
            return code;
        result = ToValue(value);
        return kNormal;
    }

    int getNamedValue(const std::u16string& name, ViVOROValue& value) override
    {
        if (name.empty())
            return kError;
        value = ToValue(Lookup(Upper(name)));
        return kNormal;
    }

    int setNamedValue(const std::u16string& name, const ViVOROValue& value) override
    {
        if (name.empty())
            return kError;
        Assign(Upper(name), FromValue(value));
        return kNormal;
    }

private:
    using Builtin = std::function<Ref(const List& args)>;

    struct AddOn
    {
        std::u16string path;
        void* handle;
        hrt_addon_entry_function entry;
    };
    struct External
    {
        std::u16string path; // the add-on serving it
        int code;
    };

    static std::u16string Upper(std::u16string text) { return ::Upper(std::move(text)); }

    int AddOnRefused(const std::u16string& reason, const std::u16string& name)
    {
        PrintError(u"add-on " + name + u": " + reason);
        return kError;
    }

    // Calls an add-on's entry while it counts as the running one, so what it
    // defines belongs to it. Nothing an add-on throws gets past here.
    int CallEntry(size_t index, int message, int code)
    {
        const int outer = m_runningAddOn;
        m_runningAddOn = static_cast<int>(index);
        int result = kError;
        try {
            result = m_addOns[index].entry(message, code,
                                           static_cast<CZrAPI*>(m_kernel ? m_kernel->GetAddOnInterface() : nullptr));
        } catch (...) {
            result = kError;
        }
        m_runningAddOn = outer;
        return result;
    }

    void UnloadAddOn(size_t index)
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
    void UnloadAllAddOns()
    {
        while (!m_addOns.empty())
            UnloadAddOn(m_addOns.size() - 1);
    }

    // Serves a call of an external function through its add-on's entry.
    Ref CallExternal(const External& external, const List& args)
    {
        size_t index = m_addOns.size();
        for (size_t i = 0; i < m_addOns.size(); ++i)
            if (m_addOns[i].path == external.path)
                index = i;
        if (index == m_addOns.size())
            throw LispError("no function definition");
        const List* outerArguments = m_externalArguments;
        Ref outerResult = m_externalResult;
        m_externalArguments = &args;
        m_externalResult = kNil;
        const int result = CallEntry(index, HRT_MSG_INVOKE, external.code);
        Ref value = m_externalResult;
        m_externalArguments = outerArguments;
        m_externalResult = outerResult;
        if (result != kNormal)
            throw LispError("add-on function failed");
        return value;
    }

    // Runs one evaluation. Evaluations nest (a command run from LISP may run a
    // LISP-defined command), so the frames of the outer one stay as they are.
    int Run(const std::function<void()>& body)
    {
        const size_t frames = m_frames.size();
        const int depth = m_depth;
        m_lastPoll = std::chrono::steady_clock::now();
        auto restore = [&] {
            m_frames.resize(frames);
            m_depth = depth;
        };
        try {
            body();
            return kNormal;
        } catch (const LispError& error) {
            restore();
            PrintError(Widen(error.what()));
            return kError;
        } catch (const LispCancel&) {
            restore();
            PrintError(u"Function cancelled");
            return kCancelled;
        } catch (const std::bad_alloc&) {
            restore();
            PrintError(u"out of memory");
            return kError;
        }
    }

    void Print(const std::u16string& text)
    {
        if (m_kernel)
            m_kernel->Print(text);
    }
    // An error stands on a line of its own, below whatever came before it.
    void PrintError(const std::u16string& what) { Print(u"\n; error: " + what); }

    // ---- values across the boundary
    static ViVOROValue ToValue(const Ref& r)
    {
        ViVOROValue v;
        switch (r->kind) {
        case Cell::Kind::Nil:
            break;
        case Cell::Kind::True:
            v.kind = ViVOROValue::Kind::True;
            break;
        case Cell::Kind::Int:
            v = ViVOROValue::Int(r->integer);
            break;
        case Cell::Kind::Real:
            v = ViVOROValue::Real(r->real);
            break;
        case Cell::Kind::String:
            v = ViVOROValue::String(r->text);
            break;
        case Cell::Kind::Symbol:
        case Cell::Kind::Function:
            v.kind = ViVOROValue::Kind::Symbol;
            v.text = Show(r, false);
            break;
        case Cell::Kind::List:
            v.kind = ViVOROValue::Kind::List;
            for (const Ref& item : r->items)
                v.items.push_back(ToValue(item));
            break;
        }
        return v;
    }

    static Ref FromValue(const ViVOROValue& v)
    {
        switch (v.kind) {
        case ViVOROValue::Kind::Nil:
            return kNil;
        case ViVOROValue::Kind::True:
            return kTrue;
        case ViVOROValue::Kind::Int:
            return MakeInt(v.integer);
        case ViVOROValue::Kind::Real:
            return MakeReal(v.real);
        case ViVOROValue::Kind::String:
            return MakeString(v.text);
        case ViVOROValue::Kind::Symbol:
            return MakeSymbol(v.text);
        case ViVOROValue::Kind::List: {
            List items;
            for (const ViVOROValue& item : v.items)
                items.push_back(FromValue(item));
            return MakeList(std::move(items));
        }
        }
        return kNil;
    }

    // ---- symbols
    Ref Lookup(const std::u16string& name)
    {
        for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
            auto found = frame->find(name);
            if (found != frame->end())
                return found->second;
        }
        auto found = m_globals.find(name);
        return found == m_globals.end() ? kNil : found->second;
    }

    void Assign(const std::u16string& name, const Ref& value)
    {
        for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
            auto found = frame->find(name);
            if (found != frame->end()) {
                found->second = value;
                return;
            }
        }
        m_globals[name] = value;
    }

    // ---- evaluation
    static constexpr int kMaxDepth = 2000;

    struct DepthScope
    {
        explicit DepthScope(int& depth) : m_depth(depth)
        {
            if (++m_depth > kMaxDepth)
                throw LispError("stack overflow (too deep)");
        }
        ~DepthScope() { --m_depth; }
        int& m_depth;
    };

    // How often a running evaluation lets the program repaint and hear an
    // interrupt: often enough to answer Esc well within a second.
    static constexpr std::chrono::milliseconds kPollInterval{50};

    // Every evaluation step passes here; now and then the kernel is asked
    // whether to stop, however the program loops or recurses.
    void Poll()
    {
        if ((++m_steps & 0xFF) != 0 || m_kernel == nullptr)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastPoll < kPollInterval)
            return;
        m_lastPoll = now;
        if (m_kernel->Interrupted())
            throw LispCancel();
    }

    Ref Eval(const Ref& form)
    {
        DepthScope depth(m_depth);
        Poll();
        switch (form->kind) {
        case Cell::Kind::Symbol:
            return Lookup(form->text);
        case Cell::Kind::List:
            break;
        default:
            return form;
        }
        const List& items = form->items;
        const Ref& head = items[0];
        if (head->kind == Cell::Kind::Symbol) {
            const std::u16string& name = head->text;
            if (name == u"QUOTE") {
                Arity(items, 1, 1, "quote");
                return items[1];
            }
            if (name == u"SETQ") {
                if (items.size() < 3 || items.size() % 2 == 0)
                    throw LispError("too few arguments");
                Ref value = kNil;
                for (size_t i = 1; i + 1 < items.size(); i += 2) {
                    if (items[i]->kind != Cell::Kind::Symbol)
                        throw LispError("bad argument type: symbolp " + Narrow(Show(items[i], true)));
                    value = Eval(items[i + 1]);
                    Assign(items[i]->text, value);
                }
                return value;
            }
            if (name == u"DEFUN")
                return Defun(items);
            if (name == u"IF") {
                Arity(items, 2, 3, "if");
                if (!IsNil(Eval(items[1])))
                    return Eval(items[2]);
                return items.size() > 3 ? Eval(items[3]) : kNil;
            }
            if (name == u"WHILE") {
                Arity(items, 1, SIZE_MAX, "while");
                Ref value = kNil;
                while (!IsNil(Eval(items[1])))
                    for (size_t i = 2; i < items.size(); ++i)
                        value = Eval(items[i]);
                return value;
            }
            if (name == u"PROGN") {
                Ref value = kNil;
                for (size_t i = 1; i < items.size(); ++i)
                    value = Eval(items[i]);
                return value;
            }
            if (name == u"AND") {
                for (size_t i = 1; i < items.size(); ++i)
                    if (IsNil(Eval(items[i])))
                        return kNil;
                return kTrue;
            }
            if (name == u"OR") {
                for (size_t i = 1; i < items.size(); ++i)
                    if (!IsNil(Eval(items[i])))
                        return kTrue;
                return kNil;
            }
        }

        Ref function = head->kind == Cell::Kind::Symbol ? Lookup(head->text) : Eval(head);
        List args;
        for (size_t i = 1; i < items.size(); ++i)
            args.push_back(Eval(items[i]));
        if (function->kind == Cell::Kind::Function)
            return Apply(function, args);
        if (head->kind == Cell::Kind::Symbol) {
            auto external = m_externals.find(head->text);
            if (external != m_externals.end())
                return CallExternal(external->second, args);
            auto builtin = Builtins().find(head->text);
            if (builtin != Builtins().end())
                return (this->*(builtin->second))(args);
            throw LispError("no function definition: " + Narrow(head->text));
        }
        throw LispError("bad function: " + Narrow(Show(function, true)));
    }

    static void Arity(const List& items, size_t least, size_t most, const char* what)
    {
        const size_t n = items.size() - 1;
        if (n < least)
            throw LispError(std::string("too few arguments: ") + what);
        if (n > most)
            throw LispError(std::string("too many arguments: ") + what);
    }

    Ref Defun(const List& items)
    {
        if (items.size() < 3 || items[1]->kind != Cell::Kind::Symbol ||
            (items[2]->kind != Cell::Kind::List && items[2]->kind != Cell::Kind::Nil))
            throw LispError("bad DEFUN syntax");
        auto function = std::make_shared<Cell>();
        function->kind = Cell::Kind::Function;
        bool local = false;
        for (const Ref& p : items[2]->items) {
            if (p->kind != Cell::Kind::Symbol)
                throw LispError("bad DEFUN syntax");
            if (p->text == u"/") {
                local = true;
                continue;
            }
            (local ? function->locals : function->parameters).push_back(p->text);
        }
        function->body.assign(items.begin() + 3, items.end());
        const std::u16string& name = items[1]->text;
        m_globals[name] = function;
        // "C:NAME" makes NAME a command of the document.
        if (name.size() > 2 && name.compare(0, 2, u"C:") == 0 && m_kernel)
            m_kernel->RegisterCommand(name.substr(2), 0);
        return MakeSymbol(name);
    }

    struct FrameScope
    {
        FrameScope(std::vector<std::map<std::u16string, Ref>>& frames) : m_frames(frames) { m_frames.emplace_back(); }
        ~FrameScope() { m_frames.pop_back(); }
        std::vector<std::map<std::u16string, Ref>>& m_frames;
    };

    Ref Apply(const Ref& function, const List& args)
    {
        if (args.size() < function->parameters.size())
            throw LispError("too few arguments");
        if (args.size() > function->parameters.size())
            throw LispError("too many arguments");
        FrameScope frame(m_frames);
        for (size_t i = 0; i < args.size(); ++i)
            m_frames.back()[function->parameters[i]] = args[i];
        for (const std::u16string& local : function->locals)
            m_frames.back()[local] = kNil;
        Ref value = kNil;
        for (const Ref& form : function->body)
            value = Eval(form);
        return value;
    }

    // ---- built-in functions
    using Method = Ref (Engine::*)(const List&);
    static const std::map<std::u16string, Method>& Builtins()
    {
        static const std::map<std::u16string, Method> table = {
            {u"+", &Engine::Add},
            {u"-", &Engine::Subtract},
            {u"*", &Engine::Multiply},
            {u"/", &Engine::Divide},
            {u"=", &Engine::Equal},
            {u"/=", &Engine::NotEqual},
            {u"<", &Engine::Less},
            {u">", &Engine::Greater},
            {u"<=", &Engine::LessEqual},
            {u">=", &Engine::GreaterEqual},
            {u"1+", &Engine::Increment},
            {u"1-", &Engine::Decrement},
            {u"NOT", &Engine::Not},
            {u"NULL", &Engine::Not},
            {u"EQUAL", &Engine::Equalp},
            {u"LIST", &Engine::MakeListOf},
            {u"CAR", &Engine::Car},
            {u"CDR", &Engine::Cdr},
            {u"CONS", &Engine::Cons},
            {u"NTH", &Engine::Nth},
            {u"LENGTH", &Engine::Length},
            {u"STRCAT", &Engine::Strcat},
            {u"STRLEN", &Engine::Strlen},
            {u"SUBSTR", &Engine::Substr},
            {u"STRCASE", &Engine::Strcase},
            {u"ITOA", &Engine::Itoa},
            {u"ATOI", &Engine::Atoi},
            {u"ATOF", &Engine::Atof},
            {u"RTOS", &Engine::Rtos},
            {u"GETVAR", &Engine::Getvar},
            {u"SETVAR", &Engine::Setvar},
            {u"COMMAND", &Engine::Command},
            {u"LOAD", &Engine::LoadFunction},
            {u"PRINC", &Engine::Princ},
            {u"PRIN1", &Engine::Prin1},
            {u"PRINT", &Engine::PrintFunction},
            {u"ALERT", &Engine::AlertFunction},
            {u"TERPRI", &Engine::Terpri},
            {u"ADDON-LOAD", &Engine::AddOnLoad},
            {u"ADDON-UNLOAD", &Engine::AddOnUnload},
        };
        return table;
    }

    static double NumberArg(const Ref& r)
    {
        if (!IsNumber(r))
            throw LispError("bad argument type: numberp: " + Narrow(Show(r, true)));
        return Number(r);
    }
    static const std::u16string& StringArg(const Ref& r)
    {
        if (r->kind != Cell::Kind::String)
            throw LispError("bad argument type: stringp " + Narrow(Show(r, true)));
        return r->text;
    }
    static std::int32_t IntArg(const Ref& r)
    {
        if (r->kind != Cell::Kind::Int)
            throw LispError("bad argument type: fixnump: " + Narrow(Show(r, true)));
        return r->integer;
    }
    static void Count(const List& args, size_t least, size_t most)
    {
        if (args.size() < least)
            throw LispError("too few arguments");
        if (args.size() > most)
            throw LispError("too many arguments");
    }

    static bool AllInts(const List& args)
    {
        bool ints = true;
        for (const Ref& a : args) {
            NumberArg(a); // every argument must be a number
            ints = ints && a->kind == Cell::Kind::Int;
        }
        return ints;
    }

    // Integers are 32 bits wide and wrap around. Each step wraps, so that a long
    // product never outgrows the wider type the step is computed in.
    static std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

    Ref Arithmetic(const List& args, std::int64_t start,
                   const std::function<std::int64_t(std::int64_t, std::int64_t)>& ints,
                   const std::function<double(double, double)>& reals)
    {
        if (args.empty())
            return MakeInt(static_cast<std::int32_t>(start));
        if (AllInts(args)) {
            std::int32_t value = args.size() == 1 ? Wrapped(ints(start, args[0]->integer)) : args[0]->integer;
            for (size_t i = 1; i < args.size(); ++i)
                value = Wrapped(ints(value, args[i]->integer));
            return MakeInt(value);
        }
        double value = args.size() == 1 ? reals(static_cast<double>(start), Number(args[0])) : Number(args[0]);
        for (size_t i = 1; i < args.size(); ++i)
            value = reals(value, Number(args[i]));
        return MakeReal(value);
    }

    Ref Add(const List& a) { return Arithmetic(a, 0, std::plus<std::int64_t>(), std::plus<double>()); }
    Ref Subtract(const List& a) { return Arithmetic(a, 0, std::minus<std::int64_t>(), std::minus<double>()); }
    Ref Multiply(const List& a) { return Arithmetic(a, 1, std::multiplies<std::int64_t>(), std::multiplies<double>()); }
    Ref Divide(const List& a)
    {
        return Arithmetic(
            a, 1,
            [](std::int64_t x, std::int64_t y) {
                if (y == 0)
                    throw LispError("divide by zero");
                return x / y;
            },
            [](double x, double y) {
                if (y == 0.0)
                    throw LispError("divide by zero");
                return x / y;
            });
    }
    Ref Compare(const List& args, const std::function<bool(double, double)>& test)
    {
        Count(args, 1, SIZE_MAX);
        if (args[0]->kind == Cell::Kind::String) {
            for (size_t i = 1; i < args.size(); ++i) {
                const int order = StringArg(args[i - 1]).compare(StringArg(args[i]));
                if (!test(order, 0))
                    return kNil;
            }
            return kTrue;
        }
        for (size_t i = 1; i < args.size(); ++i)
            if (!test(NumberArg(args[i - 1]), NumberArg(args[i])))
                return kNil;
        NumberArg(args[0]);
        return kTrue;
    }
    Ref Equal(const List& a)
    {
        return Compare(a, [](double x, double y) { return x == y; });
    }
    Ref NotEqual(const List& a)
    {
        return Compare(a, [](double x, double y) { return x != y; });
    }
    Ref Less(const List& a)
    {
        return Compare(a, [](double x, double y) { return x < y; });
    }
    Ref Greater(const List& a)
    {
        return Compare(a, [](double x, double y) { return x > y; });
    }
    Ref LessEqual(const List& a)
    {
        return Compare(a, [](double x, double y) { return x <= y; });
    }
    Ref GreaterEqual(const List& a)
    {
        return Compare(a, [](double x, double y) { return x >= y; });
    }
    Ref Increment(const List& a)
    {
        Count(a, 1, 1);
        return a[0]->kind == Cell::Kind::Int ? MakeInt(Wrapped(std::int64_t{a[0]->integer} + 1))
                                             : MakeReal(NumberArg(a[0]) + 1.0);
    }
    Ref Decrement(const List& a)
    {
        Count(a, 1, 1);
        return a[0]->kind == Cell::Kind::Int ? MakeInt(Wrapped(std::int64_t{a[0]->integer} - 1))
                                             : MakeReal(NumberArg(a[0]) - 1.0);
    }
    Ref Not(const List& a)
    {
        Count(a, 1, 1);
        return Bool(IsNil(a[0]));
    }
    Ref Equalp(const List& a)
    {
        Count(a, 2, 2);
        return Bool(Show(a[0], true) == Show(a[1], true));
    }
    Ref MakeListOf(const List& a) { return MakeList(a); }
    static const List& ListArg(const Ref& r)
    {
        static const List empty;
        if (IsNil(r))
            return empty;
        if (r->kind != Cell::Kind::List)
            throw LispError("bad argument type: listp " + Narrow(Show(r, true)));
        return r->items;
    }
    Ref Car(const List& a)
    {
        Count(a, 1, 1);
        const List& l = ListArg(a[0]);
        return l.empty() ? kNil : l[0];
    }
    Ref Cdr(const List& a)
    {
        Count(a, 1, 1);
        const List& l = ListArg(a[0]);
        return l.size() < 2 ? kNil : MakeList(List(l.begin() + 1, l.end()));
    }
    Ref Cons(const List& a)
    {
        Count(a, 2, 2);
        List l{a[0]};
        const List& rest = ListArg(a[1]);
        l.insert(l.end(), rest.begin(), rest.end());
        return MakeList(std::move(l));
    }
    Ref Nth(const List& a)
    {
        Count(a, 2, 2);
        const std::int32_t n = IntArg(a[0]);
        const List& l = ListArg(a[1]);
        return n < 0 || static_cast<size_t>(n) >= l.size() ? kNil : l[static_cast<size_t>(n)];
    }
    Ref Length(const List& a)
    {
        Count(a, 1, 1);
        return MakeInt(static_cast<std::int32_t>(ListArg(a[0]).size()));
    }
    Ref Strcat(const List& a)
    {
        std::u16string out;
        for (const Ref& r : a)
            out += StringArg(r);
        return MakeString(out);
    }
    Ref Strlen(const List& a)
    {
        std::int32_t n = 0;
        for (const Ref& r : a)
            n += static_cast<std::int32_t>(StringArg(r).size());
        return MakeInt(n);
    }
    Ref Substr(const List& a)
    {
        Count(a, 2, 3);
        const std::u16string& s = StringArg(a[0]);
        const std::int32_t start = IntArg(a[1]);
        if (start < 1)
            throw LispError("bad argument value: positive " + std::to_string(start));
        if (static_cast<size_t>(start) > s.size())
            return MakeString(u"");
        const std::int32_t count = a.size() > 2 ? IntArg(a[2]) : -1;
        if (a.size() > 2 && count < 0)
            throw LispError("bad argument value: non-negative " + std::to_string(count));
        return MakeString(
            s.substr(static_cast<size_t>(start - 1), count < 0 ? std::u16string::npos : static_cast<size_t>(count)));
    }
    Ref Strcase(const List& a)
    {
        Count(a, 1, 2);
        return MakeString(a.size() > 1 && !IsNil(a[1]) ? Lower(StringArg(a[0])) : Upper(StringArg(a[0])));
    }
    Ref Itoa(const List& a)
    {
        Count(a, 1, 1);
        return MakeString(Widen(std::to_string(IntArg(a[0]))));
    }
    Ref Atoi(const List& a)
    {
        Count(a, 1, 1);
        return MakeInt(static_cast<std::int32_t>(std::strtol(Narrow(StringArg(a[0])).c_str(), nullptr, 10)));
    }
    Ref Atof(const List& a)
    {
        Count(a, 1, 1);
        return MakeReal(std::strtod(Narrow(StringArg(a[0])).c_str(), nullptr));
    }
    Ref Rtos(const List& a)
    {
        Count(a, 1, 1);
        const double value = NumberArg(a[0]);
        if (m_kernel) {
            char16_t buffer[128] = {};
            if (m_kernel->FormatReal(value, buffer, 128) == 0)
                return MakeString(buffer);
        }
        return MakeString(RealText(value));
    }

    Ref Getvar(const List& a)
    {
        Count(a, 1, 1);
        ViVOROValue value;
        if (m_kernel == nullptr || m_kernel->GetVariable(Upper(StringArg(a[0])), value) != 0)
            return kNil;
        return FromValue(value);
    }
    Ref Setvar(const List& a)
    {
        Count(a, 2, 2);
        const std::u16string name = Upper(StringArg(a[0]));
        if (m_kernel == nullptr || m_kernel->GetVariableType(name, 0) == -1)
            throw LispError("unknown variable: " + Narrow(name));
        if (m_kernel->SetVariable(name, ToValue(a[1])) != 0)
            throw LispError("variable setting rejected: " + Narrow(name) + " " + Narrow(Show(a[1], true)));
        return a[1];
    }
    Ref Command(const List& a)
    {
        if (m_kernel == nullptr)
            throw LispError("no document for COMMAND");
        std::vector<ViVOROValue> list;
        for (const Ref& r : a)
            list.push_back(ToValue(r));
        const int code = m_kernel->RunCommandList(list);
        if (code == -1000)
            throw LispCancel();
        if (code != 0 && code != -3)
            throw LispError("invalid COMMAND arguments");
        return kNil;
    }
    // (addon-load "path") and (addon-unload "path") give the interface's result
    // code; a refusal is a number, never a LISP error, so scripts go on.
    Ref AddOnLoad(const List& a)
    {
        Count(a, 1, 1);
        return MakeInt(AddOnThroughInterface(StringArg(a[0]), true));
    }
    Ref AddOnUnload(const List& a)
    {
        Count(a, 1, 1);
        return MakeInt(AddOnThroughInterface(StringArg(a[0]), false));
    }
    int AddOnThroughInterface(const std::u16string& path, bool load)
    {
        auto* api = static_cast<CZrAPI*>(m_kernel ? m_kernel->GetAddOnInterface() : nullptr);
        if (api == nullptr)
            return load ? loadAddOn(path) : unloadAddOn(path);
        return load ? api->LoadApplicationW(path.c_str()) : api->UnloadApplicationW(path.c_str());
    }

    Ref LoadFunction(const List& a)
    {
        Count(a, 1, 1);
        return Load(StringArg(a[0]));
    }
    Ref Load(const std::u16string& name)
    {
        std::u16string path;
        if (m_kernel == nullptr || m_kernel->FindFile(name, path) != 0 || path.empty())
            throw LispError("LOAD failed: \"" + Narrow(name) + "\"");
        // Only a plain file is read: a named pipe nobody writes to would hold
        // the open for ever, and a device may never end.
        struct stat info = {};
        if (::stat(Narrow(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            throw LispError("LOAD failed: \"" + Narrow(name) + "\"");
        std::ifstream file(Narrow(path), std::ios::binary);
        if (!file)
            throw LispError("LOAD failed: \"" + Narrow(name) + "\"");
        std::stringstream bytes;
        bytes << file.rdbuf();
        const std::u16string text = Widen(bytes.str());
        Reader reader(text);
        Ref value = kNil;
        while (!reader.AtEnd())
            value = Eval(reader.Read());
        return value;
    }
    Ref Princ(const List& a)
    {
        Count(a, 0, 1);
        if (a.empty())
            return MakeSymbol(u"");
        Print(Show(a[0], false));
        return a[0];
    }
    Ref Prin1(const List& a)
    {
        Count(a, 0, 1);
        if (a.empty())
            return MakeSymbol(u"");
        Print(Show(a[0], true));
        return a[0];
    }
    Ref PrintFunction(const List& a)
    {
        Count(a, 0, 1);
        Print(u"\n" + (a.empty() ? std::u16string() : Show(a[0], true)) + u" ");
        return a.empty() ? MakeSymbol(u"") : a[0];
    }
    Ref AlertFunction(const List& a)
    {
        Count(a, 1, 1);
        if (m_kernel)
            m_kernel->Alert(StringArg(a[0]));
        return kNil;
    }
    Ref Terpri(const List& a)
    {
        Count(a, 0, 0);
        Print(u"\n");
        return kNil;
    }

    CViVOROKernel* m_kernel = nullptr;
    std::map<std::u16string, Ref> m_globals;
    std::vector<std::map<std::u16string, Ref>> m_frames;
    int m_depth = 0;
    std::uint32_t m_steps = 0;
    std::chrono::steady_clock::time_point m_lastPoll;
    std::vector<AddOn> m_addOns;
    std::map<std::u16string, External> m_externals;
    int m_runningAddOn = -1;
    const List* m_externalArguments = nullptr;
    Ref m_externalResult;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ViVOROEngine* CreateViVORO()
{
    return new (std::nothrow) Engine();
}

extern "C" __attribute__((visibility("default"))) void DeleteViVORO(ViVOROEngine* engine)
{
    delete engine;
}
