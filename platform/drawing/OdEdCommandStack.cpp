/*
 * Stores commands in named groups, finds them by global or local name, and runs them while telling
 * reactors what happens. Each group is a dictionary held both in a dictionary of groups and in a
 * vector that fixes the look-up order, and the two must change together. Undefined commands stay
 * in their groups and are marked in a separate set that look-ups consult. One shared stack lives
 * in the system registry and is created when first asked for.
 */
#include "platform/drawing/OdEdCommandStack.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <algorithm>
#include <set>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStackReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCommandContext, OdEdCommandContext)

namespace {

const OdChar* const kCommandStackKey = u"OdEdCommandStack";

// Walks its own vector of smart pointers, so commands added to or removed from the stack during
// the walk do not change what it visits.
class CommandIterator : public OdRxIterator
{
public:
    explicit CommandIterator(std::vector<OdRxObjectPtr> commands) : m_commands(std::move(commands)) {}
    bool done() const override { return m_position >= m_commands.size(); }
    bool next() override
    {
        if (!done())
            ++m_position;
        return !done();
    }
    OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_commands[m_position]; }

private:
    std::vector<OdRxObjectPtr> m_commands;
    std::size_t m_position = 0;
};

class CommandStackImpl : public OdEdCommandStack
{
public:
    CommandStackImpl() : m_groups(odrxCreateCaseInsensitiveRxDictionary()) {}

    void addCommand(OdEdCommand* command) override
    {
        if (!command)
            throw OdError(eInvalidInput);
        const OdString groupName = command->groupName();
        OdRxDictionaryPtr group = OdRxDictionary::cast(m_groups->getAt(groupName).get());
        // A new group goes into both containers: lookupCmd without a group name walks
        // m_groupOrder, while the named look-up and the iterators use m_groups.
        if (group.isNull()) {
            group = odrxCreateCaseInsensitiveRxDictionary();
            m_groups->putAt(groupName, group.get());
            m_groupOrder.push_back(group);
        }
        // The check covers this group alone, so two groups may each hold a LINE. A group just
        // created is empty and cannot fail here, so the throw never leaves an empty group behind.
        if (group->has(command->globalName()))
            throw OdError(eDuplicateKey, command->globalName());
        group->putAt(command->globalName(), command);
        // Sent once the command is stored, so a reactor can already look it up.
        broadcast([command](OdEdCommandStackReactor* r) { r->commandAdded(command); });
    }

