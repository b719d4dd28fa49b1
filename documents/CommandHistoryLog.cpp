#include "documents/CommandHistoryLog.h"

#include "platform/drawing/OdEdCommand.h"
#include "platform/kernel/CZrHistoryArg.h"
#include "platform/kernel/CZrUtils.h"

namespace {

// The log serves the crash report and the history the user looks back on: the
// latest commands and a look at each value are what it needs. Without bounds a
// long session, a script of a million answers or one huge text would keep
// growing it until memory runs out.
constexpr std::size_t kMaxRoots = 1000;
constexpr std::size_t kMaxChildren = 1000;
constexpr qsizetype kMaxLoggedText = 1024;

// A text longer than the log keeps is cut, and says so.
OdResBufPtr Loggable(const OdResBufPtr& value)
{
    if (value.isNull() || value->restype() != OdResBuf::kRtString)
        return value;
    const OdString& text = value->getString();
    if (text.getLength() <= kMaxLoggedText)
        return value;
    return OdResBuf::newRb(OdResBuf::kRtString,
                           text.left(kMaxLoggedText) +
                               OdString(QStringLiteral("... (%1 characters)").arg(text.getLength())));
}

template <class Entries>
void DropOldest(Entries& entries, std::size_t keep)
{
    // Only the newest entry can still be open: the oldest ones go.
    if (entries.size() > keep)
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() - keep));
}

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
        DropOldest(log.roots, kMaxRoots);
    } else {
        added = log.open.back()->AddChild(std::move(entry));
        log.open.back()->DropOldestChildren(kMaxChildren);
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
    entry->SetValue(Loggable(OdResBuf::newRb(OdResBuf::kRtString, OdString(text.str()))));
    AddAndOpen(std::move(entry));
}

void AddHistoryAnswer(const OdResBufPtr& value)
{
    if (CZrHistoryEntry* entry = GetCurrentHistoryCommand()) {
        entry->AddChild(CZrHistoryArg::Create(Loggable(value)));
        entry->DropOldestChildren(kMaxChildren);
    }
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

namespace {

// An entry and everything given to it, words separated by blanks.
void Render(const CZrHistoryEntry& entry, CZrUnitsFormatter* formatter, QStringList& words)
{
    if (const auto* command = dynamic_cast<const CZrHistoryCommand*>(&entry); command && command->GetFlags() != -1)
        words << (command->GetLocalName().isEmpty() ? command->GetGlobalName() : command->GetLocalName()).toQString();
    else if (!entry.GetValue().isNull())
        words << CZrUtils::ConvertToString(entry.GetValue().get(), formatter).toQString();
    for (const std::unique_ptr<CZrHistoryEntry>& child : entry.GetChildren())
        Render(*child, formatter, words);
}

} // namespace

QStringList RenderHistoryCommands(CZrUnitsFormatter* formatter)
{
    QStringList lines;
    for (const std::unique_ptr<CZrHistoryEntry>& root : GetHistoryCommandRoots()) {
        QStringList words;
        Render(*root, formatter, words);
        words.removeAll(QString());
        if (!words.isEmpty())
            lines << words.join(QLatin1Char(' '));
    }
    return lines;
}
