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
    if (group.isNull())
    {
      group = odrxCreateCaseInsensitiveRxDictionary();
      m_groups->putAt(groupName, group.get());
    }
    if (group->has(command->globalName()))
      throw OdError(eDuplicateKey, command->globalName());
    group->putAt(command->globalName(), command);
    broadcast([command](OdEdCommandStackReactor* r) { r->commandAdded(command); });
  }

  void removeCmd(const OdString& groupName, const OdString& globalName) override
  {
    OdRxDictionaryPtr group = OdRxDictionary::cast(m_groups->getAt(groupName).get());
    OdEdCommandPtr command = group.isNull() ? OdEdCommandPtr() : OdEdCommand::cast(group->getAt(globalName).get());
    if (command.isNull())
      throw OdError(eKeyNotFound, globalName);
    broadcast([&command](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command.get()); });
    group->remove(globalName);
    m_undefined.erase(command.get());
    if (group->numEntries() == 0)
      m_groups->remove(groupName);
  }

  void removeGroup(const OdString& groupName) override
  {
    OdRxDictionaryPtr group = OdRxDictionary::cast(m_groups->getAt(groupName).get());
    if (group.isNull())
      throw OdError(eKeyNotFound, groupName);
    for (OdRxDictionaryIteratorPtr it = group->newIterator(); !it->done(); it->next())
    {
      OdEdCommandPtr command = OdEdCommand::cast(it->object().get());
      broadcast([&command](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command.get()); });
      m_undefined.erase(command.get());
    }
    m_groups->remove(groupName);
  }

  OdEdCommandPtr lookupCmd(const OdString& name, int flags, const OdString& groupName) const override
  {
    if (!groupName.isEmpty())
      return lookupInGroup(OdRxDictionary::cast(m_groups->getAt(groupName).get()), name, flags);
    for (OdRxDictionaryIteratorPtr it = m_groups->newIterator(); !it->done(); it->next())
    {
      OdEdCommandPtr found = lookupInGroup(OdRxDictionary::cast(it->object().get()), name, flags);
      if (!found.isNull())
        return found;
    }
    return OdEdCommandPtr();
  }

  OdRxDictionaryIteratorPtr newGroupIterator() const override { return m_groups->newIterator(); }

  OdRxIteratorPtr newIterator() const override
  {
    std::vector<OdRxObjectPtr> commands;
    for (OdRxDictionaryIteratorPtr groups = m_groups->newIterator(); !groups->done(); groups->next())
    {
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
    broadcast([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, ctx); });
    try
    {
      command->execute(ctx);
    }
    catch (const OdEdCancel&)
    {
      broadcast([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, ctx); });
      throw;
    }
    catch (...)
    {
      broadcast([&](OdEdCommandStackReactor* r) { r->commandFailed(command, ctx); });
      throw;
    }
    broadcast([&](OdEdCommandStackReactor* r) { r->commandEnded(command, ctx); });
  }

  bool setCommandDefined(const OdString& name, bool defined) override
  {
    OdEdCommandPtr command = lookupCmd(name, kBothNames | kIncludeUndefined, OdString());
    if (command.isNull())
      return false;
    if (defined)
      m_undefined.erase(command.get());
    else
      m_undefined.insert(command.get());
    return true;
  }

  bool isCommandDefined(const OdEdCommand* command) const override { return m_undefined.count(command) == 0; }

  void addReactor(OdEdCommandStackReactor* reactor) override
  {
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
    for (const OdRxObjectPtr& candidate : snapshot)
    {
      if (!isRegistered(candidate.get()))
        continue;
      OdEdCommandStackReactorPtr reactor = OdEdCommandStackReactor::cast(candidate.get());
      if (reactor.isNull())
        continue;
      OdEdCommandPtr supplied = reactor->unknownCommand(name, ctx);
      if (!supplied.isNull())
        return supplied;
    }
    return OdEdCommandPtr();
  }

private:
  OdEdCommandPtr lookupInGroup(const OdRxDictionaryPtr& group, const OdString& name, int flags) const
  {
    if (group.isNull())
      return OdEdCommandPtr();
    const bool includeUndefined = (flags & kIncludeUndefined) != 0;
    auto usable = [&](const OdEdCommandPtr& command) {
      return !command.isNull() && (includeUndefined || isCommandDefined(command.get()));
    };
    if (flags & kGlobalNames)
    {
      OdEdCommandPtr command = OdEdCommand::cast(group->getAt(name).get());
      if (usable(command))
        return command;
    }
    if (flags & kLocalNames)
    {
      for (OdRxDictionaryIteratorPtr it = group->newIterator(); !it->done(); it->next())
      {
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
  template<class Notify>
  void broadcast(Notify notify)
  {
    const std::vector<OdRxObjectPtr> snapshot = m_reactors;
    for (const OdRxObjectPtr& candidate : snapshot)
    {
      if (!isRegistered(candidate.get()))
        continue;
      OdEdCommandStackReactorPtr reactor = OdEdCommandStackReactor::cast(candidate.get());
      if (!reactor.isNull())
        notify(reactor.get());
    }
  }

  OdRxDictionaryPtr m_groups;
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
  // Asked for by every command the runner resolves and runs.
  thread_local OdRxDictionaryEntryCache cached(kCommandStackKey);
  OdRxObjectPtr entry = cached.peek(*odrxSysRegistry());
  if (entry.isNull())
  {
    OdEdCommandStackPtr stack = odedCreateCommandStack();
    odrxSysRegistry()->putAt(OdString(kCommandStackKey), stack.get());
    return stack.get();
  }
  OdEdCommandStackPtr stack = OdEdCommandStack::cast(entry.get());
  if (stack.isNull())
    throw OdError_NotThatKindOfClass(entry->isA(), OdEdCommandStack::desc());
  return stack.get();
}

OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name, OdEdCommandContext* ctx)
{
  return stack ? stack->fireUnknownCommand(name, ctx) : OdEdCommandPtr();
}