    void removeCmd(const OdString& groupName, const OdString& globalName) override
    {
        OdRxDictionaryPtr group = OdRxDictionary::cast(m_groups->getAt(groupName).get());
        OdEdCommandPtr command = group.isNull() ? OdEdCommandPtr() : OdEdCommand::cast(group->getAt(globalName).get());
        if (command.isNull())
            throw OdError(eKeyNotFound, globalName);
        // Sent while the command is still in its group; the local smart pointer keeps it alive
        // until the method returns.
        broadcast([&command](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command.get()); });
        group->remove(globalName);
        m_undefined.erase(command.get());
        // A group goes with its last command. Adding to that name later makes a new group at the
        // end of the look-up order.
        if (group->numEntries() == 0)
            forgetGroup(groupName);
    }

    void removeGroup(const OdString& groupName) override
    {
        OdRxDictionaryPtr group = OdRxDictionary::cast(m_groups->getAt(groupName).get());
        if (group.isNull())
            throw OdError(eKeyNotFound, groupName);
        for (OdRxDictionaryIteratorPtr it = group->newIterator(); !it->done(); it->next()) {
            OdEdCommandPtr command = OdEdCommand::cast(it->object().get());
            broadcast([&command](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command.get()); });
            // The marks are raw pointers, so they must go along with the commands they point to.
            m_undefined.erase(command.get());
        }
        forgetGroup(groupName);
    }

    OdEdCommandPtr lookupCmd(const OdString& name, int flags, const OdString& groupName) const override
    {
        // A named group confines the search to itself; when it is absent, lookupInGroup receives
        // null and answers null.
        if (!groupName.isEmpty())
            return lookupInGroup(OdRxDictionary::cast(m_groups->getAt(groupName).get()), name, flags);
        // Every command the runner resolves passes here: the groups are walked in
        // their order without the copy an iterator makes of them.
        for (const OdRxDictionaryPtr& group : m_groupOrder) {
            // The first usable match wins. If the first group's LINE is undefined and the second
            // group's is not, the second one answers, unless kIncludeUndefined is set.
            OdEdCommandPtr found = lookupInGroup(group, name, flags);
            if (!found.isNull())
                return found;
        }
        return OdEdCommandPtr();
    }

    OdRxDictionaryIteratorPtr newGroupIterator() const override { return m_groups->newIterator(); }

    OdRxIteratorPtr newIterator() const override
    {
        std::vector<OdRxObjectPtr> commands;
        for (OdRxDictionaryIteratorPtr groups = m_groups->newIterator(); !groups->done(); groups->next()) {
            OdRxDictionaryPtr group = OdRxDictionary::cast(groups->object().get());
            for (OdRxDictionaryIteratorPtr it = group->newIterator(); !it->done(); it->next())
                commands.push_back(it->object());
        }
        return OdRxObjectImpl<CommandIterator, OdRxIterator>::createObject(std::move(commands));
    }

    void executeCommand(OdEdCommand* command, OdEdCommandContext* ctx) override
    {
        if (!command)
            throw OdError(eInvalidInput);
        // Hold the command: a reactor or the command itself may remove it.
        OdEdCommandPtr hold(command);
        // Stands outside the try block, so an exception that escapes here reaches the caller
        // before the command runs and without a cancelled or failed event.
        broadcast([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, ctx); });
        try {
            command->execute(ctx);
        } catch (const OdEdCancel&) {
            broadcast([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, ctx); });
            // Rethrows the same exception, so the caller can still tell a cancel from a failure.
            throw;
        } catch (...) {
            broadcast([&](OdEdCommandStackReactor* r) { r->commandFailed(command, ctx); });
            throw;
        }
        // Also outside the try block: an exception escaping from this notification does not set
        // off commandFailed for a command that has finished.
        broadcast([&](OdEdCommandStackReactor* r) { r->commandEnded(command, ctx); });
    }

    bool setCommandDefined(const OdString& name, bool defined) override
    {
        // Undefined commands are included, or a command once undefined could not be found again to
        // redefine it. With the name in several groups, the first match in look-up order is the
        // one changed.
        OdEdCommandPtr command = lookupCmd(name, kBothNames | kIncludeUndefined, OdString());
        if (command.isNull())
            return false;
        if (defined)
            m_undefined.erase(command.get());
        else
            m_undefined.insert(command.get());
        return true;
    }

    // Absence from the set is the whole test, so a command that was never added to this stack also
    // counts as defined.
    bool isCommandDefined(const OdEdCommand* command) const override { return m_undefined.count(command) == 0; }

    void addReactor(OdEdCommandStackReactor* reactor) override
    {
        // Null and repeated registrations are ignored, so a reactor hears each event once.
        if (reactor && !isRegistered(reactor))
            m_reactors.emplace_back(reactor);
    }

    void removeReactor(OdEdCommandStackReactor* reactor) override
    {
        const auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                                     [reactor](const OdRxObjectPtr& r) { return r.get() == reactor; });
        if (it != m_reactors.end())
            m_reactors.erase(it);
    }

    OdEdCommandPtr fireUnknownCommand(const OdString& name, OdEdCommandContext* ctx) override
    {
        const std::vector<OdRxObjectPtr> snapshot = m_reactors;
        for (const OdRxObjectPtr& candidate : snapshot) {
            // An earlier reactor in this pass may have removed this one. The snapshot still holds
            // it, but it is no longer asked.
            if (!isRegistered(candidate.get()))
                continue;
            OdEdCommandStackReactorPtr reactor = OdEdCommandStackReactor::cast(candidate.get());
            if (reactor.isNull())
                continue;
            // The supplied command is handed straight back and is not added to any group here.
            OdEdCommandPtr supplied = reactor->unknownCommand(name, ctx);
            if (!supplied.isNull())
                return supplied;
        }
        return OdEdCommandPtr();
    }

