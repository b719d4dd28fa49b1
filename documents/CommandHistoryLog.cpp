#include "documents/CommandHistoryLog.h"

#include "platform/drawing/OdEdCommand.h"

namespace {

struct HistoryLog
{
  CZrHistoryCommandRoots roots;
  std::vector<CZrHistoryEntry*> open;
};

HistoryLog& Log()
{
  static HistoryLog log;
  return log;
}

void AddAndOpen(std::unique_ptr<CZrHistoryEntry> entry)
{
  HistoryLog& log = Log();
  CZrHistoryEntry* added = nullptr;
  if (log.open.empty()) {
    log.roots.push_back(std::move(entry));
    added = log.roots.back().get();
  } else {
    added = log.open.back()->AddChild(std::move(entry));
  }
  log.open.push_back(added);
}

} // namespace

CZrHistoryEntry* GetCurrentHistoryCommand()
{
  HistoryLog& log = Log();
  return log.open.empty() ? nullptr : log.open.back();
}

void BeginHistoryCommand(const OdEdCommand* command)
{
  HistoryLog& log = Log();
  if (command == nullptr) {
    if (!log.open.empty())
      log.open.pop_back();
    return;
  }
  AddAndOpen(CZrHistoryCommand::Create(CZrString(command->localName().text()),
                                       CZrString(command->globalName().text()), command->flags()));
}

void BeginHistoryText(const CZrString& text)
{
  if (text.isEmpty()) {
    BeginHistoryCommand(nullptr);
    return;
  }
  std::unique_ptr<CZrHistoryCommand> entry = CZrHistoryCommand::Create(CZrString(), CZrString(), -1);
  entry->SetValue(OdResBuf::newRb(OdResBuf::kRtString, OdString(text.str())));
  AddAndOpen(std::move(entry));
}

void ClearHistoryCommands()
{
  HistoryLog& log = Log();
  log.open.clear();
  log.roots.clear();
}

const CZrHistoryCommandRoots& GetHistoryCommandRoots()
{
  return Log().roots;
}
