// The get* functions and initget: requests of the document's input engine
// through the add-on interface, so a typed answer, a click, a script line and
// a keyword are heard as in any command.
#include "platform/lisp/LispEngine.h"

#include <cstring>

namespace lisp {

// Binds each LISP name to the method that serves it. A request reads its arguments, asks through
// the document's interface and leaves the return code to InputAnswer, which picks value, keyword,
// nil or cancellation; a bad argument fails before anything is asked. documentClosing clears these
// bindings with the other values and then runs this again.
void Engine::DefineInput()
{
    Define(u"INITGET", &Engine::BInitget);
    Define(u"GETPOINT", &Engine::BGetpoint);
    Define(u"GETCORNER", &Engine::BGetcorner);
    Define(u"GETDIST", &Engine::BGetdist);
    Define(u"GETANGLE", &Engine::BGetangle);
    Define(u"GETORIENT", &Engine::BGetorient);
    Define(u"GETINT", &Engine::BGetint);
    Define(u"GETREAL", &Engine::BGetreal);
    Define(u"GETSTRING", &Engine::BGetstring);
    Define(u"GETKWORD", &Engine::BGetkword);
    Define(u"ENTSEL", &Engine::BEntsel);
    Define(u"NENTSEL", &Engine::BNentsel);
}

namespace {

// The optional base point and prompt of a request, in either order.
struct Request
{
    double base[3] = {0, 0, 0};
    bool haveBase = false;
    std::u16string prompt;
    bool havePrompt = false;
};

// Tells the arguments apart by kind: a string is the prompt, and any other value except nil must
// be a point. Of two arguments of the same kind the later one stands. A 2D point such as (3 4)
// becomes 3, 4, 0, because the array is cleared before it is filled.
Request RequestArgs(const Args& a, size_t most)
{
    Count(a, 0, most);
    Request request;
    for (const Ref& r : a) {
        if (r.Is(Kind::String)) {
            request.prompt = As<StringCell>(r)->text;
            request.havePrompt = true;
        } else if (!r.IsNil()) {
            PointArg(r, request.base);
            request.haveBase = true;
        }
    }
    return request;
}

} // namespace

// Turns a request's return code into the LISP answer. The value callback runs for HRT_NORM alone,
// so an output variable the request did not fill is not made into a value. It captures the
// caller's locals by reference, which still exist because it runs before the caller returns.
Ref Engine::InputAnswer(int code, const std::function<Ref()>& value)
{
    m_inputRules.pending = false; // the request took them
    switch (code) {
    case HRT_NORM:
        return value();
    case HRT_INPUT: {
        // A keyword (or text where initget allowed it) in place of the value.
        char16_t buffer[HRT_WORD_BUFFER] = {};
        // The return code says only that a word was typed; this second call fetches the text, and
        // if it fails the answer is nil.
        if (NeedApi()->GetInputW(buffer, HRT_WORD_BUFFER) != HRT_NORM)
            return Ref();
        return MakeString(buffer);
    }
    case HRT_CANCEL:
        // Unwinds through the LISP routines to Run, which returns kCancelled for this reason and
        // not kError.
        throw LispError{"Function cancelled", LispError::Why::Cancel};
    default:
        return Ref(); // Enter, or nothing could be asked
    }
}

// Takes the bits and the keywords in either order, both optional. Called with no arguments it
// replaces earlier rules with bits 0 and no keywords.
Ref Engine::BInitget(Args& a)
{
    Count(a, 0, 2);
    std::int32_t bits = 0;
    std::u16string keywords;
    for (const Ref& r : a) {
        if (r.Is(Kind::Int))
            bits = As<IntCell>(r)->value;
        else if (r.Is(Kind::String))
            keywords = As<StringCell>(r)->text;
        else if (!r.IsNil())
            Fail("bad argument type: " + Shown(r));
    }
    NeedApi()->InitGetW(bits, keywords.empty() ? nullptr : keywords.c_str());
    // Kept here as well because BGetint has to give the same rules again when it repeats its
    // request.
    m_inputRules = {bits, keywords, true};
    return Ref();
}

Ref Engine::BGetpoint(Args& a)
{
    const Request request = RequestArgs(a, 2);
    double out[3] = {0, 0, 0};
    const int code = NeedApi()->GetPointW(request.haveBase ? request.base : nullptr,
                                          request.havePrompt ? request.prompt.c_str() : nullptr, out);
    return InputAnswer(code, [&] { return MakePoint(out, true); });
}

// The base point is required here, unlike in getpoint or getdist, so a missing or nil one fails
// before the request is made.
Ref Engine::BGetcorner(Args& a)
{
    const Request request = RequestArgs(a, 2);
    if (!request.haveBase)
        Fail("too few arguments");
    double out[3] = {0, 0, 0};
    const int code = NeedApi()->GetCornerW(request.base, request.havePrompt ? request.prompt.c_str() : nullptr, out);
    return InputAnswer(code, [&] { return MakePoint(out, true); });
}

Ref Engine::BGetdist(Args& a)
{
    const Request request = RequestArgs(a, 2);
    double out = 0.0;
    const int code = NeedApi()->GetDistanceW(request.haveBase ? request.base : nullptr,
                                             request.havePrompt ? request.prompt.c_str() : nullptr, &out);
    return InputAnswer(code, [&] { return MakeReal(out); });
}

Ref Engine::BGetangle(Args& a)
{
    const Request request = RequestArgs(a, 2);
    double out = 0.0;
    const int code = NeedApi()->GetAngleW(request.haveBase ? request.base : nullptr,
                                          request.havePrompt ? request.prompt.c_str() : nullptr, &out);
    return InputAnswer(code, [&] { return MakeReal(out); });
}

Ref Engine::BGetorient(Args& a)
{
    const Request request = RequestArgs(a, 2);
    double out = 0.0;
    const int code = NeedApi()->GetOrientationW(request.haveBase ? request.base : nullptr,
                                                request.havePrompt ? request.prompt.c_str() : nullptr, &out);
    return InputAnswer(code, [&] { return MakeReal(out); });
}

Ref Engine::BGetint(Args& a)
{
    Count(a, 0, 1);
    const std::u16string prompt = a.empty() || a[0].IsNil() ? std::u16string() : StringArg(a[0]);
    // The dialect's integers typed at a prompt are 16-bit ones.
    constexpr std::int32_t kLeast = -32768, kMost = 32767;
    // Copied before the loop, since a repeated request needs the bits and keywords again; pending
    // tells whether an initget is still waiting for this request.
    const InputRules rules = m_inputRules;
    std::int32_t out = 0;
    int code = NeedApi()->GetIntegerW(a.empty() ? nullptr : prompt.c_str(), &out);
    // Typing 40000 gives HRT_NORM with a value above 32767, so the message is printed and the
    // question put again. A keyword, Enter or a cancel gives another code and ends the loop.
    while (code == HRT_NORM && (out < kLeast || out > kMost)) {
        Print(u"\nRequires an integer between -32768 and 32767.");
        if (rules.pending)
            NeedApi()->InitGetW(rules.bits, rules.keywords.empty() ? nullptr : rules.keywords.c_str());
        code = NeedApi()->GetIntegerW(a.empty() ? nullptr : prompt.c_str(), &out);
    }
    return InputAnswer(code, [&] { return MakeInt(out); });
}

Ref Engine::BGetreal(Args& a)
{
    Count(a, 0, 1);
    const std::u16string prompt = a.empty() || a[0].IsNil() ? std::u16string() : StringArg(a[0]);
    double out = 0.0;
    const int code = NeedApi()->GetRealW(a.empty() ? nullptr : prompt.c_str(), &out);
    return InputAnswer(code, [&] { return MakeReal(out); });
}

Ref Engine::BGetstring(Args& a)
{
    Count(a, 0, 2);
    bool spaces = false;
    std::u16string prompt;
    for (const Ref& r : a) {
        // An argument that is not a string is the flag: nil turns it off, and anything else, even
        // 0, turns it on.
        if (r.Is(Kind::String))
            prompt = As<StringCell>(r)->text;
        else
            spaces = !r.IsNil();
    }
    char16_t buffer[HRT_MODE_BUFFER] = {};
    const int code = NeedApi()->GetStringW(spaces ? 1 : 0, prompt.c_str(), buffer, HRT_MODE_BUFFER);
    // Enter gives an empty string here, not the nil that InputAnswer would return, so a plain
    // answer is a string either way.
    if (code == HRT_NONE)
        return MakeString(u"");
    return InputAnswer(code, [&] { return MakeString(buffer); });
}

Ref Engine::BGetkword(Args& a)
{
    Count(a, 0, 1);
    const std::u16string prompt = a.empty() || a[0].IsNil() ? std::u16string() : StringArg(a[0]);
    char16_t buffer[HRT_WORD_BUFFER] = {};
    const int code = NeedApi()->GetKeywordW(prompt.c_str(), buffer, HRT_WORD_BUFFER);
    // An empty word becomes nil, so a routine can test the answer directly.
    return InputAnswer(code, [&] { return buffer[0] ? MakeString(buffer) : Ref(); });
}

Ref Engine::BEntsel(Args& a)
{
    Count(a, 0, 1);
    const std::u16string prompt = a.empty() || a[0].IsNil() ? std::u16string() : StringArg(a[0]);
    std::int32_t name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    const int code = NeedApi()->SelectEntityW(a.empty() ? nullptr : prompt.c_str(), name, point);
    // The answer is a list of two items, the entity name and the point returned with it: (name (x
    // y z)).
    return InputAnswer(code, [&] { return Cons(NameValue(Kind::Ename, name), Cons(MakePoint(point, true), Ref())); });
}

Ref Engine::BNentsel(Args& a)
{
    Count(a, 0, 1);
    CZrAPI& api = *NeedApi();
    const std::u16string prompt = a.empty() || a[0].IsNil() ? std::u16string() : StringArg(a[0]);
    std::int32_t name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    double matrix[16] = {};
    hrt_resbufW* containers = nullptr;
    const int code = api.PickNestedEntityW(a.empty() ? nullptr : prompt.c_str(), name, point, matrix, &containers);
    // Gives the chain back when the method ends, also when InputAnswer throws on a cancel. It
    // lives until the answer is built, so FromChain still reads a live chain.
    struct Free
    {
        CZrAPI& api;
        hrt_resbufW* chain;
        ~Free()
        {
            if (chain)
                api.FreeListW(chain);
        }
    } held{api, containers};
    return InputAnswer(code, [&] {
        ListBuilder out;
        out.Add(NameValue(Kind::Ename, name));
        out.Add(MakePoint(point, true));
        // Without containers the answer stops at two items, as from entsel; with them a third and
        // a fourth follow.
        if (containers != nullptr) {
            // The block's placement as four rows of three, then the blocks it sits in.
            ListBuilder rows;
            for (int row = 0; row < 4; ++row) {
                // Row n starts at matrix[n * 3], so the last row takes elements 9 to 11 and the
                // four rows use the first 12 of the 16.
                double r[3] = {matrix[row * 3], matrix[row * 3 + 1], matrix[row * 3 + 2]};
                rows.Add(MakePoint(r, true));
            }
            out.Add(rows.Take());
            out.Add(FromChain(containers));
        }
        return out.Take();
    });
}

} // namespace lisp