private:
    // Tries the global name by key first, then scans the group for a local name, so a global match
    // beats a local one. Flags of 1 use the key alone, 2 the scan alone and 3 both;
    // kIncludeUndefined alone (4) selects neither and finds nothing.
    OdEdCommandPtr lookupInGroup(const OdRxDictionaryPtr& group, const OdString& name, int flags) const
    {
        if (group.isNull())
            return OdEdCommandPtr();
        const bool includeUndefined = (flags & kIncludeUndefined) != 0;
        auto usable = [&](const OdEdCommandPtr& command) {
            return !command.isNull() && (includeUndefined || isCommandDefined(command.get()));
        };
        if (flags & kGlobalNames) {
            OdEdCommandPtr command = OdEdCommand::cast(group->getAt(name).get());
            // An undefined command found by key does not end the search: the local-name scan may
            // still find another.
            if (usable(command))
                return command;
        }
        if (flags & kLocalNames) {
            for (OdRxDictionaryIteratorPtr it = group->newIterator(); !it->done(); it->next()) {
                OdEdCommandPtr command = OdEdCommand::cast(it->object().get());
                if (usable(command) && command->localName().iCompare(name) == 0)
                    return command;
            }
        }
        return OdEdCommandPtr();
    }

    bool isRegistered(const OdRxObject* reactor) const
    {
        return std::any_of(m_reactors.begin(), m_reactors.end(),
                           [reactor](const OdRxObjectPtr& r) { return r.get() == reactor; });
    }

    // Same rule as the editor's broadcasts: a snapshot, skipping reactors
    // removed during the pass and not calling ones added during it.
    template <class Notify>
    void broadcast(Notify notify)
    {
        // Copied because a callback may add or remove reactors, which would invalidate a loop over
        // m_reactors itself.
        const std::vector<OdRxObjectPtr> snapshot = m_reactors;
        for (const OdRxObjectPtr& candidate : snapshot) {
            if (!isRegistered(candidate.get()))
                continue;
            OdEdCommandStackReactorPtr reactor = OdEdCommandStackReactor::cast(candidate.get());
            if (!reactor.isNull())
                notify(reactor.get());
        }
    }

    // Removes a group from the dictionary and from the order of look-ups.
    void forgetGroup(const OdString& groupName)
    {
        // The object taken out identifies the entry in m_groupOrder, so the name may differ in
        // case from the one the group was created with.
        OdRxObjectPtr removed = m_groups->remove(groupName);
        m_groupOrder.erase(
            std::remove_if(m_groupOrder.begin(), m_groupOrder.end(),
                           [&removed](const OdRxDictionaryPtr& group) { return group.get() == removed.get(); }),
            m_groupOrder.end());
    }

    OdRxDictionaryPtr m_groups;
    // The groups of m_groups in its order (the order a group was first added).
    std::vector<OdRxDictionaryPtr> m_groupOrder;
    // Raw pointers that own nothing. An entry left behind after its command is destroyed could
    // mark a later command at the same address as undefined.
    std::set<const OdEdCommand*> m_undefined;
    std::vector<OdRxObjectPtr> m_reactors;
};

} // namespace

OdEdCommandStackPtr odedCreateCommandStack()
{
    return OdRxObjectImpl<CommandStackImpl, OdEdCommandStack>::createObject();
}

OdEdCommandStack* odedRegCmds()
{
    // Asked for by every command the runner resolves and runs: the stack is
    // looked up again only once the registry has changed.
    thread_local std::uint64_t seenChanges = ~std::uint64_t(0);
    // Not an owning pointer: the registry's entry keeps the stack alive, so the pointer is reused
    // only while the change count stays the same. Each thread keeps its own pair.
    thread_local OdEdCommandStack* seenStack = nullptr;
    OdRxDictionary* registry = odrxSysRegistry();
    if (seenStack != nullptr && registry->changeCount() == seenChanges)
        return seenStack;
    OdRxObjectPtr entry = registry->getAt(OdString(kCommandStackKey));
    if (entry.isNull()) {
        OdEdCommandStackPtr stack = odedCreateCommandStack();
        registry->putAt(OdString(kCommandStackKey), stack.get());
        entry = stack;
    }
    OdEdCommandStackPtr stack = OdEdCommandStack::cast(entry.get());
    // Something of another class stored under the key is reported, not replaced.
    if (stack.isNull())
        throw OdError_NotThatKindOfClass(entry->isA(), OdEdCommandStack::desc());
    // Read after putAt, which may itself raise the count. If storing the stack moved it from 7 to
    // 8, remembering 7 would force another look-up on the next call.
    seenChanges = registry->changeCount();
    seenStack = stack.get();
    return seenStack;
}

OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name, OdEdCommandContext* ctx)
{
    // A null stack gives a null command, as when no reactor supplies one.
    return stack ? stack->fireUnknownCommand(name, ctx) : OdEdCommandPtr();
}
