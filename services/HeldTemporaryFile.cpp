/*
 * Keeps one open temporary file and one private folder, together with a note of their paths that
 * outlives the process. Changes to what is held go through NoteHeldPaths, which writes the note
 * anew from the two members. The constructor clears what ended processes noted, and the destructor
 * empties this process's own note once both members are gone.
 */
#include "services/HeldTemporaryFile.h"

#include "platform/win/ProcessLeftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {
const QString kLeftoverKind = QStringLiteral("temporary-files");
}

HeldTemporaryFile::HeldTemporaryFile()
{
    // What a process that died without closing held is nobody's any more.
    RemoveLeftoversOfEndedProcesses(kLeftoverKind);
}

HeldTemporaryFile::~HeldTemporaryFile()
{
    // Read before the resets, because both pointers are null afterwards. An object that never held
    // anything leaves the note untouched.
    const bool noted = m_file || m_privateFolder;
    m_file.reset();
    m_privateFolder.reset();
    if (noted)
        NoteProcessLeftovers(kLeftoverKind, {});
}

void HeldTemporaryFile::NoteHeldPaths() const
{
    QStringList paths;
    if (m_file && m_file->isOpen())
        paths << m_file->fileName();
    if (m_privateFolder)
        paths << m_privateFolder->path();
    NoteProcessLeftovers(kLeftoverKind, paths);
}

QString HeldTemporaryFile::PrivateFolder()
{
    if (!m_privateFolder) {
        auto folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("orvel-XXXXXX")));
        if (!folder->isValid())
            return {};
        // QTemporaryDir already creates it for the owner only; say so for sure.
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Stored only after the validity check, so a failed creation leaves the member null and
        // the next call tries again.
        m_privateFolder = std::move(folder);
        NoteHeldPaths();
    }
    return m_privateFolder->path();
}

void HeldTemporaryFile::CreateTempFile(const QString& folder)
{
    const QString base = folder.isEmpty() ? PrivateFolder() : folder;
    const QString pattern =
        QDir::cleanPath(QDir::toNativeSeparators(base) + QDir::separator() + QStringLiteral("XXXXXX.tmp"));
    m_file.reset();
    m_file = std::make_unique<QTemporaryFile>(pattern);
    m_file->setAutoRemove(true);
    m_file->open();
    // Must follow open(): QTemporaryFile replaces the XXXXXX with the real name only then.
    NoteHeldPaths();
}

QString HeldTemporaryFile::HeldFileName() const
{
    return m_file ? m_file->fileName() : QString();
}

bool HeldTemporaryFile::IsOpen() const
{
    return m_file && m_file->isOpen();
}
