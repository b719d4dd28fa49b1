#include "services/HeldTemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

HeldTemporaryFile::HeldTemporaryFile() = default;

HeldTemporaryFile::~HeldTemporaryFile() = default;

QString HeldTemporaryFile::PrivateFolder()
{
    if (!m_privateFolder) {
        auto folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("orvel-XXXXXX")));
        if (!folder->isValid())
            return {};
        // QTemporaryDir already creates it for the owner only; say so for sure.
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_privateFolder = std::move(folder);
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
}

QString HeldTemporaryFile::HeldFileName() const
{
    return m_file ? m_file->fileName() : QString();
}

bool HeldTemporaryFile::IsOpen() const
{
    return m_file && m_file->isOpen();
}
