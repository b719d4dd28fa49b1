#include "platform/win/ProcessLeftovers.h"

#include "platform/win/PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NotesFolder()
{
    return QDir(UserStateFolder()).filePath(QStringLiteral("process-leftovers"));
}

QString NoteName(const QString& kind, qint64 pid)
{
    return kind + u'-' + QString::number(pid);
}

// The id a name carries after `prefix`, or 0 when the rest is not one. With a
// `separator`, the id ends at its first one, which must follow the id.
qint64 ProcessIdAfter(const QString& name, const QString& prefix, std::optional<QChar> separator = std::nullopt)
{
    if (!name.startsWith(prefix))
        return 0;
    QStringView id = QStringView(name).mid(prefix.size());
    if (separator) {
        const qsizetype end = id.indexOf(*separator);
        if (end <= 0)
            return 0;
        id = id.left(end);
    }
    bool ok = false;
    const qint64 pid = id.toLongLong(&ok);
    // Digits only: no sign, no spaces that a number's reading would pass over.
    const bool digits = std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit(); });
    return ok && digits && pid > 0 ? pid : 0;
}

// The names in `folder` that begin with `prefix`. Compared as text rather than
// through a name filter, which would compile a pattern at every start.
QStringList NamesStartingWith(const QDir& folder, const QString& prefix, QDir::Filters filters)
{
    QStringList names = folder.entryList(filters);
    names.removeIf([&prefix](const QString& name) { return !name.startsWith(prefix); });
    return names;
}

// lstat: a symbolic link is judged as itself, never by what it points at.
bool IsOwn(const QString& path, bool folder)
{
    struct stat info
    {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0 || info.st_uid != geteuid())
        return false;
    return folder ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode);
}

bool RemoveOwn(const QString& path)
{
    if (IsOwn(path, true))
        return QDir(path).removeRecursively();
    return IsOwn(path, false) && QFile::remove(path);
}

} // namespace

bool IsProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

int RemoveFilesOfEnded(const QString& folder, const QString& prefix, std::optional<QChar> separator)
{
    int removed = 0;
    const QStringList names = NamesStartingWith(QDir(folder), prefix, QDir::System | QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const qint64 pid = ProcessIdAfter(name, prefix, separator);
        const QString path = QDir(folder).filePath(name);
        if (pid && !IsProcessRunning(pid) && IsOwn(path, false) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

} // namespace

int RemoveFilesOfEndedProcesses(const QString& folder, const QString& prefix)
{
    return RemoveFilesOfEnded(folder, prefix, std::nullopt);
}

int RemoveFilesOfEndedProcesses(const QString& folder, const QString& prefix, QChar separator)
{
    return RemoveFilesOfEnded(folder, prefix, separator);
}

void NoteProcessLeftovers(const QString& kind, const QStringList& paths)
{
    const QString folder = NotesFolder();
    const QString note = QDir(folder).filePath(NoteName(kind, QCoreApplication::applicationPid()));
    if (paths.isEmpty()) {
        QFile::remove(note);
        return;
    }
    if (!MakePrivateFolder(folder))
        return;
    // Written beside and renamed over, so it is read whole or not at all, but not
    // flushed to disk: it serves after this process dies, which the page cache
    // outlives, and a start would otherwise wait for the disk. A note a machine's
    // crash leaves empty only leaves a temporary file behind.
    const QString written = note + QStringLiteral(".new");
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray text = paths.join(u'\n').toUtf8();
    const bool complete = file.write(text) == text.size() && file.flush();
    file.close();
    if (!complete || ::rename(QFile::encodeName(written).constData(), QFile::encodeName(note).constData()) != 0)
        QFile::remove(written);
}

int RemoveLeftoversOfEndedProcesses(const QString& kind)
{
    const QDir folder(NotesFolder());
    const QString prefix = kind + u'-';
    int removed = 0;
    const QString unfinished = QStringLiteral(".new");
    for (const QString& name : NamesStartingWith(folder, prefix, QDir::Files)) {
        // A note its process died writing is removed unread: cut short, its
        // last path could name a folder above the file it meant.
        const bool finished = !name.endsWith(unfinished);
        const qint64 pid = ProcessIdAfter(finished ? name : name.chopped(unfinished.size()), prefix);
        if (!pid || IsProcessRunning(pid))
            continue;
        const QString note = folder.filePath(name);
        if (!IsOwn(note, false))
            continue;
        if (!finished) {
            QFile::remove(note);
            continue;
        }
        QFile file(note);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList paths = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            for (const QString& path : paths)
                removed += RemoveOwn(path) ? 1 : 0;
        }
        file.close();
        QFile::remove(note);
    }
    return removed;
}
