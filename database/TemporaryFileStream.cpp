#include "database/TemporaryFileStream.h"

#include "platform/drawing/OdError.h"

#include <QFile>

TemporaryFileStream::TemporaryFileStream() = default;

TemporaryFileStream::~TemporaryFileStream() = default;

void TemporaryFileStream::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the writer hands over large pieces, each one write. Opened
    // for reading too, since Qt truncates a file opened for writing only: the
    // file is new and empty, and ext4 takes a truncated file for one being
    // replaced in place and starts writing it to disk on close, ahead of the
    // flush the caller makes anyway.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) ||
        (file->size() != 0 && !file->resize(0)))
        throw OdError(eCantOpenFile, OdString(path));
    m_file = std::move(file);
    m_fileName = OdString(path);
}

void TemporaryFileStream::close()
{
    if (!m_file)
        return;
    const bool ok = m_file->flush() && m_file->error() == QFileDevice::NoError;
    QString reason = m_file->errorString();
    m_file->close();
    const bool closed = m_file->error() == QFileDevice::NoError;
    if (ok && !closed)
        reason = m_file->errorString();
    m_file.reset();
    if (!ok || !closed)
        throw OdError(eCantOpenFile, m_fileName + OdString(u": ") + OdString(reason));
}

QIODevice* TemporaryFileStream::openFile() const
{
    return m_file.get();
}
