// The dialect's own functions: evaluation, lists, numbers and strings.
#include "platform/lisp/LispEngine.h"

#include <cmath>
#include <numbers>
#include <cstdlib>
#include <numeric>

namespace lisp {

namespace {

// Integers are 32 bits wide and wrap around. Each step wraps, so that a long
// product never outgrows the wider type the step is computed in.
std::int32_t Wrapped(std::int64_t value)
{
    // Going through unsigned keeps the low 32 bits: 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The loop does not stop at the first real, so a wrong type anywhere fails before any arithmetic
// starts. When it returns false, callers may read each argument as a number without checking
// again.
bool AllInts(const Args& args)
{
    bool ints = true;
    for (const Ref& a : args) {
        NumberArg(a); // every argument must be a number
        ints = ints && a.Is(Kind::Int);
    }
    return ints;
}

// nil is let through to Car, other atoms fail. The result refers into the list's cell, so the list
// must stay alive while it is used.
const Ref& Item(const Ref& list)
{
    if (!list.IsNil() && !list.Is(Kind::Cons))
        Fail("bad argument type: consp " + Shown(list));
    return Car(list);
}

Ref Rest(const Ref& list)
{
    if (!list.IsNil() && !list.Is(Kind::Cons))
        Fail("bad argument type: consp " + Shown(list));
    return Cdr(list);
}

// The items of a proper list; "bad list" for a dotted one.
void ItemsOf(const Ref& list, Args& items)
{
    ListArg(list);
    Ref p = list;
    // Items are appended, so what the vector already holds stays. For (1 2 . 3) the walk ends on
    // 3, which is not nil, and fails; nil adds nothing.
    for (; p.Is(Kind::Cons); p = Cdr(p))
        items.push_back(Car(p));
    if (!p.IsNil())
        Fail("bad list: " + Shown(list));
}

Ref Subst(const Ref& replacement, const Ref& old, const Ref& tree)
{
    // The whole tree is compared before its parts, and a replacement is not searched again.
    // Putting 9 for 1 in (1 (1 2) . 1) gives (9 (9 2) . 9).
    if (Equal(tree, old, 0.0))
        return replacement;
    if (!tree.Is(Kind::Cons))
        return tree;
    ListBuilder out;
    Ref p = tree;
    // The walk along the list is a loop and only items recurse, so a long flat list does not
    // deepen the stack.
    for (; p.Is(Kind::Cons); p = Cdr(p))
        out.Add(Subst(replacement, old, Car(p))); // items nest at most kMaxNesting deep
    // Only the final atom of a dotted list is compared as a tail. Tails that are lists are not: (2
    // 3) is not found inside (1 2 3).
    if (!p.IsNil())
        out.Tail(Equal(p, old, 0.0) ? replacement : p);
    return out.Take();
}

} // namespace

// DefineForm is for names such as QUOTE and IF, whose operands must not all be evaluated before
// the call; Define is for ordinary functions, which receive values. EXIT and QUIT share one
// method, as do NULL and NOT.
void Engine::DefineCore()
{
    DefineForm(u"QUOTE", &Engine::FQuote);
    DefineForm(u"SETQ", &Engine::FSetq);
    DefineForm(u"DEFUN", &Engine::FDefun);
    DefineForm(u"LAMBDA", &Engine::FLambda);
    DefineForm(u"FUNCTION", &Engine::FFunction);
    DefineForm(u"IF", &Engine::FIf);
    DefineForm(u"COND", &Engine::FCond);
    DefineForm(u"WHILE", &Engine::FWhile);
    DefineForm(u"REPEAT", &Engine::FRepeat);
    DefineForm(u"FOREACH", &Engine::FForeach);
    DefineForm(u"PROGN", &Engine::FProgn);
    DefineForm(u"AND", &Engine::FAnd);
    DefineForm(u"OR", &Engine::FOr);
    Define(u"EVAL", &Engine::BEval);
    Define(u"APPLY", &Engine::BApply);
    Define(u"MAPCAR", &Engine::BMapcar);
    Define(u"READ", &Engine::BRead);
    Define(u"SET", &Engine::BSet);
    Define(u"TYPE", &Engine::BType);
    Define(u"EXIT", &Engine::BExit);
    Define(u"QUIT", &Engine::BExit);
    Define(u"BOUNDP", &Engine::BBoundp);
    Define(u"ATOM", &Engine::BAtom);
    Define(u"NULL", &Engine::BNull);
    Define(u"NOT", &Engine::BNull);
    Define(u"EQ", &Engine::BEq);
    Define(u"EQUAL", &Engine::BEqual);
    Define(u"LISTP", &Engine::BListp);
    Define(u"NUMBERP", &Engine::BNumberp);
}

Ref Engine::BEval(Args& a)
{
    Count(a, 1, 1);
    // The argument was evaluated once for the call and is evaluated again here: (eval '(+ 1 2))
    // gives 3.
    return Eval(a[0]);
}

Ref Engine::BApply(Args& a)
{
    Count(a, 2, 2);
    Args items;
    // A dotted list fails before the function is called, and nil calls it without arguments.
    ItemsOf(a[1], items);
    return Call(a[0], items);
}

Ref Engine::BMapcar(Args& a)
{
    Count(a, 2, SIZE_MAX);
    // These references are stepped along the lists, so the caller's arguments stay as they are.
    std::vector<Ref> lists(a.begin() + 1, a.end());
    for (const Ref& list : lists)
        ListArg(list);
    ListBuilder out;
    for (;;) {
        Args items;
        for (Ref& list : lists) {
            // The shortest list ends the work and a half-filled row is dropped: adding (1 2 3) and
            // (10 20) gives (11 22). An empty list means the function is not called at all.
            if (!list.Is(Kind::Cons))
                return out.Take();
            items.push_back(Car(list));
            list = Cdr(list);
        }
        Poll();
        out.Add(Call(a[0], items));
    }
}

Ref Engine::BRead(Args& a)
{
    Count(a, 0, 1);
    if (a.empty())
        return Ref();
    return ReadAll(StringArg(a[0]), false);
}

Ref Engine::BSet(Args& a)
{
    Count(a, 2, 2);
    SymbolCell* symbol = SymbolArg(a[0]);
    // T is the cell that predicates here return for true, so its value must not change.
    if (symbol == m_t.get())
        Fail("attempt to set constant symbol: T");
    symbol->value = a[1];
    return a[1];
}

Ref Engine::BType(Args& a)
{
    Count(a, 1, 1);
    // nil is answered first, before its kind would be used as an index.
    if (a[0].IsNil())
        return Ref();
    // The index is the number of the Kind, so this order must follow the enum; a new Kind needs
    // its name at the same position.
    static const char16_t* const names[] = {u"INT",  u"REAL",  u"STR",   u"SYM",     u"LIST",
                                            u"SUBR", u"USUBR", u"ENAME", u"PICKSET", u"FILE"};
    return Intern(names[static_cast<int>(a[0].kind())]);
}

Ref Engine::BExit(Args& a)
{
    Count(a, 0, 0);
    // Leaves by exception, marked Exit so that a handler can tell it from an ordinary error.
    throw LispError{"quit / exit abort", LispError::Why::Exit};
}

Ref Engine::BBoundp(Args& a)
{
    Count(a, 1, 1);
    // There is no separate mark for unbound: a symbol set to nil counts as unbound.
    return SymbolArg(a[0])->value.IsNil() ? Ref() : m_t;
}

// nil is not a Cons, so it is an atom here and a list in BListp.
Ref Engine::BAtom(Args& a)
{
    Count(a, 1, 1);
    return a[0].Is(Kind::Cons) ? Ref() : m_t;
}

Ref Engine::BNull(Args& a)
{
    Count(a, 1, 1);
    return a[0].IsNil() ? m_t : Ref();
}

Ref Engine::BEq(Args& a)
{
    Count(a, 2, 2);
    // The same cell answers at once. Strings, reals and lists in separate cells give nil at the
    // end, even with equal contents.
    if (a[0].get() == a[1].get())
        return m_t;
    // Integers, entity names and selection sets are the same when they hold the same.
    if (a[0].Is(Kind::Int) && a[1].Is(Kind::Int))
        return As<IntCell>(a[0])->value == As<IntCell>(a[1])->value ? m_t : Ref();
    if ((a[0].Is(Kind::Ename) && a[1].Is(Kind::Ename)) || (a[0].Is(Kind::Pickset) && a[1].Is(Kind::Pickset)))
        return Equal(a[0], a[1], 0.0) ? m_t : Ref();
    return Ref();
}

Ref Engine::BEqual(Args& a)
{
    Count(a, 2, 3);
    // The optional tolerance is handed to Equal; without it the comparison uses 0.0.
    const double fuzz = a.size() > 2 ? NumberArg(a[2]) : 0.0;
    return Equal(a[0], a[1], fuzz) ? m_t : Ref();
}

Ref Engine::BListp(Args& a)
{
    Count(a, 1, 1);
    return a[0].IsNil() || a[0].Is(Kind::Cons) ? m_t : Ref();
}

Ref Engine::BNumberp(Args& a)
{
    Count(a, 1, 1);
    return IsNumber(a[0]) ? m_t : Ref();
}

// ---- lists
void Engine::DefineLists()
{
    Define(u"CAR", &Engine::BCar);
    Define(u"CDR", &Engine::BCdr);
    // The letters stand in the order of the name, and BCxr applies them from the last: CADR takes
    // the cdr, then the car.
    Define(u"CAAR", &Engine::BCxrOf<'a', 'a'>);
    Define(u"CADR", &Engine::BCxrOf<'a', 'd'>);
    Define(u"CDAR", &Engine::BCxrOf<'d', 'a'>);
    Define(u"CDDR", &Engine::BCxrOf<'d', 'd'>);
    Define(u"CAAAR", &Engine::BCxrOf<'a', 'a', 'a'>);
    Define(u"CAADR", &Engine::BCxrOf<'a', 'a', 'd'>);
    Define(u"CADAR", &Engine::BCxrOf<'a', 'd', 'a'>);
    Define(u"CADDR", &Engine::BCxrOf<'a', 'd', 'd'>);
    Define(u"CDAAR", &Engine::BCxrOf<'d', 'a', 'a'>);
    Define(u"CDADR", &Engine::BCxrOf<'d', 'a', 'd'>);
    Define(u"CDDAR", &Engine::BCxrOf<'d', 'd', 'a'>);
    Define(u"CDDDR", &Engine::BCxrOf<'d', 'd', 'd'>);
    Define(u"CONS", &Engine::BCons);
    Define(u"LIST", &Engine::BList);
    Define(u"APPEND", &Engine::BAppend);
    Define(u"REVERSE", &Engine::BReverse);
    Define(u"LENGTH", &Engine::BLength);
    Define(u"NTH", &Engine::BNth);
    Define(u"MEMBER", &Engine::BMember);
    Define(u"ASSOC", &Engine::BAssoc);
    Define(u"SUBST", &Engine::BSubst);
    Define(u"LAST", &Engine::BLast);
}

Ref Engine::BCar(Args& a)
{
    Count(a, 1, 1);
    return Item(a[0]);
}

Ref Engine::BCdr(Args& a)
{
    Count(a, 1, 1);
    return Rest(a[0]);
}

// Runs the path from its end to its start: "ad" on (1 2 3) goes to (2 3) and then to 2. Item and
// Rest check each step, so landing on an atom other than nil before the path is done fails.
Ref Engine::BCxr(Args& a, const char* path)
{
    Count(a, 1, 1);
    Ref value = a[0];
    for (size_t i = std::char_traits<char>::length(path); i-- > 0;)
        value = path[i] == 'a' ? Item(value) : Rest(value);
    return value;
}

Ref Engine::BCons(Args& a)
{
    Count(a, 2, 2);
    // The second argument need not be a list: (cons 1 2) makes the pair (1 . 2).
    return Cons(a[0], a[1]);
}

Ref Engine::BList(Args& a)
{
    ListBuilder out;
    // The arguments are moved out, so the vector must not be read afterwards. Without arguments
    // the result is an empty list.
    for (Ref& item : a)
        out.Add(std::move(item));
    return out.Take();
}

// New list cells are built for every argument, the last included, while the items themselves are
// shared. A dotted list in any position fails.
Ref Engine::BAppend(Args& a)
{
    ListBuilder out;
    for (size_t i = 0; i < a.size(); ++i) {
        Args items;
        ItemsOf(a[i], items);
        for (Ref& item : items)
            out.Add(std::move(item));
    }
    return out.Take();
}

Ref Engine::BReverse(Args& a)
{
    Count(a, 1, 1);
    Args items;
    ItemsOf(a[0], items);
    Ref out;
    // Each item goes in front of those before it: (1), then (2 1), then (3 2 1).
    for (Ref& item : items)
        out = Cons(std::move(item), std::move(out));
    return out;
}

Ref Engine::BLength(Args& a)
{
    Count(a, 1, 1);
    ListArg(a[0]);
    Ref p = a[0];
    std::int32_t n = 0;
    for (; p.Is(Kind::Cons); p = Cdr(p))
        ++n;
    // A dotted list has no length here and fails, unlike in BNth and BMember, which accept one.
    if (!p.IsNil())
        Fail("bad list: " + Shown(a[0]));
    return MakeInt(n);
}

// Counts from zero: 1 on (a b) gives b. A negative index and one past the end both give nil.
Ref Engine::BNth(Args& a)
{
    Count(a, 2, 2);
    std::int32_t n = IntArg(a[0]);
    ListArg(a[1]);
    if (n < 0)
        return Ref();
    Ref p = a[1];
    for (; n > 0 && p.Is(Kind::Cons); --n)
        p = Cdr(p);
    // The loop can also stop on nil or a dotted tail, so the kind is tested before the car is
    // taken.
    return p.Is(Kind::Cons) ? Car(p) : Ref();
}

Ref Engine::BMember(Args& a)
{
    Count(a, 2, 2);
    ListArg(a[1]);
    // The answer is the rest of the list from the match on, not a copy: 2 in (1 2 3) gives (2 3).
    for (Ref p = a[1]; p.Is(Kind::Cons); p = Cdr(p))
        if (Equal(Car(p), a[0], 0.0))
            return p;
    return Ref();
}

Ref Engine::BAssoc(Args& a)
{
    Count(a, 2, 2);
    ListArg(a[1]);
    for (Ref p = a[1]; p.Is(Kind::Cons); p = Cdr(p)) {
        const Ref& entry = Car(p);
        // Items that are not pairs are passed over. The first match wins and is returned whole,
        // key included.
        if (entry.Is(Kind::Cons) && Equal(Car(entry), a[0], 0.0))
            return entry;
    }
    return Ref();
}

Ref Engine::BSubst(Args& a)
{
    Count(a, 3, 3);
    return Subst(a[0], a[1], a[2]);
}

Ref Engine::BLast(Args& a)
{
    Count(a, 1, 1);
    ListArg(a[0]);
    Ref p = a[0];
    // Stops at the last cell, so a dotted tail is ignored: (1 2 . 3) gives 2.
    while (Cdr(p).Is(Kind::Cons))
        p = Cdr(p);
    return Car(p);
}

// ---- numbers
void Engine::DefineNumbers()
{
    Define(u"+", &Engine::BAdd);
    Define(u"-", &Engine::BSubtract);
    Define(u"*", &Engine::BMultiply);
    Define(u"/", &Engine::BDivide);
    // The template number is the case that BCompare switches on, so the two must be changed
    // together.
    Define(u"=", &Engine::BCompareOf<0>);
    Define(u"<", &Engine::BCompareOf<1>);
    Define(u">", &Engine::BCompareOf<2>);
    Define(u"<=", &Engine::BCompareOf<3>);
    Define(u">=", &Engine::BCompareOf<4>);
    Define(u"/=", &Engine::BNotEqual);
    Define(u"1+", &Engine::BIncrement);
    Define(u"1-", &Engine::BDecrement);
    Define(u"REM", &Engine::BRem);
    Define(u"ABS", &Engine::BAbs);
    Define(u"FIX", &Engine::BFix);
    Define(u"FLOAT", &Engine::BFloat);
    Define(u"MIN", &Engine::BMinMaxOf<false>);
    Define(u"MAX", &Engine::BMinMaxOf<true>);
    Define(u"SQRT", &Engine::BSqrt);
    Define(u"EXPT", &Engine::BExpt);
    Define(u"EXP", &Engine::BExp);
    Define(u"LOG", &Engine::BLog);
    Define(u"SIN", &Engine::BSin);
    Define(u"COS", &Engine::BCos);
    Define(u"ATAN", &Engine::BAtan);
    Define(u"ZEROP", &Engine::BZerop);
    Define(u"MINUSP", &Engine::BMinusp);
    Define(u"GCD", &Engine::BGcd);
    Define(u"LOGAND", &Engine::BLogand);
    Define(u"LOGIOR", &Engine::BLogior);
    Define(u"~", &Engine::BLognot);
    Define(u"LSH", &Engine::BLsh);
    Define(u"BOOLE", &Engine::BBoole);
    Define(u"POLAR", &Engine::BPolar);
    Define(u"DISTANCE", &Engine::BDistance);
    Define(u"ANGLE", &Engine::BAngle);
    Define(u"INTERS", &Engine::BInters);
}

namespace {

// Folds the arguments from left to right. A single real makes the whole chain real, earlier
// integers included: (/ 5 2 2.0) gives 1.25, not 1.0. The identity is used for an empty call and,
// when singleIsOperand is false, as the left side of a single argument.
template <class Ints, class Reals>
Ref Arithmetic(const Args& args, std::int32_t identity, Ints ints, Reals reals, bool singleIsOperand)
{
    if (args.empty())
        return MakeInt(identity);
    if (AllInts(args)) {
        std::int32_t value = As<IntCell>(args[0])->value;
        if (args.size() == 1)
            return MakeInt(singleIsOperand ? value : Wrapped(ints(identity, value)));
        for (size_t i = 1; i < args.size(); ++i)
            value = Wrapped(ints(value, As<IntCell>(args[i])->value));
        return MakeInt(value);
    }
    double value = Number(args[0]);
    if (args.size() == 1)
        return MakeReal(singleIsOperand ? value : reals(identity, value));
    for (size_t i = 1; i < args.size(); ++i)
        value = reals(value, Number(args[i]));
    return MakeReal(value);
}

} // namespace

Ref Engine::BAdd(Args& a)
{
    return Arithmetic(a, 0, std::plus<std::int64_t>(), std::plus<double>(), true);
}
Ref Engine::BSubtract(Args& a)
{
    // With false at the end, (- 5) is worked out as 0 - 5 and gives -5.
    return Arithmetic(a, 0, std::minus<std::int64_t>(), std::minus<double>(), false);
}
Ref Engine::BMultiply(Args& a)
{
    return Arithmetic(a, 1, std::multiplies<std::int64_t>(), std::multiplies<double>(), true);
}
Ref Engine::BDivide(Args& a)
{
    // Integers divide toward zero: (/ 7 2) gives 3 and (/ -7 2) gives -3. In 64 bits -2147483648 /
    // -1 is a valid step, whose result wraps back to -2147483648.
    return Arithmetic(
        a, 1,
        [](std::int64_t x, std::int64_t y) -> std::int64_t {
            // The test sits inside the step, so each divisor in the chain is checked; the first
            // argument may be zero.
            if (y == 0)
                Fail("divide by zero");
            return x / y;
        },
        [](double x, double y) {
            if (y == 0.0)
                Fail("divide by zero");
            return x / y;
        },
        true);
}

namespace {
// `=` and `/=` on what is neither a number nor a string ask whether the two
// are the same thing, as `eq` does: routines write (= (type x) 'STR).
bool NeitherNumberNorString(const Ref& x, const Ref& y)
{
    // True as soon as one of the two is neither, so a number beside a symbol is compared by
    // identity and not rejected.
    return (!IsNumber(x) && !x.Is(Kind::String)) || (!IsNumber(y) && !y.Is(Kind::String));
}
bool Same(const Ref& x, const Ref& y)
{
    if (x.get() == y.get())
        return true;
    // Entity names and selection sets may sit in separate cells, so their contents are compared as
    // well.
    const bool names = (x.Is(Kind::Ename) && y.Is(Kind::Ename)) || (x.Is(Kind::Pickset) && y.Is(Kind::Pickset));
    return names && Equal(x, y, 0.0);
}
} // namespace

Ref Engine::BCompare(Args& a, int which)
{
    Count(a, 1, SIZE_MAX);
    if (which == 0) {
        bool byIdentity = false;
        for (const Ref& r : a)
            byIdentity = byIdentity || (!IsNumber(r) && !r.Is(Kind::String));
        // One argument that is neither number nor string switches the whole chain to identity. The
        // ordering operators do not come this way, so a symbol fails in their type checks.
        if (byIdentity) {
            for (size_t i = 1; i < a.size(); ++i)
                if (!Same(a[i - 1], a[i]))
                    return Ref();
            return m_t;
        }
    }
    // Turns a three-way order (negative, zero, positive) into the answer for the operator.
    const auto holds = [which](int order) {
        switch (which) {
        case 0:
            return order == 0;
        case 1:
            return order < 0;
        case 2:
            return order > 0;
        case 3:
            return order <= 0;
        default:
            return order >= 0;
        }
    };
    // The result is gathered and not returned early, so later arguments are still checked: (< 2 1
    // 'a) fails instead of giving nil.
    bool result = true;
    if (a[0].Is(Kind::String)) {
        for (size_t i = 1; i < a.size(); ++i) {
            // Strings are ordered by UTF-16 units and case counts: "B" comes before "a". A number
            // after a string fails here.
            const int order = StringArg(a[i - 1]).compare(StringArg(a[i]));
            result = result && holds(order);
        }
        return result ? m_t : Ref();
    }
    // A single argument never enters the loop, so its type is checked here; (< 5) is then true.
    NumberArg(a[0]);
    for (size_t i = 1; i < a.size(); ++i) {
        // A double holds every 32-bit integer exactly, so mixing integers and reals loses nothing.
        const double x = NumberArg(a[i - 1]);
        const double y = NumberArg(a[i]);
        result = result && holds(x < y ? -1 : x > y ? 1 : 0);
    }
    return result ? m_t : Ref();
}

// Only neighbours are compared: (/= 1 2 1) is T.
Ref Engine::BNotEqual(Args& a)
{
    Count(a, 1, SIZE_MAX);
    for (size_t i = 1; i < a.size(); ++i) {
        if (NeitherNumberNorString(a[i - 1], a[i])) {
            if (Same(a[i - 1], a[i]))
                return Ref();
        } else if (a[i - 1].Is(Kind::String) || a[i].Is(Kind::String)) {
            // A string beside a number reaches this branch and fails in StringArg.
            if (StringArg(a[i - 1]) == StringArg(a[i]))
                return Ref();
        } else if (NumberArg(a[i - 1]) == NumberArg(a[i])) {
            return Ref();
        }
    }
    return m_t;
}

Ref Engine::BIncrement(Args& a)
{
    Count(a, 1, 1);
    // Widening comes first, so 2147483647 + 1 is computed without overflow and then wraps to
    // -2147483648.
    return a[0].Is(Kind::Int) ? MakeInt(Wrapped(std::int64_t{As<IntCell>(a[0])->value} + 1))
                              : MakeReal(NumberArg(a[0]) + 1.0);
}

Ref Engine::BDecrement(Args& a)
{
    Count(a, 1, 1);
    return a[0].Is(Kind::Int) ? MakeInt(Wrapped(std::int64_t{As<IntCell>(a[0])->value} - 1))
                              : MakeReal(NumberArg(a[0]) - 1.0);
}

Ref Engine::BRem(Args& a)
{
    Count(a, 1, SIZE_MAX);
    // The sign follows the first argument: (rem -7 3) gives -1. More arguments fold: (rem 20 7 4)
    // goes from 6 to 2. Count demands one argument, so the identity is not used.
    return Arithmetic(
        a, 0,
        [](std::int64_t x, std::int64_t y) -> std::int64_t {
            if (y == 0)
                Fail("divide by zero");
            return x % y;
        },
        [](double x, double y) {
            if (y == 0.0)
                Fail("divide by zero");
            return std::fmod(x, y);
        },
        true);
}

Ref Engine::BAbs(Args& a)
{
    Count(a, 1, 1);
    // The absolute value of -2147483648 fits the wider type but wraps back to the same negative
    // number.
    if (a[0].Is(Kind::Int))
        return MakeInt(Wrapped(std::llabs(As<IntCell>(a[0])->value)));
    return MakeReal(std::fabs(NumberArg(a[0])));
}

Ref Engine::BFix(Args& a)
{
    Count(a, 1, 1);
    if (a[0].Is(Kind::Int))
        return a[0];
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double value = std::trunc(NumberArg(a[0]));
    // Written as a negated range so that NaN also leaves here; casting it or a value out of range
    // to an integer would be undefined.
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        return MakeReal(value); // past 32 bits the whole number stays a real
    return MakeInt(static_cast<std::int32_t>(value));
}

Ref Engine::BFloat(Args& a)
{
    Count(a, 1, 1);
    return MakeReal(NumberArg(a[0]));
}

// One real makes the result real even when an integer wins: (max 3 1.5) gives 3.0.
Ref Engine::BMinMax(Args& a, bool max)
{
    Count(a, 1, SIZE_MAX);
    if (AllInts(a)) {
        std::int32_t value = As<IntCell>(a[0])->value;
        for (const Ref& r : a)
            value = max ? std::max(value, As<IntCell>(r)->value) : std::min(value, As<IntCell>(r)->value);
        return MakeInt(value);
    }
    double value = Number(a[0]);
    for (const Ref& r : a)
        value = max ? std::max(value, Number(r)) : std::min(value, Number(r));
    return MakeReal(value);
}

namespace {
// Turns a NaN or an infinity into an error: -8 to the power 0.5 gives the first, 0 to the power -1
// the second.
double Checked(double value, const char* what)
{
    if (std::isnan(value) || std::isinf(value))
        Fail(std::string("function undefined for argument: ") + what);
    return value;
}
} // namespace

Ref Engine::BSqrt(Args& a)
{
    Count(a, 1, 1);
    const double x = NumberArg(a[0]);
    if (x < 0)
        Fail("function undefined for argument: " + Shown(a[0]));
    return MakeReal(std::sqrt(x));
}

Ref Engine::BExpt(Args& a)
{
    Count(a, 2, 2);
    // Only a non-negative integer exponent keeps integers: (expt 2 10) is 1024, while (expt 2 -1)
    // goes through pow and gives 0.5.
    if (a[0].Is(Kind::Int) && a[1].Is(Kind::Int) && As<IntCell>(a[1])->value >= 0) {
        std::int32_t result = 1;
        const std::int32_t base = As<IntCell>(a[0])->value;
        for (std::int32_t i = 0; i < As<IntCell>(a[1])->value && i < 64; ++i)
            result = Wrapped(std::int64_t{result} * base);
        return MakeInt(result);
    }
    return MakeReal(Checked(std::pow(NumberArg(a[0]), NumberArg(a[1])), "expt"));
}

Ref Engine::BExp(Args& a)
{
    Count(a, 1, 1);
    return MakeReal(std::exp(NumberArg(a[0])));
}

Ref Engine::BLog(Args& a)
{
    Count(a, 1, 1);
    const double x = NumberArg(a[0]);
    // Zero is refused as well as negatives, since its logarithm is minus infinity.
    if (x <= 0)
        Fail("function undefined for argument: " + Shown(a[0]));
    return MakeReal(std::log(x));
}

Ref Engine::BSin(Args& a)
{
    Count(a, 1, 1);
    return MakeReal(std::sin(NumberArg(a[0])));
}

Ref Engine::BCos(Args& a)
{
    Count(a, 1, 1);
    return MakeReal(std::cos(NumberArg(a[0])));
}

Ref Engine::BAtan(Args& a)
{
    Count(a, 1, 2);
    if (a.size() == 1)
        return MakeReal(std::atan(NumberArg(a[0])));
    // Two arguments keep the quadrant, and the second may be zero: (atan 1 -1) gives about 2.356,
    // while (atan -1) gives about -0.785.
    return MakeReal(std::atan2(NumberArg(a[0]), NumberArg(a[1])));
}

Ref Engine::BZerop(Args& a)
{
    Count(a, 1, 1);
    return NumberArg(a[0]) == 0.0 ? m_t : Ref();
}

Ref Engine::BMinusp(Args& a)
{
    Count(a, 1, 1);
    return NumberArg(a[0]) < 0.0 ? m_t : Ref();
}

Ref Engine::BGcd(Args& a)
{
    Count(a, 2, 2);
    // The result has no sign: (gcd 12 -18) gives 6. Two zeros give 0.
    return MakeInt(std::gcd(IntArg(a[0]), IntArg(a[1])));
}

Ref Engine::BLogand(Args& a)
{
    // All bits are set, so the first argument passes unchanged: 12 and 10 give 8. Without
    // arguments the answer is 0, not this start value.
    std::int32_t value = -1;
    for (const Ref& r : a)
        value &= IntArg(r);
    return MakeInt(a.empty() ? 0 : value);
}

Ref Engine::BLogior(Args& a)
{
    // Zero adds no bits, so it serves both as the start and as the answer to an empty call: 12 and
    // 10 give 14.
    std::int32_t value = 0;
    for (const Ref& r : a)
        value |= IntArg(r);
    return MakeInt(value);
}

Ref Engine::BLognot(Args& a)
{
    Count(a, 1, 1);
    return MakeInt(~IntArg(a[0]));
}

// Bits shifted out at either end are lost; a negative count shifts right.
Ref Engine::BLsh(Args& a)
{
    Count(a, 0, 2);
    // Unsigned, so a right shift brings in zeros and not the sign: (lsh -1 -28) gives 15.
    const auto value = static_cast<std::uint32_t>(a.empty() ? 0 : IntArg(a[0]));
    const std::int32_t count = a.size() < 2 ? 0 : IntArg(a[1]);
    std::uint32_t shifted = 0;
    // C++ leaves shifts by 32 or more undefined, so such counts keep the 0. The second test also
    // means that the lowest integer is never negated.
    if (count >= 0 && count < 32)
        shifted = value << count;
    else if (count < 0 && count > -32)
        shifted = value >> -count;
    return MakeInt(static_cast<std::int32_t>(shifted));
}

// The operator's four bits choose the result bit for each pair of argument
// bits: 1 both set, 2 only the first, 4 only the second, 8 neither.
Ref Engine::BBoole(Args& a)
{
    Count(a, 2, SIZE_MAX);
    const std::int32_t op = IntArg(a[0]);
    auto value = static_cast<std::uint32_t>(IntArg(a[1]));
    // Each result is the first operand of the next round. Operator 6 on 12 and 10 takes 4 from the
    // second rule and 2 from the third, giving 6, an exclusive or. With one operand nothing is
    // combined and it comes back unchanged.
    for (size_t i = 2; i < a.size(); ++i) {
        const auto next = static_cast<std::uint32_t>(IntArg(a[i]));
        std::uint32_t bits = 0;
        if (op & 1)
            bits |= value & next;
        if (op & 2)
            bits |= value & ~next;
        if (op & 4)
            bits |= ~value & next;
        if (op & 8)
            bits |= ~value & ~next;
        value = bits;
    }
    return MakeInt(static_cast<std::int32_t>(value));
}

Ref Engine::BPolar(Args& a)
{
    Count(a, 3, 3);
    double p[3];
    bool is3d = false;
    if (!PointOf(a[0], p, &is3d))
        Fail("bad argument type: 2D/3D point: " + Shown(a[0]));
    const double angle = NumberArg(a[1]);
    const double distance = NumberArg(a[2]);
    // The angle is in radians in the XY plane and z is carried over: from (1 2), angle 0 and
    // distance 5 give (6 2). The result has a z only if the start point had one.
    double q[3] = {p[0] + distance * std::cos(angle), p[1] + distance * std::sin(angle), p[2]};
    return MakePoint(q, is3d);
}

Ref Engine::BDistance(Args& a)
{
    Count(a, 2, 2);
    double p[3], q[3];
    bool p3 = false, q3 = false;
    if (!PointOf(a[0], p, &p3))
        Fail("bad argument type: 2D/3D point: " + Shown(a[0]));
    if (!PointOf(a[1], q, &q3))
        Fail("bad argument type: 2D/3D point: " + Shown(a[1]));
    // Height counts only when both points have one: (0 0) to (3 4 12) is 5, but (0 0 0) to (3 4
    // 12) is 13.
    const double dz = p3 && q3 ? q[2] - p[2] : 0.0;
    return MakeReal(std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + dz * dz));
}

Ref Engine::BAngle(Args& a)
{
    Count(a, 2, 2);
    double p[3], q[3];
    PointArg(a[0], p);
    PointArg(a[1], q);
    // The direction runs from the first point to the second and ignores z.
    double angle = std::atan2(q[1] - p[1], q[0] - p[0]);
    // atan2 answers from minus pi to pi, and a full turn is added to negatives: from (0 0) to (0
    // -1) gives about 4.712 instead of -1.571.
    if (angle < 0)
        angle += 2 * 3.14159265358979323846;
    return MakeReal(angle);
}

Ref Engine::BInters(Args& a)
{
    Count(a, 4, 5);
    double p[4][3];
    for (int i = 0; i < 4; ++i)
        PointArg(a[static_cast<size_t>(i)], p[i]);
    // Only an explicit nil as fifth argument gives 0; leaving it out counts as 1.
    const int onSegments = a.size() < 5 || !a[4].IsNil() ? 1 : 0;
    double out[3] = {0, 0, 0};
    if (NeedApi()->IntersectLines(p[0], p[1], p[2], p[3], onSegments, out) != HRT_NORM)
        return Ref();
    bool is3d = false;
    double unused[3];
    // The coordinates were read already; this call only finds out whether the first point has a z,
    // which decides the form of the answer.
    PointOf(a[0], unused, &is3d);
    return MakePoint(out, is3d);
}

// ---- strings
void Engine::DefineStrings()
{
    Define(u"STRCAT", &Engine::BStrcat);
    Define(u"STRLEN", &Engine::BStrlen);
    Define(u"SUBSTR", &Engine::BSubstr);
    Define(u"STRCASE", &Engine::BStrcase);
    Define(u"ATOI", &Engine::BAtoi);
    Define(u"ATOF", &Engine::BAtof);
    Define(u"ITOA", &Engine::BItoa);
    Define(u"CHR", &Engine::BChr);
    Define(u"ASCII", &Engine::BAscii);
    Define(u"WCMATCH", &Engine::BWcmatch);
    Define(u"RTOS", &Engine::BRtos);
    Define(u"ANGTOS", &Engine::BAngtos);
    Define(u"DISTOF", &Engine::BDistof);
    Define(u"ANGTOF", &Engine::BAngtof);
}

Ref Engine::BStrcat(Args& a)
{
    std::u16string out;
    for (const Ref& r : a)
        out += StringArg(r);
    return MakeString(std::move(out));
}

Ref Engine::BStrlen(Args& a)
{
    std::int32_t n = 0;
    // The lengths of all arguments are added: "ab" and "cde" give 5. UTF-16 units are counted, so
    // a character made of a surrogate pair counts as two.
    for (const Ref& r : a)
        n += static_cast<std::int32_t>(StringArg(r).size());
    return MakeInt(n);
}

Ref Engine::BSubstr(Args& a)
{
    Count(a, 2, 3);
    const std::u16string& s = StringArg(a[0]);
    const std::int32_t start = IntArg(a[1]);
    // Positions start at 1, so zero is refused as well as negatives.
    if (start < 1)
        Fail("bad argument value: positive " + std::to_string(start));
    // Here -1 stands for the rest of the string, which is why a negative count from the caller is
    // refused on the next line. nil counts as left out.
    const std::int32_t count = a.size() > 2 && !a[2].IsNil() ? IntArg(a[2]) : -1;
    if (a.size() > 2 && !a[2].IsNil() && count < 0)
        Fail("bad argument value: non-negative " + std::to_string(count));
    // std::u16string::substr throws for a start beyond the end, so this case gives an empty string
    // first.
    if (static_cast<size_t>(start) > s.size())
        return MakeString(u"");
    // (substr "abcdef" 3 2) gives "cd"; a count past the end is cut by substr itself.
    return MakeString(
        s.substr(static_cast<size_t>(start - 1), count < 0 ? std::u16string::npos : static_cast<size_t>(count)));
}

Ref Engine::BStrcase(Args& a)
{
    Count(a, 1, 2);
    return MakeString(a.size() > 1 && !a[1].IsNil() ? Lower(StringArg(a[0])) : Upper(StringArg(a[0])));
}

Ref Engine::BAtoi(Args& a)
{
    Count(a, 1, 1);
    // Reads the leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0. Larger
    // values wrap, so "4294967297" gives 1.
    const long long value = std::strtoll(Narrow(StringArg(a[0])).c_str(), nullptr, 10);
    return MakeInt(Wrapped(value));
}

Ref Engine::BAtof(Args& a)
{
    Count(a, 1, 1);
    const double value = std::strtod(Narrow(StringArg(a[0])).c_str(), nullptr);
    // strtod also accepts words such as "inf" and "nan" and overflows on "1e999"; all of these
    // become 0.0.
    return MakeReal(std::isfinite(value) ? value : 0.0);
}

Ref Engine::BItoa(Args& a)
{
    Count(a, 1, 1);
    return MakeString(Widen(std::to_string(IntArg(a[0]))));
}

Ref Engine::BChr(Args& a)
{
    Count(a, 1, 1);
    const std::int32_t code = IntArg(a[0]);
    // A code must fit one UTF-16 unit and not be zero; others give an empty string, not an error.
    if (code <= 0 || code > 0xFFFF)
        return MakeString(u"");
    return MakeString(std::u16string(1, static_cast<char16_t>(code)));
}

Ref Engine::BAscii(Args& a)
{
    Count(a, 1, 1);
    const std::u16string& s = StringArg(a[0]);
    // Only the first unit is looked at, and an empty string gives 0, a code BChr never turns into
    // a character.
    return MakeInt(s.empty() ? 0 : s[0]);
}

Ref Engine::BWcmatch(Args& a)
{
    Count(a, 2, 2);
    const std::u16string& text = StringArg(a[0]);
    const std::u16string& pattern = StringArg(a[1]);
    return NeedApi()->WcMatchW(text.c_str(), pattern.c_str()) == HRT_NORM ? m_t : Ref();
}

namespace {
// The mode and precision arguments: -1 where the drawing's own apply.
void UnitsArgs(const Args& a, int& mode, int& precision)
{
    mode = a.size() > 1 && !a[1].IsNil() ? IntArg(a[1]) : -1;
    precision = a.size() > 2 && !a[2].IsNil() ? IntArg(a[2]) : -1;
}
} // namespace

Ref Engine::BRtos(Args& a)
{
    Count(a, 1, 3);
    const double value = NumberArg(a[0]);
    int mode = -1, precision = -1;
    UnitsArgs(a, mode, precision);
    // -1 passes because it stands for a mode that was left out or nil.
    if (mode != -1 && (mode < 1 || mode > 5))
        Fail("bad argument value: " + std::to_string(mode));
    CZrAPI* api = Api();
    char16_t buffer[256] = {};
    // The API applies mode and precision. Without it the kernel formats the value alone, and
    // RealText is the last resort, so a string comes back even with neither.
    if (api != nullptr) {
        if (api->RealToStringW(value, mode, precision, buffer, 256) != HRT_NORM)
            Fail("bad argument value: " + Shown(a[0]));
        return MakeString(buffer);
    }
    if (m_kernel && m_kernel->FormatReal(value, buffer, 256) == 0)
        return MakeString(buffer);
    return MakeString(RealText(value));
}

Ref Engine::BAngtos(Args& a)
{
    Count(a, 1, 3);
    const double value = NumberArg(a[0]);
    int mode = -1, precision = -1;
    UnitsArgs(a, mode, precision);
    // Angle modes run from 0 to 4, while BRtos takes 1 to 5.
    if (mode != -1 && (mode < 0 || mode > 4))
        Fail("bad argument value: " + std::to_string(mode));
    char16_t buffer[256] = {};
    if (NeedApi()->AngleToStringW(value, mode, precision, buffer, 256) != HRT_NORM)
        Fail("bad argument value: " + Shown(a[0]));
    return MakeString(buffer);
}

Ref Engine::BDistof(Args& a)
{
    Count(a, 1, 2);
    const std::u16string& text = StringArg(a[0]);
    const int mode = a.size() > 1 && !a[1].IsNil() ? IntArg(a[1]) : -1;
    double value = 0.0;
    // Text that cannot be read as a number gives nil, not an error, so a routine can test what was
    // typed.
    if (NeedApi()->StringToRealW(text.c_str(), mode, &value) != HRT_NORM)
        return Ref();
    return MakeReal(value);
}

Ref Engine::BAngtof(Args& a)
{
    Count(a, 1, 2);
    const std::u16string& text = StringArg(a[0]);
    const int mode = a.size() > 1 && !a[1].IsNil() ? IntArg(a[1]) : -1;
    double value = 0.0;
    if (NeedApi()->StringToAngleW(text.c_str(), mode, &value) != HRT_NORM)
        return Ref();
    // The dialect answers an angle of one turn: "45" radians is 1.0177, "-90" degrees 270.
    constexpr double kTurn = 2.0 * std::numbers::pi;
    value = std::fmod(value, kTurn) + 0.0; // no "-0.0"
    // fmod keeps the sign, so negatives are moved up by one turn: -7 radians becomes about -0.717
    // and then 5.566.
    if (value < 0.0)
        value += kTurn;
    return MakeReal(value);
}

} // namespace lisp
