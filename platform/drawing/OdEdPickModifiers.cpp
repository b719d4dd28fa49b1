#include "platform/drawing/OdEdPickModifiers.h"

#include <unordered_map>

namespace {

// Only engines whose latest answer was a click with keys held have an entry,
// so the table holds at most one per open drawing. Engines live on the
// interface's thread only.
std::unordered_map<const OdEdUserIO*, int>& Recorded()
{
    static std::unordered_map<const OdEdUserIO*, int> recorded;
    return recorded;
}

} // namespace

void OdEdSetPickModifiers(const OdEdUserIO* io, int keys)
{
    if (keys == 0)
        Recorded().erase(io);
    else
        Recorded()[io] = keys;
}

int OdEdPickModifiers(const OdEdUserIO* io)
{
    const auto found = Recorded().find(io);
    return found == Recorded().end() ? 0 : found->second;
}
