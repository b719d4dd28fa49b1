#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;
class QTemporaryFile;

// The temporary file the services hold open in the profile's temporary
// folder, and the program's private temporary folder (mode 0700, below the
// system's temporary folder) for files nobody else may read or replace. The
// making of one removes what processes that died without closing held.
class HeldTemporaryFile
{
public:
    HeldTemporaryFile();
    ~HeldTemporaryFile();

    // Replaces the held file by a new "XXXXXX.tmp" in `folder` (the private
    // folder when empty); the previous file is removed with its object. A file
    // that cannot be created stays held and unopened.
    void CreateTempFile(const QString& folder);
    QString HeldFileName() const;
    bool IsOpen() const;

    // Created on first use; empty when it cannot be created.
    QString PrivateFolder();

private:
    // Notes what this process holds, so that a later one removes it should
    // this one die without closing.
    void NoteHeldPaths() const;

    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
};
