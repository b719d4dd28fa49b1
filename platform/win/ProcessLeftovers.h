#pragma once

#include <QString>
#include <QStringList>

// Files a process of this user keeps only while it runs (its automation
// socket, its held temporary file, its private temporary folder) stay behind
// when it dies without closing: a crash, a kill. A later process removes them
// once their owner has gone. Only this user's own files are ever removed.

// Whether a process with this id runs.
bool IsProcessRunning(qint64 pid);

// Removes, in `folder`, this user's files (not folders) named `prefix`
// followed by the id of a process that no longer runs; returns how many.
int RemoveFilesOfEndedProcesses(const QString& folder, const QString& prefix);
// The same for names in which `separator` and anything at all follow the id
// ("prefix1234-a8Xk2P.und" with '-'): files a process may hold several of.
int RemoveFilesOfEndedProcesses(const QString& folder, const QString& prefix, QChar separator);

// Notes, in the user's state folder, the files and folders of `kind` that this
// process keeps while it runs (a new note replaces the last); an empty list
// forgets them. The note goes with the process's orderly end.
void NoteProcessLeftovers(const QString& kind, const QStringList& paths);

// Removes what the notes of `kind` name for processes that no longer run, then
// the notes; returns how many files and folders went.
int RemoveLeftoversOfEndedProcesses(const QString& kind);
