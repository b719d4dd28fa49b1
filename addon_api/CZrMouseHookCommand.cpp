#include "addon_api/CZrMouseHookCommand.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/CZrUserIO.h"

namespace {

constexpr int16_t kShortcutMenuWhileHooked = 32;

// The reactor the command makes; one for the process.
CHRTMouseReactor g_mouseHookReactor;
OdSmartPtr<CZrMouseHookCommand> g_mouseHookCommand;

CZrHostAppServices* MouseHookHostServices()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

// SHORTCUTMENU as it was, put back on every way out of the hook.
class ShortcutMenuRestorer
{
public:
    ShortcutMenuRestorer() : m_host(MouseHookHostServices())
    {
        if (m_host == nullptr)
            return;
        m_saved = m_host->getSHORTCUTMENU();
        m_host->setSHORTCUTMENU(kShortcutMenuWhileHooked);
    }
    ~ShortcutMenuRestorer()
    {
        if (m_host == nullptr)
            return;
        try {
            m_host->setSHORTCUTMENU(m_saved);
        } catch (...) {
            // The value was the variable's own a moment ago.
        }
    }
    ShortcutMenuRestorer(const ShortcutMenuRestorer&) = delete;
    ShortcutMenuRestorer& operator=(const ShortcutMenuRestorer&) = delete;

private:
    CZrHostAppServices* m_host;
    short m_saved = 0;
};

} // namespace

CZrMouseHookCommand::CZrMouseHookCommand()
{
    g_mouseHookReactor = CHRTMouseReactor();
    SetHRTMouseReactor(&g_mouseHookReactor);
}

CZrMouseHookCommand::~CZrMouseHookCommand()
{
    g_mouseHookReactor = CHRTMouseReactor();
    SetHRTMouseReactor(nullptr);
}

OdString CZrMouseHookCommand::globalName() const
{
    // Typed and run as "._MOUSEHOOK": the prefixes are the command road's.
    return OdString(u"MOUSEHOOK");
}

OdString CZrMouseHookCommand::groupName() const
{
    return OdString(GetBuiltInGroupName().str());
}

std::uint32_t CZrMouseHookCommand::flags() const
{
    return (OdEdCommand::kNoHistory | OdEdCommand::kNoUndoMarker) | OdEdCommand::kUsePickset;
}

void CZrMouseHookCommand::execute(OdEdCommandContext* context)
{
    auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
    if (engine == nullptr)
        return;
    int kind = 0;
    if (engine->RequestInteger(CZrString(), &kind, {}) != OdRoadResult::kNormal)
        return;
    OdGePoint3d points[2];
    for (OdGePoint3d& point : points)
        if (engine->RequestPoint(CZrString(), &point, {}) != OdRoadResult::kNormal)
            return;
    // The command ends normally whatever the hook answered.
    FireHRTMouseHook(kind, points[0], points[1]);
}

int32_t FireHRTMouseHook(int32_t kind, const OdGePoint3d& point, const OdGePoint3d& cursorPoint)
{
    const hrt_mouse_hook hook = GetHRTMouseHook();
    if (hook == nullptr || (kind & GetHRTMouseHookFilter()) == 0)
        return HRT_NORM;
    const double first[3] = {point.x, point.y, point.z};
    const double second[3] = {cursorPoint.x, cursorPoint.y, cursorPoint.z};
    hrt_point hookPoint;
    hrt_point hookCursorPoint;
    CZrAPI::GetPointHRT(hookPoint, first);
    CZrAPI::GetPointHRT(hookCursorPoint, second);
    const ShortcutMenuRestorer shortcutMenu;
    try {
        return hook(kind, hookPoint, hookCursorPoint);
    } catch (...) {
        // Nothing goes back through the add-on that installed the hook.
        return HRT_ERROR;
    }
}

void RegisterHRTMouseHookCommand()
{
    if (!g_mouseHookCommand.isNull())
        return;
    g_mouseHookCommand = OdRxObjectImpl<CZrMouseHookCommand>::createObject();
    try {
        odedRegCmds()->addCommand(g_mouseHookCommand.get());
    } catch (const OdError&) {
        // Another "MOUSEHOOK" on the stack: this one stays unreachable but keeps
        // the reactor, so the add-on operations still work.
    }
}

void UnregisterHRTMouseHookCommand()
{
    if (g_mouseHookCommand.isNull())
        return;
    try {
        odedRegCmds()->removeCmd(g_mouseHookCommand->groupName(), g_mouseHookCommand->globalName());
    } catch (const OdError&) {
    }
    g_mouseHookCommand.release();
}
