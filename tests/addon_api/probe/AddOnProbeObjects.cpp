// The toolkit's objects alive in the program, counted through the hooks the
// toolkit keeps for inspection tools: each object made and each destroyed
// passes them. Only objects made on the program's main thread are counted.
//   (probe-live-objects ["class"]): how many of the objects made since the
//     first call are still alive (of those, the ones of that class or one
//     derived from it); the difference of two calls is what the program
//     made between them and kept.
#include "AddOnProbeObjects.h"
#include "ProbeItems.h"

#include <QObject>
#include <QString>

#include <mutex>
#include <thread>
#include <unordered_set>

// The toolkit's table of inspection hooks (exported by its core library).
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

enum ObjectFunction : int32_t
{
    kLiveObjects = 4810,
};

const ProbeFunction kObjectFunctions[] = {
    {u"probe-live-objects", kLiveObjects},
};

// The hooks' places in the table.
constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;
using ObjectHook = void (*)(QObject*);

ObjectHook g_nextAdd = nullptr;
ObjectHook g_nextRemove = nullptr;
std::thread::id g_mainThread;
std::mutex g_liveGuard;
std::unordered_set<QObject*> g_live;

void ObjectMade(QObject* object)
{
    if (std::this_thread::get_id() == g_mainThread) {
        const std::lock_guard<std::mutex> guard(g_liveGuard);
        g_live.insert(object);
    }
    if (g_nextAdd != nullptr)
        g_nextAdd(object);
}

void ObjectDestroyed(QObject* object)
{
    {
        const std::lock_guard<std::mutex> guard(g_liveGuard);
        g_live.erase(object);
    }
    if (g_nextRemove != nullptr)
        g_nextRemove(object);
}

// The hooks point here from the first call until the library is unloaded.
struct Counting
{
    Counting()
    {
        g_mainThread = std::this_thread::get_id();
        g_nextAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddObjectHook]);
        g_nextRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObjectHook]);
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&ObjectMade);
        qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&ObjectDestroyed);
    }
    ~Counting()
    {
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(g_nextAdd);
        qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(g_nextRemove);
    }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

int32_t LiveObjects(const char16_t* className)
{
    static Counting counting;
    const std::lock_guard<std::mutex> guard(g_liveGuard);
    if (className == nullptr)
        return static_cast<int32_t>(g_live.size());
    const QByteArray name = QString::fromUtf16(className).toLatin1();
    int32_t count = 0;
    for (const QObject* object : g_live)
        if (object->inherits(name.constData()))
            ++count;
    return count;
}

} // namespace

const ProbeFunction* ObjectProbeFunctions(int* count)
{
    return FunctionTable(kObjectFunctions, count);
}

bool ServeObjectProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    if (code != kLiveObjects)
        return false;
    answer = GiveLong(api, LiveObjects(TextOf(arguments)));
    return true;
}
