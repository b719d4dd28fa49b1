#include "platform/kernel/CZrHistoryCommand.h"

#include "platform/kernel/CZrHistoryArg.h"

CZrHistoryEntry* CZrHistoryEntry::AddChild(std::unique_ptr<CZrHistoryEntry> child)
{
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

std::unique_ptr<CZrHistoryCommand> CZrHistoryCommand::Create(const CZrString& localName,
                                                             const CZrString& globalName, std::int32_t flags)
{
  return std::unique_ptr<CZrHistoryCommand>(new CZrHistoryCommand(localName, globalName, flags));
}

std::unique_ptr<CZrHistoryArg> CZrHistoryArg::Create(const OdResBufPtr& value)
{
  std::unique_ptr<CZrHistoryArg> arg(new CZrHistoryArg());
  arg->SetValue(value);
  return arg;
}
