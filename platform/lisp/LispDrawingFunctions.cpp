// Entities, selection sets, tables, variables and commands: each function is
// a thin call of the document's add-on interface, which owns the entity data
// lists, the entity maker, the selection filters and the symbol tables. The
// engine only turns its lists into the interface's records and back.
#include "platform/lisp/LispEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

namespace lisp {

namespace {

// GroupType keeps one slot for each code from -10 to 1071, which makes 1082 slots; a code outside
// that range is asked of the interface on every call.
constexpr int kLowestCode = -10;
constexpr int kHighestCode = 1071;

// Frees a chain the engine made or was given, whatever happens in between.
struct ChainHolder
{
    // Takes the chain over from the caller. Either pointer may be null, and `chain` may be set
    // later, as BSsget does once its points are converted.
    ChainHolder(CZrAPI* api, hrt_resbufW* chain) : api(api), chain(chain) {}
    ~ChainHolder()
    {
        if (api && chain)
            api->FreeListW(chain);
    }
    // A copy would free the same chain a second time.
    ChainHolder(const ChainHolder&) = delete;
    ChainHolder& operator=(const ChainHolder&) = delete;
    CZrAPI* api;
    hrt_resbufW* chain;
};

} // namespace

// Gives the value type of a group code, asking the interface once and keeping the answer. Code -10
// lies in slot 0, code -3 in slot 7 and code 0 in slot 10.
int Engine::GroupType(int code)
{
    if (code < kLowestCode || code > kHighestCode)
        return NeedApi()->GroupCodeType(code);
    if (m_groupTypes.empty())
        m_groupTypes.assign(kHighestCode - kLowestCode + 1, 0);
    // A reference into the table, so the assignment below also fills the slot. Zero stands for
    // "not asked yet"; an answer of 0 is therefore asked for again next time.
    int& type = m_groupTypes[static_cast<size_t>(code - kLowestCode)];
    if (type == 0)
        type = NeedApi()->GroupCodeType(code);
    return type;
}

// For chains held without a ChainHolder. It accepts null, and it looks the interface up at the
// moment of freeing.
void Engine::FreeChain(hrt_resbufW* chain)
{
    if (chain != nullptr)
        if (CZrAPI* api = Api())
            api->FreeListW(chain);
}

// One record's value as the dialect shows it.
static Ref RecordValue(Engine& engine, const hrt_resbufW* item, int type,
                       Ref (Engine::*name)(Kind, const std::int32_t*))
{
    // `type` decides which member of the record's union is read, so it must be the value type and
    // not the group code. FromChain passes GroupType's answer for group codes and the code itself
    // for plain values.
    switch (type) {
    case HRTRT_REAL:
    case HRTRT_ANGLE:
    case HRTRT_ORINT:
        return MakeReal(item->resval.rreal);
    case HRTRT_POINT:
        return MakePoint(item->resval.rpoint, false);
    case HRTRT_3DPOINT:
        return MakePoint(item->resval.rpoint, true);
    case HRTRT_SHORT:
        return MakeInt(item->resval.rint);
    case HRTRT_LONG:
        return MakeInt(item->resval.rlong);
    case HRTRT_STR:
    case HRTRT_POINTER:
        // A std::u16string must not be built from a null pointer, so a record without a string
        // gives an empty text.
        return MakeString(item->resval.rstring ? std::u16string(item->resval.rstring) : std::u16string());
    case HRTRT_ENAME:
        // The member function arrives as a pointer formed inside FromChain, where access to it is
        // checked; this free function can then call it whatever its access level.
        return (engine.*name)(Kind::Ename, item->resval.rlname);
    case HRTRT_PICKS:
        return (engine.*name)(Kind::Pickset, item->resval.rlname);
    case HRTRT_BINARY: {
        // A chunk as its bytes in hexadecimal, as it is written back.
        std::u16string hex;
        static const char16_t digits[] = u"0123456789ABCDEF";
        for (int i = 0; i < item->resval.rbinary.clen; ++i) {
            // Where char is signed, a byte of 0x80 or more would shift to a negative index; as
            // unsigned, 0xAB gives 10 and 11, hence "AB".
            const auto byte = static_cast<unsigned char>(item->resval.rbinary.buf[i]);
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return MakeString(std::move(hex));
    }
    default:
        return Ref();
    }
}

// Only reads the chain; the caller still frees it. `open` works as a stack: its front is the
// result and its back the innermost list not yet ended. A list begin pushes, and a list end or a
// dotted end pops the finished list into the one below.
Ref Engine::FromChain(const hrt_resbufW* chain)
{
    // Lists of the dialect (list begin, end, dotted) nest; group-coded
    // records become (code . value) pairs, and extended data after -3 is
    // grouped by application.
    std::vector<ListBuilder> open(1);
    std::vector<bool> dotted(1, false);
    // Null until the -3 record is met and set from then on, so it also tells whether the walk has
    // reached the extended data.
    ListBuilder* xdata = nullptr;
    ListBuilder application;
    bool inApplication = false;
    ListBuilder top;
    // Closes the section in hand, if there is one. It runs when the next 1001 arrives and once
    // more after the loop, or the last application would be lost.
    const auto endApplication = [&] {
        if (inApplication && xdata)
            xdata->Add(application.Take());
        inApplication = false;
    };
    ListBuilder xdataItems;
    bool haveXdata = false;
    bool flatVertices = false;
    for (const hrt_resbufW* item = chain; item != nullptr; item = item->rbnext) {
        const int code = item->restype;
        if (code == HRTRT_LB) {
            // The outermost list counts in `open`, so the size is 1001 when 1000 lists are nested;
            // the begin of one more fails.
            if (open.size() > kMaxNesting)
                Fail("lists nested too deep");
            open.emplace_back();
            dotted.push_back(false);
            continue;
        }
        if (code == HRTRT_LE) {
            // An end without a begin is skipped, because the outermost list must stay on the stack
            // for the final Take.
            if (open.size() < 2)
                continue;
            Ref done = open.back().Take();
            open.pop_back();
            dotted.pop_back();
            open.back().Add(std::move(done));
            continue;
        }
        if (code == HRTRT_DOTE) {
            if (open.size() < 2)
                continue;
            // (a b . c): the last item read becomes the tail.
            Ref done = open.back().Take();
            open.pop_back();
            dotted.pop_back();
            // For (a b . c) the list read so far is (a b c). This loop copies a and b and leaves p
            // on the cell of c; the second loop copies (a b) again, and Tail then puts c behind b.
            ListBuilder rebuilt;
            Ref p = done;
            for (; Cdr(p).Is(Kind::Cons); p = Cdr(p))
                rebuilt.Add(Car(p));
            // An empty list, or one that already ends in something other than nil, has no last
            // item to turn into a tail and is added as it is.
            if (!Cdr(p).IsNil() || p.IsNil()) {
                open.back().Add(std::move(done));
                continue;
            }
            // p is the last cell: make the item before it hold it as its tail.
            Ref last = Car(p);
            Ref head = rebuilt.Take();
            // With a single item nothing stands before the dot, so the item is given as a list of
            // one.
            if (head.IsNil()) {
                open.back().Add(Cons(std::move(last), Ref()));
                continue;
            }
            ListBuilder again;
            Ref q = head;
            for (; Cdr(q).Is(Kind::Cons); q = Cdr(q))
                again.Add(Car(q));
            again.Add(Car(q));
            again.Tail(std::move(last));
            open.back().Add(again.Take());
            continue;
        }
        if (code == HRTRT_NIL) {
            open.back().Add(Ref());
            continue;
        }
        if (code == HRTRT_T) {
            open.back().Add(m_t);
            continue;
        }
        if (code == HRTRT_NONE || code == HRTRT_VOID)
            continue;
        // From 5000 up the code is a value type in itself, so it serves as the type and no (code .
        // value) pair is built. The test stands before GroupType, which is for group codes.
        if (code >= 5000) {
            // A plain value of the dialect.
            open.back().Add(RecordValue(*this, item, code, &Engine::NameValue));
            continue;
        }
        if (code == -3) {
            // The marker gives no item here. The sections gather apart, and one (-3 ...) group is
            // added after the loop.
            haveXdata = true;
            xdata = &xdataItems;
            continue;
        }
        int type = GroupType(code);
        // A lightweight polyline lies in its plane at the elevation of group
        // 38: the dialect gives its vertices as 2D points.
        if (code == 0 && type == HRTRT_STR && item->resval.rstring &&
            std::u16string_view(item->resval.rstring) == u"LWPOLYLINE")
            flatVertices = true;
        // Relies on the 0 record coming before the vertices, since that one sets flatVertices. A
        // vertex at 1, 2 then reads (10 1.0 2.0), without a third number. Points inside extended
        // data keep their type.
        if (code == 10 && flatVertices && xdata == nullptr && type == HRTRT_3DPOINT)
            type = HRTRT_POINT;
        // Each 1001 opens a section that starts with the bare application name: the records 1001
        // "APP" and 1000 "text" become ("APP" (1000 . "text")).
        if (xdata != nullptr && code == 1001) {
            endApplication();
            application.Add(RecordValue(*this, item, type, &Engine::NameValue));
            inApplication = true;
            continue;
        }
        Ref value = RecordValue(*this, item, type, &Engine::NameValue);
        // A point's value is itself a list, so one Cons gives the flat (10 1.0 2.0 3.0), and a
        // single value gives a dotted pair.
        Ref pair;
        if (type == HRTRT_3DPOINT || type == HRTRT_POINT)
            pair = Cons(MakeInt(code), std::move(value)); // (10 x y z)
        else
            pair = Cons(MakeInt(code), std::move(value)); // (8 . "0")
        // After -3 but before the first 1001 no section is open, so such a pair still goes to the
        // ordinary list.
        if (xdata != nullptr && inApplication)
            application.Add(std::move(pair));
        else
            open.back().Add(std::move(pair));
    }
    // Must come before xdataItems is taken, as it moves the last section there. A -3 without any
    // section still gives (-3).
    endApplication();
    if (haveXdata)
        open.front().Add(Cons(MakeInt(-3), xdataItems.Take()));
    // Lists the chain never ended are closed from the inside out, so their items are kept.
    while (open.size() > 1) {
        Ref done = open.back().Take();
        open.pop_back();
        open.back().Add(std::move(done));
    }
    return open.front().Take();
}

namespace {

// Stores a value of the dialect in a record of the given value type; false
// when the value does not fit it.
bool StoreRecord(CZrAPI& api, hrt_resbufW* record, int type, const Ref& value)
{
    // Writes the union member that belongs to `type`. The record's restype is not touched, so a
    // caller that gets false has to make the record fit for freeing.
    switch (type) {
    case HRTRT_REAL:
    case HRTRT_ANGLE:
    case HRTRT_ORINT:
        if (!IsNumber(value))
            return false;
        record->resval.rreal = Number(value);
        return true;
    case HRTRT_POINT:
    case HRTRT_3DPOINT:
        return PointOf(value, record->resval.rpoint);
    case HRTRT_SHORT:
        if (!value.Is(Kind::Int))
            return false;
        // Keeps the low 16 bits only: 70000 is stored as 4464. ArgumentChain chooses this type
        // just for integers that fit.
        record->resval.rint = static_cast<std::int16_t>(As<IntCell>(value)->value);
        return true;
    case HRTRT_LONG:
        if (!value.Is(Kind::Int))
            return false;
        record->resval.rlong = As<IntCell>(value)->value;
        return true;
    case HRTRT_STR:
    case HRTRT_POINTER: {
        if (!value.Is(Kind::String))
            return false;
        const std::u16string& text = As<StringCell>(value)->text;
        // The text is copied into the interface's own memory, because the chain that will hold it
        // is released by the interface. The length passed leaves out the terminator written below.
        char16_t* copy = api.AllocStringW(static_cast<std::int32_t>(text.size()));
        if (copy == nullptr)
            throw std::bad_alloc();
        std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
        copy[text.size()] = 0;
        record->resval.rstring = copy;
        return true;
    }
    case HRTRT_ENAME:
    case HRTRT_PICKS:
        // Both kinds are a NameCell with two words, so either is accepted for either type.
        if (!value.Is(Kind::Ename) && !value.Is(Kind::Pickset))
            return false;
        record->resval.rlname[0] = As<NameCell>(value)->name[0];
        record->resval.rlname[1] = As<NameCell>(value)->name[1];
        return true;
    case HRTRT_BINARY:
        return false;
    default:
        return false;
    }
}

// Appends records in order and owns them until Take. Fail and bad_alloc leave by exception, and
// the destructor then frees the part built so far.
class ChainBuilder
{
public:
    explicit ChainBuilder(CZrAPI& api) : m_api(api) {}
    ~ChainBuilder()
    {
        if (m_head)
            m_api.FreeListW(m_head);
    }
    ChainBuilder(const ChainBuilder&) = delete;
    ChainBuilder& operator=(const ChainBuilder&) = delete;

    hrt_resbufW* Add(int restype)
    {
        hrt_resbufW* record = m_api.NewResBufW(static_cast<std::int16_t>(restype));
        if (record == nullptr)
            throw std::bad_alloc();
        // The walks over a chain stop at a null rbnext, so the newest record must end it.
        record->rbnext = nullptr;
        if (m_tail)
            m_tail->rbnext = record;
        else
            m_head = record;
        m_tail = record;
        return record;
    }
    hrt_resbufW* Take()
    {
        hrt_resbufW* head = m_head;
        // Ownership passes to the caller; with the head cleared, the destructor has nothing to
        // free.
        m_head = m_tail = nullptr;
        return head;
    }

private:
    CZrAPI& m_api;
    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_tail = nullptr;
};

} // namespace

// The way back from FromChain: a list of groups becomes one record per group, in the list's order.
// A list without groups gives null. The caller frees the result, usually through a ChainHolder.
hrt_resbufW* Engine::ToChain(const Ref& list)
{
    CZrAPI& api = *NeedApi();
    ListArg(list);
    ChainBuilder chain(api);
    const auto addPair = [&](const Ref& pair) {
        // The group must start with an integer code. The message shows the whole pair, so a
        // routine's author can find it in a long list.
        if (!pair.Is(Kind::Cons) || !Car(pair).Is(Kind::Int))
            Fail("bad DXF group: " + Shown(pair));
        const int code = As<IntCell>(Car(pair))->value;
        const int type = GroupType(code);
        // (10 1.0 2.0) holds its point in the rest; (8 . "0") its value.
        const Ref& value = type == HRTRT_3DPOINT || type == HRTRT_POINT ? Cdr(pair) : Cdr(pair);
        // The record joins the chain before its value is checked, so it is freed with the rest
        // when the value is refused.
        hrt_resbufW* record = chain.Add(code);
        if (!StoreRecord(api, record, type, value)) {
            record->restype = HRTRT_NONE; // freed as a plain record
            Fail("bad DXF group: " + Shown(pair));
        }
    };
    for (Ref p = list; p.Is(Kind::Cons); p = Cdr(p)) {
        const Ref& item = Car(p);
        // Extended data is taken apart before addPair sees it, since what follows -3 is a list of
        // sections and not one value.
        if (item.Is(Kind::Cons) && Car(item).Is(Kind::Int) && As<IntCell>(Car(item))->value == -3) {
            // (-3 ("APP" (1000 . "text") ...) ...)
            chain.Add(-3);
            // (-3 ("APP" (1000 . "text"))) becomes three records: -3, 1001 "APP" and 1000 "text",
            // the order in which FromChain reads them.
            for (Ref app = Cdr(item); app.Is(Kind::Cons); app = Cdr(app)) {
                const Ref& section = Car(app);
                if (!section.Is(Kind::Cons) || !Car(section).Is(Kind::String))
                    Fail("bad DXF group: " + Shown(item));
                hrt_resbufW* name = chain.Add(1001);
                // The answer can be ignored: the section's first item was just found to be a
                // string.
                StoreRecord(api, name, HRTRT_STR, Car(section));
                for (Ref q = Cdr(section); q.Is(Kind::Cons); q = Cdr(q))
                    addPair(Car(q));
            }
            continue;
        }
        addPair(item);
    }
    return chain.Take();
}

// Arguments of command and ssget as the interface's plain values.
hrt_resbufW* Engine::ArgumentChain(const Args& args, size_t from)
{
    // Here a record's type comes from the value itself and not from a group code. Arguments before
    // `from` are left out, and the caller frees the chain.
    CZrAPI& api = *NeedApi();
    ChainBuilder chain(api);
    for (size_t i = from; i < args.size(); ++i) {
        const Ref& value = args[i];
        // nil has no record of its own here; it goes over as an empty string.
        if (value.IsNil()) {
            hrt_resbufW* record = chain.Add(HRTRT_STR);
            StoreRecord(api, record, HRTRT_STR, MakeString(u""));
            continue;
        }
        int type = 0;
        // Holds the string made for a symbol until StoreRecord has copied its text.
        Ref stored = value;
        double point[3];
        bool is3d = false;
        switch (value.kind()) {
        case Kind::String:
            type = HRTRT_STR;
            break;
        case Kind::Int:
            // An integer that survives the cast to 16 bits goes as a short: 32767 does, while
            // 32768 would turn into -32768 and so goes as a long.
            type = As<IntCell>(value)->value == static_cast<std::int16_t>(As<IntCell>(value)->value) ? HRTRT_SHORT
                                                                                                     : HRTRT_LONG;
            break;
        case Kind::Real:
            type = HRTRT_REAL;
            break;
        case Kind::Ename:
            type = HRTRT_ENAME;
            break;
        case Kind::Pickset:
            type = HRTRT_PICKS;
            break;
        case Kind::Symbol:
            type = HRTRT_STR;
            stored = MakeString(As<SymbolCell>(value)->name);
            break;
        case Kind::Cons:
            // A list is accepted only as a point. The coordinates are just tested here, and
            // StoreRecord reads them again; is3d picks the record type.
            if (!PointOf(value, point, &is3d))
                Fail("bad argument type: " + Shown(value));
            type = is3d ? HRTRT_3DPOINT : HRTRT_POINT;
            break;
        default:
            // Functions and files end here, as they have no form in the interface.
            Fail("bad argument type: " + Shown(value));
        }
        hrt_resbufW* record = chain.Add(type);
        // Each type above was chosen from the value's own kind, so the store is not tested.
        StoreRecord(api, record, type, stored);
    }
    return chain.Take();
}

// ---- entities
void Engine::DefineDrawing()
{
    // Binds each name to the member that carries it out. They are registered as ordinary
    // functions, so their arguments arrive already evaluated.
    Define(u"ENTGET", &Engine::BEntget);
    Define(u"ENTMOD", &Engine::BEntmod);
    Define(u"ENTMAKE", &Engine::BEntmake);
    Define(u"ENTMAKEX", &Engine::BEntmakex);
    Define(u"ENTDEL", &Engine::BEntdel);
    Define(u"ENTLAST", &Engine::BEntlast);
    Define(u"ENTNEXT", &Engine::BEntnext);
    Define(u"ENTUPD", &Engine::BEntupd);
    Define(u"HANDENT", &Engine::BHandent);
    Define(u"SSGET", &Engine::BSsget);
    Define(u"SSNAME", &Engine::BSsname);
    Define(u"SSLENGTH", &Engine::BSslength);
    Define(u"SSADD", &Engine::BSsadd);
    Define(u"SSDEL", &Engine::BSsdel);
    Define(u"SSMEMB", &Engine::BSsmemb);
    Define(u"TBLSEARCH", &Engine::BTblsearch);
    Define(u"TBLNEXT", &Engine::BTblnext);
    Define(u"TBLOBJNAME", &Engine::BTblobjname);
    Define(u"REGAPP", &Engine::BRegapp);
    Define(u"TRANS", &Engine::BTrans);
    Define(u"OSNAP", &Engine::BOsnap);
    Define(u"GETVAR", &Engine::BGetvar);
    Define(u"SETVAR", &Engine::BSetvar);
    Define(u"COMMAND", &Engine::BCommand);
}

Ref Engine::BEntget(Args& a)
{
    Count(a, 1, 2);
    std::int32_t name[2];
    NameArg(a[0], Kind::Ename, name);
    CZrAPI& api = *NeedApi();
    hrt_resbufW* data = nullptr;
    // A nil second argument counts as absent, and the data is then asked for without naming
    // applications.
    if (a.size() > 1 && !a[1].IsNil()) {
        // The applications whose extended data is wanted, as a list of names.
        Args names;
        ListArg(a[1]);
        for (Ref p = a[1]; p.Is(Kind::Cons); p = Cdr(p)) {
            StringArg(Car(p));
            names.push_back(Car(p));
        }
        // Lives to the end of this block, so the name chain is freed right after the call that
        // reads it, while `data` lives on.
        ChainHolder applications(&api, ArgumentChain(names, 0));
        data = api.GetEntityDataExW(name, applications.chain, 0);
    } else {
        data = api.GetEntityDataW(name, 0);
    }
    // FromChain throws when lists nest too deep; the holder frees the data in that case too.
    ChainHolder held(&api, data);
    return data ? FromChain(data) : Ref();
}

Ref Engine::BEntmod(Args& a)
{
    Count(a, 1, 1);
    ListArg(a[0]);
    CZrAPI& api = *NeedApi();
    ChainHolder chain(&api, ToChain(a[0]));
    // The -1 group with the entity's name must be the first of the list, not just somewhere in it.
    // An empty list gives a null chain and fails as well.
    if (chain.chain == nullptr || chain.chain->restype != -1)
        Fail("bad argument type: lentityp " + Shown(Cdr(Car(a[0]))));
    // Success answers with the very list that was passed; the entity is not read again.
    return api.ModifyEntityW(chain.chain) == HRT_NORM ? a[0] : Ref();
}

Ref Engine::BEntmake(Args& a)
{
    Count(a, 0, 1);
    CZrAPI& api = *NeedApi();
    // Without an argument the interface gets a null chain, and success then answers T, as there is
    // no list to give back.
    ChainHolder chain(&api, a.empty() ? nullptr : ToChain(a[0]));
    const int result = api.MakeEntityW(chain.chain);
    // A block definition is completed with an answer of its own.
    return result == HRT_NORM || result == HRT_INPUT ? (a.empty() ? m_t : a[0]) : Ref();
}

Ref Engine::BEntmakex(Args& a)
{
    Count(a, 0, 1);
    CZrAPI& api = *NeedApi();
    ChainHolder chain(&api, a.empty() ? nullptr : ToChain(a[0]));
    std::int32_t name[2] = {0, 0};
    const int result = api.MakeEntityExW(chain.chain, name);
    if (result != HRT_NORM && result != HRT_INPUT)
        return Ref();
    // The interface may succeed without filling in a name. The second word is then still 0, and
    // the answer is T instead of an entity name of zeros.
    return name[1] != 0 ? NameValue(Kind::Ename, name) : m_t;
}

Ref Engine::BEntdel(Args& a)
{
    Count(a, 1, 1);
    std::int32_t name[2];
    NameArg(a[0], Kind::Ename, name);
    return NeedApi()->DeleteEntity(name) == HRT_NORM ? a[0] : Ref();
}

Ref Engine::BEntlast(Args& a)
{
    Count(a, 0, 0);
    std::int32_t name[2] = {0, 0};
    // `name` is used only after success; an interface that finds no entity makes the answer nil.
    if (NeedApi()->LastEntity(name) != HRT_NORM)
        return Ref();
    return NameValue(Kind::Ename, name);
}

Ref Engine::BEntnext(Args& a)
{
    Count(a, 0, 1);
    std::int32_t from[2] = {0, 0};
    // An explicit nil is treated like a missing argument and starts from the first entity.
    const bool given = !a.empty() && !a[0].IsNil();
    if (given)
        NameArg(a[0], Kind::Ename, from);
    std::int32_t name[2] = {0, 0};
    // A name of zeros asks for the drawing's first entity.
    if (NeedApi()->NextEntity(from, name) != HRT_NORM)
        return Ref();
    return NameValue(Kind::Ename, name);
}

Ref Engine::BEntupd(Args& a)
{
    Count(a, 1, 1);
    std::int32_t name[2];
    NameArg(a[0], Kind::Ename, name);
    return NeedApi()->UpdateEntity(name) == HRT_NORM ? a[0] : Ref();
}

Ref Engine::BHandent(Args& a)
{
    Count(a, 1, 1);
    std::int32_t name[2] = {0, 0};
    if (NeedApi()->HandleToEntityW(StringArg(a[0]).c_str(), name) != HRT_NORM)
        return Ref();
    return NameValue(Kind::Ename, name);
}

// ---- selection sets
namespace {

// A mode string ssget knows: an optional "_", at most one selection method,
// then modifiers. Anything else is refused: taken as no mode it would ask
// the user to pick, and a routine's typing slip would wait for a hand.
bool KnownSelectionMode(std::u16string_view mode)
{
    // The first match wins, so the two-letter methods must stand before their one-letter
    // beginnings: with "C" first, "CP" would leave "P", which is no modifier, and be refused.
    static constexpr std::u16string_view kMethods[] = {u"CP", u"WP", u"A", u"C", u"F", u"I", u"L", u"P", u"W", u"X"};
    static constexpr std::u16string_view kModifiers[] = {u":D", u":E", u":L", u":N", u":R", u":S", u":U", u":V", u"+."};
    if (mode.starts_with(u'_'))
        mode.remove_prefix(1);
    for (const std::u16string_view method : kMethods)
        if (mode.starts_with(method)) {
            mode.remove_prefix(method.size());
            break;
        }
    // Modifiers may follow in any order and number. "_X:L" loses "_", then "X", then ":L" and is
    // accepted; "XX" leaves an "X" and is refused.
    while (!mode.empty()) {
        const auto known = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                        [&](std::u16string_view modifier) { return mode.starts_with(modifier); });
        if (known == std::end(kModifiers))
            return false;
        mode.remove_prefix(known->size());
    }
    return true;
}

} // namespace

Ref Engine::BSsget(Args& a)
{
    // `next` moves up from the front past the mode and the points, and `end` moves down past the
    // filter. An argument left between them is one too many.
    Count(a, 0, 4);
    CZrAPI& api = *NeedApi();
    size_t next = 0;
    std::u16string mode;
    if (next < a.size() && a[next].Is(Kind::String))
        mode = As<StringCell>(a[next++])->text;
    // The upper-case copy serves only the checks; the interface gets the mode as it was written.
    const std::u16string upper = Upper(mode);
    if (!upper.empty() && !KnownSelectionMode(upper))
        Fail("bad argument value: ssget mode " + Shown(a[0]));
    // Fence and polygon modes take a list of points, which looks like a
    // filter list of (code x y) groups: there, only a list after the points
    // is the filter.
    const bool pointsMode = upper.find(u"CP") != std::u16string::npos || upper.find(u"WP") != std::u16string::npos ||
                            upper.find(u'F') != std::u16string::npos;
    // The filter is the last argument when it is a list of group pairs.
    Ref filter;
    size_t end = a.size();
    // With "X" and a list, end is 2 and next is 1, so the list is the filter. With "CP" and one
    // list, 2 > 1 + 1 is false and the list stays as points; with a second list after it, 3 > 2
    // makes that one the filter.
    if (end > next + (pointsMode ? 1 : 0) && a[end - 1].Is(Kind::Cons) && Car(a[end - 1]).Is(Kind::Cons)) {
        filter = a[end - 1];
        --end;
    }
    double first[3], second[3];
    bool haveFirst = false, haveSecond = false;
    hrt_resbufW* pointList = nullptr;
    // Declared ahead of the parsing, so that a later Fail or a cancelled selection still frees the
    // point chain set below.
    ChainHolder pointsHeld(&api, nullptr);
    if (next < end) {
        if (!pointsMode && PointOf(a[next], first)) {
            haveFirst = true;
            ++next;
            if (next < end) {
                PointArg(a[next], second);
                haveSecond = true;
                ++next;
            }
        } else if (a[next].Is(Kind::Cons)) {
            // A list of points: fence and polygon modes.
            Args points;
            for (Ref p = a[next]; p.Is(Kind::Cons); p = Cdr(p)) {
                // Only the check matters: PointArg fails on an item that is not a point, so
                // ArgumentChain meets nothing else here.
                double unused[3];
                PointArg(Car(p), unused);
                points.push_back(Car(p));
            }
            pointsHeld.chain = pointList = ArgumentChain(points, 0);
            // ArgumentChain gives a flat point its own record type. The interface gets one kind
            // for the whole list, with 0 as the missing third coordinate.
            for (hrt_resbufW* r = pointList; r; r = r->rbnext)
                if (r->restype == HRTRT_POINT) {
                    r->restype = HRTRT_3DPOINT;
                    r->resval.rpoint[2] = 0.0;
                }
            ++next;
        } else if (!a[next].IsNil()) {
            Fail("bad argument type: " + Shown(a[next]));
        } else {
            ++next;
        }
    }
    if (next < end)
        Fail("too many arguments");
    // Converted only after the argument count is settled; a bad filter group fails before the user
    // is asked for anything.
    ChainHolder filterHeld(&api, filter.IsNil() ? nullptr : ToChain(filter));
    std::int32_t name[2] = {0, 0};
    // A list of points travels in the first point's place as the address of its chain, hence the
    // cast. The branches above set either the chain or a single point, not both.
    const double* firstArg = pointList ? reinterpret_cast<const double*>(pointList) : haveFirst ? first : nullptr;
    const int result = api.GetSelectionW(mode.empty() ? nullptr : mode.c_str(), firstArg, haveSecond ? second : nullptr,
                                         filterHeld.chain, name);
    // Cancelling is thrown instead of answered with nil, so a routine cannot take it for an empty
    // selection.
    if (result == HRT_CANCEL)
        throw LispError{"Function cancelled", LispError::Why::Cancel};
    if (result != HRT_NORM)
        return Ref();
    std::int32_t length = 0;
    // The dialect has no empty answer but nil. The set was already made, so it is given back here;
    // no cell exists yet that would do it.
    if (api.SelectionSetLength(name, &length) != HRT_NORM || length == 0) {
        api.FreeSelectionSet(name);
        return Ref();
    }
    return NameValue(Kind::Pickset, name);
}

Ref Engine::BSsname(Args& a)
{
    Count(a, 2, 2);
    std::int32_t set[2];
    NameArg(a[0], Kind::Pickset, set);
    // A real index loses its fraction: 2.9 asks for item 2.
    const std::int32_t index =
        a[1].Is(Kind::Real) ? static_cast<std::int32_t>(As<RealCell>(a[1])->value) : IntArg(a[1]);
    std::int32_t name[2] = {0, 0};
    if (index < 0 || NeedApi()->SelectionSetEntityName(set, index, name) != HRT_NORM)
        return Ref();
    return NameValue(Kind::Ename, name);
}

Ref Engine::BSslength(Args& a)
{
    Count(a, 1, 1);
    std::int32_t set[2];
    NameArg(a[0], Kind::Pickset, set);
    std::int32_t length = 0;
    if (NeedApi()->SelectionSetLength(set, &length) != HRT_NORM)
        return Ref();
    return MakeInt(length);
}

Ref Engine::BSsadd(Args& a)
{
    Count(a, 0, 2);
    CZrAPI& api = *NeedApi();
    // Either argument may be missing or nil. Without a set the interface makes one and puts its
    // name in `out`; with a set the result is written over that set's name.
    std::int32_t entity[2] = {0, 0}, set[2] = {0, 0}, out[2] = {0, 0};
    const bool haveEntity = !a.empty() && !a[0].IsNil();
    const bool haveSet = a.size() > 1 && !a[1].IsNil();
    if (haveEntity)
        NameArg(a[0], Kind::Ename, entity);
    if (haveSet)
        NameArg(a[1], Kind::Pickset, set);
    if (api.AddToSelectionSet(haveEntity ? entity : nullptr, haveSet ? set : nullptr, haveSet ? set : out) != HRT_NORM)
        return Ref();
    // The same cell is answered for an existing set. A second cell for that name would give the
    // set back once more when its last reference goes.
    return haveSet ? a[1] : NameValue(Kind::Pickset, out);
}

Ref Engine::BSsdel(Args& a)
{
    Count(a, 2, 2);
    std::int32_t entity[2], set[2];
    NameArg(a[0], Kind::Ename, entity);
    NameArg(a[1], Kind::Pickset, set);
    // Answers with the set passed in, so the caller goes on with the same cell.
    return NeedApi()->DeleteFromSelectionSet(entity, set) == HRT_NORM ? a[1] : Ref();
}

Ref Engine::BSsmemb(Args& a)
{
    Count(a, 2, 2);
    std::int32_t entity[2], set[2];
    NameArg(a[0], Kind::Ename, entity);
    NameArg(a[1], Kind::Pickset, set);
    return NeedApi()->IsSelectionSetMember(entity, set) == HRT_NORM ? a[0] : Ref();
}

// ---- tables
Ref Engine::BTblsearch(Args& a)
{
    Count(a, 2, 3);
    CZrAPI& api = *NeedApi();
    // Both texts are used inside the one expression, so they last until the call returns, and the
    // holder frees the records found once they are converted.
    ChainHolder found(&api, api.TableSearchW(StringArg(a[0]).c_str(), StringArg(a[1]).c_str(),
                                             a.size() > 2 && !a[2].IsNil() ? 1 : 0));
    return found.chain ? FromChain(found.chain) : Ref();
}

Ref Engine::BTblnext(Args& a)
{
    Count(a, 1, 2);
    CZrAPI& api = *NeedApi();
    // A second argument other than nil passes 1; an absent or nil one passes 0.
    ChainHolder found(&api, api.TableNextW(StringArg(a[0]).c_str(), a.size() > 1 && !a[1].IsNil() ? 1 : 0));
    return found.chain ? FromChain(found.chain) : Ref();
}

Ref Engine::BTblobjname(Args& a)
{
    Count(a, 2, 2);
    std::int32_t name[2] = {0, 0};
    if (NeedApi()->TableObjectNameW(StringArg(a[0]).c_str(), StringArg(a[1]).c_str(), name) != HRT_NORM)
        return Ref();
    return NameValue(Kind::Ename, name);
}

Ref Engine::BRegapp(Args& a)
{
    Count(a, 1, 1);
    return NeedApi()->RegAppW(StringArg(a[0]).c_str()) == HRT_NORM ? a[0] : Ref();
}

// ---- geometry the drawing knows
Ref Engine::BTrans(Args& a)
{
    Count(a, 3, 4);
    CZrAPI& api = *NeedApi();
    double point[3];
    bool is3d = false;
    if (!PointOf(a[0], point, &is3d))
        Fail("bad argument type: 2D/3D point: " + Shown(a[0]));
    // Makes the record for one coordinate system. An integer or an entity name goes through
    // ArgumentChain. A list is taken as a vector and stored as a 3D point even when it has two
    // numbers, which ArgumentChain would not do.
    const auto system = [&](const Ref& r) {
        Args one{r};
        if (r.Is(Kind::Cons)) {
            double v[3];
            PointArg(r, v);
            hrt_resbufW* record = api.NewResBufW(HRTRT_3DPOINT);
            if (record == nullptr)
                throw std::bad_alloc();
            std::memcpy(record->resval.rpoint, v, sizeof v);
            return record;
        }
        if (!r.Is(Kind::Int) && !r.Is(Kind::Ename))
            Fail("bad argument type: coordinate system " + Shown(r));
        return ArgumentChain(one, 0);
    };
    // Held before the second system is read, so the first record is freed if that one is refused.
    ChainHolder from(&api, system(a[1]));
    ChainHolder to(&api, system(a[2]));
    const int displacement = a.size() > 3 && !a[3].IsNil() ? 1 : 0;
    double out[3] = {0, 0, 0};
    if (api.TransW(point, from.chain, to.chain, displacement, out) != HRT_NORM)
        return Ref();
    return MakePoint(out, true);
}

Ref Engine::BOsnap(Args& a)
{
    Count(a, 2, 2);
    double point[3];
    PointArg(a[0], point);
    double out[3] = {0, 0, 0};
    if (NeedApi()->OsnapW(point, StringArg(a[1]).c_str(), out) != HRT_NORM)
        return Ref();
    return MakePoint(out, true);
}

// ---- variables and commands
Ref Engine::BGetvar(Args& a)
{
    Count(a, 1, 1);
    ViVOROValue value;
    // A missing kernel and a variable it cannot give both answer nil, whereas SETVAR fails with a
    // message.
    if (m_kernel == nullptr || m_kernel->GetVariable(Upper(StringArg(a[0])), value) != 0)
        return Ref();
    return FromValue(value);
}

Ref Engine::BSetvar(Args& a)
{
    Count(a, 2, 2);
    const std::u16string name = Upper(StringArg(a[0]));
    // Asking for the type first separates an unknown name from a value the variable refuses, and
    // each has its own message.
    if (m_kernel == nullptr || m_kernel->GetVariableType(name, 0) == -1)
        Fail("unknown variable: " + Narrow(name));
    if (m_kernel->SetVariable(name, ToValue(a[1])) != 0)
        Fail("variable setting rejected: " + Narrow(name) + " " + Shown(a[1]));
    // Answers with the value passed in, not with what the kernel stored.
    return a[1];
}

Ref Engine::BCommand(Args& a)
{
    if (m_kernel == nullptr)
        Fail("no document for COMMAND");
    // Without arguments nothing is sent, neither to the interface nor to the kernel.
    if (a.empty())
        return Ref();
    CZrAPI* api = Api();
    int code = 0;
    if (api != nullptr) {
        // Every answer keeps its type: entity names, selection sets and
        // points go to the command as they are; "\\" (pause) waits for the user.
        ChainHolder chain(api, ArgumentChain(a, 0));
        const int result = api->CommandListW(chain.chain);
        // Brings the interface's answers onto the scale tested below: 0 for done, -1000 for
        // cancelled and -1 for anything else.
        code = result == HRT_NORM || result == HRT_NONE ? 0 : result == HRT_CANCEL ? -1000 : -1;
    } else {
        // Without an interface the kernel runs the list itself, from plain values instead of
        // records.
        std::vector<ViVOROValue> list;
        for (const Ref& r : a)
            list.push_back(ToValue(r));
        code = m_kernel->RunCommandList(list);
    }
    if (code == -1000)
        throw LispError{"Function cancelled", LispError::Why::Cancel};
    // -3 can only come from RunCommandList, as the other branch gives 0, -1 or -1000; it is
    // accepted like 0.
    if (code != 0 && code != -3)
        Fail("invalid COMMAND arguments");
    return Ref();
}

} // namespace lisp
