/*
 * Keeps a process-wide set of live links so that, when a model item goes away, each link's pointer
 * to it can be nulled. A link joins the set when constructed and leaves it when destroyed; the
 * cutter's release notifications walk the set through Cut. Groups and their lists bring no such
 * notice, so StillLoaded searches the root's current groups for them on each call instead.
 */
#include "automation/menus/ModelItemLink.h"

#include "automation/menus/MenuObjectSupport.h"

#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIIterator.h"

#include <memory>
#include <unordered_set>

namespace {
// Objects a client still holds may go after the program's statics: the set
// lives as long as the process.
std::unordered_set<ModelLinkBase*>& Links()
{
    static auto* links = new std::unordered_set<ModelLinkBase*>;
    return *links;
}
} // namespace

ModelLinkBase::ModelLinkBase()
{
    Links().insert(this);
}

ModelLinkBase::~ModelLinkBase()
{
    Links().erase(this);
}

void ModelLinkBase::Cut(const void* target)
{
    if (target == nullptr)
        return;
    // Several links may share one target, so the walk goes on after a match. A cut link stays in
    // the set.
    for (ModelLinkBase* link : Links())
        if (link->m_target == target)
            link->m_target = nullptr;
}

void ModelLinkBase::CutAll()
{
    for (ModelLinkBase* link : Links())
        link->m_target = nullptr;
}

void ModelLinkCutter::NotifyToolbarItemReleased(CZrUIToolbarItem* item)
{
    ModelLinkBase::Cut(item);
    MenuObjects::ForgetTemporary(item);
}

void ModelLinkCutter::NotifyMenuItemReleased(CZrUIMenuItem* item)
{
    ModelLinkBase::Cut(item);
    MenuObjects::ForgetTemporary(item);
}

namespace {
// Whether any group the root holds answers `matches`.
template <class Matches>
bool AnyLoadedGroup(Matches&& matches)
{
    CZrUI* root = MenuObjects::CustomisationRoot();
    // Without a root there is no iterator: the loop is skipped and the answer is false.
    const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(root ? root->CreateGroupIterator() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next())
        if (CZrUIGroup* group = groups->Current(); group && matches(*group))
            return true;
    return false;
}
} // namespace

bool StillLoaded(const CZrUIGroup* group)
{
    // Only addresses are compared, so the pointer passed in may already dangle.
    return AnyLoadedGroup([&](CZrUIGroup& loaded) { return &loaded == group; });
}

bool StillLoaded(const CZrUIMenuItemCollection* list)
{
    return AnyLoadedGroup([&](CZrUIGroup& loaded) { return loaded.GetMenus() == list; });
}

bool StillLoaded(const CZrUIToolbarItemCollection* list)
{
    return AnyLoadedGroup([&](CZrUIGroup& loaded) { return loaded.GetToolbars() == list; });
}
