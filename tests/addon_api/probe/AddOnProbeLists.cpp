// The probe's list functions. (probe-buildlist code value) hands one group
// code and a LISP value (real, integer or text) to position 97: a built list
// gives back its first item's type, a refused one nothing, so ERRNO still
// holds the reason when the script reads it. (probe-invoke name args ...)
// calls a LISP function through position 37, (probe-getsym name) and
// (probe-putsym name values ...) read and set a symbol through 47 and 49;
// each gives back the value, or the position's code when it failed.
// (probe-background) gives the views' background colour through 327.
#include "AddOnProbeLists.h"

#include <string>

namespace {

enum ListFunction : int32_t
{
    kBuildList = 2600,
    kInvoke,
    kGetSymbol,
    kPutSymbol,
    kBackground,
};

const ProbeFunction kListFunctions[] = {
    {u"probe-buildlist", kBuildList}, {u"probe-invoke", kInvoke},         {u"probe-getsym", kGetSymbol},
    {u"probe-putsym", kPutSymbol},    {u"probe-background", kBackground},
};

// Gives back `list` as the function's value when the position succeeded,
// else its code; the list is freed.
int32_t GiveValueOrCode(CZrAPI* api, int32_t code, hrt_resbufW* list)
{
    const int32_t answer =
        code == HRT_NORM && list != nullptr ? api->ReturnResBufW(list) : api->ReturnShort(static_cast<int16_t>(code));
    api->FreeListW(list);
    return answer;
}

bool ServeNamedValues(CZrAPI* api, int32_t code, const hrt_resbufW* arguments, int32_t& answer)
{
    const char16_t* name =
        arguments != nullptr && arguments->restype == HRTRT_STR ? arguments->resval.rstring : nullptr;
    hrt_resbufW* out = nullptr;
    switch (code) {
    case kInvoke: {
        // The shell's list is the call: the name first, then the arguments.
        const int32_t result = api->LispInvokeListW(const_cast<hrt_resbufW*>(arguments), &out);
        answer = GiveValueOrCode(api, result, out);
        return true;
    }
    case kGetSymbol: {
        const int32_t result = api->LispGetNamedValueW(name, &out);
        answer = GiveValueOrCode(api, result, out);
        return true;
    }
    case kPutSymbol: {
        const int32_t result = api->LispSetNamedValueW(name, arguments != nullptr ? arguments->rbnext : nullptr);
        answer = api->ReturnShort(static_cast<int16_t>(result));
        return true;
    }
    case kBackground: {
        int32_t colour = 0;
        const int32_t result = api->GetBackgroundColor(&colour);
        hrt_resbufW* value = api->BuildListW(HRTRT_LONG, colour, 0);
        answer = GiveValueOrCode(api, result, value);
        return true;
    }
    default:
        return false;
    }
}

// One LISP value, kept apart from the shell's list so that the list can be
// freed (which clears ERRNO) before the builder runs.
struct Value
{
    int16_t type = HRTRT_NONE;
    double real = 0.0;
    int32_t integer = 0;
    std::u16string text;
};

hrt_resbufW* BuildOne(CZrAPI* api, int32_t code, const Value& value)
{
    switch (value.type) {
    case HRTRT_REAL:
        return api->BuildListW(code, value.real, 0);
    case HRTRT_SHORT:
    case HRTRT_LONG:
        return api->BuildListW(code, value.integer, 0);
    case HRTRT_STR:
        return api->BuildListW(code, value.text.c_str(), 0);
    default:
        return nullptr;
    }
}

} // namespace

const ProbeFunction* ListProbeFunctions(int* count)
{
    return FunctionTable(kListFunctions, count);
}

bool ServeListProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    if (code != kBuildList)
        return ServeNamedValues(api, code, arguments, answer);
    const hrt_resbufW* first = arguments;
    const hrt_resbufW* value = first != nullptr ? first->rbnext : nullptr;
    if (first == nullptr || value == nullptr || (first->restype != HRTRT_SHORT && first->restype != HRTRT_LONG)) {
        answer = api->ReturnNil();
        return true;
    }
    const int32_t groupCode = first->restype == HRTRT_SHORT ? first->resval.rint : first->resval.rlong;
    Value kept;
    kept.type = value->restype;
    kept.real = value->restype == HRTRT_REAL ? value->resval.rreal : 0.0;
    kept.integer = value->restype == HRTRT_SHORT  ? value->resval.rint
                   : value->restype == HRTRT_LONG ? value->resval.rlong
                                                  : 0;
    if (value->restype == HRTRT_STR && value->resval.rstring != nullptr)
        kept.text = value->resval.rstring;
    api->FreeListW(arguments);
    arguments = nullptr;
    hrt_resbufW* built = BuildOne(api, groupCode, kept);
    if (built == nullptr) {
        answer = HRT_NORM; // nothing given back: ERRNO keeps the builder's reason
        return true;
    }
    const int16_t type = built->restype;
    api->FreeListW(built);
    answer = api->ReturnShort(type);
    return true;
}
