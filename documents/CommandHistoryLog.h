#pragma once

#include "platform/kernel/CZrHistoryCommand.h"

#include <QStringList>

#include <deque>
#include <memory>

class OdEdCommand;
class CZrUnitsFormatter;

// The process-wide log of the commands that ran, nested in one another, with the
// answers they were given. The roots own the tree; the open stack only points
// into it, so clearing destroys every entry exactly once. A deque, as the
// oldest root leaves at every command once the log is full.
using CZrHistoryCommandRoots = std::deque<std::unique_ptr<CZrHistoryEntry>>;

// The innermost entry being recorded, or null.
CZrHistoryEntry* GetCurrentHistoryCommand();
// Opens an entry for `command`; with null, closes the innermost open entry.
void BeginHistoryCommand(const OdEdCommand* command);
// Opens an entry for a typed text (an unknown name, a LISP expression).
void BeginHistoryText(const CZrString& text);
// Adds an answer to the innermost open entry, if any. The log is bounded: it
// keeps the latest 1000 roots and 1000 entries below each entry, and the first
// 1024 characters of a text.
void AddHistoryAnswer(const OdResBufPtr& value);
void ClearHistoryCommands();
const CZrHistoryCommandRoots& GetHistoryCommandRoots();

// The log's commands one a line, oldest first: each root with what was given
// to it (answers rendered with `formatter`, nested commands in place), for
// the crash report.
QStringList RenderHistoryCommands(CZrUnitsFormatter* formatter);
