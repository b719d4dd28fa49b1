// The probe's selection callback. (probe-selcallback 1) installs one that
// counts its calls and reads the length of the set it is given, 2 one that
// throws, 3 one that counts and then selects everything itself, 0 clears it
// (position 360); each answers (result). Without an argument the answer is
// (calls length nested): how often the callback ran, the length of the last
// set it was given, and what its own selection answered (0 before).
#include "AddOnProbeCallbacks.h"
#include "ProbeItems.h"

#include <initializer_list>
#include <stdexcept>

namespace {

enum CallbackFunction : int32_t
{
    kSelectionCallback = 4700,
};

const ProbeFunction kCallbackFunctions[] = {
    {u"probe-selcallback", kSelectionCallback},
};

CZrAPI* g_callbackApi = nullptr;
int32_t g_callbackCalls = 0;
int32_t g_callbackLength = -1;

int32_t CountingCallback(const int32_t* set)
{
    ++g_callbackCalls;
    hrt_name name = {set[0], set[1]};
    int32_t length = -1;
    if (g_callbackApi == nullptr || g_callbackApi->SelectionSetLength(name, &length) != HRT_NORM)
        length = -1;
    g_callbackLength = length;
    return HRT_NORM;
}

int32_t g_nestedResult = 0;

// Its own set stays with the drawing: freeing it, like any call, would clear
// the ERRNO the request left for the script to read.
int32_t SelectingCallback(const int32_t* set)
{
    CountingCallback(set);
    hrt_name inner = {0, 0};
    g_nestedResult = g_callbackApi->GetSelectionW(u"_X", nullptr, nullptr, nullptr, inner);
    return HRT_NORM;
}

int32_t ThrowingCallback(const int32_t*)
{
    ++g_callbackCalls;
    throw std::runtime_error("the probe's callback fails");
}

int32_t Answer(CZrAPI* api, std::initializer_list<int32_t> numbers)
{
    return GiveLongs(api, numbers.begin(), static_cast<int>(numbers.size()));
}

} // namespace

const ProbeFunction* CallbackProbeFunctions(int* count)
{
    return FunctionTable(kCallbackFunctions, count);
}

bool ServeCallbackProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    if (code != kSelectionCallback)
        return false;
    g_callbackApi = api;
    if (arguments == nullptr || (arguments->restype != HRTRT_SHORT && arguments->restype != HRTRT_LONG)) {
        answer = Answer(api, {g_callbackCalls, g_callbackLength, g_nestedResult});
        return true;
    }
    const int32_t mode = arguments->restype == HRTRT_SHORT ? arguments->resval.rint : arguments->resval.rlong;
    int32_t result = HRT_ERROR;
    if (mode == 0)
        result = api->ClearSelectionCallback();
    else
        result = api->SetSelectionCallback(mode == 2   ? &ThrowingCallback
                                           : mode == 3 ? &SelectingCallback
                                                       : &CountingCallback,
                                           nullptr);
    answer = Answer(api, {result});
    return true;
}
