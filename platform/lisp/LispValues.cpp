// The engine's values: making, freeing, printing and checking them.
#include "platform/lisp/LispEngine.h"

#include <locale.h>
#include <wctype.h>

#include <cmath>
#include <cstring>

namespace lisp {

// Frees a cell whose count has reached zero, then the cells that lose their last holder by that;
// first must not be null. drop empties a Ref before its cell is deleted, so the Ref's own
// destructor has nothing left to release and cannot start a nested Destroy. A list of 100000 items
// is thus freed in a loop, not by 100000 nested calls.
void Destroy(Cell* first)
{
    // A work list in place of recursion: freeing a cell frees what only it held.
    std::vector<Cell*> pending;
    Cell* cell = first;
    for (;;) {
        const auto drop = [&](Ref& held) {
            Cell* child = held.Release();
            // A child that is still held elsewhere loses one count and stays.
            if (child != nullptr && --child->refs == 0)
                pending.push_back(child);
        };
        // Each kind is deleted as its own type. A new kind needs a case here, with a drop for each
        // Ref it holds, or its cells would stay allocated.
        switch (cell->kind) {
        case Kind::Int:
            delete static_cast<IntCell*>(cell);
            break;
        case Kind::Real:
            delete static_cast<RealCell*>(cell);
            break;
        case Kind::String:
            delete static_cast<StringCell*>(cell);
            break;
        case Kind::Symbol: {
            auto* symbol = static_cast<SymbolCell*>(cell);
            drop(symbol->value);
            delete symbol;
            break;
        }
        case Kind::Cons: {
            auto* cons = static_cast<ConsCell*>(cell);
            drop(cons->car);
            drop(cons->cdr);
            delete cons;
            break;
        }
        case Kind::Subr:
            delete static_cast<SubrCell*>(cell);
            break;
        case Kind::Usubr: {
            auto* function = static_cast<UsubrCell*>(cell);
            drop(function->body);
            for (Ref& r : function->parameters)
                drop(r);
            for (Ref& r : function->locals)
                drop(r);
            delete function;
            break;
        }
        case Kind::Ename:
            delete static_cast<NameCell*>(cell);
            break;
        case Kind::Pickset: {
            auto* set = static_cast<NameCell*>(cell);
            // Must come before the delete, as PicksetGone reads the name and takes the raw pointer
            // to this cell out of the engine's table. The owner is null once ForgetValues has cut
            // the set loose.
            if (set->owner)
                set->owner->PicksetGone(set->name);
            delete set;
            break;
        }
        case Kind::File:
            delete static_cast<FileCell*>(cell);
            break;
        }
        if (pending.empty())
            return;
        cell = pending.back();
        pending.pop_back();
    }
}

void Fail(const std::string& message)
{
    throw LispError{message};
}

Ref MakeInt(std::int32_t v)
{
    return Ref(new IntCell(v));
}
Ref MakeReal(double v)
{
    return Ref(new RealCell(v));
}
Ref MakeString(std::u16string v)
{
    return Ref(new StringCell(std::move(v)));
}
// Records how deep the list nests while it is built: an item adds one level, the rest of the list
// none. An item of nesting 4 put before a list of nesting 2 gives max(5, 2) = 5. The limit
// enforced here lets ShowInto and Equal recurse into items without a depth check of their own.
Ref Cons(Ref car, Ref cdr)
{
    const std::uint32_t nesting = std::max(Nesting(car) + 1, Nesting(cdr));
    if (nesting > kMaxNesting)
        Fail("lists nested too deep");
    return Ref(new ConsCell(std::move(car), std::move(cdr), nesting));
}

void ListBuilder::Add(Ref item)
{
    m_items.push_back(std::move(item));
}
void ListBuilder::Tail(Ref tail)
{
    m_tail = std::move(tail);
}
// Builds from the last item back to the first, since a new cell needs its rest ready. Items 1 and
// 2 with tail 3 give (2 . 3) and then (1 2 . 3). Without a tail the list ends in nil, and without
// items too the result is nil.
Ref ListBuilder::Take()
{
    Ref list = std::move(m_tail);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        list = Cons(std::move(*it), std::move(list));
    m_items.clear();
    return list;
}

bool IsNumber(const Ref& r)
{
    return r.Is(Kind::Int) || r.Is(Kind::Real);
}
// The caller checks IsNumber first: whatever is not an integer is read as a RealCell.
double Number(const Ref& r)
{
    return r.Is(Kind::Int) ? As<IntCell>(r)->value : As<RealCell>(r)->value;
}

// Counts the cells of the list itself, so (1 2 . 3) has length 2, and nil or an atom 0.
size_t Length(const Ref& list)
{
    size_t n = 0;
    for (const Cell* p = list.get(); p != nullptr && p->kind == Kind::Cons;
         p = static_cast<const ConsCell*>(p)->cdr.get())
        ++n;
    return n;
}

// Encodes each UTF-16 unit by its size: U+00FC, the small u with umlaut, takes two bytes, 0xC3
// 0xBC.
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

// Decodes UTF-8: the lead byte gives the first bits and the number of bytes to follow, and each of
// those adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC, the euro sign. A byte
// below 0xC0 in lead position stands for a character by itself, and a sequence cut off by the end
// of the input yields what was gathered so far.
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
        // Above 0xFFFF a character needs a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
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
    // A copy would free the same locale a second time, so copying is ruled out.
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
// Applies map to units from 0x80 up; Upper and Lower have already changed the ASCII letters
// without a locale. Surrogates are skipped, because half a pair is no character, and a result that
// does not fit one unit is ignored, so the text keeps its length.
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
// Gives the form under which symbols are interned and external functions stored; the reader and
// the boundary calls pass names through here before they look one up.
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
    if (std::isnan(value))
        return u"-1.#IND";
    if (std::isinf(value))
        return value > 0 ? u"1.#INF" : u"-1.#INF";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    std::string text(buffer);
    if (text.find('.') == std::string::npos) {
        const size_t exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return Widen(text);
}

namespace {

std::u16string Hex(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return Widen(buffer);
}

// Appends the text of r to out. quoted puts strings in quotes with escapes, and is passed down to
// the items of a list.
void ShowInto(std::u16string& out, const Ref& r, bool quoted)
{
    if (r.IsNil()) {
        out += u"nil";
        return;
    }
    switch (r.kind()) {
    case Kind::Int:
        out += Widen(std::to_string(As<IntCell>(r)->value));
        return;
    case Kind::Real:
        out += RealText(As<RealCell>(r)->value);
        return;
    case Kind::Symbol:
        out += As<SymbolCell>(r)->name;
        return;
    case Kind::String: {
        const std::u16string& text = As<StringCell>(r)->text;
        if (!quoted) {
            out += text;
            return;
        }
        out += u'"';
        // These escapes are the ones Reader undoes, so a quoted string reads back unchanged.
        for (char16_t c : text) {
            switch (c) {
            case u'"':
                out += u"\\\"";
                break;
            case u'\\':
                out += u"\\\\";
                break;
            case u'\n':
                out += u"\\n";
                break;
            case u'\t':
                out += u"\\t";
                break;
            case u'\r':
                out += u"\\r";
                break;
            case u'\x1b':
                out += u"\\e";
                break;
            default:
                out += c;
            }
        }
        out += u'"';
        return;
    }
    case Kind::Cons: {
        out += u'(';
        const Cell* p = r.get();
        bool first = true;
        // The list is followed along its cdr in a loop, so its length costs no stack.
        while (p != nullptr && p->kind == Kind::Cons) {
            auto* cons = static_cast<const ConsCell*>(p);
            if (!first)
                out += u' ';
            first = false;
            ShowInto(out, cons->car, quoted); // items nest at most kMaxNesting deep
            p = cons->cdr.get();
        }
        // What is left after the last cell is a dotted tail, as in (1 2 . 3).
        if (p != nullptr) {
            out += u" . ";
            Ref tail(const_cast<Cell*>(p));
            ShowInto(out, tail, quoted);
        }
        out += u')';
        return;
    }
    case Kind::Subr:
        out += u"#<SUBR @" + As<SubrCell>(r)->name + u">";
        return;
    case Kind::Usubr: {
        const std::u16string& name = As<UsubrCell>(r)->name;
        out += u"#<USUBR @" + (name.empty() ? std::u16string(u"-lambda-") : name) + u">";
        return;
    }
    case Kind::Ename:
        // Of the two numbers in a name the second is shown, in hexadecimal.
        out += u"<Entity name: " + Hex(static_cast<std::uint32_t>(As<NameCell>(r)->name[1])) + u">";
        return;
    case Kind::Pickset:
        out += u"<Selection set: " + Hex(static_cast<std::uint32_t>(As<NameCell>(r)->name[1])) + u">";
        return;
    case Kind::File:
        out += u"#<file \"" + As<FileCell>(r)->path + u"\">";
        return;
    }
}

} // namespace

std::u16string Show(const Ref& r, bool quoted)
{
    std::u16string out;
    ShowInto(out, r, quoted);
    return out;
}

// The form used in error messages: strings keep their quotes, so "5" and 5 can be told apart.
std::string Shown(const Ref& r)
{
    return Narrow(Show(r, true));
}

// Like the other argument checks below, leaves through Fail on a wrong kind, so the code after it
// can rely on the type.
double NumberArg(const Ref& r)
{
    if (!IsNumber(r))
        Fail("bad argument type: numberp: " + Shown(r));
    return Number(r);
}
std::int32_t IntArg(const Ref& r)
{
    if (!r.Is(Kind::Int))
        Fail("bad argument type: fixnump: " + Shown(r));
    return As<IntCell>(r)->value;
}
// Returns a reference into the cell, valid while something still holds that cell.
const std::u16string& StringArg(const Ref& r)
{
    if (!r.Is(Kind::String))
        Fail("bad argument type: stringp " + Shown(r));
    return As<StringCell>(r)->text;
}
SymbolCell* SymbolArg(const Ref& r)
{
    if (!r.Is(Kind::Symbol))
        Fail("bad argument type: symbolp " + Shown(r));
    return As<SymbolCell>(r);
}
// Nil passes, since it is the empty list.
void ListArg(const Ref& r)
{
    if (!r.IsNil() && !r.Is(Kind::Cons))
        Fail("bad argument type: listp " + Shown(r));
}
void Count(const Args& args, size_t least, size_t most)
{
    if (args.size() < least)
        Fail("too few arguments");
    if (args.size() > most)
        Fail("too many arguments");
}

// Takes a list of two or three numbers and nothing else. (1 2) gives 1, 2, 0 with is3d false; (1 2
// 3 4) fails because a cell is left after three, and (1 2 . 3) because the tail is not nil. point
// is overwritten even when the answer is false, so the result has to be checked.
bool PointOf(const Ref& r, double point[3], bool* is3d)
{
    point[0] = point[1] = point[2] = 0.0;
    size_t n = 0;
    const Cell* p = r.get();
    for (; p != nullptr && p->kind == Kind::Cons && n < 3; ++n) {
        auto* cons = static_cast<const ConsCell*>(p);
        if (!IsNumber(cons->car))
            return false;
        point[n] = Number(cons->car);
        p = cons->cdr.get();
    }
    if (p != nullptr || n < 2)
        return false;
    if (is3d)
        *is3d = n == 3;
    return true;
}
double* PointArg(const Ref& r, double point[3])
{
    if (!PointOf(r, point))
        Fail("bad argument type: 2D/3D point: " + Shown(r));
    return point;
}
// Built from the last coordinate back to the first, because a cell needs its rest first; without
// is3d the z value is left out.
Ref MakePoint(const double point[3], bool is3d)
{
    Ref list = is3d ? Cons(MakeReal(point[2]), Ref()) : Ref();
    list = Cons(MakeReal(point[1]), std::move(list));
    return Cons(MakeReal(point[0]), std::move(list));
}

// Compares by structure, with numbers equal when they differ by at most fuzz: 1 and 1.0 are equal
// at fuzz 0, 1.0 and 1.05 at fuzz 0.1. The loop follows the cdr of both lists and recursion
// handles the items.
bool Equal(const Ref& a, const Ref& b, double fuzz)
{
    const Cell* x = a.get();
    const Cell* y = b.get();
    for (;;) {
        // Covers two nils and shared tails, and is the one way symbols, functions and files come
        // out equal. Intern gives a name a single cell, so that is enough for symbols.
        if (x == y)
            return true;
        if (x == nullptr || y == nullptr)
            return false;
        Ref rx(const_cast<Cell*>(x));
        Ref ry(const_cast<Cell*>(y));
        if (IsNumber(rx) && IsNumber(ry))
            return std::fabs(Number(rx) - Number(ry)) <= fuzz;
        if (x->kind != y->kind)
            return false;
        switch (x->kind) {
        case Kind::String:
            return static_cast<const StringCell*>(x)->text == static_cast<const StringCell*>(y)->text;
        case Kind::Ename:
        case Kind::Pickset:
            return std::memcmp(static_cast<const NameCell*>(x)->name, static_cast<const NameCell*>(y)->name,
                               sizeof(std::int32_t[2])) == 0;
        case Kind::Cons: {
            auto* cx = static_cast<const ConsCell*>(x);
            auto* cy = static_cast<const ConsCell*>(y);
            if (!Equal(cx->car, cy->car, fuzz)) // items nest at most kMaxNesting deep
                return false;
            x = cx->cdr.get();
            y = cy->cdr.get();
            continue;
        }
        default:
            return false;
        }
    }
}

} // namespace lisp
